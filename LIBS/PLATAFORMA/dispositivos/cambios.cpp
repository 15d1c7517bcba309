// Rectangulos cambiados de la pantalla: por casillas de 16x16, juntando en cada fila de
// casillas las seguidas y, hacia abajo, las series de las mismas columnas; luego cada
// rectangulo se ajusta a los pixels que cambiaron dentro de el.
#include "cambios.h"

#include <cstring>

namespace {

const int CASILLA = 16;

bool pixel_cambiado(const uint8_t* a, const uint8_t* b, const bool* color, int x) {
    return a[x] != b[x] || (color && color[a[x]]);
}

// Si cambio algo en la fila y de [x0, x1), y el primero y el ultimo que cambiaron.
bool tramo_cambiado(const uint8_t* actual, const uint8_t* anterior, int ancho, const bool* color,
                    int y, int x0, int x1, int* primero, int* ultimo) {
    const uint8_t* a = actual + size_t(y) * ancho;
    const uint8_t* b = anterior + size_t(y) * ancho;
    if (!color) {
        if (memcmp(a + x0, b + x0, size_t(x1 - x0)) == 0) return false;
        int i = x0, j = x1 - 1;
        while (a[i] == b[i])
            i++;
        while (a[j] == b[j])
            j--;
        *primero = i;
        *ultimo = j;
        return true;
    }
    int i = -1, j = -1;
    for (int x = x0; x < x1; x++)
        if (pixel_cambiado(a, b, color, x)) {
            if (i < 0) i = x;
            j = x;
        }
    if (i < 0) return false;
    *primero = i;
    *ultimo = j;
    return true;
}

// El rectangulo r, reducido a los pixels cambiados de dentro (tiene alguno).
RectCambio ajusta(const uint8_t* actual, const uint8_t* anterior, int ancho, const bool* color,
                  RectCambio r) {
    RectCambio a = {r.x1, r.y1, r.x0, r.y0};
    for (int y = r.y0; y < r.y1; y++) {
        int i, j;
        if (!tramo_cambiado(actual, anterior, ancho, color, y, r.x0, r.x1, &i, &j)) continue;
        if (y < a.y0) a.y0 = y;
        a.y1 = y + 1;
        if (i < a.x0) a.x0 = i;
        if (j + 1 > a.x1) a.x1 = j + 1;
    }
    return a;
}

} // namespace

std::vector<RectCambio> rectangulos_cambiados(const uint8_t* actual, const uint8_t* anterior,
                                              int ancho, int alto, const bool* color_cambiado,
                                              int maximo) {
    bool alguno = false;
    if (color_cambiado)
        for (int i = 0; i < 256; i++)
            alguno = alguno || color_cambiado[i];
    const bool* color = alguno ? color_cambiado : nullptr;

    const int cx = (ancho + CASILLA - 1) / CASILLA, cy = (alto + CASILLA - 1) / CASILLA;
    std::vector<RectCambio> abiertos, hechos; // en casillas mientras se juntan
    std::vector<bool> marca((size_t)cx);
    for (int ty = 0; ty < cy; ty++) {
        int y0 = ty * CASILLA, y1 = y0 + CASILLA < alto ? y0 + CASILLA : alto;
        marca.assign((size_t)cx, false);
        // Primero la fila entera (casi todas siguen igual); solo las cambiadas, casilla a casilla.
        for (int y = y0; y < y1; y++) {
            int i, j;
            if (!tramo_cambiado(actual, anterior, ancho, color, y, 0, ancho, &i, &j)) continue;
            for (int tx = i / CASILLA; tx <= j / CASILLA; tx++) {
                if (marca[size_t(tx)]) continue;
                int x0 = tx * CASILLA, x1 = x0 + CASILLA < ancho ? x0 + CASILLA : ancho;
                int a, b;
                marca[size_t(tx)] =
                    tramo_cambiado(actual, anterior, ancho, color, y, x0, x1, &a, &b);
            }
        }
        // Las series de casillas marcadas de esta fila siguen un abierto de las mismas
        // columnas, o empiezan uno; los abiertos que no siguen quedan hechos.
        std::vector<RectCambio> siguen;
        for (int tx = 0; tx < cx;) {
            if (!marca[size_t(tx)]) {
                tx++;
                continue;
            }
            int fin = tx;
            while (fin < cx && marca[size_t(fin)])
                fin++;
            RectCambio r = {tx, ty, fin, ty + 1};
            for (size_t k = 0; k < abiertos.size(); k++)
                if (abiertos[k].x0 == tx && abiertos[k].x1 == fin) {
                    r.y0 = abiertos[k].y0;
                    abiertos.erase(abiertos.begin() + long(k));
                    break;
                }
            siguen.push_back(r);
            tx = fin;
        }
        hechos.insert(hechos.end(), abiertos.begin(), abiertos.end());
        abiertos.swap(siguen);
    }
    hechos.insert(hechos.end(), abiertos.begin(), abiertos.end());

    std::vector<RectCambio> r;
    for (const RectCambio& c : hechos) {
        RectCambio p = {c.x0 * CASILLA, c.y0 * CASILLA, c.x1 * CASILLA, c.y1 * CASILLA};
        if (p.x1 > ancho) p.x1 = ancho;
        if (p.y1 > alto) p.y1 = alto;
        r.push_back(ajusta(actual, anterior, ancho, color, p));
    }
    if ((int)r.size() > maximo) {
        RectCambio t = r[0];
        for (const RectCambio& c : r) {
            if (c.x0 < t.x0) t.x0 = c.x0;
            if (c.y0 < t.y0) t.y0 = c.y0;
            if (c.x1 > t.x1) t.x1 = c.x1;
            if (c.y1 > t.y1) t.y1 = c.y1;
        }
        r.assign(1, t);
    }
    return r;
}
