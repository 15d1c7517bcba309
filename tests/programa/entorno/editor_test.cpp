// La pantalla del editor del entorno: el selector de elemento, la lista de tramas con su
// posicion compartida, el selector de color y los colores nuevos en las demas pantallas.
#include <gtest/gtest.h>

#include "ALUMMM.h"
#include "comun_entorno.h"

using namespace escenario;
using namespace entorno;

namespace {

const std::string Temas = "datos/themes.cfg";
const std::string Configuracion = "datos/config.cfg";

Resultado Ejecuta(const DirTemporal& dir, const std::string& guion) {
    return ejecuta(dir, guion, "/BLINK", "2026-03-02 10:30:00",
                   escenario::programa_propio(ENTORNO_BIN));
}

// Muestras de color del elemento en curso.
const int ColorX = 300, ColorY = 340, FondoX = 300, FondoY = 368;

// Zona de la muestra donde solo se ve el fondo de pantalla del tema.
struct Zona {
    int x0, y0, x1, y1;
};
const Zona FondoMuestra = {190, 40, 306, 94};

int Cuenta(const Imagen& im, const Zona& z, unsigned color) {
    int n = 0;
    for (int y = z.y0; y <= z.y1; y++)
        for (int x = z.x0; x <= z.x1; x++)
            n += im.pixel(x, y) == color;
    return n;
}
int Area(const Zona& z) {
    return (z.x1 - z.x0 + 1) * (z.y1 - z.y0 + 1);
}

} // namespace

TEST(EntornoEditor, ElBotonDeElementoRecorreLosSieteElementos) {
    DirTemporal dir;
    std::string guion = "shot e0.png\n";
    for (int k = 1; k <= 7; k++)
        guion += "key F2\nshot e" + std::to_string(k) + ".png\n";
    // En el elemento 4 (sin fondo) el boton de fondo no hace nada: ni caja ni color.
    guion += "key F2 4\nkey F5\nshot f4.png\n";
    // En el elemento 5 (fuente con la lista vacia) el boton de fuente no cambia ni dibuja nada.
    guion += "key F2\nshot g5.png\nkey F3\nshot g5b.png\n" + Sale();
    Resultado r = Ejecuta(dir, guion);
    ASSERT_EQ(r.estado, 0) << r.errores;

    // Color y fondo de cada elemento con la configuracion de fabrica; 7 (gris) si no lo tiene.
    struct Caso {
        int elemento, color, fondo;
    };
    const Caso casos[] = {{0, 1, 0},  {1, 0, 63}, {2, 63, 4},  {3, 4, 0},
                          {4, 56, 7}, {5, 7, 7},  {6, 60, 56}, {0, 1, 0}};
    for (int k = 0; k <= 7; k++) {
        Imagen im = lee_png(dir / ("e" + std::to_string(k) + ".png"));
        ASSERT_TRUE(im.valida()) << k;
        EXPECT_EQ(im.pixel(ColorX, ColorY), ColorPantalla(casos[k].color)) << "pulsacion " << k;
        EXPECT_EQ(im.pixel(FondoX, FondoY), ColorPantalla(casos[k].fondo)) << "pulsacion " << k;
    }
    guarda_captura(dir / "e0.png", "entorno_pagina1.png");

    Imagen f4 = lee_png(dir / "f4.png");
    ASSERT_TRUE(f4.valida());
    EXPECT_EQ(f4.pixel(FondoX, FondoY), ColorPantalla(7));
    EXPECT_EQ(f4.pixel(ColorX, ColorY), ColorPantalla(56));
    // La barra de titulo azul de la caja del dialogo no esta.
    EXPECT_NE(f4.pixel(320, 178), ColorPantalla(1));

    Imagen g5 = lee_png(dir / "g5.png"), g5b = lee_png(dir / "g5b.png");
    ASSERT_TRUE(g5.valida() && g5b.valida());
    EXPECT_EQ(g5.rgb, g5b.rgb);
}

TEST(EntornoEditor, LaTramaCambiaLaMuestraYLaPosicionEsCompartida) {
    DirTemporal dir;
    Resultado r = Ejecuta(dir, "key F3\nshot t1.png\nkey F3\nshot t2.png\n"
                               "key F2 7\nkey F3\nshot t3.png\n" +
                                   Sale());
    ASSERT_EQ(r.estado, 0) << r.errores;

    // "Fondo Solido" en el color 1 del elemento 0; luego lineas horizontales.
    Imagen t1 = lee_png(dir / "t1.png"), t2 = lee_png(dir / "t2.png"), t3 = lee_png(dir / "t3.png");
    ASSERT_TRUE(t1.valida() && t2.valida() && t3.valida());
    EXPECT_EQ(Cuenta(t1, FondoMuestra, ColorPantalla(1)), Area(FondoMuestra));
    int azules = Cuenta(t2, FondoMuestra, ColorPantalla(1));
    EXPECT_GT(azules, 0);
    EXPECT_LT(azules, Area(FondoMuestra));
    EXPECT_EQ(azules + Cuenta(t2, FondoMuestra, ColorPantalla(0)), Area(FondoMuestra));
    // Tras pasar por la lista de elementos, la de tramas vuelve a empezar: otra vez solido.
    EXPECT_EQ(Cuenta(t3, FondoMuestra, ColorPantalla(1)), Area(FondoMuestra));

    std::string tema = Registro0(lee_fichero(dir / Temas));
    ASSERT_EQ(tema.size(), 628u);
    EXPECT_EQ(tema[40 + 43], 1);
    EXPECT_EQ(tema.substr(40 + 44, 40), Campo("Fondo Solido", 40));
    EXPECT_EQ(Registro0(lee_fichero(dir / Configuracion))[0], 1);
}

TEST(EntornoEditor, ElSelectorDeColorEmpiezaEnCero) {
    DirTemporal dir;
    Resultado r = Ejecuta(dir, "key F4\nshot color.png\nkey Enter\nshot tras.png\n"
                               "key F5\nkey c\nkey Esc\n" +
                                   Sale());
    ASSERT_EQ(r.estado, 0) << r.errores;

    Imagen c = lee_png(dir / "color.png");
    ASSERT_TRUE(c.valida());
    guarda_captura(dir / "color.png", "entorno_color.png");
    // Anillo del color 0 resaltado en el color 11; el del 5 en su bisel; caras de su color.
    EXPECT_EQ(c.pixel(185, 210), ColorPantalla(11));
    EXPECT_EQ(c.pixel(239, 237), ColorPantalla(15));
    EXPECT_EQ(c.pixel(206, 209), ColorPantalla(0));
    EXPECT_EQ(c.pixel(252, 237), ColorPantalla(5));
    // Las tres marcas de las escalas, al pie.
    for (int x : {413, 428, 443})
        EXPECT_EQ(c.pixel(x + 4, 277 + 4), ColorPantalla(4)) << x;

    Imagen t = lee_png(dir / "tras.png");
    ASSERT_TRUE(t.valida());
    EXPECT_EQ(t.pixel(ColorX, ColorY), ColorPantalla(0));
    // La caja se ha quitado: la muestra y los ajustes vuelven a estar.
    EXPECT_EQ(t.pixel(320, 178), ColorPantalla(7));

    std::string tema = Registro0(lee_fichero(dir / Temas));
    ASSERT_EQ(tema.size(), 628u);
    EXPECT_EQ(tema[40 + 41], 0);
    EXPECT_EQ(tema[40 + 42], 12);
    std::string conf = Registro0(lee_fichero(dir / Configuracion));
    EXPECT_EQ(conf[1], 0);
    EXPECT_EQ(conf[2], 12);
}

TEST(EntornoEditor, ElTamanoSoloSePideSiElElementoLoTiene) {
    // Ningun elemento de fabrica tiene tamano; un tema guardado puede traerlo (elemento 1).
    const auto& n = NombresElementos();
    std::string tema =
        Campo("Con tamano", 40) + Elemento(n[0], 11, 1, 0, 6, "") + Elemento(n[1], 7, 0, 15, 7, "");
    for (int i = 2; i < 7; i++)
        tema += Elemento(n[i], 3, 0, 0, 0, "");
    struct Caso {
        const char* teclas;
        int tamano;
    };
    const Caso casos[] = {
        {"key Esc\n", 7}, // cancelado: el de antes
        {"key Backspace\nkey Enter\n", 0},
        {"key Backspace\ntype 0042\nkey Enter\n", 42},
        // Mas de lo que cabe en el byte con signo: se queda en el mayor valor.
        {"key Backspace\ntype 9999\nkey Enter\n", 127},
    };
    for (const Caso& k : casos) {
        DirTemporal dir;
        escribe_fichero(dir / Temas, FicheroRegistros(628, {tema}));
        // F6 en el elemento 0 no hace nada; en el 1 abre el campo del tamano.
        Resultado r = Ejecuta(dir, std::string("key F6\nkey F2\nkey F6\n") + k.teclas + Sale());
        ASSERT_EQ(r.estado, 0) << r.errores;
        std::string g = Registro0(lee_fichero(dir / Temas));
        ASSERT_EQ(g.size(), 628u);
        EXPECT_EQ(int(g[40 + 84 + 43]), k.tamano) << k.teclas;
        EXPECT_EQ(g[40 + 43], 6) << "el elemento 0 no cambia";
    }
}

TEST(EntornoEditor, LosColoresNuevosLleganAlMenuYALaPantallaDeFichas) {
    // Por el menu principal: Miscelanea, entrada 6. Fondo de pantalla en verde (2) y campos
    // normales sobre amarillo (14); al salir se ven en el menu y en la pantalla de fichas.
    // Se compara con una pasada igual que sale del editor sin cambiar nada.
    const std::string cambios = "key F4\nkey 2\nkey Enter\nkey F2\nkey F5\nkey E\nkey Enter\n";
    DirTemporal igual, dir;
    for (DirTemporal* d : {&igual, &dir}) {
        Resultado r = ejecuta(*d,
                              "key M\nkey 6\n" + (d == &dir ? cambios : "") + Sale() +
                                  "shot menu.png\nkey G\nshot fichas.png\n",
                              "/BLINK");
        EXPECT_EQ(r.estado, 124) << r.errores;
    }
    Imagen menu0 = lee_png(igual / "menu.png"), fichas0 = lee_png(igual / "fichas.png");
    Imagen menu = lee_png(dir / "menu.png"), fichas = lee_png(dir / "fichas.png");
    ASSERT_TRUE(menu0.valida() && fichas0.valida() && menu.valida() && fichas.valida());
    const Zona pantalla = {0, 0, 639, 479};
    auto mas = [&](const Imagen& a, const Imagen& b, int c) {
        return Cuenta(b, pantalla, ColorPantalla(c)) - Cuenta(a, pantalla, ColorPantalla(c));
    };
    EXPECT_GT(mas(menu0, menu, 2), 1000);
    EXPECT_GT(mas(fichas0, fichas, 2), 1000);
    EXPECT_GT(mas(fichas0, fichas, 14), 1000);

    std::string conf = Registro0(lee_fichero(dir / Configuracion));
    ASSERT_EQ(conf.size(), sizeof(CONFIG));
    EXPECT_EQ(conf[1], 2);
    EXPECT_EQ(conf[8], 14);
}
