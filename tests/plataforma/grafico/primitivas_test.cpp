// Primitivas: esquinas incluidas, cuatro bits de color, rellenos, arcos, recorte e imagenes.
#include "comun_grafico.h"

#include <cmath>
#include <vector>

// The test draws with the fill colour and the drawing colour set to different values, so any
// yellow pixel would show that bar had used the drawing colour.
TEST_F(Grafico, BarIncluyeLasEsquinasYNoTieneContorno) {
    setcolor(YELLOW);
    setfillstyle(SOLID_FILL, BLUE);
    bar(10, 20, 30, 25);
    // Both corners belong to the bar: x 10 to 30 is 21 columns and y 20 to 25 is 6 rows, 126
    // pixels in total.
    EXPECT_EQ(cuenta(BLUE), 21 * 6);
    EXPECT_EQ(cuenta(YELLOW), 0);
    for (auto [x, y] : {std::pair{10, 20}, {30, 20}, {10, 25}, {30, 25}})
        EXPECT_EQ(px(x, y), BLUE);
    for (auto [x, y] : {std::pair{9, 20}, {31, 20}, {10, 19}, {10, 26}})
        EXPECT_EQ(px(x, y), 0);
    // Con las esquinas al reves rellena lo mismo.
    cleardevice();
    bar(30, 25, 10, 20);
    EXPECT_EQ(cuenta(BLUE), 21 * 6);
}

TEST_F(Grafico, LosColoresGuardanSusCuatroBitsBajos) {
    // Expected values are color & 15: 56 is 0x38 and gives 8, 0xF0 gives 0, and -1 has its low
    // bits set and gives 15. The value 7 is already in range and stays as it is.
    const struct {
        int color, dibuja;
    } casos[] = {{56, 8}, {60, 12}, {63, 15}, {0xF0, 0}, {7, 7}, {-1, 15}};
    for (auto c : casos) {
        SCOPED_TRACE(c.color);
        // The screen is cleared for each case so that a pixel left by the previous colour can't be
        // taken for a new one.
        cleardevice();
        putpixel(1, 1, c.color);
        setcolor(c.color);
        line(5, 5, 9, 5);
        setfillstyle(SOLID_FILL, c.color);
        bar(20, 20, 22, 22);
        EXPECT_EQ(px(1, 1), c.dibuja);
        EXPECT_EQ(px(7, 5), c.dibuja);
        EXPECT_EQ(px(21, 21), c.dibuja);
        // The colour is cut when it is stored, not only when it is drawn: after setcolor(56),
        // getcolor gives 8.
        EXPECT_EQ(getcolor(), c.dibuja);
    }
}

TEST_F(Grafico, RectanguloYLineaConSusExtremos) {
    setcolor(WHITE);
    rectangle(100, 100, 110, 105);
    // The two horizontal sides have 11 pixels each. The vertical ones add only 4 each, y 101 to
    // 104, because the corners are already counted: 30 in all.
    EXPECT_EQ(cuenta(WHITE), 2 * 11 + 2 * 4);
    EXPECT_EQ(px(100, 100), WHITE);
    EXPECT_EQ(px(110, 105), WHITE);
    EXPECT_EQ(px(105, 102), 0);
    // En modo XOR, dos veces el mismo rectangulo lo borra del todo, esquinas incluidas.
    setwritemode(XOR_PUT);
    // The first rectangle was drawn in copy mode, so one XOR pass gives 15 ^ 15 = 0. A corner
    // drawn by two sides would be flipped twice and stay white, so the count of 0 holds only if
    // the corners are not drawn twice.
    rectangle(100, 100, 110, 105);
    EXPECT_EQ(cuenta(WHITE), 0);
    setwritemode(COPY_PUT);
    line(0, 0, 3, 3);
    for (int i = 0; i <= 3; i++)
        EXPECT_EQ(px(i, i), WHITE);
}

TEST_F(Grafico, EstilosYGrosorDeLinea) {
    setcolor(WHITE);
    setlinestyle(DOTTED_LINE, 0, NORM_WIDTH);
    line(0, 10, 99, 10);
    // The limits are wide on purpose: about half of the 100 pixels must be lit, but the exact dot
    // pattern is left free.
    long punteada = cuenta(WHITE);
    EXPECT_GT(punteada, 30);
    EXPECT_LT(punteada, 70);
    cleardevice();
    setlinestyle(USERBIT_LINE, 0x8000, NORM_WIDTH); // un punto de cada 16
    line(0, 10, 159, 10);
    // The line is 160 pixels long and the pattern has one bit set in 16, so 10 dots. The one at x
    // = 16 shows that the pattern starts again 16 pixels after the start of the line.
    EXPECT_EQ(cuenta(WHITE), 10);
    EXPECT_EQ(px(16, 10), WHITE);
    cleardevice();
    setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
    line(10, 50, 20, 50);
    // A thick line is three rows, 49 to 51, by 11 columns. The count of 33 also means that nothing
    // is added beyond the two ends.
    EXPECT_EQ(cuenta(WHITE), 33);
    EXPECT_EQ(px(15, 49), WHITE);
    EXPECT_EQ(px(15, 51), WHITE);
    struct linesettingstype l;
    getlinesettings(&l);
    EXPECT_EQ(l.thickness, THICK_WIDTH);
}

TEST_F(Grafico, FillpolyRellenaDentroYContorneaEnElColorDeDibujo) {
    setcolor(YELLOW);
    setfillstyle(SOLID_FILL, BLUE);
    const int cuadro[] = {50, 50, 80, 50, 80, 70, 50, 70}; // sin cerrar: fillpoly lo cierra
    // The first argument counts points, not integers: 8 numbers are 4 points.
    fillpoly(4, cuadro);
    for (int x = 50; x <= 80; x++)
        EXPECT_EQ(px(x, 50), YELLOW) << x;
    for (int y = 50; y <= 70; y++)
        EXPECT_EQ(px(50, y), YELLOW) << y;
    EXPECT_EQ(px(80, 70), YELLOW);
    // The outline takes the border, so the fill keeps x 51 to 79 and y 51 to 69: 29 * 19 = 551
    // pixels.
    EXPECT_EQ(cuenta(BLUE), 29 * 19);
    EXPECT_EQ(px(49, 60), 0);
    EXPECT_EQ(px(81, 60), 0);
    // Un triangulo: dentro el relleno, fuera nada.
    cleardevice();
    // Here the last point repeats the first, so a polygon that comes already closed must work as
    // well as the open one above.
    const int triangulo[] = {200, 100, 260, 160, 140, 160, 200, 100};
    fillpoly(4, triangulo);
    EXPECT_EQ(px(200, 140), BLUE);
    EXPECT_EQ(px(200, 100), YELLOW);
    // This point is inside the bounding box but outside the triangle, which at y = 110 only spans
    // about x 190 to 210.
    EXPECT_EQ(px(150, 110), 0);
    // Las bandas de los botones: contorno y relleno del mismo color, un poligono fino.
    cleardevice();
    setcolor(LIGHTGRAY);
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    // The shape is a corner band: a strip along the top and another down the left. Between outline
    // rows 10 and 12 only row 11 is left for the fill, and (20, 20) falls in the open part of the
    // corner.
    const int banda[] = {10, 10, 40, 10, 38, 12, 12, 12, 12, 30, 10, 32, 10, 10};
    fillpoly(7, banda);
    EXPECT_EQ(px(11, 11), LIGHTGRAY);
    EXPECT_EQ(px(30, 11), LIGHTGRAY);
    EXPECT_EQ(px(11, 20), LIGHTGRAY);
    EXPECT_EQ(px(20, 20), 0);
}

TEST_F(Grafico, DrawpolyNoCierra) {
    setcolor(WHITE);
    const int p[] = {10, 10, 20, 10, 20, 20};
    drawpoly(3, p);
    // Two sides of 11 pixels share the corner (20, 10), so 21. A closing side would add pixels on
    // the diagonal, among them (15, 15).
    EXPECT_EQ(cuenta(WHITE), 21);
    EXPECT_EQ(px(15, 15), 0);
}

// Angulo de un pixel respecto al centro, contra reloj desde las tres.
static double angulo(int dx, int dy) {
    // Screen y grows downwards, so dy changes sign to make angles grow counterclockwise. atan2
    // gives -180 to 180 and the negative half moves up by 360: a pixel straight below the centre
    // gives -90, which becomes 270.
    double a = std::atan2(-double(dy), double(dx)) * 180 / M_PI;
    return a < 0 ? a + 360 : a;
}

TEST_F(Grafico, UnArcoQueAcabaAntesDeEmpezarPasaPorCero) {
    const int cx = 300, cy = 200, r = 40;
    setcolor(WHITE);
    circle(cx, cy, r);
    // The whole circle is copied before the screen is cleared and serves as the reference for the
    // two arcs, indexed as y * ANCHO_VGA + x.
    std::vector<uint8_t> circulo(&pantalla_pixels[0][0],
                                 &pantalla_pixels[0][0] + ALTO_VGA * ANCHO_VGA);
    cleardevice();
    setcolor(LIGHTGRAY);
    // The two greys tell which arc drew each pixel. The second arc has its end below its start, so
    // it must run from 300 through 0 up to 120.
    arc(cx, cy, 120, 300, r);
    setcolor(DARKGRAY);
    arc(cx, cy, 300, 120, r);
    long n = 0;
    // The box is one pixel wider than the radius on each side, so that stray pixels just outside
    // the circle are also caught.
    for (int y = cy - r - 1; y <= cy + r + 1; y++)
        for (int x = cx - r - 1; x <= cx + r + 1; x++) {
            int c = px(x, y);
            // Las dos mitades juntas son la circunferencia entera.
            EXPECT_EQ(c != 0, circulo[size_t(y) * ANCHO_VGA + x] != 0) << x << "," << y;
            if (!c) continue;
            n++;
            double a = angulo(x - cx, y - cy);
            // One degree on each side of 120 and 300 is not checked, because a pixel at the joint
            // may belong to either arc.
            if (a > 121 && a < 299) {
                EXPECT_EQ(c, LIGHTGRAY) << a;
            }
            if (a > 301 || a < 119) {
                EXPECT_EQ(c, DARKGRAY) << a;
            }
        }
    // Without this limit the loop would also pass if neither the circle nor the arcs had drawn
    // anything.
    EXPECT_GT(n, 200);
    // Los puntos a las tres (0 grados) y arriba (90) son de la mitad que pasa por cero.
    EXPECT_EQ(px(cx + r, cy), DARKGRAY);
    EXPECT_EQ(px(cx, cy - r), DARKGRAY);
    EXPECT_EQ(px(cx - r, cy), LIGHTGRAY);
}

TEST_F(Grafico, CirculoYSector) {
    setcolor(WHITE);
    circle(100, 100, 10);
    for (auto [x, y] : {std::pair{110, 100}, {90, 100}, {100, 90}, {100, 110}})
        EXPECT_EQ(px(x, y), WHITE);
    EXPECT_EQ(px(100, 100), 0);
    // Sector del primer cuadrante: relleno dentro de el, nada en el opuesto.
    setcolor(YELLOW);
    setfillstyle(SOLID_FILL, RED);
    pieslice(200, 200, 0, 90, 20);
    // The point is 10 to the right and 5 up, about 27 degrees and 11 pixels from the centre, well
    // inside the slice. (190, 205) is its mirror through the centre.
    EXPECT_EQ(px(210, 195), RED);
    EXPECT_EQ(px(190, 205), 0);
    EXPECT_EQ(px(220, 200), YELLOW);
    EXPECT_EQ(px(200, 180), YELLOW);
    // Sector completo con el mismo color de contorno y relleno: un disco macizo.
    cleardevice();
    setcolor(GREEN);
    setfillstyle(SOLID_FILL, GREEN);
    pieslice(300, 300, 0, 360, 15);
    // The disc is checked up to radius 14, one less than the slice, so the test looks for holes
    // inside and doesn't depend on the exact shape of the edge.
    for (int dy = -14; dy <= 14; dy++)
        for (int dx = -14; dx <= 14; dx++)
            if (dx * dx + dy * dy <= 14 * 14) {
                EXPECT_EQ(px(300 + dx, 300 + dy), GREEN);
            }
}

TEST_F(Grafico, ElipseYElipseRellena) {
    setcolor(WHITE);
    ellipse(320, 240, 0, 360, 30, 10);
    EXPECT_EQ(px(350, 240), WHITE);
    EXPECT_EQ(px(290, 240), WHITE);
    EXPECT_EQ(px(320, 230), WHITE);
    EXPECT_EQ(px(320, 250), WHITE);
    cleardevice();
    // Angles grow counterclockwise as in arc, so 0 to 180 is the upper half and the lowest point,
    // y = 250, must stay empty.
    ellipse(320, 240, 0, 180, 30, 10); // la mitad de arriba
    EXPECT_EQ(px(320, 230), WHITE);
    EXPECT_EQ(px(320, 250), 0);
    cleardevice();
    setfillstyle(SOLID_FILL, BLUE);
    fillellipse(320, 240, 30, 10);
    EXPECT_EQ(px(320, 240), BLUE);
    // The outline still uses the white set at the start, while the inside takes the fill style.
    EXPECT_EQ(px(350, 240), WHITE);
    EXPECT_EQ(px(352, 240), 0);
}

TEST_F(Grafico, LasDoceTramasSonDistintasYSeAlineanConLaPantalla) {
    std::vector<std::vector<uint8_t>> vistas;
    // The loop starts at pattern 0, so the position in vistas is the pattern number. The checks
    // after the loop index it that way.
    for (int t = EMPTY_FILL; t <= CLOSE_DOT_FILL; t++) {
        cleardevice();
        setfillstyle(t, WHITE);
        // The 16 by 16 sample holds two periods in each direction, enough to compare a pixel with
        // the one 8 further on.
        bar(0, 0, 15, 15);
        std::vector<uint8_t> v;
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++)
                v.push_back(uint8_t(px(x, y)));
        for (auto& otra : vistas)
            EXPECT_NE(v, otra) << "trama " << t;
        vistas.push_back(v);
        // Cada trama se repite cada 8 pixeles, donde empiece la barra.
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++)
                EXPECT_EQ(px(x, y), px(x + 8, y + 8));
        cleardevice();
        // This bar starts at (3, 5), not at a multiple of 8. The block from 8 to 15 lies wholly
        // inside it and must match the first sample; a pattern counted from the corner of the bar
        // would appear shifted.
        bar(3, 5, 30, 30);
        for (int y = 8; y < 16; y++)
            for (int x = 8; x < 16; x++)
                EXPECT_EQ(px(x, y), vistas.back()[size_t(y * 16 + x)]);
    }
    auto encendidos = [](const std::vector<uint8_t>& v) {
        long n = 0;
        for (auto b : v)
            n += b != 0;
        return n;
    };
    EXPECT_EQ(encendidos(vistas[EMPTY_FILL]), 0); // solo fondo
    EXPECT_EQ(encendidos(vistas[SOLID_FILL]), 256);
    // Lineas horizontales: cada fila, o toda encendida o toda apagada.
    for (int y = 0; y < 16; y++)
        for (int x = 1; x < 16; x++)
            EXPECT_EQ(vistas[LINE_FILL][size_t(y * 16 + x)], vistas[LINE_FILL][size_t(y * 16)]);
    // Barras //// suben hacia la derecha y \\\\ bajan.
    for (int t : {LTSLASH_FILL, SLASH_FILL})
        for (int y = 1; y < 16; y++)
            for (int x = 0; x < 15; x++)
                if (vistas[size_t(t)][size_t(y * 16 + x)]) {
                    // A lit pixel needs its neighbour up and to the right lit too. The loops start
                    // at y = 1 and stop at x = 14 so that this neighbour is inside the sample.
                    EXPECT_TRUE(vistas[size_t(t)][size_t((y - 1) * 16 + x + 1)]) << t;
                }
    for (int t : {BKSLASH_FILL, LTBKSLASH_FILL})
        for (int y = 1; y < 16; y++)
            for (int x = 1; x < 16; x++)
                if (vistas[size_t(t)][size_t(y * 16 + x)]) {
                    EXPECT_TRUE(vistas[size_t(t)][size_t((y - 1) * 16 + x - 1)]) << t;
                }
    EXPECT_LT(encendidos(vistas[LTSLASH_FILL]), encendidos(vistas[SLASH_FILL]));
    EXPECT_LT(encendidos(vistas[WIDE_DOT_FILL]), encendidos(vistas[CLOSE_DOT_FILL]));
}

TEST_F(Grafico, TramaDeUsuarioYAjustesDeRelleno) {
    // Each byte is one row with the high bit at the left: the four upper rows light the left half
    // and the four lower ones the right half.
    const char patron[8] = {char(0xF0), char(0xF0), char(0xF0), char(0xF0), 0x0F, 0x0F, 0x0F, 0x0F};
    setfillpattern(patron, 0x1E);
    bar(0, 0, 7, 7);
    // Colour 0x1E keeps its low four bits, 14. Bits at 0 are painted with the background, as (4,
    // 0) shows.
    EXPECT_EQ(px(0, 0), 14);
    EXPECT_EQ(px(4, 0), 0);
    EXPECT_EQ(px(4, 4), 14);
    struct fillsettingstype f;
    getfillsettings(&f);
    EXPECT_EQ(f.pattern, USER_FILL);
    EXPECT_EQ(f.color, 14);
    // Una trama que no existe no cambia nada y deja un error.
    setfillstyle(40, RED);
    EXPECT_NE(graphresult(), grOk);
    getfillsettings(&f);
    EXPECT_EQ(f.pattern, USER_FILL);
}

TEST_F(Grafico, FloodfillSeParaEnElBorde) {
    setcolor(WHITE);
    rectangle(10, 10, 50, 40);
    line(30, 10, 30, 40);
    setfillstyle(SOLID_FILL, RED);
    floodfill(20, 20, WHITE);
    EXPECT_EQ(px(11, 11), RED);
    EXPECT_EQ(px(29, 39), RED);
    EXPECT_EQ(px(31, 20), 0);
    EXPECT_EQ(px(5, 5), 0);
    // The dividing line at x = 30 stops the fill, so it covers x 11 to 29 and y 11 to 39: 19 * 29
    // = 551 pixels.
    EXPECT_EQ(cuenta(RED), 19 * 29);
    // Empezar sobre el borde no rellena nada.
    floodfill(30, 20, WHITE);
    EXPECT_EQ(px(31, 20), 0);
}

TEST_F(Grafico, NadaSeEscribeFueraDeLaPantalla) {
    // Todo a medias o del todo fuera: se recorta, sin salirse de la memoria.
    setcolor(WHITE);
    setfillstyle(SOLID_FILL, BLUE);
    bar(-100, -100, 5, 5);
    // Only x 0 to 5 and y 0 to 5 are on the screen, 36 pixels.
    EXPECT_EQ(cuenta(BLUE), 36);
    bar(630, 470, 100000, 100000);
    EXPECT_EQ(px(639, 479), BLUE);
    putpixel(-1, 0, RED);
    // With rows stored one after another, x = 640 of row 0 would fall on x = 0 of row 1, so the
    // red count also detects a write that stays inside the memory.
    putpixel(640, 0, RED);
    putpixel(0, 480, RED);
    EXPECT_EQ(cuenta(RED), 0);
    EXPECT_EQ(getpixel(-1, -1), 0u);
    EXPECT_EQ(getpixel(640, 10), 0u);
    cleardevice();
    line(-1000000, 240, 1000000, 240);
    EXPECT_EQ(cuenta(WHITE), 640);
    cleardevice();
    line(-50, -50, 50, 50);
    // Clipping must not bend the line: the part from -50 is cut and the diagonal still enters
    // exactly at (0, 0).
    EXPECT_EQ(px(0, 0), WHITE);
    EXPECT_EQ(px(50, 50), WHITE);
    cleardevice();
    circle(0, 0, 20);
    // From here on the pixels are not checked; the calls only have to return. The radius is near
    // the limit of a 32-bit int, and its square is far beyond it.
    circle(639, 479, 2000000000);
    pieslice(-10, 240, 300, 60, 30);
    fillellipse(639, 0, 50, 50);
    rectangle(-10, -10, 700, 500);
    const int fuera[] = {-500, -500, 1200, 240, -500, 900};
    fillpoly(3, fuera);
    floodfill(600, 400, 15);
    bar3d(600, 10, 700, 50, 30, 1);
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    outtextxy(620, 470, "Texto que se sale");
    outtextxy(-30, -5, "Texto que se sale");
    settextstyle(DEFAULT_FONT, VERT_DIR, 3);
    outtextxy(630, 5, "Vertical");
    SUCCEED();
}

TEST_F(Grafico, ImagenIdaYVuelta) {
    // The colour changes with both x and y, so a copy that is shifted or has rows and columns
    // swapped doesn't match.
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 30; x++)
            putpixel(100 + x, 50 + y, (x * 3 + y) & 15);
    unsigned tam = imagesize(100, 50, 129, 69);
    EXPECT_EQ(tam, 30u * 20u + 4u);
    EXPECT_EQ(imagesize(129, 69, 100, 50), tam);
    EXPECT_EQ(imagesize(10, 10, 10, 10), 5u);
    // 640 * 480 + 4 is 307204, more than 16 bits can hold, so the size needs a wider unsigned.
    EXPECT_EQ(imagesize(0, 0, 639, 479), 307204u);
    // The 16 extra bytes hold 0xEE as a mark; getimage must leave them untouched.
    std::vector<uint8_t> b(tam + 16, 0xEE);
    getimage(100, 50, 129, 69, b.data());
    // The header is two 16-bit numbers, low byte first, with the width and height in pixels. The
    // pixels follow from byte 4, one byte each.
    EXPECT_EQ(b[0] | (b[1] << 8), 30);
    EXPECT_EQ(b[2] | (b[3] << 8), 20);
    for (size_t i = tam; i < b.size(); i++)
        EXPECT_EQ(b[i], 0xEE) << "se salio del buffer";
    cleardevice();
    putimage(300, 200, b.data(), COPY_PUT);
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 30; x++)
            ASSERT_EQ(px(300 + x, 200 + y), (x * 3 + y) & 15);
    EXPECT_EQ(px(299, 200), 0);
    EXPECT_EQ(px(330, 200), 0);
    // XOR dos veces deja la pantalla como estaba; NOT pone el complemento.
    putimage(300, 200, b.data(), XOR_PUT);
    EXPECT_EQ(cuenta(0), long(ANCHO_VGA) * ALTO_VGA);
    putimage(0, 0, b.data(), NOT_PUT);
    // Pixel (1, 0) of the image has colour 3, and its complement in four bits is 12.
    EXPECT_EQ(px(1, 0), 15 - 3);
    setfillstyle(SOLID_FILL, 0x5);
    bar(0, 100, 29, 119);
    putimage(0, 100, b.data(), OR_PUT);
    EXPECT_EQ(px(1, 100), 3 | 5);
    // The background is painted again because the OR has already changed it: 3 | 5 left 7 there,
    // and AND needs the 5 to give 1.
    bar(0, 100, 29, 119);
    putimage(0, 100, b.data(), AND_PUT);
    EXPECT_EQ(px(1, 100), 3 & 5);
    // Medio fuera de la pantalla: se pone lo que cabe.
    cleardevice();
    putimage(630, 470, b.data(), COPY_PUT);
    // Ten columns and ten rows fit, so the screen corner shows pixel (9, 9) of the image: 36 & 15
    // = 4.
    EXPECT_EQ(px(639, 479), (9 * 3 + 9) & 15);
    putimage(-25, -15, b.data(), COPY_PUT);
    // With 25 columns and 15 rows cut off, the first visible pixel is (25, 15) of the image: 90 &
    // 15 = 10.
    EXPECT_EQ(px(0, 0), (25 * 3 + 15) & 15);
    // Lo que cae fuera al capturar se guarda como 0.
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
    std::vector<uint8_t> c(imagesize(-2, -2, 1, 1));
    getimage(-2, -2, 1, 1, c.data());
    EXPECT_EQ(c[4], 0);
    // The capture is 4 by 4 starting at (-2, -2). Skipping 4 header bytes, two rows of 4 and two
    // columns gives byte 14, which is screen pixel (0, 0).
    EXPECT_EQ(c[4 + 2 * 4 + 2], WHITE);
}
