// La ventana SDL2 con el controlador invisible de SDL (offscreen): teclas fisicas y texto a
// codigos de la BIOS, raton en pixels de pantalla, tic propio, imagen en la ventana y cierre.
#include "dispositivo.h"
#include "plataforma.h"
#include "ventana.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono;

void abre() {
    static bool abierta = false;
    if (abierta) return;
    int gd = VGA, gm = VGAHI;
    initgraph(&gd, &gm, "");
    ASSERT_EQ(graphresult(), grOk);
    abierta = true;
}

void empuja_tecla(SDL_Scancode sc, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void empuja_texto(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

// Las teclas que llegan en un tiempo, como getch las da.
std::vector<int> lee_teclas(int esperadas) {
    std::vector<int> r;
    auto limite = steady_clock::now() + seconds(3);
    while (int(r.size()) < esperadas && steady_clock::now() < limite)
        if (kbhit()) r.push_back(getch());
    // Y nada mas detras.
    auto fin = steady_clock::now() + milliseconds(50);
    while (steady_clock::now() < fin)
        if (kbhit()) r.push_back(getch());
    return r;
}

REGS raton(int funcion, int cx = 0, int dx = 0) {
    REGS r{};
    r.x.ax = (unsigned short)funcion;
    r.x.cx = (unsigned short)cx;
    r.x.dx = (unsigned short)dx;
    int86(0x33, &r, &r);
    return r;
}

// Donde cae el area de 640x480 en la ventana: factor y esquina.
void geometria(int* f, int* ox, int* oy) {
    int w, h;
    SDL_GetWindowSize(SDL_GetWindowFromID(1), &w, &h);
    *f = std::max(1, std::min(w / 640, h / 480));
    *ox = (w - 640 * *f) / 2;
    *oy = (h - 480 * *f) / 2;
}

volatile int tics = 0;
void cuenta_tic() {
    tics = tics + 1;
}

} // namespace

TEST(Ventana, TeclasFisicasYTextoEnPagina850) {
    abre();
    vacia_teclado();
    empuja_tecla(SDL_SCANCODE_F1);
    empuja_tecla(SDL_SCANCODE_TAB, KMOD_LSHIFT);
    empuja_tecla(SDL_SCANCODE_TAB);
    empuja_tecla(SDL_SCANCODE_RETURN);
    empuja_tecla(SDL_SCANCODE_ESCAPE);
    empuja_tecla(SDL_SCANCODE_BACKSPACE);
    empuja_tecla(SDL_SCANCODE_DELETE);
    empuja_tecla(SDL_SCANCODE_F12);
    empuja_tecla(SDL_SCANCODE_C, KMOD_LCTRL);
    empuja_tecla(SDL_SCANCODE_RETURN, KMOD_LALT); // pantalla completa, sin tecla
    empuja_tecla(SDL_SCANCODE_A);                 // la letra llega como texto, no aqui
    empuja_texto("\xC3\xB1\xE2\x82\xAC"
                 "a\xC3\x93"); // ñ, € (fuera de la 850), a, Ó
    std::vector<int> esperadas = {0, 59, 0, 15, 9, 13, 27, 8, 0, 83, 0, 134, 3, 0xA4, 'a', 0xE0};
    EXPECT_EQ(lee_teclas(int(esperadas.size())), esperadas);
    SDL_Window* w = SDL_GetWindowFromID(1);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    empuja_tecla(SDL_SCANCODE_RETURN, KMOD_LALT); // y vuelta a la ventana
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

TEST(Ventana, MuchasTeclasSeQuedanEnQuince) {
    abre();
    vacia_teclado();
    for (int i = 0; i < 40; i++)
        empuja_texto("x");
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_EQ(lee_teclas(15).size(), 15u); // y ninguna mas
}

TEST(Ventana, RatonEnPixelsDePantallaYClicCorto) {
    abre();
    raton(0);
    int f, ox, oy;
    geometria(&f, &ox, &oy);
    // Un clic que baja y sube entre dos lecturas se lee una vez.
    SDL_Event d{};
    d.type = SDL_MOUSEBUTTONDOWN;
    d.button.button = SDL_BUTTON_LEFT;
    d.button.x = ox + 200 * f + f / 2;
    d.button.y = oy + 100 * f;
    SDL_Event u = d;
    u.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&d);
    SDL_PushEvent(&u);
    std::this_thread::sleep_for(milliseconds(200));
    REGS r = raton(3);
    EXPECT_EQ(r.x.bx, 1);
    EXPECT_EQ(r.x.cx, 200);
    EXPECT_EQ(r.x.dx, 100);
    r = raton(3);
    EXPECT_EQ(r.x.bx, 0);
    // Dentro del rango que se pone.
    raton(7, 0, 150);
    r = raton(3);
    EXPECT_EQ(r.x.cx, 150);
}

TEST(Ventana, TicPropioDieciochoVecesPorSegundo) {
    abre();
    manejador_interrupcion anterior = getvect(0x1C);
    tics = 0;
    long antes = reloj_dos();
    setvect(0x1C, cuenta_tic);
    std::this_thread::sleep_for(milliseconds(1000)); // el programa ocupado: el tic sigue
    setvect(0x1C, anterior);
    EXPECT_GE(tics, 15);
    EXPECT_LE(tics, 21);
    EXPECT_NEAR(reloj_dos() - antes, 18, 3);
}

TEST(Ventana, LaEsperaDuermeHastaElTicSinGirar) {
    // El bucle del menu: un paso con cada tic, y dos esperas por vuelta (el raton y el teclado).
    // Da un paso por tic, sin perder ninguno, y no gira: a lo sumo dos vueltas por tic.
    abre();
    vacia_teclado();
    long ultimo = reloj_dos(), pasos = 0, saltados = 0, vueltas = 0;
    auto fin = steady_clock::now() + milliseconds(1000);
    while (steady_clock::now() < fin) {
        long ahora = reloj_dos();
        if (ahora != ultimo) {
            pasos++;
            saltados += ahora - ultimo - 1;
            ultimo = ahora;
        }
        raton(3);
        if (kbhit()) getch();
        vueltas++;
    }
    EXPECT_GE(pasos, 15);
    EXPECT_LE(pasos, 21);
    // Uno o dos, si la maquina va muy cargada; una vuelta cada dos tics saltaria la mitad.
    EXPECT_LE(saltados, 2);
    EXPECT_LE(vueltas, 2 * pasos + 4);
}

TEST(Ventana, LoDibujadoSeVeSinEsperarEntrada) {
    abre();
    setfillstyle(SOLID_FILL, LIGHTRED);
    bar(0, 0, 639, 479);
    setfillstyle(SOLID_FILL, YELLOW);
    bar(10, 10, 20, 20);
    std::this_thread::sleep_for(milliseconds(300)); // ningun kbhit: el hilo de la ventana
    SDL_Surface* s = SDL_GetWindowSurface(SDL_GetWindowFromID(1));
    ASSERT_NE(s, nullptr);
    int f, ox, oy;
    geometria(&f, &ox, &oy);
    auto color = [&](int x, int y) {
        Uint32 p = *reinterpret_cast<Uint32*>(static_cast<uint8_t*>(s->pixels) +
                                              (oy + y * f) * s->pitch + (ox + x * f) * 4);
        Uint8 r, g, b;
        SDL_GetRGB(p, s->format, &r, &g, &b);
        return (unsigned(r) << 16) | (unsigned(g) << 8) | b;
    };
    EXPECT_EQ(color(15, 15), 0xFFFF55u);
    EXPECT_EQ(color(300, 300), 0xFF5555u);
    // Un cambio de paleta se ve sin volver a dibujar.
    setpalette(LIGHTRED, 2);
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(color(300, 300), 0x00AA00u);
    setpalette(LIGHTRED, 60);
}

TEST(Ventana, SonidoSuenaOCallaSinFallar) {
    // Con o sin dispositivo de sonido: sin el, silencio y nada mas.
    auto t0 = steady_clock::now();
    sound(440);
    delay(100);
    nosound();
    sound(880);
    nosound();
    EXPECT_LT(steady_clock::now() - t0, seconds(5));
}

TEST(Ventana, CerrarTerminaEnLaEsperaSiguienteConEstado0) {
    EXPECT_EXIT(
        {
            abre();
            SDL_Event e{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            for (;;)
                kbhit();
        },
        ::testing::ExitedWithCode(0), "");
}

int main(int argc, char** argv) {
    // El controlador invisible solo porque se pide por su nombre.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    ventana_usa(1);
    atexit([] { dispositivo_actual->cierra(); });
    return RUN_ALL_TESTS();
}
