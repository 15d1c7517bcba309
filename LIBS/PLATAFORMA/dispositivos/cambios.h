// Los rectangulos de la imagen que cambiaron entre dos copias de la pantalla (indices de color,
// un byte por pixel): cada zona cambiada en el suyo, para no mandar a la ventana lo que sigue
// igual entre dos zonas lejanas (el mensaje que se desplaza y el boton que parpadea).
#pragma once
#include <cstdint>
#include <vector>

struct RectCambio {
    int x0, y0, x1, y1; // [x0, x1) x [y0, y1)
};

// Los pixels de distinto indice, o de un indice cuyo color cambio (color_cambiado, 256 marcas;
// nullptr si no cambio ninguno), agrupados en rectangulos que no se solapan. Con mas de
// maximo zonas, un solo rectangulo con todas.
std::vector<RectCambio> rectangulos_cambiados(const uint8_t* actual, const uint8_t* anterior,
                                              int ancho, int alto, const bool* color_cambiado,
                                              int maximo = 32);
