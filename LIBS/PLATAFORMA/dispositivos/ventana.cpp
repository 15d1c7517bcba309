// Dispositivo de ventana con SDL2. Un hilo propio tiene la ventana: recoge teclado y raton y
// muestra la pantalla en cuanto cambia (a lo sumo 60 veces por segundo), aunque el programa este
// ocupado. Otro hilo da el tic de 18,2 por segundo. En reposo nadie mira a pasos cortos: el
// programa, al esperar una entrada, duerme hasta el tic siguiente o la entrada siguiente; la
// ventana duerme hasta un evento o hasta justo despues del tic siguiente, cuando el programa ya
// ha dibujado lo de ese tic. Solo mira cada 16 ms mientras el programa esta ocupado (no espera
// entrada), y cada 2 ms mientras el programa atiende un tic o una entrada. Ningun otro hilo
// toca el servidor X: si se va, solo lo nota el de la ventana.
#include "ventana.h"

#include "cierre.h"
#include "cambios.h"

#include "dispositivo.h"
#include "dos_cp850.h"
#include "dos_ficheros.h"
#include "escala.h"
#include "grafico.h"
#include "icono.h"
#include "pantalla.h"
#include "sistema.h"
#include "teclas.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <condition_variable>
#include <future>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef ALUMNOS_X11
// Solo para saber que el servidor X se ha ido: SDL no deja poner el manejador de esa perdida.
// Y para dar al escritorio el icono en todos sus tamanos, que SDL2 no sabe.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

using reloj = std::chrono::steady_clock;

const reloj::time_point arranque = reloj::now();
int escala_pedida = 0;

std::atomic<bool> cerrada{false}; // el usuario cerro la ventana
std::atomic<bool> perdida{false}; // se fue la pantalla del escritorio (el servidor X acabo)
std::atomic<bool> abierta{false};
std::atomic<unsigned> imagenes{0}; // hay ventana
std::atomic<bool> terminar{false}; // los hilos acaban
std::atomic<int> botones{0};       // botones abajo ahora
std::atomic<int> botones_pulsados{0};
// La espera del programa despierta en cuanto llega una entrada o un tic.
std::mutex aviso_cerrojo;
std::condition_variable aviso;
std::atomic<uint32_t> entradas{0};
std::atomic<int64_t> tics{0};             // tics dados desde el arranque
std::atomic<bool> esperando{false};       // el programa duerme en su espera
std::atomic<uint32_t> dormidas{0};        // veces que se ha puesto a dormir
std::atomic<uint32_t> dormidas_en_tic{0}; // las de cuando llego el ultimo tic
std::atomic<bool> dormia_en_tic{false};   // y si entonces dormia

void avisa() {
    {
        std::lock_guard<std::mutex> g(aviso_cerrojo);
        entradas++;
    }
    aviso.notify_all();
} // bajados desde la ultima lectura (un clic muy corto)

std::thread hilo_ventana, hilo_tic;
std::mutex apertura;
std::string motivo_fallo;

// ---- Sonido: una onda cuadrada de la frecuencia pedida ----
std::mutex sonido_cerrojo;
SDL_AudioDeviceID audio = 0;
bool audio_probado = false;
std::atomic<int> frecuencia{-1};
double fase = 0;
int muestras_por_segundo = 44100;

void SDLCALL rellena_audio(void*, Uint8* flujo, int bytes) {
    int16_t* m = reinterpret_cast<int16_t*>(flujo);
    int n = bytes / 2;
    int f = frecuencia.load();
    for (int i = 0; i < n; i++) {
        if (f <= 0) {
            m[i] = 0;
            continue;
        }
        fase += double(f) / muestras_por_segundo;
        if (fase >= 1) fase -= 1;
        m[i] = fase < 0.5 ? 4000 : -4000;
    }
}

// Las bibliotecas de debajo de SDL (la de sonido sobre todo) cuentan en la salida de errores
// lo que no encuentran en el sistema; al usuario no le dice nada. SDL tampoco anota nada.
void sin_avisos_de_sdl(void*, int, SDL_LogPriority, const char*) {}

void tono(int f) {
    std::lock_guard<std::mutex> g(sonido_cerrojo);
    frecuencia = f;
    if (!audio_probado) {
        audio_probado = true;
        // El sonido se abre con el primer pitido. Sin dispositivo de sonido no suena nada, y no
        // es un error.
        SDL_LogSetOutputFunction(sin_avisos_de_sdl, nullptr);
        int apartada = sis_aparta_errores();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec quiero{}, tengo{};
            quiero.freq = 44100;
            quiero.format = AUDIO_S16SYS;
            quiero.channels = 1;
            quiero.samples = 512;
            quiero.callback = rellena_audio;
            audio = SDL_OpenAudioDevice(nullptr, 0, &quiero, &tengo, 0);
            if (audio) muestras_por_segundo = tengo.freq;
        }
        sis_recupera_errores(apartada);
    }
    // Parado mientras calla, para no gastar procesador.
    if (audio) SDL_PauseAudioDevice(audio, f > 0 ? 0 : 1);
}

// ---- Teclado: teclas fisicas a codigos de la BIOS ----
struct TeclaBios {
    SDL_Scancode sc;
    uint8_t codigo, scan;
};

const TeclaBios ESPECIALES[] = {
    {SDL_SCANCODE_RETURN, TECLA_INTRO, SCAN_INTRO},
    {SDL_SCANCODE_KP_ENTER, TECLA_INTRO, SCAN_INTRO},
    {SDL_SCANCODE_ESCAPE, TECLA_ESC, SCAN_ESC},
    {SDL_SCANCODE_BACKSPACE, TECLA_RETROCESO, SCAN_RETROCESO},
    {SDL_SCANCODE_UP, TECLA_EXTENDIDA, EXT_ARRIBA},
    {SDL_SCANCODE_DOWN, TECLA_EXTENDIDA, EXT_ABAJO},
    {SDL_SCANCODE_LEFT, TECLA_EXTENDIDA, EXT_IZQUIERDA},
    {SDL_SCANCODE_RIGHT, TECLA_EXTENDIDA, EXT_DERECHA},
    {SDL_SCANCODE_HOME, TECLA_EXTENDIDA, EXT_INICIO},
    {SDL_SCANCODE_END, TECLA_EXTENDIDA, EXT_FIN},
    {SDL_SCANCODE_PAGEUP, TECLA_EXTENDIDA, EXT_REPAG},
    {SDL_SCANCODE_PAGEDOWN, TECLA_EXTENDIDA, EXT_AVPAG},
    {SDL_SCANCODE_INSERT, TECLA_EXTENDIDA, EXT_INSERTAR},
    {SDL_SCANCODE_DELETE, TECLA_EXTENDIDA, EXT_SUPRIMIR},
    {SDL_SCANCODE_F1, TECLA_EXTENDIDA, EXT_F1},
    {SDL_SCANCODE_F2, TECLA_EXTENDIDA, EXT_F2},
    {SDL_SCANCODE_F3, TECLA_EXTENDIDA, EXT_F3},
    {SDL_SCANCODE_F4, TECLA_EXTENDIDA, EXT_F4},
    {SDL_SCANCODE_F5, TECLA_EXTENDIDA, EXT_F5},
    {SDL_SCANCODE_F6, TECLA_EXTENDIDA, EXT_F6},
    {SDL_SCANCODE_F7, TECLA_EXTENDIDA, EXT_F7},
    {SDL_SCANCODE_F8, TECLA_EXTENDIDA, EXT_F8},
    {SDL_SCANCODE_F9, TECLA_EXTENDIDA, EXT_F9},
    {SDL_SCANCODE_F10, TECLA_EXTENDIDA, EXT_F10},
    {SDL_SCANCODE_F11, TECLA_EXTENDIDA, EXT_F11},
    {SDL_SCANCODE_F12, TECLA_EXTENDIDA, EXT_F12},
};

// El teclado numerico sin Bloq Num: teclas de cursor.
const TeclaBios NUMERICO[] = {
    {SDL_SCANCODE_KP_8, TECLA_EXTENDIDA, EXT_ARRIBA},
    {SDL_SCANCODE_KP_2, TECLA_EXTENDIDA, EXT_ABAJO},
    {SDL_SCANCODE_KP_4, TECLA_EXTENDIDA, EXT_IZQUIERDA},
    {SDL_SCANCODE_KP_6, TECLA_EXTENDIDA, EXT_DERECHA},
    {SDL_SCANCODE_KP_7, TECLA_EXTENDIDA, EXT_INICIO},
    {SDL_SCANCODE_KP_1, TECLA_EXTENDIDA, EXT_FIN},
    {SDL_SCANCODE_KP_9, TECLA_EXTENDIDA, EXT_REPAG},
    {SDL_SCANCODE_KP_3, TECLA_EXTENDIDA, EXT_AVPAG},
    {SDL_SCANCODE_KP_0, TECLA_EXTENDIDA, EXT_INSERTAR},
    {SDL_SCANCODE_KP_PERIOD, TECLA_EXTENDIDA, EXT_SUPRIMIR},
};

// ---- La imagen en la ventana ----
struct Vista {
    SDL_Window* ventana = nullptr;
    int factor = 1;
    int ox = 0, oy = 0;                    // esquina del area de 640x480 en la ventana
    std::vector<uint8_t> anterior, actual; // indices de color mostrados y por mostrar
    Uint32 colores[256] = {};              // color de la superficie de cada indice
    bool cambiado[256] = {};               // su color cambio desde la ultima vez
    int ancho_ant = 0, alto_ant = 0;
    bool todo = true; // repintar entera (primera vez, tamano, exposicion)
    uint32_t firma = 0;
    reloj::time_point ultima;
};
Vista vista;

void calcula_factor(Vista& v) {
    int w, h;
    SDL_GetWindowSize(v.ventana, &w, &h);
    int f = std::min(w / ANCHO_VGA, h / ALTO_VGA);
    v.factor = f < 1 ? 1 : f;
    v.ox = (w - ANCHO_VGA * v.factor) / 2;
    v.oy = (h - ALTO_VGA * v.factor) / 2;
    if (v.ox < 0) v.ox = 0;
    if (v.oy < 0) v.oy = 0;
    v.todo = true;
}

// Lo que decide si hay que volver a mostrar: dibujo, puntero, modo y paleta en uso.
uint32_t firma_pantalla() {
    uint32_t h = pantalla_version.load(std::memory_order_relaxed) * 2654435761u;
    h ^= raton_version() * 40503u + uint32_t(pantalla_modo.load()) * 977u;
    int modo = pantalla_modo.load();
    for (int i = 0; i < 256; i++) {
        if (modo == MODO_640X480 && i >= 16) break;
        int reg = modo == MODO_640X480 ? paleta_entradas[i].load() : i;
        uint32_t c = paleta_registros[reg][0].load() | (paleta_registros[reg][1].load() << 6) |
                     (paleta_registros[reg][2].load() << 12) | (uint32_t(reg) << 18);
        h = (h ^ c) * 16777619u;
    }
    return h;
}

// El momento del tic k: el primer milisegundo en que el reloj del programa (milisegundos) ya
// lo cuenta, asi que el programa que despierta con el tic lo ve.
reloj::time_point hora_del_tic(int64_t k) {
    return arranque + std::chrono::milliseconds((k * 10000 + 181) / 182);
}

// Pone el rectangulo [x0, x1) x [y0, y1) de la imagen en la superficie de la ventana, con cada
// pixel de la pantalla hecho un cuadrado de px x px (el modo 13h, al doble): una linea ampliada
// y sus copias.
void pinta(Vista& v, SDL_Surface* s, int an, int x0, int y0, int x1, int y1, int px, int ox,
           int oy) {
    const int bpp = s->format->BytesPerPixel;
    int dx0 = ox + x0 * px, dx1 = ox + x1 * px;
    if (dx0 < 0) dx0 = 0;
    if (dx1 > s->w) dx1 = s->w;
    if (dx1 <= dx0) return;
    for (int y = y0; y < y1; y++) {
        const uint8_t* fila = &v.actual[size_t(y) * an];
        int sy0 = oy + y * px;
        if (sy0 < 0 || sy0 >= s->h) continue;
        uint8_t* primera = static_cast<uint8_t*>(s->pixels) + size_t(sy0) * s->pitch;
        for (int x = x0; x < x1; x++) {
            Uint32 c = v.colores[fila[x]];
            for (int j = 0; j < px; j++) {
                int sx = ox + x * px + j;
                if (sx < dx0 || sx >= dx1) continue;
                if (bpp == 4)
                    reinterpret_cast<Uint32*>(primera)[sx] = c;
                else
                    memcpy(primera + sx * bpp, &c, size_t(bpp));
            }
        }
        for (int k = 1; k < px && sy0 + k < s->h; k++)
            memcpy(primera + size_t(k) * s->pitch + size_t(dx0) * bpp, primera + size_t(dx0) * bpp,
                   size_t(dx1 - dx0) * bpp);
    }
}

// Copia los indices de color de la pantalla con el puntero encima y el color de cada indice;
// marca en v.cambiado los indices cuyo color cambio.
bool copia_pantalla(Vista& v, const SDL_PixelFormat* fmt, int* ancho, int* alto) {
    int modo = pantalla_modo.load();
    int an = modo == MODO_320X200 ? ANCHO_13H : ANCHO_VGA;
    int al = modo == MODO_320X200 ? ALTO_13H : ALTO_VGA;
    v.actual.resize(size_t(ANCHO_VGA) * ALTO_VGA);
    {
        std::lock_guard<std::mutex> g(pantalla_cerrojo);
        if (modo == MODO_640X480)
            memcpy(v.actual.data(), pantalla_pixels, sizeof pantalla_pixels);
        else if (modo == MODO_320X200)
            memcpy(v.actual.data(), MemoriaVGA, size_t(an) * al);
    }
    if (modo == MODO_TEXTO)
        memset(v.actual.data(), 0, size_t(an) * al);
    else
        raton_dibuja(v.actual.data(), an, al);
    bool alguno = false;
    for (int i = 0; i < 256; i++) {
        Uint32 c = 0;
        if (modo != MODO_TEXTO && (modo == MODO_320X200 || i < 16)) {
            int reg = modo == MODO_640X480 ? paleta_entradas[i].load() : i;
            c = SDL_MapRGB(fmt, componente_8bits(paleta_registros[reg][0].load() & 63),
                           componente_8bits(paleta_registros[reg][1].load() & 63),
                           componente_8bits(paleta_registros[reg][2].load() & 63));
        } else {
            c = SDL_MapRGB(fmt, 0, 0, 0);
        }
        v.cambiado[i] = c != v.colores[i];
        alguno = alguno || v.cambiado[i];
        v.colores[i] = c;
    }
    *ancho = an;
    *alto = al;
    return alguno;
}

void muestra(Vista& v) {
    SDL_Surface* s = SDL_GetWindowSurface(v.ventana);
    if (!s) return;
    int an = 0, al = 0;
    bool paleta = copia_pantalla(v, s->format, &an, &al);
    bool todo = v.todo || an != v.ancho_ant || al != v.alto_ant;
    // El modo 13h ocupa 640x400 en el centro del area de 640x480.
    int px = v.factor * (an == ANCHO_13H ? 2 : 1);
    int ox = v.ox, oy = v.oy + (an == ANCHO_13H ? (ALTO_VGA - 2 * al) * v.factor / 2 : 0);

    std::vector<RectCambio> cambios;
    if (todo) {
        cambios.push_back({0, 0, an, al});
    } else {
        // Solo los pixels que cambiaron de indice o de color, cada zona en su rectangulo.
        cambios = rectangulos_cambiados(v.actual.data(), v.anterior.data(), an, al,
                                        paleta ? v.cambiado : nullptr);
        if (cambios.empty()) {
            v.anterior.swap(v.actual);
            return;
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    if (todo) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    for (const RectCambio& c : cambios)
        pinta(v, s, an, c.x0, c.y0, c.x1, c.y1, px, ox, oy);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (todo) {
        SDL_UpdateWindowSurface(v.ventana);
    } else {
        std::vector<SDL_Rect> r;
        for (const RectCambio& c : cambios)
            r.push_back({ox + c.x0 * px, oy + c.y0 * px, (c.x1 - c.x0) * px, (c.y1 - c.y0) * px});
        SDL_UpdateWindowSurfaceRects(v.ventana, r.data(), int(r.size()));
    }
    v.anterior.swap(v.actual);
    v.ancho_ant = an;
    v.alto_ant = al;
    v.todo = false;
    imagenes++;
}

void mueve_raton(const Vista& v, int wx, int wy) {
    int x = (wx - v.ox) / v.factor, y = (wy - v.oy) / v.factor;
    if (pantalla_modo.load() == MODO_320X200) y = (y - (ALTO_VGA - 2 * ALTO_13H) / 2) / 2;
    raton_pon_posicion(x, y);
}

void mete(uint8_t codigo, uint8_t scan) {
    // Con la memoria llena la tecla se pierde, como en la BIOS.
    teclado_mete(codigo, scan);
}

void tecla_pulsada(Vista& v, const SDL_KeyboardEvent& k) {
    SDL_Scancode sc = k.keysym.scancode;
    Uint16 mod = k.keysym.mod;
    if ((mod & KMOD_ALT) && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER)) {
        if (k.repeat) return;
        bool pantalla_completa = SDL_GetWindowFlags(v.ventana) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(v.ventana, pantalla_completa ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        calcula_factor(v);
        return;
    }
    if (sc == SDL_SCANCODE_TAB) {
        if (mod & KMOD_SHIFT)
            mete(TECLA_EXTENDIDA, EXT_MAYTAB);
        else
            mete(TECLA_TAB, SCAN_TAB);
        return;
    }
    for (const TeclaBios& t : ESPECIALES)
        if (t.sc == sc) {
            mete(t.codigo, t.scan);
            return;
        }
    if (!(mod & KMOD_NUM))
        for (const TeclaBios& t : NUMERICO)
            if (t.sc == sc) {
                mete(t.codigo, t.scan);
                return;
            }
    // Control y una letra: los codigos 1 a 26, que no llegan como texto.
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT) && sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        mete(uint8_t(1 + sc - SDL_SCANCODE_A), 0);
}

void texto_tecleado(const char* utf8) {
    // Caracter a caracter: el que no esta en la pagina 850 no da tecla.
    std::string t = utf8;
    size_t i = 0;
    while (i < t.size()) {
        size_t n = 1;
        unsigned char c = (unsigned char)t[i];
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        std::string b;
        if (utf8_a_cp850(t.substr(i, n), b) && b.size() == 1) mete(uint8_t(b[0]), 0);
        i += n;
    }
}

void atiende_ventana(Vista& v, const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        cerrada = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) cerrada = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED)
            calcula_factor(v);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) v.todo = true;
        break;
    case SDL_KEYDOWN:
        tecla_pulsada(v, e.key);
        break;
    case SDL_TEXTINPUT:
        texto_tecleado(e.text.text);
        break;
    case SDL_MOUSEMOTION:
        mueve_raton(v, e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        mueve_raton(v, e.button.x, e.button.y);
        int bit = e.button.button == SDL_BUTTON_LEFT    ? 1
                  : e.button.button == SDL_BUTTON_RIGHT ? 2
                                                        : 0;
        if (!bit) break;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            botones |= bit;
            botones_pulsados |= bit;
        } else {
            botones &= ~bit;
        }
        break;
    }
    default:
        break;
    }
}

// Las entradas despiertan al programa que espera; true si fue una.
bool atiende(Vista& v, const SDL_Event& e) {
    atiende_ventana(v, e);
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_QUIT:
    case SDL_WINDOWEVENT:
        avisa();
        return true;
    default:
        break;
    }
    return false;
}

// El factor que cabe en el area util de la pantalla (sin los paneles); una --scale mayor se
// reduce, y se dice.
int factor_inicial() {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) r.w = r.h = 0;
    int f = escala_ventana(escala_pedida, r.w, r.h);
    if (escala_pedida > f)
        fprintf(stderr,
                "alumnos: la ampliaci\u00f3n %d no cabe en la pantalla (%d\u00d7%d sin los "
                "paneles); se usa %d\n",
                escala_pedida, r.w, r.h, f);
    return f;
}

// El icono de la ventana, el mismo que el del menu del escritorio: el escudo del programa.
void pon_icono(SDL_Window* w) {
    FILE* f = dos_fopen("systm\\alum.pcx", "rb");
    if (!f) return;
    std::string pcx;
    char b[4096];
    size_t n;
    while ((n = fread(b, 1, sizeof b, f)) > 0)
        pcx.append(b, n);
    fclose(f);
    std::vector<uint8_t> rgba;
    if (!icono_del_escudo(pcx, ICONO_VENTANA, rgba)) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        rgba.data(), ICONO_VENTANA, ICONO_VENTANA, 32, ICONO_VENTANA * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(w, s);
    SDL_FreeSurface(s);
#ifdef ALUMNOS_X11
    // En X, el escritorio elige el tamano que le conviene entre todos los que hay.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return;
    std::vector<unsigned long> datos; // _NET_WM_ICON: ancho, alto y ARGB, en longs de Xlib
    for (int lado : ICONO_LADOS) {
        if (!icono_del_escudo(pcx, lado, rgba)) return;
        datos.push_back((unsigned long)lado);
        datos.push_back((unsigned long)lado);
        for (size_t i = 0; i < rgba.size(); i += 4)
            datos.push_back((unsigned long)rgba[i + 3] << 24 | (unsigned long)rgba[i] << 16 |
                            (unsigned long)rgba[i + 1] << 8 | rgba[i + 2]);
    }
    Display* d = info.info.x11.display;
    XChangeProperty(d, info.info.x11.window, XInternAtom(d, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(datos.data()),
                    int(datos.size()));
    XFlush(d);
#endif
}

bool controlador_invisible_no_pedido() {
    const char* actual = SDL_GetCurrentVideoDriver();
    if (!actual) return false;
    if (strcmp(actual, "offscreen") != 0 && strcmp(actual, "dummy") != 0) return false;
    return sis_entorno("SDL_VIDEODRIVER").find(actual) == std::string::npos;
}

#ifdef ALUMNOS_X11
// Xlib llama a esto en el hilo de la ventana al perder el servidor X, y si vuelve termina el
// proceso ahi mismo, con la salida esperando a este hilo: nunca vuelve. El programa termina en
// su siguiente espera, tras guardar lo que se estaba editando, sin tocar mas la pantalla.
int pantalla_perdida(Display*) {
    perdida = true;
    cerrada = true;
    avisa();
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

// Un error de X fuera de lo que SDL prueba (otro programa destruyo la ventana, por ejemplo): el
// de Xlib terminaria igual desde este hilo; sin ventana que valga, como la pantalla perdida.
int error_de_x(Display* d, XErrorEvent*) {
    return pantalla_perdida(d);
}
#endif

void bucle_ventana(std::promise<bool>* listo) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // La superficie de la ventana sin OpenGL detras: solo se copian los trozos que cambian, y
    // sin tarjeta grafica un OpenGL por programa gastaria mucho procesador.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_LogSetOutputFunction(sin_avisos_de_sdl, nullptr);
    int apartada = sis_aparta_errores();
    bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    sis_recupera_errores(apartada);
    if (!video) {
        motivo_fallo = "no se puede abrir la pantalla del escritorio";
        listo->set_value(false);
        return;
    }
    if (controlador_invisible_no_pedido()) {
        motivo_fallo = "no hay pantalla en este sistema (sin DISPLAY ni WAYLAND_DISPLAY)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        listo->set_value(false);
        return;
    }
#ifdef ALUMNOS_X11
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && strcmp(driver, "x11") == 0) {
        XSetIOErrorHandler(pantalla_perdida);
        XSetErrorHandler(error_de_x);
    }
#endif
    int f = factor_inicial();
    vista.ventana =
        SDL_CreateWindow("Antiguos alumnos", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         ANCHO_VGA * f, ALTO_VGA * f, SDL_WINDOW_RESIZABLE);
    if (!vista.ventana) {
        motivo_fallo = "no se puede abrir la ventana";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        listo->set_value(false);
        return;
    }
    SDL_SetWindowMinimumSize(vista.ventana, ANCHO_VGA, ALTO_VGA);
    pon_icono(vista.ventana);
    SDL_ShowCursor(SDL_DISABLE); // sobre la ventana solo se ve el puntero del controlador
    SDL_StartTextInput();
    calcula_factor(vista);
    abierta = true;
    listo->set_value(true);

    const auto periodo = std::chrono::milliseconds(16); // a lo sumo 60 imagenes por segundo
    // Los controladores invisibles no saben esperar eventos (SDL miraria cada milisegundo): con
    // ellos se mira a pasos de 4 ms.
    const char* controlador = SDL_GetCurrentVideoDriver();
    bool sin_espera =
        controlador && (strcmp(controlador, "offscreen") == 0 || strcmp(controlador, "dummy") == 0);
    // Mientras el programa atiende un tic o una entrada (hasta que vuelve a dormir, 50 ms a lo
    // sumo) se mira cada 2 ms, para mostrar lo que dibuje en cuanto acabe.
    bool atento = false;
    int64_t tics_vistos = 0;
    uint32_t dormidas_antes = 0;
    reloj::time_point atento_hasta;
    while (!terminar) {
        uint32_t firma = firma_pantalla();
        bool cambio = firma != vista.firma || vista.todo;
        auto ahora = reloj::now();
        if (atento && (dormidas != dormidas_antes || ahora >= atento_hasta)) atento = false;
        if (cambio && !atento && ahora - vista.ultima >= periodo) {
            vista.firma = firma;
            vista.ultima = ahora;
            muestra(vista);
            cambio = false;
        }
        // Con algo por mostrar, a su hora; con el programa dormido, hasta un evento o justo
        // despues del tic siguiente; ocupado, cada 16 ms.
        int ms = 16;
        reloj::time_point tic = hora_del_tic(tics + 1) + std::chrono::milliseconds(2);
        if (atento) {
            ms = 2;
        } else if (cambio) {
            ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(periodo -
                                                                           (ahora - vista.ultima))
                         .count());
        } else if (esperando) {
            ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(tic - ahora).count());
        }
        if (ms < 1) ms = 1;
        SDL_Event e;
        bool hay;
        if (sin_espera) {
            hay = SDL_PollEvent(&e);
            if (!hay) std::this_thread::sleep_for(std::chrono::milliseconds(4));
        } else {
            hay = SDL_WaitEventTimeout(&e, ms);
        }
        bool entrada = false;
        if (hay) {
            entrada = atiende(vista, e);
            while (SDL_PollEvent(&e))
                entrada = atiende(vista, e) || entrada;
        }
        if (entrada) {
            atento = true;
            dormidas_antes = dormidas;
            atento_hasta = reloj::now() + std::chrono::milliseconds(50);
        } else if (!atento && tics != tics_vistos && dormia_en_tic && dormidas == dormidas_en_tic) {
            // El tic desperto al programa y aun no ha vuelto a dormir: se le espera.
            atento = true;
            dormidas_antes = dormidas_en_tic;
            atento_hasta = reloj::now() + std::chrono::milliseconds(50);
        }
        tics_vistos = tics;
    }
    SDL_DestroyWindow(vista.ventana);
    vista.ventana = nullptr;
    abierta = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void bucle_tic() {
    // Cada tic a su hora desde el arranque, sin acumular retrasos.
    for (int64_t k = 1; !terminar; k++) {
        std::this_thread::sleep_until(hora_del_tic(k));
        if (terminar) break;
        tic_llama();
        {
            std::lock_guard<std::mutex> g(aviso_cerrojo);
            dormidas_en_tic = dormidas.load();
            dormia_en_tic = esperando.load();
            tics++;
        }
        aviso.notify_all();
    }
}

// ---- Lo que ve el resto de la capa ----

int abre_pantalla(const char** motivo) {
    std::lock_guard<std::mutex> g(apertura);
    if (abierta) return 0;
    if (hilo_ventana.joinable()) { // ya se intento y fallo
        *motivo = motivo_fallo.c_str();
        return -1;
    }
    std::promise<bool> listo;
    std::future<bool> r = listo.get_future();
    hilo_ventana = std::thread(bucle_ventana, &listo);
    if (!r.get()) {
        *motivo = motivo_fallo.c_str();
        return -1;
    }
    return 0;
}

// Sin ventana (el programa aun en modo texto) las teclas salen del terminal, de una en una, sin
// eco ni Intro. Una entrada que no es un terminal (un fichero, una tuberia) no la mira nadie: da
// un Intro en seguida, para que una pregunta no espere siempre; igual al final de la entrada.
void lee_terminal() {
    static bool fin = false;
    if (fin) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
    }
    int c = sis_es_terminal(SIS_ENTRADA) ? sis_lee_tecla() : -1;
    if (c < 0) {
        fin = true;
        mete(TECLA_INTRO, SCAN_INTRO);
        return;
    }
    mete(c == '\n' ? uint8_t(TECLA_INTRO) : c, 0);
}

// La ventana se cerro (o se fue la pantalla): lo que se estaba editando se guarda como con su
// tecla (la que el programa dejo dicha), en la espera siguiente lo que la pantalla guarda al
// dejarla, y el programa acaba; todo cambio queda en los ficheros.
void termina_por_cierre() {
    static bool tecla_dada = false;
    int tecla = cierre_tecla.load();
    if (tecla != 0 && !tecla_dada) {
        tecla_dada = true;
        mete(uint8_t(tecla), tecla == TECLA_ESC ? SCAN_ESC : tecla == TECLA_INTRO ? SCAN_INTRO : 0);
        return;
    }
    FuncionCierre guarda = cierre_guarda.exchange(nullptr);
    if (guarda) guarda();
    if (perdida) {
        fprintf(stderr, "alumnos: se perdi\u00f3 la pantalla del escritorio; el programa "
                        "termina\n");
        exit(1);
    }
    exit(0);
}

void espera() {
    if (cerrada) {
        termina_por_cierre();
        return;
    }
    if (!abierta) {
        lee_terminal();
        return;
    }
    // Vuelve en seguida si desde la vez anterior llego una entrada o un tic que nadie vio (y
    // lo da por visto); si no, duerme hasta el siguiente. Un bucle que espera dos veces por
    // vuelta (el raton y el teclado) da asi una vuelta por tic, y ninguno gira sin dormir.
    static uint32_t entradas_vistas = 0;
    static int64_t tic_visto = 0;
    auto nuevo = [] { return entradas != entradas_vistas || tics != tic_visto || cerrada; };
    std::unique_lock<std::mutex> g(aviso_cerrojo);
    if (nuevo()) {
        entradas_vistas = entradas;
        tic_visto = tics;
        return;
    }
    esperando = true;
    dormidas++;
    aviso.wait_for(g, std::chrono::seconds(1), nuevo);
    esperando = false;
}

void duerme(unsigned ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int64_t milisegundos() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(reloj::now() - arranque).count();
}

void hora_local(struct tm* tm, int* centesimas) {
    int c;
    sis_ahora(*tm, c);
    if (centesimas) *centesimas = c;
}

int lee_botones() {
    espera_entrada();
    return botones.load() | botones_pulsados.exchange(0);
}

void cierra() {
    terminar = true;
    if (hilo_tic.joinable()) hilo_tic.join();
    // Sin pantalla el hilo de la ventana se queda donde lo dejo Xlib, y SDL no puede cerrar lo
    // que tenia en ella: se acaba con el proceso.
    if (perdida) {
        if (hilo_ventana.joinable()) hilo_ventana.detach();
    } else if (hilo_ventana.joinable()) {
        hilo_ventana.join();
    }
    {
        std::lock_guard<std::mutex> g(sonido_cerrojo);
        if (audio) SDL_CloseAudioDevice(audio);
        audio = 0;
    }
    if (!perdida) SDL_Quit();
}

// Un final malo con la ventana abierta: la ventana se cierra antes (SDL no deja la ventanita a
// la vez desde otro hilo) y la ventanita queda sola. Sin pantalla ya no hay donde ponerla.
void aviso_con_ventana(const char* texto) {
    if (perdida) return;
    terminar = true;
    if (hilo_ventana.joinable() && hilo_ventana.get_id() != std::this_thread::get_id())
        hilo_ventana.join();
    ventana_aviso(texto);
}

const Dispositivo ventana = {"ventana",  abre_pantalla, espera, duerme, milisegundos,
                             hora_local, lee_botones,   tono,   cierra};

} // namespace

void ventana_usa(int escala) {
    escala_pedida = escala;
    pon_dispositivo(&ventana);
    cierre_aviso = aviso_con_ventana;
    hilo_tic = std::thread(bucle_tic);
}

void ventana_aviso(const char* texto) {
    // Se puede sin SDL_Init; sin escritorio falla en seguida y no queda nada que cerrar.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Antiguos alumnos", texto, nullptr);
}

unsigned ventana_imagenes(void) {
    return imagenes.load();
}

void ventana_pulsa(int scancode_sdl) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_Scancode(scancode_sdl);
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    SDL_PushEvent(&e);
}
