// Ampliacion de la ventana segun el area util de la pantalla.
#include "escala.h"

#include "pantalla.h"

#include <algorithm>

int escala_ventana(int pedida, int ancho_util, int alto_util) {
    if (ancho_util <= 0 || alto_util <= 0) return std::max(pedida, 1);
    int cabe =
        std::min((ancho_util - MARCO_ANCHO) / ANCHO_VGA, (alto_util - MARCO_ALTO) / ALTO_VGA);
    cabe = std::max(cabe, 1);
    return pedida > 0 ? std::min(pedida, cabe) : cabe;
}
