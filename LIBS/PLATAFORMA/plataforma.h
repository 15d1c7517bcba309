// Todo lo que el programa toma de la capa de plataforma.
#pragma once
#include "grafico.h"
#include "bios.h"
#include "teclas.h"
#include "dos_ficheros.h"
#include "impresion.h"
#include <cstdlib>

// Para el codigo del DOS (program/ y KALUMA_BOT), que escribe sus punteros lejanos como el DOS:
// "far" no significa nada aqui, son punteros normales. Los cuartos de la capa no lo usan.
#define far
#define farmalloc(n) malloc(n)
#define farfree(p) free(p)

// El main del programa DOS. El main real de la capa toma sus opciones (--dir, --headless, ...),
// prepara el dispositivo y llama a este con los demas argumentos, como los daria el DOS.
int ProgramaPrincipal(int argc, char* argv[]);
