// Ampliacion de la ventana: el mayor factor entero con que la ventana, con su marco, cabe en el
// area util de la pantalla (sin los paneles del escritorio).
#pragma once

// Lo que se deja al marco que pone el escritorio (bordes y barra del titulo).
constexpr int MARCO_ANCHO = 8, MARCO_ALTO = 40;

// pedida: la de --scale, o 0 para la mayor que cabe. ancho_util y alto_util: el area util de la
// pantalla, o 0 si no se sabe (entonces vale la pedida, o 1). Nunca da menos de 1.
int escala_ventana(int pedida, int ancho_util, int alto_util);
