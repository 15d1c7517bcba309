// El menu principal manejado como un usuario: teclas y flechas, Intro, Esc, submenus, pulsaciones
// del raton, creditos y salida. Se ejecuta con /BLINK para que el anillo de la seleccion tenga
// siempre el mismo color.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_comun.h"

using escenario::DirTemporal;
using escenario::Imagen;
using escenario::lee_png;

namespace {

// Salida del menu: arriba desde la entrada 0 lleva a "Salir".
const char* const SALIR = "key Home\nkey Up\nkey Enter\n";

escenario::Resultado Ejecuta(const DirTemporal& dir, const std::string& guion) {
    return escenario::ejecuta(dir, guion, "/BLINK");
}

} // namespace

TEST(Menu, FlechasYTeclasDeMovimiento) {
    DirTemporal dir;
    // Cada paso: teclas y el boton (1 a 10) que debe quedar elegido.
    struct Paso {
        const char* teclas;
        int boton;
    } pasos[] = {
        {"", 1},
        {"key Left\n", 10}, // desde la 0 a la izquierda: la 9
        {"key Down\n", 1},  // desde la 9 abajo: la 0
        {"key Up\n", 8},    // desde la 0 arriba: la 7
        {"key Down\n", 1},  // mas alla de la 7: la 0
        {"key End\n", 10},
        {"key Right\n", 1}, // desde la 9 a la derecha: la 0
        {"key Right\nkey Right\n", 3},
        {"key ShiftTab\n", 2},
        {"key Home\n", 1},
        {"key ShiftTab\n", 10},
        {"key Up\n", 9},
        {"key Esc\nkey F5\n", 9}, // ni Esc ni otra tecla mueven nada
    };
    std::string guion;
    for (size_t i = 0; i < sizeof pasos / sizeof pasos[0]; i++)
        guion += std::string(pasos[i].teclas) + "shot " + dir / ("p" + std::to_string(i) + ".png") +
                 "\n";
    guion += SALIR;
    escenario::Resultado r = Ejecuta(dir, guion);
    ASSERT_EQ(0, r.estado) << r.errores;
    for (size_t i = 0; i < sizeof pasos / sizeof pasos[0]; i++) {
        Imagen im = lee_png(dir / ("p" + std::to_string(i) + ".png"));
        ASSERT_TRUE(im.valida()) << i;
        EXPECT_EQ(std::vector<int>{pasos[i].boton}, menu::ConAnillo(im, 1)) << "paso " << i;
    }
    escenario::guarda_captura(dir / "p0.png", "menu_principal.png");
}

TEST(Menu, IntroEnLasEntradasSinAccionYEscNoHacenNada) {
    DirTemporal dir;
    std::string guion = "key Right\nkey Right\nshot " + dir / "antes2.png" + "\nkey Enter\nshot " +
                        dir / "despues2.png" + "\nkey Right\nkey Right\nshot " +
                        dir / "antes4.png" + "\nkey Enter\nkey Esc\nshot " +
                        dir / "despues4.png\n" + SALIR;
    escenario::Resultado r = Ejecuta(dir, guion);
    ASSERT_EQ(0, r.estado) << r.errores;
    for (const char* n : {"2", "4"}) {
        Imagen a = lee_png(dir / (std::string("antes") + n + ".png"));
        Imagen d = lee_png(dir / (std::string("despues") + n + ".png"));
        // Todo igual salvo el mensaje que se mueve (y = 291 a 306).
        EXPECT_TRUE(menu::ZonaIgual(a, d, 0, 0, 639, 288)) << n;
        EXPECT_TRUE(menu::ZonaIgual(a, d, 0, 310, 639, 479)) << n;
    }
    EXPECT_EQ(std::vector<int>{3}, menu::ConAnillo(lee_png(dir / "despues2.png"), 1));
    EXPECT_EQ(std::vector<int>{5}, menu::ConAnillo(lee_png(dir / "despues4.png"), 1));
}

TEST(Menu, SubmenusSeAbrenYSeCierranSinElegir) {
    DirTemporal dir;
    // Submenu, su tecla de entrada, su rectangulo guardado, su secuencia y entradas.
    struct Sub {
        const char* nombre;
        const char* abre;
        int x0, y0, x1, y1, sec, n;
        const char* cierra;
    } subs[] = {
        {"ordenar", "key O\n", 215, 50, 415, 230, 3, 5, "key Esc\n"},
        {"listados", "key L\n", 215, 200, 415, 335, 4, 4, "click 60 450\n"},
        {"miscelanea", "key M\n", 215, 215, 415, 430, 7, 6, "key Right\n"},
    };
    std::string guion;
    for (const Sub& s : subs) {
        std::string n = s.nombre;
        guion += "shot " + dir / (n + "_antes.png") + "\n" + s.abre + "shot " +
                 dir / (n + "_abierto.png") + "\nkey End\nshot " + dir / (n + "_fin.png") +
                 "\nkey Down\nshot " + dir / (n + "_vuelta.png") + "\n" + s.cierra + "shot " +
                 dir / (n + "_cerrado.png") + "\n";
    }
    guion += SALIR;
    escenario::Resultado r = Ejecuta(dir, guion);
    ASSERT_EQ(0, r.estado) << r.errores;
    for (const Sub& s : subs) {
        std::string n = s.nombre;
        Imagen antes = lee_png(dir / (n + "_antes.png"));
        Imagen abierto = lee_png(dir / (n + "_abierto.png"));
        Imagen cerrado = lee_png(dir / (n + "_cerrado.png"));
        EXPECT_FALSE(menu::ZonaIgual(antes, abierto, s.x0, s.y0, s.x1, s.y1)) << n;
        EXPECT_EQ(std::vector<int>{1}, menu::ConAnillo(abierto, s.sec)) << n;
        EXPECT_EQ(std::vector<int>{s.n}, menu::ConAnillo(lee_png(dir / (n + "_fin.png")), s.sec))
            << n;
        EXPECT_EQ(std::vector<int>{1}, menu::ConAnillo(lee_png(dir / (n + "_vuelta.png")), s.sec))
            << n;
        // Al cerrarse vuelve lo que habia debajo, salvo el mensaje que se mueve.
        int y1 = s.y1;
        if (s.y0 < 291 && y1 > 288) {
            EXPECT_TRUE(menu::ZonaIgual(antes, cerrado, s.x0, s.y0, s.x1, 288)) << n;
            EXPECT_TRUE(menu::ZonaIgual(antes, cerrado, s.x0, 310, s.x1, y1)) << n;
        } else {
            EXPECT_TRUE(menu::ZonaIgual(antes, cerrado, s.x0, s.y0, s.x1, y1)) << n;
        }
        escenario::guarda_captura(dir / (n + "_abierto.png"), "submenu_" + n + ".png");
    }
}

TEST(Menu, CreditosYVueltaConLaPaletaAjustada) {
    DirTemporal dir;
    std::string guion = "shot " + dir / "antes.png" + "\nkey C\nshot " + dir / "creditos.png" +
                        "\nkey x\nshot " + dir / "despues.png\n";
    // Tras los creditos el raton llega a todo el rango: se sale pulsando "Salir".
    std::vector<Kaluma_Boton> bs = menu::BotonesSecuencia(1);
    ASSERT_GE(bs.size(), 11u);
    guion += "click " + std::to_string((bs[7].Left + bs[7].Right) / 2) + " " +
             std::to_string((bs[7].Up + bs[7].Down) / 2) + "\n";
    escenario::Resultado r = Ejecuta(dir, guion);
    ASSERT_EQ(0, r.estado) << r.errores;
    EXPECT_NE(std::string::npos, r.salida.find("equipo de desarrollo"));

    Imagen c = lee_png(dir / "creditos.png");
    ASSERT_EQ(320, c.ancho);
    ASSERT_EQ(200, c.alto);
    // Los pixels son los de la imagen con su paleta de 6 bits.
    std::string pcx =
        escenario::lee_fichero(std::string(FUENTES_DIR) + "/instalacion/systm/alumc.pcx");
    ASSERT_GT(pcx.size(), 128u + 768u);
    const unsigned char* pal =
        reinterpret_cast<const unsigned char*>(pcx.data()) + pcx.size() - 768;
    std::vector<unsigned char> pix;
    for (size_t i = 128; pix.size() < 320u * 200u && i < pcx.size() - 769; i++) {
        unsigned char b = (unsigned char)pcx[i];
        if (b > 0xC0)
            pix.insert(pix.end(), b & 0x3F, (unsigned char)pcx[++i]);
        else
            pix.push_back(b);
    }
    ASSERT_GE(pix.size(), 320u * 200u);
    auto rgb = [&](unsigned char v) {
        auto c8 = [](unsigned char x) {
            unsigned s = x >> 2;
            return (s << 2) | (s >> 4);
        };
        return (c8(pal[3 * v]) << 16) | (c8(pal[3 * v + 1]) << 8) | c8(pal[3 * v + 2]);
    };
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 320; x += 11)
            ASSERT_EQ(rgb(pix[size_t(y) * 320 + x]), c.pixel(x, y)) << x << "," << y;
    escenario::guarda_captura(dir / "creditos.png", "creditos.png");

    // De vuelta, la pantalla es la de antes (con los colores 15, 7 y 8 ajustados), salvo que la
    // seleccion esta ahora en el boton de los creditos.
    Imagen antes = lee_png(dir / "antes.png"), despues = lee_png(dir / "despues.png");
    EXPECT_TRUE(menu::ZonaIgual(antes, despues, 0, 0, 639, bs[9].Up - 1));
    EXPECT_TRUE(menu::ZonaIgual(antes, despues, 0, bs[9].Down + 1, bs[0].Left - 1, 288));
    EXPECT_TRUE(menu::ZonaIgual(antes, despues, 0, 310, bs[0].Left - 1, 479));
    EXPECT_EQ(std::vector<int>{10}, menu::ConAnillo(despues, 1));
    bool gris_ajustado = false;
    for (int x = 400; x < 640 && !gris_ajustado; x++)
        gris_ajustado = despues.pixel(x, 172) == 0x7996AE; // registro 7 = (30, 37, 43)
    EXPECT_TRUE(gris_ajustado);

    // Intro sobre la entrada 9 tambien los muestra.
    DirTemporal otro;
    r = Ejecuta(otro, "key End\nkey Enter\nshot " + otro / "c.png\nkey x\n" + SALIR);
    ASSERT_EQ(0, r.estado) << r.errores;
    EXPECT_EQ(320, lee_png(otro / "c.png").ancho);
}
