// Tarjeta de prueba de la biblioteca grafica: todas las primitivas, las doce tramas, los tipos
// de letra a sus medidas y los 16 colores con su nombre. Espera una tecla.
#include "plataforma.h"

#include <cstdio>

namespace {

// The position in the table is the colour number, so the order must be kept.
const char* const nombres_colores[16] = {"negro",     "azul",     "verde",     "cian",
                                         "rojo",      "magenta",  "marr\xA2n", "gris claro",
                                         "gris osc.", "azul cl.", "verde cl.", "cian cl.",
                                         "rojo cl.",  "mag. cl.", "amarillo",  "blanco"};

// Texto en el tipo pequeno a la medida 4, con el color dado.
void rotulo(int x, int y, int color, const char* texto) {
    // The colour and the text style stay changed on return. Callers that draw afterwards have to
    // set their own again.
    setcolor(color);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    outtextxy(x, y, texto);
}

// Un marco claro con su titulo, para cada apartado.
void apartado(int l, int t, int r, int b, const char* titulo) {
    setcolor(DARKGRAY);
    rectangle(l, t, r, b);
    setfillstyle(SOLID_FILL, BLACK);
    // The black bar opens a gap in the top edge for the title. It has to come after the frame and
    // before the text, or the line would cross the letters.
    bar(l + 6, t - 6, l + 10 + textwidth(titulo), t + 6);
    rotulo(l + 8, t - 7, LIGHTGRAY, titulo);
}

void colores(void) {
    for (int i = 0; i < 16; i++) {
        // Eight boxes per row, 78 apart and 76 wide, which leaves 2 pixels between them. Colour 9
        // goes to column 1 of row 1, at (86, 52), and the last column ends at x = 629.
        int x = 8 + (i % 8) * 78, y = 30 + (i / 8) * 22;
        setfillstyle(SOLID_FILL, i);
        bar(x, y, x + 75, y + 19);
        setcolor(WHITE);
        rectangle(x, y, x + 75, y + 19);
        char t[24];
        snprintf(t, sizeof t, "%d %s", i, nombres_colores[i]);
        // Texto claro sobre los colores oscuros y oscuro sobre los claros.
        int tinta = (i == 0 || (i >= 1 && i <= 6) || i == 8) ? WHITE : BLACK;
        rotulo(x + 4, y + 2, tinta, t);
    }
}

void tramas(void) {
    apartado(4, 84, 635, 148, "Tramas de relleno 0 a 11");
    for (int p = 0; p < 12; p++) {
        int x = 12 + p * 52;
        setfillstyle(p, LIGHTCYAN);
        bar(x, 94, x + 45, 127);
        setcolor(WHITE);
        // The frame goes one pixel outside the bar so that it doesn't cover any of the pattern.
        rectangle(x - 1, 93, x + 46, 128);
        char t[4];
        snprintf(t, sizeof t, "%d", p);
        // The number is centred under its box by taking half its width from the middle. The
        // measure is right because the title drawn by apartado has already left the same small
        // type set.
        rotulo(x + 23 - textwidth(t) / 2, 131, LIGHTGRAY, t);
    }
}

void lineas(void) {
    apartado(4, 162, 150, 300, "L\xA1neas");
    static const char* const estilos[5] = {"continua", "puntos", "centro", "trazos", "gruesa"};
    for (int i = 0; i < 5; i++) {
        int y = 176 + i * 14;
        setcolor(YELLOW);
        // The first four rows use i itself as the line style, 0 to 3; the fifth is the solid style
        // with triple width.
        if (i < 4)
            setlinestyle(i, 0, NORM_WIDTH);
        else
            setlinestyle(SOLID_LINE, 0, THICK_WIDTH);
        line(12, y + 6, 80, y + 6);
        // The line style is shared by the whole library and also affects rectangles and outlines,
        // so it goes back to thin and solid before anything else is drawn.
        setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
        rotulo(88, y, LIGHTGRAY, estilos[i]);
    }
    // Un abanico de lineas en todas las direcciones.
    setcolor(LIGHTGREEN);
    for (int a = 0; a < 16; a++) {
        // The tables hold 16 directions, 22.5 degrees apart, at radius 30: 30 * cos 45 is about
        // 21. They are rounded to integers, so no trigonometry is needed here.
        static const int dx[16] = {30,  28,  21,  11,  0, -11, -21, -28,
                                   -30, -28, -21, -11, 0, 11,  21,  28};
        static const int dy[16] = {0, 11,  21,  28,  30,  28,  21,  11,
                                   0, -11, -21, -28, -30, -28, -21, -11};
        // Each ray starts at half its length, which keeps the centre open instead of a blot where
        // 16 lines meet. For a = 2 it goes from (56, 278) to (67, 289).
        line(46 + dx[a] / 2, 268 + dy[a] / 2, 46 + dx[a], 268 + dy[a]);
    }
    setcolor(WHITE);
    rectangle(96, 246, 140, 290);
    setcolor(LIGHTRED);
    moveto(100, 286);
    lineto(118, 250);
    lineto(136, 286);
    // lineto starts from where the last one ended, so the triangle is closed only by going back to
    // the first point.
    lineto(100, 286);
}

void figuras(void) {
    apartado(156, 162, 420, 300, "Figuras");
    // Barra, barra con fondo y rectangulo.
    setfillstyle(SOLID_FILL, BLUE);
    bar(164, 174, 204, 204);
    setcolor(WHITE);
    setfillstyle(HATCH_FILL, LIGHTBLUE);
    bar3d(216, 182, 250, 220, 8, 1);
    setcolor(LIGHTMAGENTA);
    rectangle(262, 174, 300, 204);
    // Circulo, arcos de boton (120..300 y 300..120) y sector.
    setcolor(WHITE);
    circle(183, 245, 18);
    for (int i = 0; i < 3; i++) {
        setcolor(WHITE);
        // Three arcs with radii 18, 17 and 16 make a thick edge, and each one turns one degree
        // more than the last. The white and the grey halves share the same limits, so together
        // they close the ring.
        arc(233, 245, 120 + i, 300 + i, 18 - i);
        setcolor(DARKGRAY);
        arc(233, 245, 300 + i, 120 + i, 18 - i);
    }
    setcolor(BLACK);
    setfillstyle(SOLID_FILL, LIGHTGRAY);
    // Radius 15 fills just up to the innermost arc, 16, without painting over it.
    pieslice(233, 245, 0, 360, 15);
    setcolor(YELLOW);
    setfillstyle(SOLID_FILL, RED);
    pieslice(282, 245, 30, 300, 18);
    // Elipses.
    setcolor(LIGHTCYAN);
    ellipse(340, 190, 0, 360, 30, 14);
    setfillstyle(XHATCH_FILL, GREEN);
    fillellipse(340, 245, 28, 18);
    setcolor(WHITE);
    ellipse(390, 245, 0, 180, 20, 18);
    // Poligonos: una estrella rellena y su contorno.
    static const int estrella[] = {390, 172, 396, 186, 410, 186, 399, 195, 404, 209, 390,
                                   200, 376, 209, 381, 195, 370, 186, 384, 186, 390, 172};
    setcolor(YELLOW);
    setfillstyle(SOLID_FILL, BROWN);
    // Eleven points for a star of ten corners: the last one repeats the first.
    fillpoly(11, estrella);
    static const int zigzag[] = {164, 290, 180, 272, 196, 290, 212, 272, 228, 290};
    setcolor(LIGHTGREEN);
    drawpoly(5, zigzag);
    // Relleno por inundacion dentro de un marco.
    setcolor(WHITE);
    rectangle(240, 270, 300, 292);
    line(270, 270, 270, 292);
    setfillstyle(SLASH_FILL, LIGHTRED);
    // The border colour must be the white of the frame and of the dividing line. The fill starts
    // at x = 250 and so stays in the left half.
    floodfill(250, 280, WHITE);
    // Pixeles sueltos.
    for (int i = 0; i < 16; i++)
        putpixel(310 + i * 6, 292, i == 0 ? 8 : i);
}

void imagenes(void) {
    apartado(426, 162, 635, 300, "Im\xA0genes");
    // Un dibujo pequeno, copiado con getimage y puesto con cada operacion.
    setfillstyle(SOLID_FILL, BLUE);
    bar(436, 176, 471, 203);
    setcolor(YELLOW);
    circle(453, 189, 10);
    setcolor(WHITE);
    line(436, 176, 471, 203);
    // The drawing is 36 by 28 pixels, from 436 to 471 and from 176 to 203, at one byte each plus 4
    // of header. If the captured rectangle changes, this size must change with it.
    static unsigned char imagen[36 * 28 + 4];
    getimage(436, 176, 471, 203, imagen);
    static const char* const ops[4] = {"COPY", "XOR", "OR", "NOT"};
    static const int op[4] = {COPY_PUT, XOR_PUT, OR_PUT, NOT_PUT};
    for (int i = 0; i < 4; i++) {
        int x = 436 + (i % 2) * 100 + (i < 2 ? 50 : 0), y = 214 + (i / 2) * 40;
        // The first two operations go to the right of the original, at x 486 and 556; the other
        // two go below, at x 436 and 536.
        if (i < 2) {
            x = 486 + i * 70;
            y = 176;
        } else {
            x = 436 + (i - 2) * 100;
            y = 240;
        }
        setfillstyle(SOLID_FILL, RED);
        // The red band lies behind the middle rows of the image so that the operations can be told
        // apart. Over it, a yellow pixel gives 14 ^ 4 = 10 with XOR and 14 | 4 = 14 with OR, while
        // COPY hides the band.
        bar(x, y + 8, x + 35, y + 19);
        putimage(x, y, imagen, op[i]);
        rotulo(x, y + 30, LIGHTGRAY, ops[i]);
    }
    // Medio fuera de la pantalla: se recorta.
    putimage(620, 240, imagen, COPY_PUT);
}

void letras(void) {
    apartado(4, 314, 500, 474, "Tipos de letra");
    // The literal is cut before the A because a hexadecimal escape takes every hexadecimal digit
    // that follows, and A would become part of the number.
    static const char* const muestra = "Gesti\xA2n de Antiguos Alumnos: \xA8"
                                       "A\xA4o? \xAD"
                                       "S\xA1! \xA0\x82\xA1\xA2\xA3\x81\xA4\xA5 "
                                       "\xB5\x90\xD6\xE0\xE9 \xA7\xA6 \xDC\xFE";
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    for (int m = 4; m <= 6; m++) {
        int y = 324 + (m - 4) * 22;
        char t[8];
        snprintf(t, sizeof t, "2/%d", m);
        rotulo(12, y + 2, DARKGRAY, t);
        // Un campo de 17 pixeles en claro con texto oscuro, como los de las pantallas.
        setfillstyle(SOLID_FILL, m == 5 ? LIGHTGRAY : WHITE);
        // Both ends count, so the three fields are 17, 20 and 22 pixels high. They start 22 apart
        // and don't overlap.
        bar(36, y, 494, y + (m == 4 ? 16 : m == 5 ? 19 : 21));
        setcolor(BLACK);
        // The size has to be set again here because rotulo has just left it at 4.
        settextstyle(SMALL_FONT, HORIZ_DIR, m);
        outtextxy(38, y, muestra);
    }
    setfillstyle(SOLID_FILL, BLUE);
    bar(36, 392, 494, 408);
    setcolor(WHITE);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    outtextxy(
        38, 392,
        "ABCDEFGHIJKLMN\xA5OPQRSTUVWXYZ abcdefghijklmn\xA4opqrstuvwxyz 0123456789 .,;:-+*/()");
    // Tipo 0 a las medidas 1, 2 y 3.
    setcolor(YELLOW);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(
        12, 414,
        "Tipo 0 (8x8): \xA8Qu\x82 a\xA4o? \xB5\x90\xD6\xE0\xE9 \xA0\x82\xA1\xA2\xA3\x81 \xDC\xFE");
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    outtextxy(12, 426, "Medida 2 \xA5");
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 3);
    setcolor(BLACK);
    // The black copy goes first, one pixel to the right and down. In the other order it would
    // erase part of the yellow letters.
    outtextxy(215, 429, "ALUMNOS");
    setcolor(YELLOW);
    outtextxy(214, 428, "ALUMNOS");
    // Los otros tipos, mas grandes, y el texto centrado.
    setcolor(LIGHTCYAN);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 2);
    outtextxy(12, 446, "Tipo 1");
    settextjustify(CENTER_TEXT, TOP_TEXT);
    settextstyle(SANS_SERIF_FONT, HORIZ_DIR, 2);
    // With centred text, x = 250 is the middle of the string; with right justification below, x =
    // 494 is its right end.
    outtextxy(250, 446, "Tipo 3 centrado");
    settextjustify(RIGHT_TEXT, TOP_TEXT);
    settextstyle(GOTHIC_FONT, HORIZ_DIR, 2);
    outtextxy(494, 446, "Tipo 4");
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

void vertical(void) {
    apartado(506, 314, 635, 474, "Vertical");
    // En vertical el texto sube desde el punto dado.
    setcolor(LIGHTGREEN);
    // Vertical text runs upwards, so with bottom justification y = 466 is where the string starts,
    // near the lower edge of the frame.
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    settextstyle(SMALL_FONT, VERT_DIR, 5);
    outtextxy(516, 466, "Texto en vertical");
    settextstyle(DEFAULT_FONT, VERT_DIR, 1);
    outtextxy(536, 466, "Tipo 0 vertical");
    // Both justification and direction go back to normal before the final notice, which is placed
    // by its top left corner.
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(WHITE);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    outtextxy(560, 330, "Pulse una");
    outtextxy(560, 344, "tecla para");
    outtextxy(560, 358, "terminar");
}

} // namespace

int ProgramaPrincipal(int argc, char* argv[]) {
    (void)argc;
    (void)argv;
    int controlador = VGA, modo = VGAHI;
    initgraph(&controlador, &modo, "systm\\");
    // The result is kept in a variable because reading graphresult clears it; a second call would
    // no longer give the error for the message.
    int e = graphresult();
    if (e != grOk) {
        printf("Graphics error: %s\n", grapherrormsg(e));
        return 1;
    }
    // Titulo.
    setfillstyle(SOLID_FILL, BLUE);
    bar(0, 0, 639, 23);
    setcolor(WHITE);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    outtextxy(320, 4, "Tarjeta de prueba");
    // Centring was only for the title. The sections place their text by its left edge, so it must
    // be undone before they run.
    settextjustify(LEFT_TEXT, TOP_TEXT);
    colores();
    tramas();
    lineas();
    figuras();
    imagenes();
    letras();
    vertical();
    // The card stays on the screen until a key arrives; only then does closegraph leave the
    // graphics mode.
    getch();
    closegraph();
    return 0;
}
