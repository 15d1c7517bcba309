// Puesta en marcha del modo grafico y del raton, formas del puntero y tamano de las imagenes.
#include "KALUMA_BOT.h"

#include <cstdio>
#include <cstdlib>

char raton = 0;
char PunteroRaton = 0;
int x_raton = 50, y_raton = 50;
unsigned short dir_raton[64] = {0};
char True_Push = 0;

namespace {

// Las formas se dibujan aqui a la vista, una fila por cadena, la columna 0 a la izquierda:
// 'N' negro, 'B' blanco, '.' sin cambio, 'I' invertido. De ahi salen las dos mascaras.
// La forma 1 es una flecha blanca con contorno negro sobre una etiqueta negra con las letras ZQ.
const char* const FORMA_1[16] = {
    "NNNNNNNNN.......", // 0
    "NBBBBBBN........", // 1
    "NBBBBBN.........", // 2
    "NBBBBBN.........", // 3
    "NBBBBBBN........", // 4
    "NBBNNBBBN.......", // 5
    "NNN..NBN........", // 6
    ".NNNNNNNNNNN....", // 7: borde de arriba de la etiqueta
    ".NNNNNNNNNNN....", // 8
    ".NBBBBNNBBNN....", // 9: Z y Q
    ".NNNNBNBNNBN....", // 10
    ".NNNBNNBNNBN....", // 11
    ".NNBNNNNBBNN....", // 12
    ".NBBBBNNNNBN....", // 13
    ".NNNNNNNNNNN....", // 14
    ".NNNNNNNNNNN....", // 15: borde de abajo
};

// Mascaras de pantalla (0 a 15) y del cursor (16 a 31) de las formas 2 y 3.
const unsigned short FORMA_2[32] = {
    0xF11F, 0xF01F, 0xF01F, 0xF01F, 0xF01F, 0x0001, 0x0101, 0x0271, 0x7773, 0x0271, 0x0101,
    0x0001, 0xF01F, 0xF01F, 0xF01F, 0xF11F, 0x0440, 0x06C0, 0x06C0, 0x06C0, 0x06C0, 0x06C0,
    0xFC7E, 0x7C7C, 0x0000, 0x7C7C, 0xFC7E, 0x06C0, 0x06C0, 0x06C0, 0x06C0, 0x0440,
};
const unsigned short FORMA_3[32] = {
    0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xCFF3, 0xC7E3, 0x03C0, 0x0180, 0x0000, 0x0180, 0x03C0,
    0xC7E3, 0xCFF3, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x1008,
    0x1818, 0x7C3E, 0x7E7E, 0x7C3E, 0x1818, 0x1008, 0x0000, 0x0000, 0x0000, 0x0000,
};

void mascaras_dibujo(const char* const filas[16], unsigned short* destino) {
    for (int f = 0; f < 16; f++) {
        unsigned short pantalla = 0, cursor = 0;
        for (int c = 0; c < 16; c++) {
            unsigned short bit = static_cast<unsigned short>(0x8000u >> c);
            switch (filas[f][c]) {
            case 'B':
                cursor |= bit;
                break;
            case '.':
                pantalla |= bit;
                break;
            case 'I':
                pantalla |= bit;
                cursor |= bit;
                break;
            default:
                break; // 'N'
            }
        }
        destino[f] = pantalla;
        destino[16 + f] = cursor;
    }
}

void llama_raton(int funcion, int bx, int cx, int dx, union REGS* salida) {
    union REGS r;
    r.x.ax = static_cast<unsigned short>(funcion);
    r.x.bx = static_cast<unsigned short>(bx);
    r.x.cx = static_cast<unsigned short>(cx);
    r.x.dx = static_cast<unsigned short>(dx);
    int86(0x33, &r, salida ? salida : &r);
}

// Funcion 9: puntero grafico con el punto activo en (0, 0) y la definicion de dir_raton.
void instala_puntero(void) {
    union REGS r;
    struct SREGS s = {};
    r.x.ax = 9;
    r.x.bx = 0;
    r.x.cx = 0;
    r.x.dx = 0;
    s.es_ptr = dir_raton;
    int86x(0x33, &r, &r, &s);
}

} // namespace

void Initialize(int GraphDriver, int GraphMode) {
    initgraph(&GraphDriver, &GraphMode, "systm\\");
    int error = graphresult();
    if (error != grOk) ErrorOccurred(error);
}

void ErrorOccurred(int errorcode) {
    std::printf("Graphics error: %s\n", grapherrormsg(errorcode));
    std::printf("Press any key to halt:");
    std::fflush(stdout);
    getch();
    std::exit(1);
}

void Carga_Puntero(void) {
    switch (PunteroRaton) {
    case 1:
        mascaras_dibujo(FORMA_1, dir_raton);
        break;
    case 2:
        for (int i = 0; i < 32; i++)
            dir_raton[i] = FORMA_2[i];
        break;
    case 3:
        for (int i = 0; i < 32; i++)
            dir_raton[i] = FORMA_3[i];
        break;
    default:
        return;
    }
    instala_puntero();
}

void inicializa_raton_grafico(int x1, int y1, int x2, int y2) {
    int x = x_raton, y = y_raton;
    union REGS r;
    llama_raton(0, 0, 0, 0, &r);
    raton = static_cast<char>(r.x.ax & 0xFF);
    if (raton == 0) return;
    llama_raton(0x0F, 0, 5, 11, nullptr);
    llama_raton(7, 0, x1, x2, nullptr);
    llama_raton(8, 0, y1, y2, nullptr);
    Carga_Puntero();
    if (PunteroRaton != 0) instala_puntero();
    llama_raton(4, 0, x, y, nullptr);
    llama_raton(1, 0, 0, 0, nullptr);
    desactiva_raton();
}

void activa_raton(void) {
    if (raton) llama_raton(1, 0, 0, 0, nullptr);
}

void desactiva_raton(void) {
    if (raton) llama_raton(2, 0, 0, 0, nullptr);
}

unsigned long ZQ_imagesize(int left, int top, int right, int bottom) {
    unsigned short ancho = static_cast<unsigned short>(std::abs(right - left) + 1);
    unsigned short alto = static_cast<unsigned short>(std::abs(bottom - top) + 1);
    return static_cast<unsigned long>(ancho) * alto + 4;
}
