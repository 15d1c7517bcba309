// Texto: medidas exactas, justificacion, posicion actual y los caracteres que hacen falta.
#include "comun_grafico.h"
#include "fuente.h"

#include <string>

namespace {

struct Estilo {
    int tipo, medida;
};
const Estilo estilos[] = {{SMALL_FONT, 4},   {SMALL_FONT, 5},   {SMALL_FONT, 6},  {DEFAULT_FONT, 1},
                          {DEFAULT_FONT, 2}, {DEFAULT_FONT, 3}, {TRIPLEX_FONT, 1}};

// Letras de la pagina 850 que el castellano necesita, las marcas del cursor y algunas mas.
const char* const necesarias =
    "\xA0\x82\xA1\xA2\xA3\x81\xA4\xA5\xB5\x90\xD6\xE0\xE9\xAD\xA8\xA7\xA6\x85\x8A\x95\x87\x80"
    "\x94\x84\x89\x8B\x9A\xDC\xFE";

} // namespace

TEST_F(Grafico, TextwidthEsLoQueOcupaElDibujo) {
    const int x0 = 100, y0 = 100;
    for (const Estilo& e : estilos) {
        settextstyle(e.tipo, HORIZ_DIR, e.medida);
        int alto = textheight("A");
        for (int c = 32; c <= 254; c++) {
            char s[2] = {char(c), 0};
            SCOPED_TRACE("tipo " + std::to_string(e.tipo) + " medida " + std::to_string(e.medida) +
                         " caracter " + std::to_string(c));
            cleardevice();
            setcolor(WHITE);
            outtextxy(x0, y0, s);
            int w = textwidth(s);
            int x1, y1, x2, y2;
            if (!caja(x1, y1, x2, y2)) {
                EXPECT_EQ(c, ' ');
                EXPECT_GT(w, 0);
                continue;
            }
            EXPECT_GE(x1, x0);
            EXPECT_LT(x2, x0 + w);
            EXPECT_GE(y1, y0);
            EXPECT_LT(y2, y0 + alto);
            // El dibujo llega hasta la separacion entre letras, sin sobrar mas.
            if (e.tipo == DEFAULT_FONT) continue; // celdas fijas de 8
            int sobra = x0 + w - 1 - x2;
            int num = e.medida * (e.tipo == SMALL_FONT ? 1 : 3);
            EXPECT_LE(sobra, (3 * num + 2) / 4 + 1);
        }
        // Un texto entero tambien.
        const char* frase = "Gesti\xA2n, 28013 \xA8y?";
        cleardevice();
        outtextxy(x0, y0, frase);
        int x1, y1, x2, y2;
        ASSERT_TRUE(caja(x1, y1, x2, y2));
        EXPECT_LT(x2, x0 + textwidth(frase));
        if (e.tipo == DEFAULT_FONT) {
            EXPECT_EQ(textwidth(frase), int(std::string(frase).size()) * 8 * e.medida);
        } else {
            EXPECT_GE(x2, x0 + textwidth(frase) - 4);
        }
    }
}

TEST_F(Grafico, MedidasDelTipoPequeno) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    // Unos 5,5 pixeles de avance medio y 7 de alto de mayuscula a la medida 4.
    std::string letras;
    for (char c = 'a'; c <= 'z'; c++)
        letras += c;
    for (char c = 'A'; c <= 'Z'; c++)
        letras += c;
    double medio = double(textwidth(letras.c_str())) / double(letras.size());
    EXPECT_GT(medio, 4.8);
    EXPECT_LT(medio, 6.2);
    setcolor(WHITE);
    outtextxy(10, 10, "H");
    int x1, y1, x2, y2;
    ASSERT_TRUE(caja(x1, y1, x2, y2));
    EXPECT_EQ(y2 - y1 + 1, 7);
    // Las medidas crecen en proporcion.
    int w4 = textwidth(letras.c_str());
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    EXPECT_NEAR(double(textwidth(letras.c_str())) / w4, 1.5, 0.02);
    cleardevice();
    outtextxy(10, 10, "H");
    ASSERT_TRUE(caja(x1, y1, x2, y2));
    EXPECT_GE(y2 - y1 + 1, 10);
    EXPECT_LE(y2 - y1 + 1, 11);
    // Un texto de la medida 4 cabe con sus acentos y colas en un campo de 17 pixeles.
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    EXPECT_LE(textheight("\xB5gy"), 17);
    cleardevice();
    outtextxy(10, 264, "\xB5\x90\xD6\xE0\xE9\xA5 gjpqy\xA8");
    ASSERT_TRUE(caja(x1, y1, x2, y2));
    EXPECT_GE(y1, 264);
    EXPECT_LE(y2, 264 + 16);
    // Y los digitos en uno de 12 (los de la cuenta del banco).
    cleardevice();
    outtextxy(12, 209, "0123456789");
    ASSERT_TRUE(caja(x1, y1, x2, y2));
    EXPECT_GE(y1, 210);
    EXPECT_LE(y2, 219);
}

TEST_F(Grafico, LosDosTiposTienenLosCaracteresQueHacenFalta) {
    for (int c = 32; c < 127; c++) {
        EXPECT_TRUE(fuente_trazos_tiene(static_cast<unsigned char>(c))) << c;
        EXPECT_TRUE(fuente_8x8_tiene(static_cast<unsigned char>(c))) << c;
    }
    for (const char* p = necesarias; *p; p++) {
        EXPECT_TRUE(fuente_trazos_tiene(static_cast<unsigned char>(*p)))
            << int(static_cast<unsigned char>(*p));
        EXPECT_TRUE(fuente_8x8_tiene(static_cast<unsigned char>(*p)))
            << int(static_cast<unsigned char>(*p));
    }
    // Cada letra acentuada se distingue de su letra sin acento.
    const char pares[][2] = {{'\xA0', 'a'}, {'\x82', 'e'}, {'\xA1', 'i'}, {'\xA2', 'o'},
                             {'\xA3', 'u'}, {'\x81', 'u'}, {'\xA4', 'n'}, {'\xA5', 'N'},
                             {'\xB5', 'A'}, {'\x90', 'E'}, {'\xD6', 'I'}, {'\xE0', 'O'},
                             {'\xE9', 'U'}, {'\x87', 'c'}, {'\x80', 'C'}};
    for (auto& p : pares) {
        EXPECT_NE(fuente_trazos(static_cast<unsigned char>(p[0])).trazos.size(), 0u);
        bool distinto = false;
        const uint8_t* a = fuente_8x8(static_cast<unsigned char>(p[0]));
        const uint8_t* b = fuente_8x8(static_cast<unsigned char>(p[1]));
        for (int f = 0; f < 8; f++)
            distinto |= a[f] != b[f];
        EXPECT_TRUE(distinto) << int(static_cast<unsigned char>(p[0]));
        const GlifoTrazos& ta = fuente_trazos(static_cast<unsigned char>(p[0]));
        const GlifoTrazos& tb = fuente_trazos(static_cast<unsigned char>(p[1]));
        distinto = false;
        for (int f = 0; f < TRAZOS_FILAS; f++)
            distinto |= ta.filas[f] != tb.filas[f];
        EXPECT_TRUE(distinto) << int(static_cast<unsigned char>(p[0]));
    }
}

TEST_F(Grafico, MarcasDelCursorMacizas) {
    // 254: un cuadradito macizo; 220: el medio bloque de abajo.
    for (const Estilo& e : estilos) {
        settextstyle(e.tipo, HORIZ_DIR, e.medida);
        for (unsigned char c : {0xFE, 0xDC}) {
            SCOPED_TRACE(std::to_string(e.tipo) + "/" + std::to_string(e.medida) + " " +
                         std::to_string(c));
            cleardevice();
            setcolor(YELLOW);
            char s[2] = {char(c), 0};
            outtextxy(50, 50, s);
            int x1, y1, x2, y2;
            ASSERT_TRUE(caja(x1, y1, x2, y2));
            EXPECT_EQ(cuenta(YELLOW), long(x2 - x1 + 1) * (y2 - y1 + 1)); // sin huecos
            EXPECT_GE(x2 - x1, 2);
            if (c == 0xDC) {
                EXPECT_GE(y2, 50 + textheight(s) - 2);
            }
        }
    }
}

TEST_F(Grafico, JustificacionYPosicionActual) {
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    setcolor(WHITE);
    const char* t = "Centrado";
    int w = textwidth(t);
    int x1, y1, x2, y2;
    for (auto [just, izquierda] :
         {std::pair{LEFT_TEXT, 300}, {CENTER_TEXT, 300 - w / 2}, {RIGHT_TEXT, 300 - w}}) {
        cleardevice();
        settextjustify(just, TOP_TEXT);
        outtextxy(300, 100, t);
        ASSERT_TRUE(caja(x1, y1, x2, y2));
        EXPECT_GE(x1, izquierda);
        EXPECT_LE(x1, izquierda + 2);
        EXPECT_LT(x2, izquierda + w);
    }
    // Abajo: la linea de base en y; las colas bajan de ella.
    cleardevice();
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    outtextxy(10, 100, "H");
    ASSERT_TRUE(caja(x1, y1, x2, y2));
    EXPECT_EQ(y2, 100);
    struct textsettingstype ts;
    gettextsettings(&ts);
    EXPECT_EQ(ts.font, SMALL_FONT);
    EXPECT_EQ(ts.charsize, 5);
    EXPECT_EQ(ts.vert, BOTTOM_TEXT);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    // outtext dibuja en la posicion actual y la mueve lo que mide el texto.
    moveto(20, 30);
    outtext("ab");
    EXPECT_EQ(getx(), 20 + textwidth("ab"));
    EXPECT_EQ(gety(), 30);
    outtext("cd");
    EXPECT_EQ(getx(), 20 + textwidth("ab") + textwidth("cd"));
    // Un tipo que no existe no cambia el estilo.
    settextstyle(9, HORIZ_DIR, 4);
    EXPECT_NE(graphresult(), grOk);
    gettextsettings(&ts);
    EXPECT_EQ(ts.font, SMALL_FONT);
}

TEST_F(Grafico, TextoVerticalSubeDesdeElPunto) {
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    setcolor(WHITE);
    outtextxy(100, 300, "Hola");
    int x1, y1, x2, y2;
    ASSERT_TRUE(caja(x1, y1, x2, y2));
    EXPECT_LE(y2, 300);
    EXPECT_GE(y1, 300 - textwidth("Hola"));
    EXPECT_GE(x1, 100);
    EXPECT_LT(x2, 108);
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

// Las pantallas colocan los textos contando con estas medidas: los numeros con formato llenan
// sus campos sin salirse, y los blancos de delante de un texto valen lo que una cifra.
TEST_F(Grafico, LosTextosConFormatoCabenEnSusCampos) {
    const struct {
        int medida;
        const char* texto;
        int x0, x1; // campo; el texto empieza en x0 + 2
    } casos[] = {
        {4, "   0012", 12, 58},
        {4, "   0034", 67, 113},
        {4, " 07", 122, 143},
        {4, "     1234567890", 152, 248},
        {5, " 00000012", 69, 146},
        {5, "000041010", 524, 596},
        {4, "            MAR\xB5", 9, 106},
        {4, "WWWWWWWWWWWWWWWMMMMMMMMMMMMMMM", 109, 296},
    };
    for (auto& c : casos) {
        SCOPED_TRACE(c.texto);
        settextstyle(SMALL_FONT, HORIZ_DIR, c.medida);
        EXPECT_LE(c.x0 + 2 + textwidth(c.texto) - 1, c.x1);
    }
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    EXPECT_EQ(textwidth(" "), textwidth("0"));
    for (char d = '1'; d <= '9'; d++) {
        char s[2] = {d, 0};
        EXPECT_EQ(textwidth(s), textwidth("0")) << d; // cifras de ancho fijo
    }
    // Las columnas de la muestra del editor del entorno: cantidad e importe en las suyas.
    EXPECT_GE(8 + textwidth("                                    "), 220);
    EXPECT_LE(8 + textwidth("                                    003"), 243);
    EXPECT_GE(8 + textwidth("                                    003     "), 249);
    // Y el texto justificado arriba deja las cifras dentro de una franja de 8 bajo el punto.
    setcolor(WHITE);
    outtextxy(20, 120, "000124");
    int x1, y1, x2, y2;
    ASSERT_TRUE(caja(x1, y1, x2, y2));
    EXPECT_GE(y1, 122);
    EXPECT_LE(y2, 129);
}
