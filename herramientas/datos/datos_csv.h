// CSV de registros de antiguos alumnos (RFC 4180, UTF-8): escritura, lectura y conversion de
// cada fila en un registro, con todo lo que cabe en los campos del fichero.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ALUM_GST.h"

// Nombres de las columnas, en el orden en que se exportan.
const std::vector<std::string>& columnas_csv();

// Un texto como celda para una hoja de calculo: con un apostrofo delante si empieza por = + - @,
// un tabulador o un retorno de carro (o por apostrofos y uno de ellos); y la vuelta, que quita
// justo ese apostrofo.
std::string celda_de_texto(const std::string& texto);
std::string texto_de_celda(const std::string& celda);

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

// Un error de la lectura: la linea a la que se refiere (0 si a ninguna) y su texto entero.
struct ErrorCsv {
    int linea;
    std::string texto;
};
typedef std::vector<ErrorCsv> ErroresCsv;

// Lo que cabe en una importacion: una fila (con sus saltos de linea entre comillas), el CSV
// entero y sus filas de datos. Asi la memoria nunca depende de lo que se le de.
const size_t CSV_FILA_MAXIMA = 64 * 1024;
const int64_t CSV_MAXIMO = 256 * 1024 * 1024;
const int64_t CSV_FILAS_MAXIMAS = 1000000;

enum ResultadoFila {
    FILA,          // una fila bien formada
    FILA_MALA,     // una fila mal formada (el error, anotado); se sigue con la siguiente
    FIN,           // no quedan filas
    CSV_CORTADO,   // unas comillas no se cierran hasta el final (anotado)
    FILA_ENORME,   // una fila pasa de CSV_FILA_MAXIMA bytes
    CSV_ENORME,    // el CSV pasa de CSV_MAXIMO bytes
    CSV_ILEGIBLE,  // fallo al leer
    CSV_SIN_COPIA, // fallo al guardar la copia de lo leido
};

// Un CSV que se lee por tramos de una fuente: lee da bytes, 0 al final, -1 si falla. Con copia,
// cada tramo leido se le pasa tambien (false si no pudo guardarlo).
struct LectorCsv {
    int64_t (*lee)(void* dato, char* buf, size_t n) = nullptr;
    void* dato = nullptr;
    bool (*copia)(void* dato, const char* p, size_t n) = nullptr;
    void* dato_copia = nullptr;
    char separador = 0; // 0: se deduce de la cabecera (coma, punto y coma o tabulador)
    int linea = 1;      // la de la fila siguiente
    int64_t leidos = 0;
    // Por dentro: el tramo, lo ya troceado de el y si la fuente acabo.
    std::string t;
    size_t i = 0;
    bool fin = false, primera = true;
};
// La fila siguiente (sin la marca de orden de bytes del principio); los errores de forma, con
// su numero de linea (como mucho 50).
ResultadoFila lee_fila(LectorCsv& l, FilaCsv& f, ErroresCsv& errores);

// Las columnas de la cabecera: el campo de cada una. false (y los errores) si alguna no es un
// campo o esta repetida.
struct CabeceraCsv {
    std::vector<int> campo_de;
    size_t columnas = 0;
};
bool lee_cabecera(const FilaCsv& cab, CabeceraCsv& c, ErroresCsv& errores);

// Una fila de datos en un registro en blanco relleno; cada error con su linea y su columna.
bool fila_a_registro(const CabeceraCsv& c, const FilaCsv& fila, AntiguosAlumnos& r,
                     ErroresCsv& errores);

// Un error mas de la lista, el de la linea dada (0 si no es de una), hasta 50 y despues
// "... y más errores".
void anota_error(ErroresCsv& errores, int linea, const std::string& m);
// Un valor para citarlo en un mensaje: como mucho 60 caracteres, y si no "…" detras.
std::string cita(const std::string& valor);
