// Primitivas de dibujo e imagenes de la biblioteca grafica. Todo se recorta a la pantalla.
#include "grafico.h"
#include "pantalla.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Cerrojo = std::lock_guard<std::mutex>;

// Los enteros del programa original eran de 16 bits: radios mayores no tienen sentido y solo
// harian recorrer millones de puntos fuera de la pantalla.
const int RADIO_MAXIMO = 32767;

// Las doce tramas, 8x8, dibujadas aqui en fila, de la 0 a la 11: vacia, maciza, lineas
// horizontales, barras finas y gruesas //// y \\\\, cuadricula, cruzado grueso, trazos
// intercalados, puntos separados y puntos juntos. '#' es el color de relleno y '.' el fondo
// (color 0).
// clang-format off
const char* const dibujo_tramas = R"(
........  ########  ########  ...#...#  .....###  ###.....  #...#...  ########  ##....##  ####....  #.......  #...#...
........  ########  ########  ..#...#.  ....###.  .###....  .#...#..  #.......  .##..##.  ........  ........  ........
........  ########  ........  .#...#..  ...###..  ..###...  ..#...#.  #.......  ..####..  ....####  ........  ..#...#.
........  ########  ........  #...#...  ..###...  ...###..  ...#...#  #.......  ...##...  ........  ........  ........
........  ########  ........  ...#...#  .###....  ....###.  #...#...  #.......  ..####..  ####....  ....#...  #...#...
........  ########  ........  ..#...#.  ###.....  .....###  .#...#..  #.......  .##..##.  ........  ........  ........
........  ########  ........  .#...#..  ##.....#  #.....##  ..#...#.  #.......  ##....##  ....####  ........  ..#...#.
........  ########  ........  #...#...  #.....##  ##.....#  ...#...#  #.......  #......#  ........  ........  ........
)";
// clang-format on

struct Tramas {
    // Indexed by pattern and then by row, with bit 7 as the leftmost pixel.
    uint8_t filas[12][8];
    Tramas() {
        // Skips the line break that follows the opening of the raw string.
        const char* p = dibujo_tramas + 1;
        for (int f = 0; f < 8; f++) {
            // Each text line holds the same row of all twelve patterns, so the column picks the
            // pattern and the line picks the row.
            for (int t = 0; t < 12; t++) {
                while (*p == ' ')
                    p++;
                uint8_t b = 0;
                // The row "...#...#" becomes 0x11. The test on *p stops at the end of the string.
                for (int c = 0; c < 8 && *p; c++, p++)
                    if (*p == '#') b |= uint8_t(0x80 >> c);
                filas[t][f] = b;
            }
            while (*p && *p != '\n')
                p++;
            if (*p) p++;
        }
    }
};
const Tramas tramas;

// Gives eight row bytes for the fill routines. setfillstyle admits only 0 to 11 and USER_FILL is
// taken apart first, so the table index stays in range.
const uint8_t* trama_actual(void) {
    if (grafico_trama == USER_FILL) return grafico_trama_usuario;
    return tramas.filas[grafico_trama];
}

// Un tramo horizontal relleno con la trama actual, recortado.
void tramo_relleno(int x1, int x2, int y, const uint8_t* trama) {
    // As unsigned, a negative row becomes a huge number, so one comparison rejects both sides.
    if (unsigned(y) >= unsigned(ALTO_VGA)) return;
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, 0);
    x2 = std::min(x2, ANCHO_VGA - 1);
    // The pattern is tied to screen coordinates, not to the figure, so neighbouring fills join
    // without a seam.
    uint8_t fila = trama[y & 7];
    uint8_t* p = pantalla_pixels[y];
    uint8_t c = uint8_t(grafico_color_relleno);
    if (fila == 0xFF) {
        // A span wholly outside ends with x2 below x1 after clipping; the maximum with 0 then
        // gives an empty write instead of a huge size.
        std::memset(p + x1, c, size_t(std::max(0, x2 - x1 + 1)));
        return;
    }
    // Clear bits of the pattern write colour 0, so a fill covers what was below it.
    for (int x = x1; x <= x2; x++)
        p[x] = (fila & (0x80 >> (x & 7))) ? c : 0;
}

// Pixel de una linea: modo de escritura y grosor.
void pixel_linea(int x, int y) {
    if (unsigned(x) >= unsigned(ANCHO_VGA) || unsigned(y) >= unsigned(ALTO_VGA)) return;
    // In XOR mode, drawing the same line a second time restores the pixels. Hence the care
    // elsewhere not to visit a pixel twice.
    if (grafico_modo_escritura == XOR_PUT)
        pantalla_pixels[y][x] ^= uint8_t(grafico_color);
    else
        pantalla_pixels[y][x] = uint8_t(grafico_color);
}

// Recorte de Liang-Barsky al rectangulo de la pantalla con un margen. Falso si no queda nada.
bool recorta_linea(int& x1, int& y1, int& x2, int& y2, int margen) {
    // The segment is handled as start + t * (dx, dy), and t0 to t1 is the part still inside. Each
    // of the four edges can only shorten it.
    double t0 = 0, t1 = 1, dx = double(x2) - x1, dy = double(y2) - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(x1) + margen, double(ANCHO_VGA - 1 + margen) - x1,
                         double(y1) + margen, double(ALTO_VGA - 1 + margen) - y1};
    for (int i = 0; i < 4; i++) {
        // The segment is parallel to this edge: it is either outside it altogether or not limited
        // by it.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double r = q[i] / p[i];
        // Negative p enters through the edge and positive p leaves by it. From (-5000, 100) to
        // (5000, 100) with margin 2 and a 640-pixel width, t runs from 0.4998 to 0.5641, and the
        // ends become x = -2 and x = 641.
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    double ax = x1 + t0 * dx, ay = y1 + t0 * dy, bx = x1 + t1 * dx, by = y1 + t1 * dy;
    x1 = int(std::lround(ax));
    y1 = int(std::lround(ay));
    x2 = int(std::lround(bx));
    y2 = int(std::lround(by));
    return true;
}

// Una linea de Bresenham con el estilo y el grosor actuales.
void traza_linea(int x1, int y1, int x2, int y2) {
    // Fuera de la pantalla por completo: nada que dibujar (y no se recorre en vano).
    const int margen = 2;
    // Both ends lie beyond the same side, so no point between them can be visible. The callers
    // hold pantalla_cerrojo; no helper of this group takes it.
    if ((x1 < -margen && x2 < -margen) || (y1 < -margen && y2 < -margen) ||
        (x1 > ANCHO_VGA + margen && x2 > ANCHO_VGA + margen) ||
        (y1 > ALTO_VGA + margen && y2 > ALTO_VGA + margen))
        return;
    // Una linea muy larga se recorta antes a la pantalla ampliada, para no recorrer millones de
    // pasos fuera de ella; las normales se trazan enteras y dan siempre los mismos pixeles.
    if (std::max(std::labs(long(x2) - x1), std::labs(long(y2) - y1)) > 4096 &&
        !recorta_linea(x1, y1, x2, y2, margen))
        return;
    // dy is kept negative so that a single error term serves every direction; sx and sy carry the
    // signs.
    long dx = std::labs(long(x2) - x1), dy = -std::labs(long(y2) - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    long err = dx + dy;
    bool horizontal = dx >= -dy;
    unsigned patron = grafico_patron_linea;
    bool grueso = grafico_grosor == THICK_WIDTH;
    long x = x1, y = y1;
    // Limite de pasos: una linea muy larga fuera de la pantalla no se recorre entera.
    long pasos = std::max(dx, -dy);
    // The limit is inclusive so that both ends are drawn, and a line whose ends coincide still
    // gives one pixel.
    for (long k = 0; k <= pasos; k++) {
        // The pattern advances with each step, drawn or not, and repeats every 16. 0xCCCC gives
        // two pixels on and two off.
        if (patron & (0x8000u >> (k & 15))) {
            // Compared as long before narrowing to int. The margin keeps points just outside the
            // screen whose thick neighbours can be inside.
            if (x >= -margen && x < ANCHO_VGA + margen && y >= -margen && y < ALTO_VGA + margen) {
                int px = int(x), py = int(y);
                pixel_linea(px, py);
                if (grueso) {
                    // Thickness grows across the main direction: above and below a mostly
                    // horizontal line, left and right of a mostly vertical one.
                    if (horizontal) {
                        pixel_linea(px, py - 1);
                        pixel_linea(px, py + 1);
                    } else {
                        pixel_linea(px - 1, py);
                        pixel_linea(px + 1, py);
                    }
                }
            }
        }
        // Doubled once, before either step, because both tests must use the same error. From (0,
        // 0) to (4, 2) the points are (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2).
        long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// Pixel de una curva (circulo, arco, elipse): color de dibujo y grosor, sin estilo.
void pixel_curva(int x, int y) {
    uint8_t c = uint8_t(grafico_color);
    // Curves do not consult the write mode, and a thick one paints a 3x3 block around each point.
    if (grafico_grosor == THICK_WIDTH) {
        for (int j = -1; j <= 1; j++)
            for (int i = -1; i <= 1; i++)
                pantalla_pon(x + i, y + j, c);
    } else {
        pantalla_pon(x, y, c);
    }
}

// Puntos (dx, dy) de una circunferencia de punto medio, sus ocho octantes.
void puntos_circulo(int r, std::vector<std::pair<int, int>>& puntos) {
    puntos.clear();
    if (r < 0) return;
    r = std::min(r, RADIO_MAXIMO);
    // One octant is walked, from (r, 0) to the diagonal, and mirrored into the other seven. The
    // sign of err says whether x must shrink to stay on the circle. Points on the axes and on the
    // diagonal come out repeated, so a caller must tolerate duplicates.
    int x = r, y = 0, err = 1 - r;
    while (x >= y) {
        const int p[8][2] = {{x, y},   {y, x},   {-y, x}, {-x, y},
                             {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        for (auto& q : p)
            puntos.emplace_back(q[0], q[1]);
        y++;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            x--;
            err += 2 * (y - x) + 1;
        }
    }
}

// Semiancho de cada fila de un circulo (indice dy + r), para rellenar lo mismo que se contornea.
void semianchos_circulo(int r, std::vector<int>& semiancho) {
    std::vector<std::pair<int, int>> puntos;
    puntos_circulo(r, puntos);
    // r must be from 0 to RADIO_MAXIMO: puntos_circulo shortens larger radii by itself, and the
    // rows would no longer match this size. For r = 2 the half widths are 1, 2, 2, 2, 1.
    semiancho.assign(size_t(2 * r + 1), 0);
    for (auto& p : puntos) {
        int& s = semiancho[size_t(p.second + r)];
        s = std::max(s, std::abs(p.first));
    }
}

// Angulos en grados, contra reloj desde las tres. Un final menor que el principio sigue por 0.
struct Tramo {
    // desde is from 0 to 359 and hasta is never below it, so hasta can pass 360. With completo set
    // neither is consulted.
    double desde, hasta;
    bool completo;
};

Tramo tramo_angulos(int stangle, int endangle) {
    Tramo t;
    t.completo = (endangle - stangle) >= 360;
    // The remainder keeps the sign of the dividend in C++, so 360 is added and the remainder taken
    // again: -90 becomes 270.
    int s = ((stangle % 360) + 360) % 360;
    int e = ((endangle % 360) + 360) % 360;
    // Different angles that fall on the same direction, such as 360 and 0, mean a full turn; 45 to
    // 45 remains a single direction.
    if (!t.completo && s == e && endangle != stangle) t.completo = true;
    // From 300 to 60 becomes 300 to 420, and dentro_tramo finds 30 degrees there as 390.
    if (e < s) e += 360;
    t.desde = s;
    t.hasta = e;
    return t;
}

bool dentro_tramo(const Tramo& t, double angulo) {
    if (t.completo) return true;
    // Tolerance for the rounding of the arc tangent, so that points exactly on the limits are not
    // lost.
    const double eps = 1e-9;
    return (angulo >= t.desde - eps && angulo <= t.hasta + eps) ||
           (angulo + 360 >= t.desde - eps && angulo + 360 <= t.hasta + eps);
}

double angulo_de(double dx, double dy) {
    // dy is negated because screen rows grow downwards while angles grow counterclockwise. The
    // result is brought from -180..180 to 0..360; the centre itself gives 0.
    double a = std::atan2(-dy, dx) * 180.0 / M_PI;
    if (a < 0) a += 360;
    return a;
}

void dibuja_arco(int x, int y, int stangle, int endangle, int radius) {
    if (radius < 0) return;
    Tramo t = tramo_angulos(stangle, endangle);
    std::vector<std::pair<int, int>> puntos;
    // The whole circle is generated and then filtered by angle, so an arc uses exactly the pixels
    // of the full circle.
    puntos_circulo(radius, puntos);
    for (auto& p : puntos)
        if (dentro_tramo(t, angulo_de(p.first, p.second))) pixel_curva(x + p.first, y + p.second);
}

// Extremo de un arco para las lineas de un sector.
void extremo(int x, int y, int angulo, int rx, int ry, int& ex, int& ey) {
    double a = angulo * M_PI / 180.0;
    // Same convention as angulo_de, with rows subtracted because they grow downwards.
    ex = x + int(std::lround(rx * std::cos(a)));
    ey = y - int(std::lround(ry * std::sin(a)));
}

// Puntos de una elipse de punto medio (un cuadrante, luego reflejado).
void puntos_elipse(int rx, int ry, std::vector<std::pair<int, int>>& puntos) {
    puntos.clear();
    if (rx < 0 || ry < 0) return;
    rx = std::min(rx, RADIO_MAXIMO);
    ry = std::min(ry, RADIO_MAXIMO);
    auto cuatro = [&](int px, int py) {
        puntos.emplace_back(px, py);
        puntos.emplace_back(-px, py);
        puntos.emplace_back(px, -py);
        puntos.emplace_back(-px, -py);
    };
    // With a radius of 0 the ellipse collapses to a segment on the other axis, or to one point if
    // both are 0. The decision terms below need both radii to be positive.
    if (rx == 0 || ry == 0) {
        for (int i = 0; i <= rx; i++)
            cuatro(i, 0);
        for (int j = 0; j <= ry; j++)
            cuatro(0, j);
        return;
    }
    // 64 bits are needed: with radii of 32767 the largest product below is about 4.6e18, which
    // still fits. This depends on the clamp to RADIO_MAXIMO.
    long long a2 = (long long)rx * rx, b2 = (long long)ry * ry;
    long long px = 0, py = ry;
    long long d1 = b2 - a2 * ry + a2 / 4;
    // First part, where the curve is flatter than 45 degrees: x advances every time and y only
    // when d1 is not negative.
    while (b2 * px < a2 * py) {
        cuatro(int(px), int(py));
        if (d1 < 0) {
            d1 += b2 * (2 * px + 3);
        } else {
            d1 += b2 * (2 * px + 3) + a2 * (-2 * py + 2);
            py--;
        }
        px++;
    }
    // Second part, the steep one: y falls every time and x advances only when needed. The decision
    // term is computed afresh from the point where the first part stopped.
    long long d2 = b2 * (2 * px + 1) * (2 * px + 1) / 4 + a2 * (py - 1) * (py - 1) - a2 * b2;
    while (py >= 0) {
        cuatro(int(px), int(py));
        if (d2 > 0) {
            d2 += a2 * (-2 * py + 3);
        } else {
            d2 += b2 * (2 * px + 2) + a2 * (-2 * py + 3);
            px++;
        }
        py--;
    }
}

void dibuja_elipse(int x, int y, int stangle, int endangle, int rx, int ry) {
    Tramo t = tramo_angulos(stangle, endangle);
    std::vector<std::pair<int, int>> puntos;
    puntos_elipse(rx, ry, puntos);
    for (auto& p : puntos) {
        // Angulo del parametro: el de la circunferencia que la elipse estira.
        double a = angulo_de(rx ? double(p.first) / rx : 0.0, ry ? double(p.second) / ry : 0.0);
        // On an ellipse of 100 by 50, the point 71 right and 35 up counts as about 45 degrees,
        // though its real direction is about 26.
        if (dentro_tramo(t, a)) pixel_curva(x + p.first, y + p.second);
    }
}

} // namespace

// Pixeles.

void putpixel(int x, int y, int color) {
    // A pixel outside returns before the lock and without announcing a change.
    if (unsigned(x) >= unsigned(ANCHO_VGA) || unsigned(y) >= unsigned(ALTO_VGA)) return;
    {
        Cerrojo c(pantalla_cerrojo);
        pantalla_pixels[y][x] = uint8_t(color & 15);
    }
    pantalla_cambiada();
}

unsigned getpixel(int x, int y) {
    // Outside the screen the answer is 0, the same as for a black pixel.
    if (unsigned(x) >= unsigned(ANCHO_VGA) || unsigned(y) >= unsigned(ALTO_VGA)) return 0;
    return pantalla_pixels[y][x];
}

// Lineas.

void line(int x1, int y1, int x2, int y2) {
    {
        // The public call takes the lock and the internal routine does the drawing. std::mutex is
        // not recursive, so code that already holds it must use traza_linea and not line.
        Cerrojo c(pantalla_cerrojo);
        traza_linea(x1, y1, x2, y2);
    }
    pantalla_cambiada();
}

void moveto(int x, int y) {
    grafico_cx = x;
    grafico_cy = y;
}

void lineto(int x, int y) {
    // line does not move the current position. It is moved afterwards to the requested end, even
    // if the drawing was clipped.
    line(grafico_cx, grafico_cy, x, y);
    moveto(x, y);
}

int getx(void) {
    return grafico_cx;
}
int gety(void) {
    return grafico_cy;
}

// Cuatro lados que no se solapan en las esquinas, para que el modo XOR no las borre.
static void traza_rectangulo(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    // A rectangle one pixel wide or high is a single line; drawing four sides would pass over the
    // same pixels again.
    if (l == r || t == b) {
        traza_linea(l, t, r, b);
        return;
    }
    // Each side starts after the corner already drawn. From (0, 0) to (3, 3) the sides have 4, 3,
    // 3 and 2 pixels: 12, each drawn once.
    traza_linea(l, t, r, t);
    traza_linea(r, t + 1, r, b);
    traza_linea(r - 1, b, l, b);
    // With only two rows, the top and bottom sides already contain the whole left side.
    if (b - 1 >= t + 1) traza_linea(l, b - 1, l, t + 1);
}

void rectangle(int left, int top, int right, int bottom) {
    {
        Cerrojo c(pantalla_cerrojo);
        traza_rectangulo(left, top, right, bottom);
    }
    pantalla_cambiada();
}

static void relleno_rectangulo(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    const uint8_t* trama = trama_actual();
    // Rows are limited here so that a very tall rectangle does not loop outside the screen;
    // tramo_relleno limits the columns.
    for (int y = std::max(t, 0); y <= std::min(b, ALTO_VGA - 1); y++)
        tramo_relleno(l, r, y, trama);
}

void bar(int left, int top, int right, int bottom) {
    {
        Cerrojo c(pantalla_cerrojo);
        relleno_rectangulo(left, top, right, bottom);
    }
    pantalla_cambiada();
}

void bar3d(int left, int top, int right, int bottom, int depth, int topflag) {
    // The corners are put in order first because the depth lines must start from the true right
    // and top edges.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    {
        Cerrojo c(pantalla_cerrojo);
        relleno_rectangulo(left, top, right, bottom);
        traza_rectangulo(left, top, right, bottom);
        // The depth goes right and upwards by the same amount: from (100, 80) with depth 10 the
        // edge reaches (110, 70).
        if (depth != 0) {
            traza_linea(right, bottom, right + depth, bottom - depth);
            traza_linea(right + depth, bottom - depth, right + depth, top - depth);
            // Without topflag the upper edges are left out, which lets another bar be stacked on
            // top.
            if (topflag) {
                traza_linea(right, top, right + depth, top - depth);
                traza_linea(left, top, left + depth, top - depth);
                traza_linea(left + depth, top - depth, right + depth, top - depth);
            }
        }
    }
    pantalla_cambiada();
}

// Circulos, arcos y elipses.

void circle(int x, int y, int radius) {
    {
        Cerrojo c(pantalla_cerrojo);
        // A difference of 360 makes tramo_angulos mark the turn as complete, so no angle filters
        // out a point.
        dibuja_arco(x, y, 0, 360, radius);
    }
    pantalla_cambiada();
}

void arc(int x, int y, int stangle, int endangle, int radius) {
    {
        Cerrojo c(pantalla_cerrojo);
        dibuja_arco(x, y, stangle, endangle, radius);
    }
    pantalla_cambiada();
}

void pieslice(int x, int y, int stangle, int endangle, int radius) {
    if (radius < 0) return;
    // Clamped before semianchos_circulo, which sizes its table with this radius.
    radius = std::min(radius, RADIO_MAXIMO);
    Tramo t = tramo_angulos(stangle, endangle);
    {
        Cerrojo c(pantalla_cerrojo);
        std::vector<int> semiancho;
        semianchos_circulo(radius, semiancho);
        const uint8_t* trama = trama_actual();
        for (int dy = -radius; dy <= radius; dy++) {
            int py = y + dy;
            if (unsigned(py) >= unsigned(ALTO_VGA)) continue;
            int s = semiancho[size_t(dy + radius)];
            // A full turn needs no angle test, so each row is a single span.
            if (t.completo) {
                tramo_relleno(x - s, x + s, py, trama);
                continue;
            }
            // Only columns from -1 to ANCHO_VGA are tested, so a huge radius does not cost an arc
            // tangent for each hidden pixel. Passing the real column keeps the pattern aligned.
            for (int dx = std::max(-s, -x - 1); dx <= std::min(s, ANCHO_VGA - x); dx++)
                if (dentro_tramo(t, angulo_de(dx, dy))) tramo_relleno(x + dx, x + dx, py, trama);
        }
        // The outline goes after the fill, which would otherwise cover it.
        dibuja_arco(x, y, stangle, endangle, radius);
        // Only a partial sector has the two straight sides from the centre; in a full turn they
        // would cut across the disc.
        if (!t.completo) {
            int ex, ey;
            extremo(x, y, stangle, radius, radius, ex, ey);
            traza_linea(x, y, ex, ey);
            extremo(x, y, endangle, radius, radius, ex, ey);
            traza_linea(x, y, ex, ey);
        }
    }
    pantalla_cambiada();
}

void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius) {
    {
        Cerrojo c(pantalla_cerrojo);
        dibuja_elipse(x, y, stangle, endangle, xradius, yradius);
    }
    pantalla_cambiada();
}

void fillellipse(int x, int y, int xradius, int yradius) {
    if (xradius < 0 || yradius < 0) return;
    // Same limit as in puntos_elipse, so the row index below stays within the table.
    xradius = std::min(xradius, RADIO_MAXIMO);
    yradius = std::min(yradius, RADIO_MAXIMO);
    {
        Cerrojo c(pantalla_cerrojo);
        std::vector<std::pair<int, int>> puntos;
        puntos_elipse(xradius, yradius, puntos);
        // -1 marks a row without points, which is not filled; 0 is a valid half width of one
        // pixel.
        std::vector<int> semiancho(size_t(2 * yradius + 1), -1);
        for (auto& p : puntos) {
            int& s = semiancho[size_t(p.second + yradius)];
            // Several points can share a row, and the outermost one sets the width so that the
            // fill reaches the outline.
            s = std::max(s, std::abs(p.first));
        }
        const uint8_t* trama = trama_actual();
        for (int dy = -yradius; dy <= yradius; dy++) {
            int s = semiancho[size_t(dy + yradius)];
            if (s >= 0) tramo_relleno(x - s, x + s, y + dy, trama);
        }
        dibuja_elipse(x, y, 0, 360, xradius, yradius);
    }
    pantalla_cambiada();
}

// Poligonos.

static void traza_poligono(int n, const int* p, bool cerrar) {
    // The array holds numpoints pairs x, y, that is, twice as many integers.
    for (int i = 0; i + 1 < n; i++)
        traza_linea(p[2 * i], p[2 * i + 1], p[2 * i + 2], p[2 * i + 3]);
    // The closing side is drawn only if the last point is not already the first one, so it is not
    // drawn as an extra dot.
    if (cerrar && n > 2 && (p[0] != p[2 * n - 2] || p[1] != p[2 * n - 1]))
        traza_linea(p[2 * n - 2], p[2 * n - 1], p[0], p[1]);
    if (n == 1) traza_linea(p[0], p[1], p[0], p[1]);
}

void drawpoly(int numpoints, const int* polypoints) {
    if (numpoints <= 0 || !polypoints) return;
    {
        Cerrojo c(pantalla_cerrojo);
        // The figure stays open: a caller that wants it closed repeats the first point at the end.
        traza_poligono(numpoints, polypoints, false);
    }
    pantalla_cambiada();
}

// Relleno par-impar por filas, muestreando cada fila en su coordenada entera; el contorno se
// traza despues encima, en el color de dibujo.
void fillpoly(int numpoints, const int* polypoints) {
    if (numpoints <= 0 || !polypoints) return;
    {
        Cerrojo c(pantalla_cerrojo);
        int ymin = polypoints[1], ymax = polypoints[1];
        for (int i = 1; i < numpoints; i++) {
            ymin = std::min(ymin, polypoints[2 * i + 1]);
            ymax = std::max(ymax, polypoints[2 * i + 1]);
        }
        // The row range is cut to the screen before scanning, so distant vertices cost no extra
        // rows.
        ymin = std::max(ymin, 0);
        ymax = std::min(ymax, ALTO_VGA - 1);
        const uint8_t* trama = trama_actual();
        std::vector<double> cortes;
        for (int y = ymin; y <= ymax; y++) {
            cortes.clear();
            for (int i = 0; i < numpoints; i++) {
                int j = (i + 1) % numpoints;
                double x1 = polypoints[2 * i], y1 = polypoints[2 * i + 1];
                double x2 = polypoints[2 * j], y2 = polypoints[2 * j + 1];
                if (y1 == y2) continue;
                // Each side includes its upper end and excludes its lower one. A vertex where the
                // outline continues downwards counts once, and a peak twice or not at all, so the
                // number of cuts is even. Horizontal sides add none.
                if ((y >= y1 && y < y2) || (y >= y2 && y < y1))
                    cortes.push_back(x1 + (y - y1) * (x2 - x1) / (y2 - y1));
            }
            std::sort(cortes.begin(), cortes.end());
            // Inside lies between the first and second cuts, the third and fourth, and so on. For
            // the triangle (0, 0), (10, 0), (5, 10), row 5 is cut at 2.5 and 7.5 and columns 3 to
            // 7 are filled.
            for (size_t k = 0; k + 1 < cortes.size(); k += 2) {
                double a = std::ceil(cortes[k]), b = std::floor(cortes[k + 1]);
                // Limited while still a double, since converting a value outside the range of int
                // is undefined. One column beyond each side is enough for tramo_relleno to clip.
                a = std::max(a, -1.0);
                b = std::min(b, double(ANCHO_VGA));
                if (a <= b) tramo_relleno(int(a), int(b), y, trama);
            }
        }
        traza_poligono(numpoints, polypoints, true);
    }
    pantalla_cambiada();
}

// Relleno por inundacion hasta el color de borde, por tramos.
void floodfill(int x, int y, int border) {
    border &= 15;
    if (unsigned(x) >= unsigned(ANCHO_VGA) || unsigned(y) >= unsigned(ALTO_VGA)) return;
    {
        Cerrojo c(pantalla_cerrojo);
        // Starting on the border fills nothing; the guard releases the lock on this return too.
        if (pantalla_pixels[y][x] == border) return;
        // Visited pixels need their own map: the fill may write a colour equal to the one already
        // there, or 0 from the pattern, so the screen cannot tell what is done. Without it the
        // loop could go on without end.
        std::vector<uint8_t> visto(size_t(ANCHO_VGA) * ALTO_VGA, 0);
        // Does not check the limits; each use below makes sure first that the point is on the
        // screen.
        auto libre = [&](int px, int py) {
            return !visto[size_t(py) * ANCHO_VGA + px] && pantalla_pixels[py][px] != border;
        };
        const uint8_t* trama = trama_actual();
        std::vector<std::pair<int, int>> pila;
        pila.emplace_back(x, y);
        while (!pila.empty()) {
            auto [sx, sy] = pila.back();
            pila.pop_back();
            // Another span may have filled this seed while it waited in the stack.
            if (!libre(sx, sy)) continue;
            int a = sx, b = sx;
            while (a > 0 && libre(a - 1, sy))
                a--;
            while (b < ANCHO_VGA - 1 && libre(b + 1, sy))
                b++;
            for (int i = a; i <= b; i++)
                visto[size_t(sy) * ANCHO_VGA + i] = 1;
            tramo_relleno(a, b, sy, trama);
            // Only the rows directly above and below are examined over this same span, so the fill
            // does not leak through diagonal gaps in the border.
            for (int ny : {sy - 1, sy + 1}) {
                if (ny < 0 || ny >= ALTO_VGA) continue;
                bool dentro = false;
                for (int i = a; i <= b; i++) {
                    bool l = libre(i, ny);
                    // One seed is enough for each run of free pixels: with columns 3 to 5 and 8 to
                    // 9 free, only 3 and 8 are stored.
                    if (l && !dentro) pila.emplace_back(i, ny);
                    dentro = l;
                }
            }
        }
    }
    pantalla_cambiada();
}

// Imagenes: ancho y alto de 16 bits (byte bajo primero) y un byte por pixel, fila a fila.

static void medidas(int left, int top, int right, int bottom, unsigned& ancho, unsigned& alto) {
    // Both corners are included, so 0 to 9 measures 10. The mask matches the two bytes that the
    // header has for each size.
    ancho = unsigned(std::abs(right - left) + 1) & 0xFFFF;
    alto = unsigned(std::abs(bottom - top) + 1) & 0xFFFF;
}

unsigned imagesize(int left, int top, int right, int bottom) {
    unsigned ancho, alto;
    medidas(left, top, right, bottom, ancho, alto);
    // Four header bytes plus one per pixel: a 10 by 10 image takes 104. The buffer given to
    // getimage needs this many.
    return ancho * alto + 4;
}

void getimage(int left, int top, int right, int bottom, void* bitmap) {
    if (!bitmap) return;
    unsigned ancho, alto;
    medidas(left, top, right, bottom, ancho, alto);
    int x0 = std::min(left, right), y0 = std::min(top, bottom);
    uint8_t* b = static_cast<uint8_t*>(bitmap);
    b[0] = uint8_t(ancho & 0xFF);
    b[1] = uint8_t(ancho >> 8);
    b[2] = uint8_t(alto & 0xFF);
    b[3] = uint8_t(alto >> 8);
    uint8_t* d = b + 4;
    Cerrojo c(pantalla_cerrojo);
    for (unsigned j = 0; j < alto; j++) {
        long y = long(y0) + j;
        for (unsigned i = 0; i < ancho; i++) {
            long x = long(x0) + i;
            // Parts outside the screen are stored as 0 rather than skipped, so the data always
            // matches the size in the header.
            bool dentro = x >= 0 && x < ANCHO_VGA && y >= 0 && y < ALTO_VGA;
            *d++ = dentro ? pantalla_pixels[y][x] : 0;
        }
    }
}

void putimage(int left, int top, const void* bitmap, int op) {
    if (!bitmap) return;
    const uint8_t* b = static_cast<const uint8_t*>(bitmap);
    unsigned ancho = unsigned(b[0] | (b[1] << 8)), alto = unsigned(b[2] | (b[3] << 8));
    const uint8_t* s = b + 4;
    {
        Cerrojo c(pantalla_cerrojo);
        for (unsigned j = 0; j < alto; j++) {
            long y = long(top) + j;
            if (y < 0 || y >= ALTO_VGA) continue;
            // The row is located from j, not with a running pointer, so rows and columns skipped
            // by clipping do not shift the rest of the image.
            const uint8_t* fila = s + size_t(j) * ancho;
            for (unsigned i = 0; i < ancho; i++) {
                long x = long(left) + i;
                if (x < 0 || x >= ANCHO_VGA) continue;
                // Only the low four bits of the stored byte are used, since this mode has 16
                // colours.
                uint8_t v = fila[i] & 15, &p = pantalla_pixels[y][x];
                switch (op) {
                case XOR_PUT:
                    p = uint8_t(p ^ v);
                    break;
                case OR_PUT:
                    p = uint8_t(p | v);
                    break;
                case AND_PUT:
                    p = uint8_t(p & v);
                    break;
                case NOT_PUT:
                    // Inverts within four bits: 5 becomes 10. The mask removes the upper bits that
                    // the inversion turns on.
                    p = uint8_t(~v & 15);
                    break;
                // COPY_PUT and any unknown operation copy the pixel, including colour 0, which is
                // not transparent.
                default:
                    p = v;
                    break;
                }
            }
        }
    }
    pantalla_cambiada();
}
