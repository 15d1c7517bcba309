// alumnos-datos correos: las direcciones de correo de las fichas, listas para pegarlas en los
// destinatarios de un programa de correo.
#pragma once
#include <string>

#include "datos_fichero.h"

// Una linea "Nombre Apellidos <correo>" por ficha con correo, en su orden; con separador (no
// 0), todas en una linea separadas por el y un blanco. El registro ya se comprobo legible. El
// estado de salida.
int orden_correos(const Analisis& a, char separador);

// "Nombre Apellidos <correo>" (UTF-8): el nombre entre comillas si lleva signos que cortarian
// la direccion (una coma, un punto...); sin nombre, solo "<correo>".
std::string direccion_correo(const std::string& nombre_utf8, const std::string& correo_utf8);
