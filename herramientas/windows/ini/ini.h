// Lector de ficheros INI de la version de Windows, con la interfaz de inih: Debian no deja bajar
// aqui las fuentes de inih para compilarlas con mingw-w64. Solo lo que usa el programa: leer de
// un flujo propio linea a linea.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Da la linea siguiente en str (como fgets) o nulo al final.
typedef char* (*ini_reader)(char* str, int num, void* stream);
// Una clave de una seccion; 0 si no vale (la linea cuenta como error).
typedef int (*ini_handler)(void* user, const char* section, const char* name, const char* value);

// 0 si todo fue bien; si no, el numero de la primera linea con error (y se sigue leyendo).
int ini_parse_stream(ini_reader reader, void* stream, ini_handler handler, void* user);

#ifdef __cplusplus
}
#endif
