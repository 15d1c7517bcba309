// Dibujo de los campos de la ficha, de la linea de ayuda, de la lista y de las filas del patron,
// en el modo grafico de la propia prueba: cada campo se compara pixel a pixel con el texto que
// debe salir, escrito a mano en su sitio, su letra y sus colores.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ALUMMM.h"
#include "ALUM_GST.h"
#include "BDatos.h"
#include "dos_ficheros.h"
#include "escenario.h"
#include "plataforma.h"

namespace {

// Copies the whole screen row by row, with point (x, y) at y * 640 + x; (2, 1) is element 642.
// Comparing full screens also catches paint that falls outside the field.
std::vector<unsigned> Pantalla() {
    std::vector<unsigned> p(640 * 480);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            p[y * 640 + x] = getpixel(x, y);
    return p;
}

// Gives both drawings of a comparison the same blue background, so a bar that is too short or too
// long shows up as a difference.
void Limpia() {
    setfillstyle(SOLID_FILL, BLUE);
    bar(0, 0, 639, 479);
}

// Estilo en vigor antes de cada dibujo: uno que ningun campo elige, para ver quien lo cambia.
void EstiloEnVigor() {
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
}

// Each test gets its own directory and register, but BAlum, SAlum and Config are globals shared
// with the drawing code, so SetUp has to put all three in a known state.
struct Campos : ::testing::Test {
    escenario::DirTemporal dir;
    void SetUp() override {
        dos_pon_directorios(dir.ruta, ALUMNOS_INSTALACION);
        int d = VGA, m = VGAHI;
        initgraph(&d, &m, "systm\\");
        ASSERT_EQ(grOk, graphresult());
        // The expected drawings take their colours from Config too, so it must be set before
        // either side paints.
        Config = ConfigPorOmision;
        // Trece fichas: la ultima leida es la 12, que es lo que muestra el campo 4.
        ASSERT_EQ(0, BAlum.AbrirReg("datos\\alum.dbf", 1337)) << BAlum.cError;
        AntiguosAlumnos a;
        AlumNuevoRegistro(&a);
        for (int i = 0; i < 13; i++)
            ASSERT_EQ(0, BAlum.InsReg(&a, i == 0 ? 0 : i - 1, i == 0 ? 0 : 1));
        ASSERT_EQ(0, BAlum.LeeReg(&SAlum, 12));
        // Blanks the record but not the position: BAlum still stands on 12, the number that field
        // 4 draws.
        AlumNuevoRegistro(&SAlum);
    }
    void TearDown() override {
        // The register closes while its directory still exists, since the fixture's members are
        // destroyed after TearDown.
        BAlum.CerrarReg();
        dos_pon_directorios(".", ALUMNOS_INSTALACION);
    }
};

TEST_F(Campos, CadaCampoConSuFormatoSitioLetraYColores) {
    // Texts are padded on the left to the width of the field: "Ana" takes 12 spaces in the 15
    // places of the list and 26 in the 29 of the detail. Numbers carry leading zeros, as in
    // "000041010".
    struct Caso {
        const char* nombre;
        int campo, fila, marcado;
        std::function<void(AntiguosAlumnos&)> pon;
        std::string texto; // como debe salir
        // List fields move down 19 pixels per row from 264: row 2 is at 302 and row 8 at 416. The
        // others have a fixed place, so the detail name stays at 42 although its case passes row
        // 7.
        int x, y, x1, y1;  // punto del texto y esquina de la barra
        bool propio;       // letra pequena a 4 y despues a 5
    } casos[] = {
        {"nombre de tres letras en la fila 0", 0, 0, 0,
         [](AntiguosAlumnos& a) { std::strcpy(a.Nombre, "Ana"); }, std::string(12, ' ') + "Ana", 11,
         264, 106, 281, true},
        {"apellidos en la lista, fila 2", 1, 2, 0,
         [](AntiguosAlumnos& a) { std::strcpy(a.Apellidos, "RUIZ"); },
         std::string(26, ' ') + "RUIZ", 111, 302, 296, 319, true},
        {"direccion en la lista, fila 8, marcada", 2, 8, 1,
         [](AntiguosAlumnos& a) { std::strcpy(a.Direccion, "C/ SOL 1"); },
         std::string(22, ' ') + "C/ SOL 1", 311, 416, 493, 433, true},
        {"telefono de 15 llena su campo de la lista", 3, 5, 0,
         [](AntiguosAlumnos& a) { std::strcpy(a.Telefono1, "954123456789012"); }, "954123456789012",
         509, 359, 631, 376, false},
        {"numero de ficha 12", 4, 3, 0, [](AntiguosAlumnos&) {}, " 00000012", 71, 7, 146, 28,
         false},
        {"nombre en el detalle, marcado", 5, 7, 1,
         [](AntiguosAlumnos& a) { std::strcpy(a.Nombre, "Ana"); }, std::string(26, ' ') + "Ana",
         156, 42, 388, 63, false},
        {"codigo postal de nueve cifras", 10, 0, 0, [](AntiguosAlumnos& a) { a.CodPostal = 41010; },
         "000041010", 526, 137, 596, 158, false},
        {"fax", 12, 0, 0, [](AntiguosAlumnos& a) { std::strcpy(a.Fax, "955"); },
         std::string(12, ' ') + "955", 259, 162, 386, 183, false},
        {"oficina 12", 13, 0, 0, [](AntiguosAlumnos& a) { a.CC.Oficina = 12; }, "   0012", 14, 209,
         58, 220, true},
        {"sucursal 4567, marcada", 14, 0, 1, [](AntiguosAlumnos& a) { a.CC.Sucursal = 4567; },
         "   4567", 69, 209, 113, 220, true},
        {"digito de control 7", 15, 0, 0, [](AntiguosAlumnos& a) { a.CC.DigControl = 7; }, " 07",
         124, 209, 143, 220, true},
        {"digito de control con signo", 15, 0, 0, [](AntiguosAlumnos& a) { a.CC.DigControl = -5; },
         " -5", 124, 209, 143, 220, true},
        {"cuenta de diez cifras", 16, 0, 0,
         [](AntiguosAlumnos& a) { a.CC.NumCuenta = 1234567890.0; }, "     1234567890", 154, 209,
         248, 220, true},
        {"cuenta en blanco", 16, 0, 0, [](AntiguosAlumnos&) {}, "     0000000000", 154, 209, 248,
         220, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case fills in one field at most, so without this reset it would keep the values of
        // earlier cases.
        AlumNuevoRegistro(&SAlum);
        c.pon(SAlum);

        Limpia();
        EstiloEnVigor();
        // Fields with their own letter are drawn at size 4; the rest use the style already in
        // force.
        if (c.propio) settextstyle(SMALL_FONT, HORIZ_DIR, 4);
        setfillstyle(SOLID_FILL, c.marcado ? Config.TxtBgI : Config.TxtBgN);
        // The bar starts two pixels to the left of the text: text at 11 gives a bar from 9.
        bar(c.x - 2, c.y, c.x1, c.y1);
        setcolor(c.marcado ? Config.TxtFgI : Config.TxtFgN);
        outtextxy(c.x, c.y, c.texto.c_str());
        std::vector<unsigned> esperado = Pantalla();

        // Without clearing again, the hand-made drawing would still be there and the comparison
        // would pass even if MuestraAlum painted nothing.
        Limpia();
        EstiloEnVigor();
        MuestraAlum((char)c.campo, c.fila, (char)c.marcado);
        EXPECT_TRUE(esperado == Pantalla());

        textsettingstype t;
        gettextsettings(&t);
        // The style left behind is checked as well: small letter at 5 after a field with its own
        // letter, and the untouched default at 1 after the others.
        EXPECT_EQ(c.propio ? SMALL_FONT : DEFAULT_FONT, t.font);
        EXPECT_EQ(c.propio ? 5 : 1, t.charsize);
    }
}

TEST_F(Campos, NotasMarcadasLasCuatroLineasCadaCatorcePixeles) {
    const char* notas[4] = {"Promoci\xA2n 1985", "", "Delegada", "Fin"};
    for (int i = 0; i < 4; i++)
        std::strcpy(SAlum.Notas[i], notas[i]);

    Limpia();
    EstiloEnVigor();
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    setfillstyle(SOLID_FILL, Config.TxtBgI);
    // One bar covers the four lines, and here the text starts right at its left edge, without the
    // two-pixel margin of the other fields.
    bar(404, 165, 631, 221);
    setcolor(Config.TxtFgI);
    // The empty second note still takes up its line, so "Delegada" goes at 165 + 28 = 193.
    for (int i = 0; i < 4; i++)
        outtextxy(404, 165 + 14 * i, notas[i]);
    std::vector<unsigned> esperado = Pantalla();

    Limpia();
    EstiloEnVigor();
    MuestraAlum(17, 0, 1);
    EXPECT_TRUE(esperado == Pantalla());
    textsettingstype t;
    gettextsettings(&t);
    EXPECT_EQ(SMALL_FONT, t.font);
    EXPECT_EQ(5, t.charsize);
}

TEST_F(Campos, LineaDeAyudaDeCadaCampo) {
    struct Caso {
        int campo;
        // Some texts are split in two literals because a hexadecimal escape takes in every
        // hexadecimal digit after it: the "d" of "digo" or the "f" of "fono" would become part of
        // the character code.
        const char* texto;
    } casos[] = {
        {0, "Nombre del Antiguo alumno"},
        {2, "Direcci\xA2n, calle, n\xA7..."},
        {4, "Codigo secuencial. ( DATO PARA EL BANCO )"},
        {10, "C\xA2"
             "digo Postal"},
        {12, "Fax o segundo tel\x82"
             "fono del antiguo Alumno"},
        {15, "D\xA1gito control    2 dig."},
        {16, "N\xA3mero de cuenta 10 dig."},
        {17, "Breves notas sobre el antiguo alumno"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        Limpia();
        // Both drawings start from the small letter at 5, the style that fields with their own
        // letter leave in force.
        settextstyle(SMALL_FONT, HORIZ_DIR, 5);
        setfillstyle(SOLID_FILL, 0);
        bar(7, 457, 498, 473);
        setcolor(63);
        outtextxy(7, 457, c.texto);
        std::vector<unsigned> esperado = Pantalla();

        Limpia();
        settextstyle(SMALL_FONT, HORIZ_DIR, 5);
        MuestraAyudaAlum((char)c.campo);
        EXPECT_TRUE(esperado == Pantalla());
    }
}

TEST_F(Campos, ListaConMenosDeNueveFichasDejaEnBlancoLasFilasQueSobran) {
    // Tres fichas desde la 10: las filas 3 a 8 se vacian en el fondo normal de los campos.
    Limpia();
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    // Records 10, 11 and 12 take rows 0 to 2. They are blank too, so all nine rows must show
    // nothing but background.
    MuestraDatosAlum(10);
    EXPECT_EQ(12, BAlum.RegActual()); // SAlum queda con la ultima fila leida
    // First and last x of each column, both included; they are the same edges as the list bars in
    // the table of fields.
    const int x[4][2] = {{9, 106}, {109, 296}, {309, 493}, {507, 631}};
    for (int fila = 0; fila < 9; fila++) {
        // Rows are 19 pixels apart but 18 high, which leaves one line unpainted between them.
        int y0 = 264 + 19 * fila;
        for (const auto& c : x) {
            int fondo = 0, otros = 0;
            for (int yy = y0; yy <= y0 + 17; yy++)
                for (int xx = c[0]; xx <= c[1]; xx++)
                    (getpixel(xx, yy) == unsigned(Config.TxtBgN & 15) ? fondo : otros)++;
            EXPECT_EQ(0, otros) << "fila " << fila << " x " << c[0];
            // With both ends included, the first column must give (106 - 9 + 1) * 18 = 1764
            // background pixels.
            EXPECT_EQ((c[1] - c[0] + 1) * 18, fondo) << "fila " << fila << " x " << c[0];
        }
    }
    // Entre campos no se pinta nada.
    EXPECT_EQ(unsigned(BLUE), getpixel(107, 300));
    EXPECT_EQ(unsigned(BLUE), getpixel(50, 263));
}

TEST_F(Campos, FilasDelPatron) {
    // The pattern is passed as an argument, so this test leaves SAlum alone.
    AntiguosAlumnos p;
    AlumNuevoRegistro(&p);
    std::strcpy(p.Nombre, "LUIS");
    std::strcpy(p.Apellidos, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"); // 30: salen los 25 primeros
    std::strcpy(p.Direccion, "C/ MAYOR");
    std::strcpy(p.Telefono1, "954123456789012");
    // The name is padded on the left to 15 places, while the address starts at the left edge. The
    // bars of rows 0 and 1 are 19 pixels high and those of rows 2 and 3 are 24.
    struct Caso {
        int fila, marcado;
        std::string texto;
        int x0, y0, x1, y1;
    } casos[] = {
        {0, 1, std::string(11, ' ') + "LUIS", 266, 201, 464, 219},
        {1, 0, "ABCDEFGHIJKLMNOPQRSTUVWXY", 266, 226, 464, 244},
        {2, 1, "C/ MAYOR", 266, 251, 464, 274},
        {3, 0, "954123456789012", 266, 281, 464, 304},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fila);
        Limpia();
        settextstyle(SMALL_FONT, HORIZ_DIR, 5);
        setfillstyle(SOLID_FILL, c.marcado ? Config.TxtBgI : Config.TxtBgN);
        bar(c.x0, c.y0, c.x1, c.y1);
        setcolor(c.marcado ? Config.TxtFgI : Config.TxtFgN);
        outtextxy(c.x0 + 2, c.y0, c.texto.c_str());
        std::vector<unsigned> esperado = Pantalla();

        // Clears the expected drawing and sets the letter again, so both sides start from the same
        // screen and style.
        Limpia();
        settextstyle(SMALL_FONT, HORIZ_DIR, 5);
        MatchDrawAlum((char)c.fila, p, (char)c.marcado);
        EXPECT_TRUE(esperado == Pantalla());
    }
}

} // namespace
