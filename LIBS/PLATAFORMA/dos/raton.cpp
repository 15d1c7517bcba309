// Controlador del raton (INT 33h) y servicios de video de la BIOS (INT 10h) llamados con int86.
// El puntero se dibuja desde sus mascaras encima de la imagen que se muestra, nunca en la
// memoria de video, y solo mientras el contador de visibilidad vale 0.
#include "bios.h"
#include "dispositivo.h"
#include "grafico.h"
#include "pantalla.h"

#include <atomic>
#include <cstring>
#include <mutex>

// Answers mouse and video BIOS calls and builds the RGB image to be shown. int86 and int86x hand a
// copy of the registers to int33 or int10. int33 works on one shared mouse state, which
// raton_pon_posicion can also move without an interrupt. The mutex cerrojo guards that state, and
// changes advance a counter that raton_version returns. pantalla_rgb copies the screen indices,
// has raton_dibuja blend the pointer into that copy, and then translates the indices through the
// palette.
int raton_hay_controlador = 1;

namespace {

// Puntero propio del controlador: una flecha blanca con borde negro.
// B negro (0, 0), W blanco (0, 1), '.' sin cambiar (1, 0).
const char* const FLECHA[16] = {
    "B...............", "BB..............", "BWB.............", "BWWB............",
    "BWWWB...........", "BWWWWB..........", "BWWWWWB.........", "BWWWWWWB........",
    "BWWWWWWWB.......", "BWWWWWBBBB......", "BWWBWWB.........", "BWB.BWWB........",
    "BB..BWWB........", "B....BWWB.......", ".....BWWB.......", "......BB........",
};

// The defaults are the state after a reset: hidden, centred and free to cover the full screen.
// They carry no pointer shape, so assigning a fresh Controlador must be followed by forma_propia,
// as function 0 and raton_reinicia do.
struct Controlador {
    int contador = -1; // visible solo con 0
    int x = 320, y = 240;
    int xmin = 0, xmax = ANCHO_VGA - 1, ymin = 0, ymax = ALTO_VGA - 1;
    uint16_t pantalla[16];
    uint16_t cursor[16];
    int punto_x = 0, punto_y = 0; // punto caliente
    int mickeys_x = 8, mickeys_y = 16;
};

std::mutex cerrojo;
Controlador raton;
std::atomic<uint32_t> version{1};

// Packs each row into two 16-bit masks with the leftmost pixel in the top bit. Row 2, "BWB"
// followed by dots, gives 0x1FFF in pantalla and 0x4000 in cursor.
void forma_propia(Controlador& r) {
    for (int f = 0; f < 16; f++) {
        uint16_t s = 0, c = 0;
        for (int k = 0; k < 16; k++) {
            uint16_t bit = uint16_t(0x8000 >> k);
            if (FLECHA[f][k] == '.') s |= bit;
            if (FLECHA[f][k] == 'W') c |= bit;
        }
        r.pantalla[f] = s;
        r.cursor[f] = c;
    }
    r.punto_x = r.punto_y = 0;
}

// Gives the pointer its shape during static initialisation. It has to stay below raton, because
// objects in one source file are constructed in order of definition.
struct Inicial {
    Inicial() { forma_propia(raton); }
} inicial;

void acota(Controlador& r) {
    if (r.x < r.xmin) r.x = r.xmin;
    if (r.x > r.xmax) r.x = r.xmax;
    if (r.y < r.ymin) r.y = r.ymin;
    if (r.y > r.ymax) r.y = r.ymax;
}

int acota_pantalla(int v, int maximo) {
    return v < 0 ? 0 : v > maximo ? maximo : v;
}

// Callers hold cerrojo. Relaxed order is enough because the number only signals a change; the
// state itself is read under the mutex.
void cambio() {
    version.fetch_add(1, std::memory_order_relaxed);
}

void int33(union REGS* r, const void* es_ptr) {
    unsigned funcion = r->x.ax;
    if (!raton_hay_controlador) {
        // With no controller, a reset answers 0 in AX and BX, and other functions leave the
        // registers as they came.
        if (funcion == 0) r->x.ax = r->x.bx = 0;
        return;
    }
    if (funcion == 3) {
        // Los botones primero: la lectura puede ser una espera, y en ella se mueve el raton.
        int b = dispositivo_actual->lee_botones();
        std::lock_guard<std::mutex> g(cerrojo);
        r->x.bx = (unsigned short)(b & 3);
        r->x.cx = (unsigned short)raton.x;
        r->x.dx = (unsigned short)raton.y;
        return;
    }
    std::lock_guard<std::mutex> g(cerrojo);
    switch (funcion) {
    case 0:
        raton = Controlador();
        forma_propia(raton);
        r->x.ax = 0xFFFF;
        r->x.bx = 2;
        break;
    case 1:
        // Showing stops at 0, while hiding has no floor, so hides nest. From 0, two hides give -2
        // and two shows are needed to see the pointer again.
        if (raton.contador < 0) raton.contador++;
        break;
    case 2:
        raton.contador--;
        break;
    case 4:
        // The registers are unsigned, so the cast recovers negative coordinates: 0xFFF6 becomes
        // -10, which acota then raises to xmin.
        raton.x = (short)r->x.cx;
        raton.y = (short)r->x.dx;
        acota(raton);
        break;
    case 7:
    case 8: {
        int a = (short)r->x.cx, b = (short)r->x.dx;
        // Limits may arrive in either order. CX=700 and DX=100 become 100 to 700, then 100 to 639
        // on the 640-column screen. The position is clamped again below because the new range may
        // exclude it.
        if (a > b) std::swap(a, b);
        if (funcion == 7) {
            raton.xmin = acota_pantalla(a, ANCHO_VGA - 1);
            raton.xmax = acota_pantalla(b, ANCHO_VGA - 1);
        } else {
            raton.ymin = acota_pantalla(a, ALTO_VGA - 1);
            raton.ymax = acota_pantalla(b, ALTO_VGA - 1);
        }
        acota(raton);
        break;
    }
    case 9:
        raton.punto_x = (short)r->x.bx;
        raton.punto_y = (short)r->x.cx;
        // The block holds 32 words, 16 of screen mask and then 16 of cursor mask. With a null
        // pointer just the hot spot changes and the old shape stays.
        if (es_ptr) {
            const uint16_t* m = static_cast<const uint16_t*>(es_ptr);
            for (int i = 0; i < 16; i++)
                raton.pantalla[i] = m[i];
            for (int i = 0; i < 16; i++)
                raton.cursor[i] = m[16 + i];
        }
        break;
    case 0x0F:
        raton.mickeys_x = r->x.cx;
        raton.mickeys_y = r->x.dx;
        break;
    default:
        // Unknown functions return here so that the version does not advance for nothing.
        return;
    }
    cambio();
}

void int10(union REGS* r, const void* es_ptr) {
    if (r->h.ah == 0) {
        video_bios_modo(r->h.al);
    } else if (r->x.ax == 0x1012 && es_ptr) {
        video_bios_registros(r->x.bx, r->x.cx, static_cast<const uint8_t*>(es_ptr));
    }
}

} // namespace

int int86x(int intno, union REGS* inregs, union REGS* outregs, struct SREGS* segregs) {
    // Working on a copy lets inregs and outregs be the same union. Interrupts other than 0x33 and
    // 0x10 return the registers unchanged.
    union REGS r = *inregs;
    const void* es_ptr = segregs ? segregs->es_ptr : nullptr;
    if (intno == 0x33)
        int33(&r, es_ptr);
    else if (intno == 0x10)
        int10(&r, es_ptr);
    if (outregs) *outregs = r;
    return r.x.ax;
}

int int86(int intno, union REGS* inregs, union REGS* outregs) {
    return int86x(intno, inregs, outregs, nullptr);
}

void raton_pon_posicion(int x, int y) {
    std::lock_guard<std::mutex> g(cerrojo);
    // An unmoved mouse leaves the version alone, so whoever compares versions sees no change.
    if (x == raton.x && y == raton.y) return;
    raton.x = x;
    raton.y = y;
    acota(raton);
    cambio();
}

void raton_posicion(int* x, int* y) {
    std::lock_guard<std::mutex> g(cerrojo);
    *x = raton.x;
    *y = raton.y;
}

bool raton_visible(void) {
    std::lock_guard<std::mutex> g(cerrojo);
    return raton_hay_controlador && raton.contador == 0;
}

void raton_reinicia(void) {
    std::lock_guard<std::mutex> g(cerrojo);
    raton = Controlador();
    forma_propia(raton);
    cambio();
}

uint32_t raton_version(void) {
    return version.load(std::memory_order_relaxed);
}

void raton_dibuja(uint8_t* indices, int ancho, int alto) {
    // A snapshot is taken so that the mutex is not held while drawing.
    Controlador r;
    {
        std::lock_guard<std::mutex> g(cerrojo);
        if (!raton_hay_controlador || raton.contador != 0) return;
        r = raton;
    }
    // En el modo de 320 columnas el controlador cuenta 640 posiciones horizontales.
    int x0 = (ancho == ANCHO_13H ? r.x / 2 : r.x) - r.punto_x;
    int y0 = r.y - r.punto_y;
    // Value that inverts a whole index: 8 bits in the 320-column mode, 4 bits otherwise.
    uint8_t todos = ancho == ANCHO_13H ? 0xFF : 0x0F;
    for (int f = 0; f < 16; f++) {
        int y = y0 + f;
        if (y < 0 || y >= alto) continue;
        for (int k = 0; k < 16; k++) {
            int x = x0 + k;
            if (x < 0 || x >= ancho) continue;
            uint16_t bit = uint16_t(0x8000 >> k);
            uint8_t& p = indices[size_t(y) * ancho + x];
            if (!(r.pantalla[f] & bit)) p = 0;
            if (r.cursor[f] & bit) p ^= todos;
        }
    }
}

void pantalla_rgb(uint8_t* rgb, int* ancho, int* alto) {
    static uint8_t indices[ALTO_VGA * ANCHO_VGA];
    static std::mutex copia; // la copia de indices es de quien llama en cada momento
    std::lock_guard<std::mutex> gc(copia);
    int modo = pantalla_modo.load();
    int an = ANCHO_VGA, al = ALTO_VGA;
    if (modo == MODO_320X200) {
        an = ANCHO_13H;
        al = ALTO_13H;
    }
    {
        // Held just for the copy, so drawing and colour conversion do not block those who write
        // pixels.
        std::lock_guard<std::mutex> g(pantalla_cerrojo);
        if (modo == MODO_640X480)
            memcpy(indices, pantalla_pixels, sizeof pantalla_pixels);
        else if (modo == MODO_320X200)
            memcpy(indices, MemoriaVGA, size_t(an) * al);
    }
    *ancho = an;
    *alto = al;
    // Text mode yields a black image of full VGA size with no pointer. The caller's buffer must
    // hold width * height * 3 bytes for the size reported.
    if (modo == MODO_TEXTO) {
        memset(rgb, 0, size_t(an) * al * 3);
        return;
    }
    raton_dibuja(indices, an, al);

    // Color de cada indice en este momento.
    uint8_t tabla[256][3];
    for (int i = 0; i < 256; i++) {
        // In 640x480 an index passes through one of 16 palette entries to reach its colour
        // register; in 320x200 it is the register number. Building the table first costs 256
        // lookups instead of one per pixel.
        int reg = modo == MODO_640X480 ? (i < 16 ? paleta_entradas[i].load() : 0) : i;
        for (int c = 0; c < 3; c++)
            tabla[i][c] = componente_8bits(paleta_registros[reg][c].load() & 63);
    }
    size_t n = size_t(an) * al;
    for (size_t i = 0; i < n; i++) {
        const uint8_t* t = tabla[indices[i]];
        rgb[3 * i] = t[0];
        rgb[3 * i + 1] = t[1];
        rgb[3 * i + 2] = t[2];
    }
}
