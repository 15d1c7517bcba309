// Modos, errores, paleta y atributos de dibujo de la biblioteca grafica.
#include "grafico.h"
#include "pantalla.h"

#include <cstring>

// Holds the drawing state of the graphics library and switches the screen between text, 640x480
// and 320x200. The setters check or mask their arguments and store them in the grafico_ globals,
// which the drawing primitives read on each call. A rejected argument leaves a code in
// error_grafico until graphresult collects it. Colour passes through two levels: a pixel value
// picks one of 16 entries, and the entry names one of 256 RGB registers. Calls that alter what is
// shown end with pantalla_cambiada.
unsigned char MemoriaVGA[65536];

// Estado de dibujo. Solo lo toca el hilo del programa.
int grafico_color = WHITE;
int grafico_fondo = BLACK;
int grafico_trama = SOLID_FILL;
int grafico_color_relleno = WHITE;
// Starts as a one-pixel checkerboard. atributos_por_omision does not reset it, so a pattern set by
// the program survives a new initgraph.
unsigned char grafico_trama_usuario[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
int grafico_estilo_linea = SOLID_LINE;
// Sixteen steps of the line, bit 15 first. A set bit draws the pixel and a clear bit leaves the
// screen untouched.
unsigned grafico_patron_linea = 0xFFFF;
int grafico_grosor = NORM_WIDTH;
int grafico_modo_escritura = COPY_PUT;
int grafico_cx = 0, grafico_cy = 0;

static int error_grafico = grOk;
// Set by entra_modo_vga and cleared by closegraph. restorecrtmode leaves it set, so getgraphmode
// still answers VGAHI after a temporary return to text.
static bool grafico_iniciado = false;

void grafico_pon_error(int codigo) {
    error_grafico = codigo;
}

// Valores por omision de todo lo que initgraph y setgraphmode dejan como nuevo.
static void atributos_por_omision(void) {
    grafico_color = WHITE;
    grafico_fondo = BLACK;
    grafico_trama = SOLID_FILL;
    grafico_color_relleno = WHITE;
    grafico_estilo_linea = SOLID_LINE;
    grafico_patron_linea = 0xFFFF;
    grafico_grosor = NORM_WIDTH;
    grafico_modo_escritura = COPY_PUT;
    grafico_cx = grafico_cy = 0;
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

static void entra_modo_vga(void) {
    {
        // Pixels, palette and mode change under one lock, so a reader that takes the same mutex
        // cannot see the new mode with the old pixels. The block closes before pantalla_cambiada
        // is called.
        std::lock_guard<std::mutex> cerrojo(pantalla_cerrojo);
        std::memset(pantalla_pixels, 0, sizeof pantalla_pixels);
        paleta_por_omision();
        pantalla_modo = MODO_640X480;
    }
    atributos_por_omision();
    grafico_iniciado = true;
    pantalla_cambiada();
}

void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver) {
    (void)pathtodriver; // el controlador y los tipos de letra van dentro de la biblioteca
    // A null pointer stands for automatic detection here, and for VGAHI in the mode below.
    int controlador = graphdriver ? *graphdriver : DETECT;
    int modo = graphmode ? *graphmode : VGAHI;
    if (pantalla_disponible && !pantalla_disponible()) {
        error_grafico = grNotDetected;
        // Failures are reported twice: in error_grafico and in the caller's driver variable, which
        // receives the negative code. The screen mode is left as it was.
        if (graphdriver) *graphdriver = grNotDetected;
        return;
    }
    // With DETECT the incoming mode is ignored, so an uninitialised mode variable does no harm to
    // the result.
    if (controlador == DETECT) {
        controlador = VGA;
        modo = VGAHI;
    }
    if (controlador != VGA) {
        error_grafico = grInvalidDriver;
        if (graphdriver) *graphdriver = grInvalidDriver;
        return;
    }
    if (modo != VGAHI) {
        error_grafico = grInvalidMode;
        if (graphdriver) *graphdriver = grInvalidMode;
        return;
    }
    if (graphdriver) *graphdriver = VGA;
    if (graphmode) *graphmode = VGAHI;
    entra_modo_vga();
    error_grafico = grOk;
}

int graphresult(void) {
    // Reading clears the error: a second call in a row gives grOk, so a caller that needs the code
    // twice must keep it.
    int r = error_grafico;
    error_grafico = grOk;
    return r;
}

const char* grapherrormsg(int errorcode) {
    switch (errorcode) {
    case grOk:
        return "Sin error";
    case grNoInitGraph:
        // The byte A0 is the accented a of the DOS code page. The literal is cut after it because
        // a hexadecimal escape takes in every hex digit that follows, and the f of the next
        // letters would become part of the number.
        return "Los gr\xA0"
               "ficos no est\xA0n iniciados";
    case grNotDetected:
        return "No hay pantalla gr\xA0"
               "fica";
    case grFileNotFound:
        return "No se encuentra el fichero del controlador";
    case grInvalidDriver:
        return "Controlador gr\xA0"
               "fico no v\xA0lido";
    case grNoLoadMem:
        return "No hay memoria para el controlador";
    case grInvalidMode:
        return "Modo gr\xA0"
               "fico no v\xA0lido para este controlador";
    case grInvalidFont:
        return "Tipo de letra no v\xA0lido";
    default:
        return "Error de la biblioteca gr\xA0"
               "fica";
    }
}

void closegraph(void) {
    grafico_iniciado = false;
    pantalla_modo = MODO_TEXTO;
    pantalla_cambiada();
}

void restorecrtmode(void) {
    pantalla_modo = MODO_TEXTO;
    pantalla_cambiada();
}

// Works as a fresh start: the screen is cleared and the attributes return to their defaults.
// Success does not touch error_grafico, so an earlier error is still there for graphresult.
void setgraphmode(int mode) {
    if (mode != VGAHI) {
        error_grafico = grInvalidMode;
        return;
    }
    entra_modo_vga();
}

int getgraphmode(void) {
    return grafico_iniciado ? int(VGAHI) : int(grNoInitGraph);
}
int getmaxx(void) {
    return ANCHO_VGA - 1;
}
int getmaxy(void) {
    return ALTO_VGA - 1;
}
int getmaxcolor(void) {
    return 15;
}

void cleardevice(void) {
    {
        std::lock_guard<std::mutex> cerrojo(pantalla_cerrojo);
        // Fills with value 0, not with a colour: what is seen is whatever register entry 0 names,
        // that is, the background.
        std::memset(pantalla_pixels, 0, sizeof pantalla_pixels);
    }
    grafico_cx = grafico_cy = 0;
    pantalla_cambiada();
}

// Paleta. Las entradas nombran registros con 6 bits, como el controlador de atributos de la VGA.

void setpalette(int colornum, int color) {
    if (colornum < 0 || colornum > 15) {
        error_grafico = grError;
        return;
    }
    // The six-bit mask limits an entry to registers 0 to 63. The entry is atomic because this call
    // may come from the tick handler; relaxed order is enough since no other data depends on it.
    paleta_entradas[colornum].store(uint8_t(color & 0x3F), std::memory_order_relaxed);
    pantalla_cambiada();
}

void setallpalette(const struct palettetype* palette) {
    if (!palette) return;
    int n = palette->size > 16 ? 16 : palette->size;
    // A negative value means that the entry keeps its present register.
    for (int i = 0; i < n; i++)
        if (palette->colors[i] >= 0) paleta_entradas[i] = uint8_t(palette->colors[i] & 0x3F);
    pantalla_cambiada();
}

void getpalette(struct palettetype* palette) {
    if (!palette) return;
    palette->size = 16;
    for (int i = 0; i < 16; i++)
        palette->colors[i] = static_cast<signed char>(paleta_entradas[i].load());
}

void getdefaultpalette(struct palettetype* palette) {
    // Entry numbers and register numbers differ: entry 6 names register 20, and entries 8 to 15
    // name 56 to 63.
    static const signed char por_omision[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                                56, 57, 58, 59, 60, 61, 62, 63};
    if (!palette) return;
    palette->size = 16;
    std::memcpy(palette->colors, por_omision, 16);
}

void setrgbpalette(int colornum, int red, int green, int blue) {
    if (colornum < 0 || colornum > 255) {
        error_grafico = grError;
        return;
    }
    // Takes a register, not an entry. With the default table, changing register 6 does not alter
    // colour 6, which names register 20; register 20 is the one to change.
    paleta_registros[colornum][0] = uint8_t(red & 0x3F);
    paleta_registros[colornum][1] = uint8_t(green & 0x3F);
    paleta_registros[colornum][2] = uint8_t(blue & 0x3F);
    pantalla_cambiada();
}

// Atributos.

void setcolor(int color) {
    grafico_color = color & 15;
}
int getcolor(void) {
    return grafico_color;
}

// Como en la EGA y la VGA: el fondo es la entrada 0, que pasa a nombrar el registro de la
// entrada elegida; el negro vuelve al registro 0.
void setbkcolor(int color) {
    grafico_fondo = color & 15;
    // The register number is copied at the time of the call. A later setpalette on the chosen
    // entry does not move the background with it.
    paleta_entradas[0] = grafico_fondo == BLACK ? 0 : paleta_entradas[grafico_fondo].load();
    pantalla_cambiada();
}
int getbkcolor(void) {
    return grafico_fondo;
}

void setfillstyle(int pattern, int color) {
    // USER_FILL is refused here because it needs its eight bytes; setfillpattern is the way to
    // select it.
    if (pattern < EMPTY_FILL || pattern >= USER_FILL) {
        error_grafico = grError;
        return;
    }
    grafico_trama = pattern;
    grafico_color_relleno = color & 15;
}

void setfillpattern(const char* upattern, int color) {
    if (!upattern) return;
    std::memcpy(grafico_trama_usuario, upattern, 8);
    grafico_trama = USER_FILL;
    grafico_color_relleno = color & 15;
}

void getfillpattern(char* pattern) {
    if (pattern) std::memcpy(pattern, grafico_trama_usuario, 8);
}

void getfillsettings(struct fillsettingstype* fillinfo) {
    if (!fillinfo) return;
    fillinfo->pattern = grafico_trama;
    fillinfo->color = grafico_color_relleno;
}

void setlinestyle(int linestyle, unsigned upattern, int thickness) {
    static const unsigned patrones[4] = {0xFFFF, 0xCCCC, 0xF8E4, 0xF8F8};
    if (linestyle < SOLID_LINE || linestyle > USERBIT_LINE ||
        (thickness != NORM_WIDTH && thickness != THICK_WIDTH)) {
        error_grafico = grError;
        return;
    }
    grafico_estilo_linea = linestyle;
    // upattern counts only for USERBIT_LINE. That test also keeps the index within the four
    // entries of patrones.
    grafico_patron_linea = linestyle == USERBIT_LINE ? (upattern & 0xFFFF) : patrones[linestyle];
    grafico_grosor = thickness;
}

void getlinesettings(struct linesettingstype* lineinfo) {
    if (!lineinfo) return;
    lineinfo->linestyle = grafico_estilo_linea;
    lineinfo->upattern = grafico_patron_linea;
    lineinfo->thickness = grafico_grosor;
}

void setwritemode(int mode) {
    grafico_modo_escritura = (mode == XOR_PUT) ? XOR_PUT : COPY_PUT;
}

// Servicios de video de la BIOS.

// Registros tras poner el modo 13h: los 64 primeros como en la EGA, luego una escala de grises
// y un circulo de tonos en varias intensidades.
static void registros_256_por_omision(void) {
    paleta_por_omision();
    for (int i = 0; i < 16; i++) {
        // Integer steps from 0 to 63: 0, 4, 8 and so on, in registers 64 to 79.
        uint8_t v = uint8_t(i * 63 / 15);
        for (int c = 0; c < 3; c++)
            paleta_registros[64 + i][c] = v;
    }
    // 176 registros: 22 tonos por 8 intensidades.
    for (int i = 0; i < 176; i++) {
        int tono = i % 22, nivel = i / 22;
        int maximo = 63 - nivel * 7;
        // The circle of tones has six sectors; in each, one component is at maximum, one rises or
        // falls and the third is 0. For i = 25: tone 3, level 1, maximum 56, sector 0, dentro 18
        // and sube 45, so register 105 receives (56, 45, 0).
        int sector = tono * 6 / 22, dentro = (tono * 6) % 22;
        int sube = maximo * dentro / 22, baja = maximo - sube;
        int r = 0, g = 0, b = 0;
        switch (sector) {
        case 0:
            r = maximo, g = sube;
            break;
        case 1:
            r = baja, g = maximo;
            break;
        case 2:
            g = maximo, b = sube;
            break;
        case 3:
            g = baja, b = maximo;
            break;
        case 4:
            b = maximo, r = sube;
            break;
        default:
            b = baja, r = maximo;
            break;
        }
        paleta_registros[80 + i][0] = uint8_t(r);
        paleta_registros[80 + i][1] = uint8_t(g);
        paleta_registros[80 + i][2] = uint8_t(b);
    }
}

void video_bios_modo(int modo) {
    if (modo == 0x13) {
        std::lock_guard<std::mutex> cerrojo(pantalla_cerrojo);
        // Memory, registers and mode change under the same lock, which is released at the end of
        // this branch.
        std::memset(MemoriaVGA, 0, sizeof MemoriaVGA);
        registros_256_por_omision();
        pantalla_modo = MODO_320X200;
    } else if (modo == 0x03) {
        pantalla_modo = MODO_TEXTO;
    }
    pantalla_cambiada();
}

void video_bios_registros(int primero, int cuantos, const uint8_t* rgb) {
    if (!rgb) return;
    for (int i = 0; i < cuantos; i++) {
        int r = primero + i;
        // Registers below 0 are skipped but their triplets are still consumed: with primero = -2
        // the third triplet goes to register 0.
        if (r < 0) continue;
        if (r > 255) break;
        for (int c = 0; c < 3; c++)
            paleta_registros[r][c] = uint8_t(rgb[3 * i + c] & 0x3F);
    }
    pantalla_cambiada();
}
