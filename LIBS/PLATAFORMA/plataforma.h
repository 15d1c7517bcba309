// Todo lo que el programa toma de la capa de plataforma.
#pragma once
#include "grafico.h"
#include "bios.h"
#include "teclas.h"
#include "dos_ficheros.h"
#include "impresion.h"
#include <cstdlib>

// "far" y "huge" no significan nada aqui: los punteros lejanos son punteros normales.
#define far
#define huge
#define farmalloc(n) malloc(n)
#define farfree(p) free(p)

// El main del programa DOS. El main real de la capa toma sus opciones (--dir, --headless, ...),
// prepara el dispositivo y llama a este con los demas argumentos, como los daria el DOS.
int ProgramaPrincipal(int argc, char* argv[]);
