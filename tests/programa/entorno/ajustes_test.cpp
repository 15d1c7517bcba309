// Las filas de ajustes del editor del entorno: el piloto de salida a fichero, las lineas por
// pagina, los textos de impresora, los tickets, el protector y el movimiento del cursor.
#include <gtest/gtest.h>

#include <cstring>

#include "ALUMMM.h"
#include "comun_entorno.h"

using namespace escenario;
using namespace entorno;

namespace {

const std::string Configuracion = "datos/config.cfg";

// Ejecuta el editor con una configuracion de partida y devuelve la que quedo guardada.
CONFIG EditaConfig(const CONFIG& inicial, const std::string& guion, Resultado* res = nullptr,
                   DirTemporal* dir_fuera = nullptr) {
    DirTemporal propio;
    DirTemporal& dir = dir_fuera ? *dir_fuera : propio;
    escribe_fichero(dir / Configuracion,
                    FicheroRegistros(669, {std::string(reinterpret_cast<const char*>(&inicial),
                                                       sizeof inicial)}));
    Resultado r = ejecuta(dir, guion, "/BLINK", "2026-03-02 10:30:00",
                          escenario::programa_propio(ENTORNO_BIN));
    if (res) *res = r;
    CONFIG c{};
    std::string b = Registro0(lee_fichero(dir / Configuracion));
    EXPECT_EQ(r.estado, 0) << r.errores;
    if (b.size() == sizeof c) std::memcpy(&c, b.data(), sizeof c);
    return c;
}

// Pixeles de una caja de dos capturas iguales.
bool MismaCaja(const Imagen& a, const Imagen& b, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

} // namespace

TEST(EntornoAjustes, ElPilotoCambiaConIntroYConCualquierTecla) {
    DirTemporal dir;
    CONFIG c = EditaConfig(ConfigPorOmision,
                           "shot p0.png\nkey Enter\nshot p1.png\nkey x\nkey Enter\n" + Sale(),
                           nullptr, &dir);
    EXPECT_EQ(c.Impresora.Printer, 1);
    // Encendido (salida a fichero) con el valor 0, apagado con otro; la caja en rojo al ser
    // la fila actual.
    Imagen p0 = lee_png(dir / "p0.png"), p1 = lee_png(dir / "p1.png");
    ASSERT_TRUE(p0.valida() && p1.valida());
    EXPECT_EQ(p0.pixel(359, 104), ColorPantalla(11));
    EXPECT_EQ(p1.pixel(359, 104), ColorPantalla(4));
    EXPECT_EQ(p1.pixel(351, 112), ColorPantalla(4));
}

TEST(EntornoAjustes, LineasPorPagina) {
    struct Caso {
        int inicial;
        const char* teclas;
        int guardado;
    };
    const Caso casos[] = {
        {66, "key Backspace 2\ntype 12\nkey Enter\n", 30},
        {66, "key Backspace 2\ntype 99\nkey Enter\n", 99},
        {66, "key Backspace 2\ntype 66\nkey Enter\n", 66},
        {10, "key Enter\nkey Esc\n", 30}, // cancelado: sube a 30 igual
        {40, "key Enter\nkey Esc\n", 40},
        {66, "key Backspace 2\nkey Enter\n", 30},
        // Tres cifras que no caben en el byte con signo se quedan en el mayor valor.
        {66, "key Backspace 2\ntype 200\nkey Enter\n", 127},
    };
    for (const Caso& k : casos) {
        CONFIG c = ConfigPorOmision;
        c.Impresora.Lineas = (signed char)k.inicial;
        CONFIG g = EditaConfig(c, std::string("key Down 2\n") + k.teclas + Sale());
        EXPECT_EQ(g.Impresora.Lineas, k.guardado) << k.teclas;
    }
}

TEST(EntornoAjustes, TextosDeImpresora) {
    // Una letra empieza la edicion y llega en mayusculas al final del texto.
    CONFIG g = EditaConfig(ConfigPorOmision, "key Down\ntype a\nkey Enter\n" + Sale());
    EXPECT_STREQ(g.Impresora.PrintTo, "PrnFile.outA");

    // Un nombre de mas de 20 letras solo se puede acortar.
    CONFIG c = ConfigPorOmision;
    std::strcpy(c.Impresora.PrintTo, "fichero_de_salida_largo.txt");
    Resultado r;
    g = EditaConfig(c, "key Down\nkey Backspace\ntype zz\nkey Enter\n" + Sale(), &r);
    EXPECT_STREQ(g.Impresora.PrintTo, "fichero_de_salida_largo.tx");
    // Pitan las dos letras que no caben y el Intro que termina.
    size_t pitidos = 0;
    for (size_t i = r.errores.find("sonido 440"); i != std::string::npos;
         i = r.errores.find("sonido 440", i + 1))
        pitidos++;
    EXPECT_EQ(pitidos, 3u);

    // Esc en el campo deja el valor como estaba.
    g = EditaConfig(ConfigPorOmision, "key Down 3\ntype abc\nkey Esc\n" + Sale());
    EXPECT_STREQ(g.Impresora.Normal, "");
    g = EditaConfig(ConfigPorOmision, "key Down 4\ntype 27\nkey Enter\n" + Sale());
    EXPECT_STREQ(g.Impresora.Condensado, "27");
}

TEST(EntornoAjustes, CursorYTickets) {
    // End va a la fila 6, Home a la 0, Up desde la 0 a la 6; en la pagina 1, Down desde la
    // ultima vuelve a la 0. Una letra en un ticket sustituye el primer caracter.
    CONFIG c = ConfigPorOmision;
    std::strcpy(c.Impresora.PrincipioTickets[0], "abc");
    CONFIG g = EditaConfig(c, "key End\ntype z\nkey Esc\n"
                              "key Home\nkey Enter\n"
                              "key Up 2\ntype y\nkey Esc\n"
                              "key F8\nkey Down 2\nkey Enter\n" +
                                  Sale());
    EXPECT_STREQ(g.Impresora.FinTickets[0], "Z");
    EXPECT_STREQ(g.Impresora.PrincipioTickets[0], "Ybc");
    EXPECT_EQ(g.Impresora.Printer, 1);
    EXPECT_EQ(g.TProtector, 1);
}

TEST(EntornoAjustes, TipoDeProtector) {
    struct Caso {
        int inicial, pulsaciones, guardado;
    };
    const Caso casos[] = {{0, 1, 1}, {1, 1, 2}, {2, 1, 0}, {0, 3, 0}};
    for (const Caso& k : casos) {
        CONFIG c = ConfigPorOmision;
        c.TProtector = (char)k.inicial;
        CONFIG g =
            EditaConfig(c, "key F8\nkey Enter " + std::to_string(k.pulsaciones) + "\n" + Sale());
        EXPECT_EQ(g.TProtector, k.guardado) << k.inicial << " " << k.pulsaciones;
    }
}

TEST(EntornoAjustes, EsperaDelProtectorSeMuestraYEditaEntera) {
    DirTemporal d79, d70, d80;
    const std::string guion = "key F8\nkey Down\nshot p.png\nkey Enter\nkey Enter\n" + Sale();
    CONFIG c = ConfigPorOmision;
    c.Protector = 7.9;
    CONFIG g = EditaConfig(c, guion, nullptr, &d79);
    // Se ofrece como 7 y se guarda lo escrito (copiado: el campo no esta alineado).
    double guardado = g.Protector;
    EXPECT_EQ(guardado, 7.0);
    c.Protector = 7.0;
    EditaConfig(c, guion, nullptr, &d70);
    c.Protector = 8.0;
    EditaConfig(c, guion, nullptr, &d80);

    Imagen a = lee_png(d79 / "p.png"), b = lee_png(d70 / "p.png"), o = lee_png(d80 / "p.png");
    ASSERT_TRUE(a.valida() && b.valida() && o.valida());
    EXPECT_TRUE(MismaCaja(a, b, 541, 64, 629, 81));
    EXPECT_FALSE(MismaCaja(a, o, 541, 64, 629, 81));
    guarda_captura(d79 / "p.png", "entorno_pagina2.png");
}

// Por el programa entero: un numero a 0 se edita desde vacio y caben todas sus cifras.
TEST(EntornoAjustes, NumerosACeroEmpiezanVacios) {
    DirTemporal dir;
    CONFIG c = ConfigPorOmision;
    c.Impresora.Lineas = 0;
    c.Protector = 0.0;
    escribe_fichero(
        dir / Configuracion,
        FicheroRegistros(669, {std::string(reinterpret_cast<const char*>(&c), sizeof c)}));
    Resultado r = ejecuta(dir,
                          "key M\nkey 6\nkey Down 2\ntype 120\nkey Enter\n"
                          "key F8\nkey Down\ntype 1200\nkey Enter\n" +
                              Sale() + "key Home\nkey Up\nkey Enter\n",
                          "/BLINK");
    ASSERT_EQ(r.estado, 0) << r.errores;
    // Solo pitan los dos Intro que terminan.
    EXPECT_EQ(pitidos(r.errores), 2u) << r.errores;
    CONFIG g{};
    std::string b = Registro0(lee_fichero(dir / Configuracion));
    ASSERT_EQ(b.size(), sizeof g);
    std::memcpy(&g, b.data(), sizeof g);
    EXPECT_EQ(g.Impresora.Lineas, 120);
    double protector = g.Protector;
    EXPECT_EQ(protector, 1200.0);
}

TEST(EntornoAjustes, FicheroDeImpresionQueNoValeNoSeGuarda) {
    // Un nombre que no vale pita como una tecla rechazada y queda el de antes; la configuracion
    // y el registro no cambian en nada. Otro fichero nuevo de datos\ y la impresora si valen.
    struct Caso {
        const char* nombre;
        bool vale;
    } casos[] = {
        {"datos\\alum.dbf", false},
        {"DATOS\\CONFIG.CFG", false},
        {"datos\\Themes.cfg", false},
        {"..\\datos\\alum.dbf", false},
        {"systm\\alum.img", false},
        {"fonts\\VENT_MSG.fnt", false},
        {"datos", false},
        {"", false},
        {"   ", false},
        {"afuera\\x.txt", false},
        {"datos\\lista.txt", true},
        {"PRN", true},
    };
    DirTemporal fuera;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        DirTemporal dir;
        escribe_fichero(dir / "datos/alum.dbf", "registro");
        ASSERT_EQ(0, symlink(fuera.ruta.c_str(), (dir / "afuera").c_str()));
        std::string teclas = "key Down\nkey Backspace 11\n";
        if (*k.nombre) teclas += std::string("type ") + k.nombre + "\n";
        Resultado r;
        CONFIG g = EditaConfig(ConfigPorOmision, teclas + "key Enter\n" + Sale(), &r, &dir);
        EXPECT_STREQ(g.Impresora.PrintTo, k.vale ? k.nombre : "PrnFile.out");
        size_t pitidos = 0;
        for (size_t i = r.errores.find("sonido 440"); i != std::string::npos;
             i = r.errores.find("sonido 440", i + 1))
            pitidos++;
        EXPECT_EQ(pitidos, k.vale ? 1u : 2u); // el Intro pita siempre
        EXPECT_EQ(lee_fichero(dir / "datos/alum.dbf"), "registro");
        if (!k.vale) {
            const std::string inicial =
                FicheroRegistros(669, {std::string(reinterpret_cast<const char*>(&ConfigPorOmision),
                                                   sizeof ConfigPorOmision)});
            EXPECT_EQ(lee_fichero(dir / Configuracion), inicial);
        }
    }
}
