// Letra ampliada de puntos y visor de numeros de siete segmentos.
#include "ALUMNUM.h"

#include <cstdio>
#include <cstring>

#include "ALUMMM.h"
#include "pantalla.h"

unsigned char far* ptr_char = nullptr;
unsigned char far* VidRam = MemoriaVGA;

void LeeFuentes(const char far* file) {
    FILE* f = dos_fopen(file, "rb");
    if (f == nullptr) {
        std::printf("%c\nArchivo %s no encontrado.\n", 7, file);
        std::fflush(stdout);
        Error(0, "No se encuentra el archivo de fuentes");
    }
    std::fseek(f, 0, SEEK_SET);
    if (ptr_char != nullptr) {
        // Una letra mas corta deja lo que no llega como estaba, como siempre.
        size_t leidos = std::fread(ptr_char, 1, 4096, f);
        (void)leidos;
    }
    std::fclose(f);
}

// Escritores de un punto: el de la biblioteca grafica y el del modo de 256 colores.
static void punto_grafico(int x, int y, int c) {
    putpixel(x, y, c);
}
static void punto_vga(int x, int y, int c) {
    PutPixel(unsigned(x), unsigned(y), c);
}

// El dibujo comun de las tres variantes: filas de cada letra, escritor y si se reinicia siempre.
static void DibujaAmpliada(const char far* Frase, p_Ampliada far* FA, int filas,
                           void (*punto)(int, int, int), bool reinicia) {
    unsigned n = unsigned(std::strlen(Frase));
    if (n != FA->Flen || reinicia) {
        FA->Flen = n;
        FA->BitByte = 0;
        FA->currByte = 0;
    }
    if (FA->Flen != 0) {
        int columnas = 8 * (unsigned char)FA->ndigitos;
        int inicio = (unsigned char)FA->BitByte;
        // Un currByte negativo (puesto a mano) cuenta desde el final del texto.
        long primero = FA->currByte;
        for (int i = 0; i < columnas; i++) {
            int k = inicio + i;
            long indice = (k / 8 + primero) % long(FA->Flen);
            if (indice < 0) indice += FA->Flen;
            unsigned char letra = (unsigned char)Frase[indice];
            unsigned char mascara = (unsigned char)(0x80 >> (k % 8));
            int x = FA->x + FA->AX * i;
            for (int j = 0; j < filas; j++) {
                unsigned char fila = ptr_char != nullptr ? ptr_char[16 * letra + j] : 0;
                int color = (fila & mascara) ? (unsigned char)FA->C2 : (unsigned char)FA->C1;
                punto(x, FA->y + FA->AY * j, color);
            }
        }
    }
    // Una columna de puntos a la izquierda.
    if ((unsigned char)FA->BitByte >= 7) {
        FA->BitByte = 0;
        int c = FA->currByte + 1;
        if (c >= int(FA->Flen) || c > 127) c = 0;
        FA->currByte = (signed char)c;
    } else {
        FA->BitByte++;
    }
}

void Fuente_Amplia(const char far* Frase, p_Ampliada far* FA) {
    DibujaAmpliada(Frase, FA, 8, punto_grafico, false);
}

void Fuente_Amplia3(const char far* Frase, p_Ampliada far* FA) {
    DibujaAmpliada(Frase, FA, 16, punto_grafico, false);
}

void FuenteAmplia(const char far* Frase, p_Ampliada far* FA) {
    DibujaAmpliada(Frase, FA, 16, punto_vga, FA->C3 == (char)0xFF);
}

void PutPixel(unsigned x, unsigned y, int c_elec) {
    if (x < 320 && y < 200) {
        std::lock_guard<std::mutex> cerrojo(pantalla_cerrojo);
        VidRam[y * 320 + x] = (unsigned char)(c_elec & 0xFF);
        pantalla_cambiada();
    }
}

// ---------------------------------------------------------------------------------------------
// Siete segmentos.

// Poligonos de cada segmento en unidades de la celda (u, v), y cuantos puntos tiene cada uno.
static const int Segmento[7][6][2] = {
    {{0, 0}, {10, 0}, {8, 2}, {2, 2}, {0, 0}},            // arriba
    {{1, 10}, {2, 9}, {8, 9}, {9, 10}, {8, 11}, {2, 11}}, // en medio
    {{2, 18}, {8, 18}, {10, 20}, {0, 20}, {2, 18}},       // abajo
    {{0, 0}, {2, 2}, {2, 9}, {1, 10}, {0, 9}},            // arriba a la izquierda
    {{1, 10}, {2, 11}, {2, 18}, {0, 20}, {0, 11}},        // abajo a la izquierda
    {{10, 0}, {10, 9}, {9, 10}, {8, 9}, {8, 2}},          // arriba a la derecha
    {{9, 10}, {10, 11}, {10, 20}, {8, 18}, {8, 11}},      // abajo a la derecha
};
static const int PuntosSegmento[7] = {5, 6, 5, 5, 5, 5, 5};

// Segmentos encendidos de cada cifra (bit k = segmento k).
static const unsigned char PatronCifra[10] = {0x7D, 0x60, 0x37, 0x67, 0x6A,
                                              0x4F, 0x5F, 0x61, 0x7F, 0x6F};

static void DibujaSegmento(const p_graphics far* ND, int posicion, int k) {
    int puntos[12];
    int ox = ND->x + 12 * ND->AX * posicion, oy = ND->y;
    for (int i = 0; i < PuntosSegmento[k]; i++) {
        puntos[2 * i] = ox + Segmento[k][i][0] * ND->AX;
        puntos[2 * i + 1] = oy + Segmento[k][i][1] * ND->AY;
    }
    fillpoly(PuntosSegmento[k], puntos);
}

int Numero_Digital(long numero, p_graphics far* ND) {
    static p_graphics ND1 = {};
    static unsigned char dnumero[9] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    static unsigned char Dn[9] = {};
    static char vez = 0;
    static int old_signo = 0;

    if (ND->x != ND1.x || ND->y != ND1.y || ND->ndigitos != ND1.ndigitos || ND->AX != ND1.AX ||
        ND->AY != ND1.AY) {
        std::memset(dnumero, 0xFF, sizeof dnumero);
        std::memset(Dn, 0, sizeof Dn);
        ND1 = *ND;
        vez = 0;
    }
    int signo = numero < 0 ? 1 : 0;
    // En sin signo para que el menor long tambien tenga magnitud.
    unsigned long resto = signo ? 0UL - (unsigned long)numero : (unsigned long)numero;
    if (signo != old_signo) vez = 0;

    setcolor((unsigned char)ND->C3);
    // La cache solo tiene nueve posiciones.
    int n = (unsigned char)ND->ndigitos;
    if (n > 9) n = 9;
    for (int i = 0; i < n; i++) {
        int p = n - 1 - i;
        unsigned char d = (unsigned char)(resto % 10);
        bool tiene = resto != 0;
        resto /= 10;
        if (vez == 1 && tiene && dnumero[p] == d) continue;
        dnumero[p] = d;
        unsigned char viejo = Dn[p];
        unsigned char nuevo;
        if (tiene || i == 0) {
            nuevo = PatronCifra[d];
        } else {
            nuevo = 0;
            dnumero[p] = 0xFF;
        }
        Dn[p] = nuevo;
        for (int k = 0; k < 7; k++) {
            unsigned char bit = (unsigned char)(1u << k);
            if (vez == 1 && (viejo & bit) == (nuevo & bit)) continue;
            setfillstyle(SOLID_FILL, (unsigned char)((nuevo & bit) ? ND->C1 : ND->C2));
            DibujaSegmento(ND, p, k);
        }
    }
    if (signo != old_signo) {
        old_signo = signo;
        if (signo == 1) {
            setfillstyle(SOLID_FILL, (unsigned char)ND->C1);
            DibujaSegmento(ND, 0, 1);
        }
    }
    vez = 1;
    return 0;
}
