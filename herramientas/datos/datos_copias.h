// Las copias del dia desde alumnos-datos: listarlas, restaurar una y hacer la de hoy antes de
// que una orden escriba.
#pragma once
#include <string>
#include <vector>

// alumnos-datos copias [--dir DIR] y restaura AAAA-MM-DD [--dir DIR]; args, tras la orden.
int orden_copias(const std::vector<std::string>& args);
int orden_restaura(const std::vector<std::string>& args);

// Con el fichero real en el datos/ de un directorio de trabajo, la copia del dia se hace antes
// de su primer cambio (dias, de alumnos.conf).
void activa_copias_de(const std::string& real);

// Antes de leer un fichero de registros sin escribirlo: una operacion que quedo a medias se
// deshace si nadie tiene el cerrojo de su directorio (si lo tiene el programa, esta en curso).
void recupera_si_se_puede(const std::string& ruta);
