// Dispositivo de ventana (SDL2).
#include "ventana.h"

#include "dispositivo.h"

#include <cstdio>
#include <cstdlib>

namespace {
int escala_pedida = 0;
}

void ventana_usa(int escala) {
    escala_pedida = escala;
    // Aun sin ventana: el modo sin ventana (--headless) es el unico disponible.
    fprintf(stderr, "alumnos: no hay ventana disponible en esta version; use --headless\n");
    exit(1);
}
