// Directorio de trabajo del programa: se crea si falta (con un datos/ vacio), se comprueba que
// se puede usar y se toma el cerrojo de sus datos para toda la ejecucion.
#pragma once
#include <string>

// Estados de salida de un directorio de trabajo que no se puede usar.
const int ESTADO_EN_USO = 11;        // otra copia del programa lo esta usando
const int ESTADO_PERMISO = 12;       // permiso denegado
const int ESTADO_NO_DIRECTORIO = 13; // hay otra cosa donde tendria que haber un directorio
const int ESTADO_SOLO_LECTURA = 14;  // sistema de ficheros de solo lectura
const int ESTADO_SIN_SITIO = 15;     // disco lleno
const int ESTADO_OTRA_CAUSA = 16;    // cualquier otro error del sistema

// Deja el proceso en el directorio de trabajo dir (absoluto), con el arbol de instalacion dado
// para las rutas del DOS y el cerrojo de datos/ tomado hasta que el proceso acabe. Devuelve 0, o
// el estado de salida con la causa en mensaje (en castellano, UTF-8).
int prepara_trabajo(const std::string& dir, const std::string& instalacion, std::string& mensaje);
