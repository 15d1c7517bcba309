// Texto de la biblioteca grafica: estilo, justificacion, medidas y dibujo con los tipos propios.
#include "fuente.h"
#include "grafico.h"
#include "pantalla.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

int tipo = DEFAULT_FONT;
int direccion = HORIZ_DIR;
int medida = 1;
int justifica_h = LEFT_TEXT;
int justifica_v = TOP_TEXT;

// Escala de los tipos de trazos: medida/4 para el pequeno; los otros se dibujan con sus mismos
// trazos, tres veces mas grandes.
int escala_num(void) {
    return tipo == SMALL_FONT ? medida : 3 * medida;
}

// Redondeo al entero mas proximo (las coordenadas de la rejilla nunca son negativas).
int escala(int v) {
    const int num = escala_num(), den = 4;
    return (2 * v * num + den) / (2 * den);
}

int avance_unidades(const char* s) {
    int u = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; p++)
        u += fuente_trazos(*p).avance;
    return u;
}

int ancho_texto(const char* s) {
    if (!s) return 0;
    if (tipo == DEFAULT_FONT) return int(std::strlen(s)) * 8 * medida;
    return escala(avance_unidades(s));
}

int alto_texto(void) {
    if (tipo == DEFAULT_FONT) return 8 * medida;
    // La celda entera, y al menos hasta la ultima fila de las colas a las medidas pequenas.
    return std::max(escala(TRAZOS_FILAS), escala(TRAZOS_FILAS - 1) + 1);
}

// Origen del dibujo: (x0, y0) es la esquina de arriba a la izquierda de la celda del primer
// caracter en horizontal; en vertical, la de abajo a la izquierda (el texto sube).
struct Origen {
    int x0, y0;
};

Origen origen(int x, int y, int ancho, int alto) {
    Origen o{x, y};
    int base = tipo == DEFAULT_FONT ? alto - 1 : escala(TRAZOS_BASE);
    if (direccion == HORIZ_DIR) {
        if (justifica_h == CENTER_TEXT) o.x0 = x - ancho / 2;
        if (justifica_h == RIGHT_TEXT) o.x0 = x - ancho;
        if (justifica_v == CENTER_TEXT) o.y0 = y - alto / 2;
        if (justifica_v == BOTTOM_TEXT) o.y0 = y - base;
    } else {
        if (justifica_h == CENTER_TEXT) o.x0 = x - alto / 2;
        if (justifica_h == RIGHT_TEXT) o.x0 = x - alto;
        if (justifica_v == CENTER_TEXT) o.y0 = y + ancho / 2;
        if (justifica_v == TOP_TEXT) o.y0 = y + ancho;
    }
    return o;
}

// Un punto de la celda: u a lo largo del texto, v hacia abajo de la letra.
inline void pon_punto(const Origen& o, int u, int v, int color) {
    if (direccion == HORIZ_DIR)
        pantalla_pon(o.x0 + u, o.y0 + v, color);
    else
        pantalla_pon(o.x0 + v, o.y0 - u, color);
}

// Rectangulo [u1, u2] x [v1, v2] de la celda.
void pon_bloque(const Origen& o, int u1, int v1, int u2, int v2, int color) {
    for (int v = v1; v <= v2; v++)
        for (int u = u1; u <= u2; u++)
            pon_punto(o, u, v, color);
}

// Linea de Bresenham entre dos puntos de la celda, siempre continua y del color de dibujo.
void pon_linea(const Origen& o, int u1, int v1, int u2, int v2, int color) {
    int du = std::abs(u2 - u1), dv = -std::abs(v2 - v1);
    int su = u1 < u2 ? 1 : -1, sv = v1 < v2 ? 1 : -1;
    int err = du + dv;
    for (;;) {
        pon_punto(o, u1, v1, color);
        if (u1 == u2 && v1 == v2) break;
        int e2 = 2 * err;
        if (e2 >= dv) {
            err += dv;
            u1 += su;
        }
        if (e2 <= du) {
            err += du;
            v1 += sv;
        }
    }
}

void dibuja_8x8(const Origen& o, const char* s, int color) {
    int n = medida, u0 = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; p++) {
        const uint8_t* g = fuente_8x8(*p);
        for (int f = 0; f < 8; f++)
            for (int c = 0; c < 8; c++)
                if (g[f] & (0x80 >> c))
                    pon_bloque(o, u0 + c * n, f * n, u0 + c * n + n - 1, f * n + n - 1, color);
        u0 += 8 * n;
    }
}

void dibuja_trazos(const Origen& o, const char* s, int color) {
    int u = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; p++) {
        const GlifoTrazos& g = fuente_trazos(*p);
        if (g.macizo) {
            for (int f = 0; f < TRAZOS_FILAS; f++)
                for (int c = 0; c < g.ancho; c++)
                    if ((g.filas[f] >> c) & 1)
                        pon_bloque(o, escala(u + c), escala(f), escala(u + c + 1) - 1,
                                   escala(f + 1) - 1, color);
        } else {
            for (const TrazoFuente& t : g.trazos)
                pon_linea(o, escala(u + t.x1), escala(t.y1), escala(u + t.x2), escala(t.y2), color);
        }
        u += g.avance;
    }
}

} // namespace

void settextstyle(int font, int direction, int charsize) {
    if (font < DEFAULT_FONT || font > GOTHIC_FONT) {
        grafico_pon_error(grInvalidFont);
        return;
    }
    tipo = font;
    direccion = direction == VERT_DIR ? VERT_DIR : HORIZ_DIR;
    // La medida 0 es la natural de cada tipo.
    if (charsize <= 0) charsize = font == DEFAULT_FONT ? 1 : 4;
    medida = std::min(charsize, 10);
}

void settextjustify(int horiz, int vert) {
    if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) {
        grafico_pon_error(grError);
        return;
    }
    justifica_h = horiz;
    justifica_v = vert;
}

void gettextsettings(struct textsettingstype* texttypeinfo) {
    if (!texttypeinfo) return;
    texttypeinfo->font = tipo;
    texttypeinfo->direction = direccion;
    texttypeinfo->charsize = medida;
    texttypeinfo->horiz = justifica_h;
    texttypeinfo->vert = justifica_v;
}

int textwidth(const char* textstring) {
    return ancho_texto(textstring);
}

int textheight(const char* textstring) {
    (void)textstring;
    return alto_texto();
}

void outtextxy(int x, int y, const char* textstring) {
    if (!textstring || !*textstring) return;
    Origen o = origen(x, y, ancho_texto(textstring), alto_texto());
    {
        std::lock_guard<std::mutex> cerrojo(pantalla_cerrojo);
        if (tipo == DEFAULT_FONT)
            dibuja_8x8(o, textstring, grafico_color);
        else
            dibuja_trazos(o, textstring, grafico_color);
    }
    pantalla_cambiada();
}

// Como outtextxy en la posicion actual; la mueve solo cuando el texto empieza en ella.
void outtext(const char* textstring) {
    outtextxy(grafico_cx, grafico_cy, textstring);
    int ancho = ancho_texto(textstring);
    if (direccion == HORIZ_DIR && justifica_h == LEFT_TEXT) grafico_cx += ancho;
    if (direccion == VERT_DIR && justifica_v == BOTTOM_TEXT) grafico_cy -= ancho;
}
