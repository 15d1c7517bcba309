// Dispositivo de ventana (SDL2): la forma normal de ejecutarse en un escritorio.
#pragma once

// Pone en uso la ventana. escala: 0 para el mayor factor entero que quepa.
void ventana_usa(int escala);
