// CSV de registros de antiguos alumnos (RFC 4180, UTF-8): escritura, lectura y conversion de
// cada fila en un registro, con todo lo que cabe en los campos del fichero.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ALUM_GST.h"

// Nombres de las columnas, en el orden en que se exportan.
const std::vector<std::string>& columnas_csv();

// Campo de CSV: entre comillas si lleva separador, comillas, saltos de linea o blancos en los
// extremos.
std::string campo_csv(const std::string& texto, char separador);

// La fila (sin fin de linea) de un registro, textos en UTF-8.
std::string fila_csv(const AntiguosAlumnos& r, char separador);

// Una fila leida: sus campos y la linea del fichero en que empieza.
struct FilaCsv {
    std::vector<std::string> campos;
    int linea = 0;
};

// Trocea el texto entero (sin la marca de orden de bytes). El separador 0 se deduce de la
// cabecera (coma, punto y coma o tabulador). Los errores, con su numero de linea.
bool lee_csv(const std::string& texto, char& separador, std::vector<FilaCsv>& filas,
             std::vector<std::string>& errores);

// Convierte las filas de datos (la primera es la cabecera) en registros en blanco rellenos;
// cada error con su linea y su columna. Sin errores, tantos registros como filas de datos.
bool filas_a_registros(const std::vector<FilaCsv>& filas, std::vector<AntiguosAlumnos>& registros,
                       std::vector<std::string>& errores);
