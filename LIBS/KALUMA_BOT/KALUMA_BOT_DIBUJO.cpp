// Dibujo de botones, anillos de seleccion y grupos estaticos (marcos y textos).
#include "KALUMA_BOT.h"

#include <cstdlib>

const unsigned char NEGRO = 0xF0;
// Owned by this file: Imprime_Boton_i allocates it and Deprime_Image frees it; null means no face
// is saved.
void far* arrow = nullptr;
// Raised by the dispatcher around a press. Imprime_Boton_i lowers it when the face could not be
// saved, which tells the dispatcher not to call Deprime_Image.
char Push = 0;

namespace {

constexpr char FIN = char(0xFF);
constexpr int MAX_TEXTO = 150;

inline char siguiente(FILE* f) {
    // The narrowing turns EOF (-1) into 0xFF, so the real end of the file and a 0xFF byte both
    // compare equal to FIN.
    return char(std::fgetc(f));
}

// Poligono de 7 puntos (el ultimo repite el primero), contorno y relleno del mismo color.
void poligono(const int* puntos, int color) {
    setlinestyle(SOLID_LINE, 1, NORM_WIDTH);
    setcolor(color);
    setfillstyle(SOLID_FILL, color);
    fillpoly(7, puntos);
}

// Banda 1 (arriba y a la izquierda, o arriba y a la derecha si dos_derecha).
void banda1(int L, int U, int R, int D, int a, bool dos_derecha, int color) {
    if (dos_derecha) {
        const int p[14] = {L, U, R, U, R, D, R - a, D - a, R - a, U + a, L + a, U + a, L, U};
        poligono(p, color);
    } else {
        // With L 10, U 20, R 50, D 40 and a 3, the corners are (10,20) (50,20) (47,23) (13,23)
        // (13,37) (10,40). The slanted ends are the same diagonals banda2 uses, so the two close
        // the ring without a gap.
        const int p[14] = {L, U, R, U, R - a, U + a, L + a, U + a, L + a, D - a, L, D, L, U};
        poligono(p, color);
    }
}

// Banda 2 (abajo y a la derecha, o a la izquierda y abajo si dos_derecha).
void banda2(int L, int U, int R, int D, int a, bool dos_derecha, int color) {
    if (dos_derecha) {
        const int p[14] = {L + a, U + a, L + a, D - a, R - a, D - a, R,
                           D,     L,     D,     L,     U,     L + a, U + a};
        poligono(p, color);
    } else {
        const int p[14] = {R, U, R, D, L, D, L + a, D - a, R - a, D - a, R - a, U + a, R, U};
        poligono(p, color);
    }
}

// Goes last: the bands' polygons reach the same outer edge and would paint over it.
void contorno_negro(const Kaluma_Boton& b) {
    setcolor(NEGRO);
    setfillstyle(EMPTY_FILL, b.Cdf);
    rectangle(b.Left, b.Up, b.Right, b.Down);
}

void circulo_negro(const Kaluma_Boton& b) {
    setcolor(NEGRO);
    setfillstyle(EMPTY_FILL, b.Cdf);
    circle(b.Left, b.Up, b.Right);
}

// Los dos arcos de un boton circular en sus colores de relieve.
void arcos(const Kaluma_Boton& b, int a) {
    // Angles in degrees. The second arc runs from e round through 360 to s, and both ends turn one
    // degree per pixel of depth, so the two halves keep meeting along a slanted joint.
    int s = b.Pb > 0 ? 120 : 60;
    int e = b.Pb > 0 ? 300 : 240;
    setlinestyle(SOLID_LINE, 1, NORM_WIDTH);
    setcolor(b.Cb1);
    setfillstyle(SOLID_FILL, b.Cb1);
    for (int i = 0; i < a; i++)
        arc(b.Left, b.Up, s + i, e + i, b.Right - i);
    setcolor(b.Cb2);
    setfillstyle(SOLID_FILL, b.Cb2);
    for (int i = 0; i < a; i++)
        arc(b.Left, b.Up, e + i, s + i, b.Right - i);
}

bool secuencia_valida(int Sec_num) {
    return memoria_asignada && n_Botones_Secuencia != nullptr && Sec_num >= 1 &&
           Sec_num <= Secuencias;
}

} // namespace

void Imprime_Boton(int D_Bord, Kaluma_Boton b) {
    // Read as unsigned, so a negative width would become a huge one (-2 gives 254).
    // Imprime_Estaticos changes the sign before calling.
    int a = static_cast<unsigned char>(b.Ab);
    if (b.Down < 0) {
        arcos(b, a);
        if (D_Bord) {
            setcolor(b.Cdf);
            setfillstyle(SOLID_FILL, b.Cdf);
            pieslice(b.Left, b.Up, 0, 360, b.Right - a);
        }
        if (a >= 2) circulo_negro(b);
        return;
    }
    bool dos = b.Pb == 2;
    banda1(b.Left, b.Up, b.Right, b.Down, a, dos, b.Cb1);
    banda2(b.Left, b.Up, b.Right, b.Down, a, dos, b.Cb2);
    // With D_Bord at 0 the face is left alone, so whatever is drawn on it survives when only the
    // relief is restored after a press.
    if (D_Bord) {
        setcolor(b.Cdf);
        setfillstyle(SOLID_FILL, b.Cdf);
        // The bands include their inner edge: with Left 10, Right 50 and a 3 they cover 10 to 13
        // and 47 to 50, and the face is 14 to 46.
        bar(b.Left + a + 1, b.Up + a + 1, b.Right - a - 1, b.Down - a - 1);
    }
    if (a >= 2) contorno_negro(b);
}

void Imprime_Boton_i(Kaluma_Boton b) {
    int a = static_cast<unsigned char>(b.Ab);
    if (b.Down < 0) {
        arcos(b, a);
        if (a >= 2) circulo_negro(b);
        return;
    }
    bool dos = b.Pb == 2;
    // The band colours are swapped with respect to Imprime_Boton, which makes the button look
    // sunken.
    banda1(b.Left, b.Up, b.Right, b.Down, a, dos, b.Cb2);

    int x1 = b.Left + a + 1, y1 = b.Up + a + 1, x2 = b.Right - a - 1, y2 = b.Down - a - 1;
    unsigned long tam = ZQ_imagesize(x1, y1, x2, y2);
    // El buffer nunca es menor que la imagen que da la biblioteca.
    unsigned long propio = imagesize(x1, y1, x2, y2);
    if (propio > tam) tam = propio;
    if (True_Push == 1) {
        // Una cara que quedo guardada de antes no se pierde.
        std::free(arrow);
        // The face has to be copied before it is moved, since Deprime_Image later puts back this
        // same copy.
        arrow = std::malloc(tam);
        if (arrow == nullptr)
            Push = 0;
        else
            getimage(x1, y1, x2, y2, arrow);
    }
    // The face moves down a - 1 pixels, and right by the same amount, or left a pixels in layout
    // 2. With Left 10 and a 3, x goes from 14 to 16, or to 11.
    if (Push == 1 && True_Push == 1) {
        if (dos)
            putimage(b.Left + 1, b.Up + 2 * a, arrow, COPY_PUT);
        else
            putimage(b.Left + 2 * a, b.Up + 2 * a, arrow, COPY_PUT);
    } else {
        banda2(b.Left, b.Up, b.Right, b.Down, a, dos, b.Cb1);
    }
    if (a >= 2) contorno_negro(b);
}

void Deprime_Image(Kaluma_Boton b) {
    // A circular button leaves Imprime_Boton_i before any face is saved, so a press can arrive
    // here with nothing to restore.
    if (arrow == nullptr) return;
    int a = b.Ab;
    // The same corner the face was taken from. The part of the shifted copy left over the bevel is
    // covered by the Imprime_Boton(0, ...) that follows in the dispatcher.
    putimage(b.Left + a + 1, b.Up + a + 1, arrow, COPY_PUT);
    std::free(arrow);
    arrow = nullptr;
}

void Imprime_Secuencia(int Sec_num) {
    if (!secuencia_valida(Sec_num)) return;
    // P_Sec adds up the earlier sequences: with counts 3, 2 and 4, sequence 3 starts at index 5.
    int base = P_Sec(Sec_num - 1);
    for (int i = 0; i < n_Botones_Secuencia[Sec_num - 1]; i++)
        Imprime_Boton(1, Botones[base + i]);
}

void Imprime_Bordes(int Sec_num, int Boton, int Color) {
    if (!secuencia_valida(Sec_num)) return;
    if (Boton < 1 || Boton > n_Botones_Secuencia[Sec_num - 1]) return;
    Kaluma_Boton b = Botones[P_Sec(Sec_num - 1) + Boton - 1];
    int a = b.Ab;
    // A negative colour removes the selection ring by drawing the button's own bevel again,
    // without touching the face.
    if (Color < 0) {
        Imprime_Boton(0, b);
        return;
    }
    if (b.Down < 0) {
        setlinestyle(SOLID_LINE, 1, NORM_WIDTH);
        setcolor(Color);
        setfillstyle(SOLID_FILL, Color);
        for (int i = 0; i < a; i++)
            circle(b.Left, b.Up, b.Right - i);
        if (a >= 2) circulo_negro(b);
        return;
    }
    // Todo el anillo de un color: las dos bandas de la disposicion 2, sea cual sea la del boton.
    banda1(b.Left, b.Up, b.Right, b.Down, a, true, Color);
    banda2(b.Left, b.Up, b.Right, b.Down, a, true, Color);
    if (a >= 2) contorno_negro(b);
}

int Imprime_Estaticos(int Sec_st, const char far* file) {
    FILE* f = dos_fopen(file, "r");
    if (f == nullptr) return 6;
    // Records are drawn as they are read, in file order, so a later one paints over an earlier
    // one. The group number holds until the next 0xAD mark.
    int grupo = -1;
    char ch = siguiente(f);
    while (ch != FIN) {
        if (ch == '*') {
            while (ch != '\n' && ch != FIN)
                ch = siguiente(f);
        }
        // The cast is needed where char is signed: there the byte reads as negative and would
        // never equal the plain 0xAD. ObtenNumero leaves ch on the terminator, which matches none
        // of the marks below.
        if (ch == char(0xAD)) grupo = short(ObtenNumero(f, &ch));
        if (ch == '&' && grupo == Sec_st) {
            // Fields missing because the file ends early stay at 0.
            long v[9] = {0};
            for (int i = 0; i < 9 && ch != FIN; i++)
                v[i] = ObtenNumero(f, &ch);
            Kaluma_Boton m = {};
            m.Left = short(v[0]);
            m.Up = short(v[1]);
            m.Right = short(v[2]);
            m.Down = short(v[3]);
            m.Cdf = static_cast<unsigned char>(v[4]);
            m.Cb1 = static_cast<unsigned char>(v[5]);
            m.Cb2 = static_cast<unsigned char>(v[6]);
            m.Ab = static_cast<signed char>(v[7]);
            m.Pb = static_cast<signed char>(v[8]);
            int relleno = 1;
            // A negative width asks for a frame without a face: -2 draws a bevel of 2 and leaves
            // the background inside it.
            if (m.Ab < 0) {
                relleno = 0;
                m.Ab = static_cast<signed char>(-m.Ab);
            }
            Imprime_Boton(relleno, m);
        }
        if (ch == '|' && grupo == Sec_st) {
            long v[6] = {0};
            for (int i = 0; i < 6 && ch != FIN; i++)
                v[i] = ObtenNumero(f, &ch);
            char texto[MAX_TEXTO + 1];
            int n = 0;
            if (ch != FIN) {
                // El caracter de entrada se salta; si es un terminador, el texto queda vacio.
                ch = siguiente(f);
                if (ch != ',' && ch != '\n' && ch != FIN) {
                    while (n < MAX_TEXTO) {
                        ch = siguiente(f);
                        if (ch == ',' || ch == '\n' || ch == FIN) break;
                        texto[n++] = ch;
                    }
                }
            }
            texto[n] = '\0';
            setcolor(static_cast<unsigned char>(v[5]));
            // The file gives the size before the direction, while settextstyle takes the direction
            // first; hence v[4] before v[3].
            settextstyle(static_cast<unsigned char>(v[2]), static_cast<unsigned char>(v[4]),
                         static_cast<unsigned char>(v[3]));
            outtextxy(short(v[0]), short(v[1]), texto);
        }
        // Without this check, a 0xFF byte inside the data would be stepped over and reading would
        // go on past it.
        if (ch == FIN) break;
        ch = siguiente(f);
    }
    if (std::fclose(f) != 0) return 7;
    return 0;
}
