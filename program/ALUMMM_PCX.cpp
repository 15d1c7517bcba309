// Imagenes PCX: el escudo del menu, pintado punto a punto con sus colores plegados en cinco, y
// la imagen de creditos en el modo de 320x200 y 256 colores con su propia paleta.
#include <cstdio>
#include <mutex>

#include "ALUMMM.h"
#include "KALUMA_BOT.h"
#include "pantalla.h"

unsigned char Palette256[256][3];
unsigned char far* VGARam = MemoriaVGA;

// Colores de pantalla de cada valor del escudo (el valor modulo 16); la ultima no se usa.
static const int ColorLogo[17] = {0, 4, 2, 7, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 0};

void DibujaLogotipo(const char far* File, int X, int Y) {
    FILE* f = dos_fopen(File, "rb");
    if (f == nullptr) return;
    std::fseek(f, 128, SEEK_SET);
    for (int alto = 0; alto < 279; alto++) {
        int ancho = 0;
        while (ancho < 240) {
            int b = std::fgetc(f);
            if (b == EOF) {
                std::fclose(f);
                return;
            }
            int n = 1, v = b;
            if (b > 0xC0) {
                n = b & 0x3F;
                v = std::fgetc(f);
                if (v == EOF) {
                    std::fclose(f);
                    return;
                }
            }
            // Un tramo de 0xFF es transparente: se salta sin pintar.
            if (v != 0xFF)
                for (int i = 0; i < n; i++)
                    putpixel(X + ancho + i, Y + alto, ColorLogo[v % 16]);
            ancho += n;
        }
    }
    std::fclose(f);
}

void setvgapalette256(unsigned char PalBuf[256][3]) {
    union REGS r;
    struct SREGS s = {};
    r.x.ax = 0x1012;
    r.x.bx = 0;
    r.x.cx = 256;
    r.x.dx = 0;
    s.es_ptr = PalBuf;
    int86x(0x10, &r, &r, &s);
}

int CargaPaleta(const char far* file) {
    FILE* f = dos_fopen(file, "rb");
    if (f == nullptr) return 1;
    if (std::fseek(f, -768, SEEK_END) == 0) {
        unsigned char rgb[768];
        size_t leidos = std::fread(rgb, 1, sizeof rgb, f);
        for (size_t i = 0; i < leidos; i++)
            Palette256[i / 3][i % 3] = (unsigned char)(rgb[i] >> 2);
    }
    setvgapalette256(Palette256);
    std::fclose(f);
    return 0;
}

int MuestraImagen(const char far* file) {
    CargaPaleta(file);
    FILE* f = dos_fopen(file, "rb");
    if (f == nullptr) return 1;
    std::fseek(f, 128, SEEK_SET);
    {
        std::lock_guard<std::mutex> cerrojo(pantalla_cerrojo);
        bool fin = false;
        for (long fila = 0; fila < 200 && !fin; fila++) {
            long columna = 0;
            while (columna < 320) {
                int b = std::fgetc(f);
                if (b == EOF) {
                    fin = true;
                    break;
                }
                int n = 1, v = b;
                if (b > 0xC0) {
                    n = b & 0x3F;
                    v = std::fgetc(f);
                    if (v == EOF) {
                        fin = true;
                        break;
                    }
                }
                // Un tramo que pasa del final de la fila sigue en la siguiente, que lo pisa; nunca
                // se sale de la memoria de video.
                for (int i = 0; i < n; i++) {
                    long pos = fila * 320 + columna + i;
                    if (pos < long(sizeof MemoriaVGA)) VGARam[pos] = (unsigned char)v;
                }
                columna += n;
            }
        }
        pantalla_cambiada();
    }
    std::fclose(f);
    return 0;
}

void Creditos(void) {
    desactiva_raton();
    IntVect.store(0);
    restorecrtmode();
    union REGS r;
    r.x.ax = 0x0013;
    int86(0x10, &r, &r);
    MuestraImagen("SYSTM\\alumc.PCX");
    // Solo una tecla termina; el raton no.
    while (!kbhit()) {
    }
    vacia_teclado();
    r.x.ax = 0x0003;
    int86(0x10, &r, &r);
    setgraphmode(VGAHI);
    inicializa_raton_grafico(0, 0, 639, 479);
    AjustaPaleta();
    IntVect.store(1);
}
