// Letra ampliada de puntos a partir de una fuente de mapa de bits, y numeros de siete segmentos.
#pragma once
#include "plataforma.h"

// Un texto ampliado: posicion, ventana, separacion, colores y estado del desplazamiento.
struct p_Ampliada {
    int x;
    int y;
    char ndigitos; // ancho de la ventana en caracteres
    char AX;       // separacion horizontal entre puntos
    char AY;       // separacion vertical entre puntos
    char C1;       // punto apagado
    char C2;       // punto encendido
    char C3;       // solo FuenteAmplia: 0xFF vuelve a empezar en cada llamada
    unsigned int Flen;
    char BitByte;
    signed char currByte;
};

// Parametros de un visor de siete segmentos.
struct p_graphics {
    int x;
    int y;
    char ndigitos; // 1 a 9
    char AX;
    char AY;
    char C1; // segmento encendido y signo menos
    char C2; // segmento apagado
    char C3; // contorno
};

// Memoria de 4096 bytes con la fuente del mensaje: 256 letras de 8x16, una fila por byte.
extern unsigned char far* ptr_char;
// Memoria de video del modo 320x200 de 256 colores que usa PutPixel.
extern unsigned char far* VidRam;

void LeeFuentes(const char far* file);
void Fuente_Amplia(const char far* Frase, p_Ampliada far* FA);
void Fuente_Amplia3(const char far* Frase, p_Ampliada far* FA);
void FuenteAmplia(const char far* Frase, p_Ampliada far* FA);
void PutPixel(unsigned x, unsigned y, int c_elec);

int Numero_Digital(long numero, p_graphics far* ND);
