// Tipos de letra propios de la biblioteca grafica: el de mapa de bits de 8x8 (tipo 0) y el
// pequeno de trazos (tipo 2, que tambien sirve, mas grande, a los tipos 1, 3 y 4).
#pragma once
#include <cstdint>
#include <vector>

// Tipo 0: 8 filas de 8 bits por caracter, bit 7 a la izquierda. Un caracter sin dibujo propio
// da la caja de caracter desconocido.
const uint8_t* fuente_8x8(unsigned char c);
bool fuente_8x8_tiene(unsigned char c);

// Tipo de trazos: cada caracter esta dibujado en una rejilla de 11 filas. La fila 0 es la de
// arriba de la celda (con el texto justificado arriba); las mayusculas van de la fila 2 a la 8
// (la linea de base), las minusculas de la 4 a la 8 y las colas bajan hasta la 10; los acentos
// de las minusculas van en las filas 1 y 2, y los de las mayusculas en la 0 y la 1, sobre una
// mayuscula una fila mas baja. A la medida 4 una unidad de la rejilla es un pixel; las demas
// medidas escalan en proporcion.
constexpr int TRAZOS_FILAS = 11;
constexpr int TRAZOS_BASE = 8;

struct TrazoFuente {
    int8_t x1, y1, x2, y2; // un punto suelto cuando los dos extremos coinciden
};

struct GlifoTrazos {
    bool existe = false;
    bool macizo = false;               // marcas de bloque: se escalan pixel a pixel, sin huecos
    int ancho = 0;                     // columnas dibujadas
    int avance = 0;                    // ancho mas una columna de separacion
    uint16_t filas[TRAZOS_FILAS] = {}; // bit 0 la columna de la izquierda
    std::vector<TrazoFuente> trazos;
};

// El glifo de un caracter; sin dibujo propio, el de la caja de caracter desconocido.
const GlifoTrazos& fuente_trazos(unsigned char c);
// Verdadero si el caracter tiene dibujo propio.
bool fuente_trazos_tiene(unsigned char c);
