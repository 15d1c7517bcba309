// Las dos imagenes PCX de la instalacion, dibujadas por programa: el escudo del menu principal
// (systm\alum.pcx, 240x279, valores que se pliegan en cinco colores y 0xFF transparente) y la
// imagen de creditos (systm\alumc.pcx, 320x200 con su paleta de 256 colores al final).
// Solo la biblioteca estandar: lo usan el generador y las pruebas que comparan los ficheros.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace pcx {

// Una imagen de un byte por pixel.
struct Lienzo {
    int ancho, alto;
    std::vector<uint8_t> p;
    Lienzo(int w, int h, uint8_t fondo) : ancho(w), alto(h), p(size_t(w) * h, fondo) {}
    void pon(int x, int y, uint8_t v) {
        if (x >= 0 && y >= 0 && x < ancho && y < alto) p[size_t(y) * ancho + x] = v;
    }
    uint8_t toma(int x, int y) const {
        if (x >= 0 && y >= 0 && x < ancho && y < alto) return p[size_t(y) * ancho + x];
        return 0;
    }
};

// PCX de 8 bits y un plano. Los valores 0xC0 y mayores van siempre como tramo (0xC1, v), y los
// tramos no pasan de una fila.
inline std::vector<uint8_t> codifica(const Lienzo& l, const uint8_t* paleta_rgb8) {
    std::vector<uint8_t> f(128, 0);
    auto pon16 = [&](int pos, int v) {
        f[pos] = uint8_t(v & 0xFF);
        f[pos + 1] = uint8_t((v >> 8) & 0xFF);
    };
    f[0] = 10; // ZSoft
    f[1] = 5;  // version con paleta de 256 colores
    f[2] = 1;  // RLE
    f[3] = 8;  // bits por pixel
    pon16(4, 0);
    pon16(6, 0);
    pon16(8, l.ancho - 1);
    pon16(10, l.alto - 1);
    pon16(12, 72);
    pon16(14, 72);
    f[65] = 1; // planos
    pon16(66, l.ancho + (l.ancho & 1));
    pon16(68, 1); // paleta en color
    for (int y = 0; y < l.alto; y++) {
        int x = 0;
        int bytes_fila = l.ancho + (l.ancho & 1);
        while (x < bytes_fila) {
            uint8_t v = x < l.ancho ? l.toma(x, y) : 0;
            int n = 1;
            while (x + n < bytes_fila && n < 63 && (x + n < l.ancho ? l.toma(x + n, y) : 0) == v)
                n++;
            if (n > 1 || v >= 0xC0) {
                f.push_back(uint8_t(0xC0 | n));
                f.push_back(v);
            } else {
                f.push_back(v);
            }
            x += n;
        }
    }
    if (paleta_rgb8 != nullptr) {
        f.push_back(12);
        f.insert(f.end(), paleta_rgb8, paleta_rgb8 + 768);
    }
    return f;
}

// ---------------------------------------------------------------------------------------------
// Ayudas de dibujo.

// Letras de la fuente del mensaje (filas 0 a 7), a escala entera.
inline void texto(Lienzo& l, const uint8_t* fuente, int x, int y, const std::string& s, int esc,
                  uint8_t color) {
    for (size_t i = 0; i < s.size(); i++) {
        const uint8_t* g = fuente + 16 * uint8_t(s[i]);
        for (int fy = 0; fy < 8; fy++)
            for (int fx = 0; fx < 8; fx++)
                if (g[fy] & (0x80 >> fx))
                    for (int a = 0; a < esc; a++)
                        for (int b = 0; b < esc; b++)
                            l.pon(x + int(i) * 6 * esc + fx * esc + b, y + fy * esc + a, color);
    }
}
// Ancho de un texto con el paso de 6 columnas que usan las imagenes.
inline int ancho_texto(const std::string& s, int esc) {
    return int(s.size()) * 6 * esc - esc;
}

// Relleno de un poligono por filas (par-impar), con vertices en coma flotante.
inline void poligono(Lienzo& l, const std::vector<double>& xy, uint8_t color) {
    size_t n = xy.size() / 2;
    for (int y = 0; y < l.alto; y++) {
        double yc = y + 0.5;
        std::vector<double> cortes;
        for (size_t i = 0; i < n; i++) {
            double x0 = xy[2 * i], y0 = xy[2 * i + 1];
            double x1 = xy[2 * ((i + 1) % n)], y1 = xy[2 * ((i + 1) % n) + 1];
            if ((y0 <= yc && y1 > yc) || (y1 <= yc && y0 > yc))
                cortes.push_back(x0 + (yc - y0) * (x1 - x0) / (y1 - y0));
        }
        for (size_t i = 1; i < cortes.size(); i++)
            for (size_t j = i; j > 0 && cortes[j - 1] > cortes[j]; j--)
                std::swap(cortes[j - 1], cortes[j]);
        for (size_t i = 0; i + 1 < cortes.size(); i += 2)
            for (int x = int(std::ceil(cortes[i] - 0.5)); x + 0.5 < cortes[i + 1]; x++)
                l.pon(x, y, color);
    }
}

inline void elipse(Lienzo& l, double cx, double cy, double rx, double ry, double giro,
                   uint8_t color) {
    double c = std::cos(giro), s = std::sin(giro);
    int r = int(std::max(rx, ry)) + 2;
    for (int y = int(cy) - r; y <= int(cy) + r; y++)
        for (int x = int(cx) - r; x <= int(cx) + r; x++) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            double u = dx * c + dy * s, v = -dx * s + dy * c;
            if ((u * u) / (rx * rx) + (v * v) / (ry * ry) <= 1.0) l.pon(x, y, color);
        }
}

inline void trazo(Lienzo& l, double x0, double y0, double x1, double y1, double grueso,
                  uint8_t color) {
    double largo = std::hypot(x1 - x0, y1 - y0);
    int pasos = int(largo * 2) + 1;
    for (int i = 0; i <= pasos; i++) {
        double t = double(i) / pasos;
        elipse(l, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, grueso / 2, grueso / 2, 0, color);
    }
}

// Estrella de cinco puntas.
inline std::vector<double> estrella(double cx, double cy, double r_ext, double r_int, double giro) {
    std::vector<double> v;
    for (int i = 0; i < 10; i++) {
        double r = (i % 2) ? r_int : r_ext;
        double a = giro + i * M_PI / 5 - M_PI / 2;
        v.push_back(cx + r * std::cos(a));
        v.push_back(cy + r * std::sin(a));
    }
    return v;
}

// Pone un borde de color alrededor de todo lo que no es fondo (en la direccion de los 8 vecinos).
inline void contorno(Lienzo& l, uint8_t fondo, uint8_t color) {
    Lienzo copia = l;
    for (int y = 0; y < l.alto; y++)
        for (int x = 0; x < l.ancho; x++) {
            if (copia.toma(x, y) != fondo) continue;
            bool junto = false;
            for (int dy = -1; dy <= 1 && !junto; dy++)
                for (int dx = -1; dx <= 1 && !junto; dx++) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= l.ancho || ny >= l.alto) continue;
                    if (copia.toma(nx, ny) != fondo) junto = true;
                }
            if (junto) l.pon(x, y, color);
        }
}

// ---------------------------------------------------------------------------------------------
// El escudo del menu principal. Valores: 0 negro, 1 rojo, 2 verde, 3 gris claro, 4 rojo vivo,
// 0xFF transparente.

enum : uint8_t { L_NEGRO = 0x00, L_ROJO = 0x01, L_VERDE = 0x02, L_GRIS = 0x03, L_VIVO = 0x04 };
constexpr uint8_t L_NADA = 0xFF;

inline std::vector<uint8_t> genera_logo(const uint8_t* fuente) {
    const int W = 240, H = 279;
    const double cx = 120;
    Lienzo l(W, H, L_NADA);

    // Laureles a los dos lados del escudo: un tallo curvo y hojas alternas.
    Lienzo ramas(W, H, L_NADA);
    for (int lado = -1; lado <= 1; lado += 2) {
        double px = cx, py = 236;
        for (int i = 0; i <= 40; i++) {
            double t = i / 40.0;
            double a = M_PI * (0.5 + 0.62 * t);
            double x = cx + lado * (-std::cos(a)) * 104 * (0.55 + 0.45 * t);
            double y = 150 + std::sin(a) * 88 - t * 20;
            if (i > 0) trazo(ramas, px, py, x, y, 3, L_VERDE);
            if (i % 4 == 2) {
                double dir = std::atan2(y - py, x - px);
                for (int s = -1; s <= 1; s += 2) {
                    double g = dir + s * 0.9;
                    elipse(ramas, x + std::cos(g) * 9, y + std::sin(g) * 9, 10, 4, g, L_VERDE);
                }
            }
            px = x;
            py = y;
        }
        elipse(ramas, px + lado * 2, py - 8, 9, 4, M_PI / 2 + lado * 0.3, L_VERDE);
    }
    contorno(ramas, L_NADA, L_NEGRO);
    l = ramas;

    // El escudo: lados rectos y la punta curva.
    auto medio_ancho = [](double y) -> double {
        const double arriba = 60, quiebre = 150, punta = 232, ancho = 72;
        if (y < arriba || y > punta) return -1;
        if (y <= quiebre) return ancho;
        double t = (y - quiebre) / (punta - quiebre);
        return ancho * (1 - std::pow(t, 1.7));
    };
    for (int y = 0; y < H; y++) {
        double yc = y + 0.5;
        double m = medio_ancho(yc);
        if (m < 0) continue;
        for (int x = 0; x < W; x++) {
            double d = std::fabs(x + 0.5 - cx);
            if (d > m) continue;
            // Distancia aproximada al borde para las dos orlas.
            double borde = std::min(m - d, yc - 60);
            for (int k = 1; k <= 8; k++) {
                double mm = medio_ancho(yc + k);
                if (mm < 0 || d > mm) {
                    borde = std::min(borde, double(k) - 0.5);
                    break;
                }
            }
            uint8_t v;
            if (borde < 3)
                v = L_NEGRO;
            else if (borde < 7)
                v = L_VIVO;
            else if (borde < 8.5)
                v = L_NEGRO;
            else if (yc < 126)
                v = L_ROJO;
            else if (yc < 140)
                v = (yc < 127.5 || yc > 138.5) ? L_NEGRO : L_VIVO;
            else
                v = L_VERDE;
            l.pon(x, y, v);
        }
    }

    // Libro abierto en el cuartel de arriba.
    {
        Lienzo libro(W, H, L_NADA);
        poligono(libro, {cx, 84, cx - 44, 76, cx - 44, 114, cx, 121}, L_GRIS);
        poligono(libro, {cx, 84, cx + 44, 76, cx + 44, 114, cx, 121}, L_GRIS);
        contorno(libro, L_NADA, L_NEGRO);
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                if (libro.toma(x, y) != L_NADA) l.pon(x, y, libro.toma(x, y));
        trazo(l, cx, 84, cx, 121, 1.5, L_NEGRO);
        for (int i = 0; i < 5; i++) {
            double y0 = 86 + i * 6.5;
            trazo(l, cx - 38, y0 - 1, cx - 7, y0 + 4, 1, L_NEGRO);
            trazo(l, cx + 7, y0 + 4, cx + 38, y0 - 1, 1, L_NEGRO);
        }
    }

    // Estrella en el cuartel de abajo.
    {
        Lienzo e(W, H, L_NADA);
        poligono(e, estrella(cx, 178, 27, 11, 0), L_GRIS);
        contorno(e, L_NADA, L_NEGRO);
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                if (e.toma(x, y) != L_NADA) l.pon(x, y, e.toma(x, y));
        poligono(l, estrella(cx, 178, 11, 4.5, 0), L_VIVO);
    }

    // Birrete encima del escudo.
    {
        Lienzo b(W, H, L_NADA);
        poligono(b, {cx - 22, 36, cx + 22, 36, cx + 20, 53, cx - 20, 53}, L_GRIS);
        poligono(b, {cx, 10, cx + 62, 28, cx, 44, cx - 62, 28}, L_GRIS);
        contorno(b, L_NADA, L_NEGRO);
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                if (b.toma(x, y) != L_NADA) l.pon(x, y, b.toma(x, y));
        // Tablero oscuro con el borde claro, y la borla.
        poligono(l, {cx, 14, cx + 54, 28, cx, 40, cx - 54, 28}, L_NEGRO);
        poligono(l, {cx, 17, cx + 45, 28, cx, 37, cx - 45, 28}, L_NEGRO);
        trazo(l, cx - 20, 47, cx + 20, 47, 1, L_NEGRO);
        elipse(l, cx, 27, 4, 3, 0, L_VIVO);
        trazo(l, cx + 2, 27, cx + 50, 33, 2, L_VIVO);
        trazo(l, cx + 50, 33, cx + 52, 54, 2, L_VIVO);
        poligono(l, {cx + 49, 52, cx + 56, 52, cx + 58, 64, cx + 47, 64}, L_VIVO);
        trazo(l, cx + 47, 64.5, cx + 58, 64.5, 1, L_NEGRO);
    }

    // Cinta con el lema bajo el escudo.
    {
        Lienzo c(W, H, L_NADA);
        poligono(c, {4, 242, 30, 242, 30, 266, 4, 266, 14, 254}, L_ROJO);
        poligono(c, {236, 242, 210, 242, 210, 266, 236, 266, 226, 254}, L_ROJO);
        poligono(c, {22, 236, 218, 236, 218, 260, 22, 260}, L_GRIS);
        contorno(c, L_NADA, L_NEGRO);
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                if (c.toma(x, y) != L_NADA) l.pon(x, y, c.toma(x, y));
        poligono(l, {22, 260, 30, 260, 30, 266}, L_NEGRO);
        poligono(l, {218, 260, 210, 260, 210, 266}, L_NEGRO);
        std::string lema = "ANTIGUOS ALUMNOS";
        int x0 = int(cx) - ancho_texto(lema, 1) / 2;
        texto(l, fuente, x0, 244, lema, 1, L_ROJO);
        texto(l, fuente, x0 + 1, 244, lema, 1, L_ROJO);
    }
    return codifica(l, nullptr);
}

// ---------------------------------------------------------------------------------------------
// La imagen de creditos: un colegio al atardecer bajo su titulo. La paleta va por tramos:
// 0-95 cielo, 96-127 sol, 128-159 siluetas, 160-191 campo, 192-239 oro del titulo, 240-255
// luces y blancos.

struct Color {
    double r, g, b;
};

inline Color mezcla(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Tramo de paleta que recorre unos colores de paso, en 8 bits.
inline void tramo(uint8_t* pal, int primero, int cuantos, const std::vector<Color>& pasos) {
    for (int i = 0; i < cuantos; i++) {
        double t = cuantos > 1 ? double(i) / (cuantos - 1) : 0;
        double pos = t * (pasos.size() - 1);
        size_t k = std::min(size_t(pos), pasos.size() - 2);
        Color c = mezcla(pasos[k], pasos[k + 1], pos - k);
        pal[3 * (primero + i)] = uint8_t(std::lround(c.r));
        pal[3 * (primero + i) + 1] = uint8_t(std::lround(c.g));
        pal[3 * (primero + i) + 2] = uint8_t(std::lround(c.b));
    }
}

// Tramado ordenado de 4x4 para pasar suavemente entre dos indices de un tramo.
inline int tramado(double v, int x, int y) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    double umbral = (bayer[y & 3][x & 3] + 0.5) / 16.0;
    int base = int(std::floor(v));
    return base + ((v - base) > umbral ? 1 : 0);
}

inline std::vector<uint8_t> genera_creditos(const uint8_t* fuente) {
    const int W = 320, H = 200;
    uint8_t pal[768] = {};
    tramo(
        pal, 0, 96,
        {{6, 8, 34}, {22, 20, 78}, {70, 36, 110}, {170, 64, 100}, {236, 122, 70}, {252, 190, 100}});
    tramo(pal, 96, 32, {{255, 250, 210}, {255, 226, 120}, {250, 170, 60}});
    tramo(pal, 128, 32, {{10, 6, 22}, {34, 20, 48}, {70, 40, 70}});
    tramo(pal, 160, 32, {{60, 90, 40}, {30, 60, 30}, {8, 20, 12}});
    tramo(pal, 192, 48, {{120, 60, 10}, {220, 150, 30}, {255, 230, 120}, {255, 250, 220}});
    tramo(pal, 240, 16, {{60, 30, 20}, {255, 210, 110}, {255, 255, 255}});

    Lienzo l(W, H, 0);
    const double horizonte = 150;
    // Cielo con tramado, mas claro cerca del horizonte y alrededor del sol.
    const double sx = 218, sy = 128, sr = 30;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            double t = std::min(1.0, (y + 0.5) / horizonte);
            double d = std::hypot(x - sx, (y - sy) * 1.3);
            double brillo = std::exp(-d / 70.0) * 0.35;
            double v = std::min(95.0, (std::pow(t, 1.35) + brillo) * 95.0);
            l.pon(x, y, uint8_t(std::min(95, tramado(v, x, y))));
        }
    // Estrellas en lo alto, en posiciones fijas de una serie de congruencias.
    uint32_t semilla = 12345;
    auto azar = [&semilla]() {
        semilla = semilla * 1103515245u + 12345u;
        return (semilla >> 16) & 0x7FFF;
    };
    for (int i = 0; i < 70; i++) {
        int x = int(azar() % W), y = int(azar() % 70);
        int v = 246 + int(azar() % 10);
        l.pon(x, y, uint8_t(v));
        if (azar() % 6 == 0) {
            l.pon(x + 1, y, uint8_t(v - 4));
            l.pon(x - 1, y, uint8_t(v - 4));
            l.pon(x, y + 1, uint8_t(v - 4));
            l.pon(x, y - 1, uint8_t(v - 4));
        }
    }
    // Sol: disco con degradado radial.
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            double d = std::hypot(x + 0.5 - sx, y + 0.5 - sy);
            if (d <= sr) l.pon(x, y, uint8_t(96 + std::min(31, tramado(d / sr * 31, x, y))));
        }
    // Campo: colinas suaves delante del horizonte.
    for (int x = 0; x < W; x++) {
        double alto = horizonte + 4 * std::sin(x * 0.03) + 3 * std::sin(x * 0.071 + 1);
        for (int y = int(alto); y < H; y++) {
            double t = (y - alto) / (H - alto);
            l.pon(x, y, uint8_t(160 + std::min(31, tramado(t * 31, x, y))));
        }
    }
    // El colegio: cuerpo, alas, torre con reloj y tejados, en silueta con ventanas encendidas.
    auto silueta = [&](const std::vector<double>& v) { poligono(l, v, 132); };
    silueta({60, 152, 60, 112, 100, 112, 100, 152});   // ala izquierda
    silueta({56, 112, 80, 98, 104, 112});              // tejado izquierdo
    silueta({180, 152, 180, 112, 220, 112, 220, 152}); // ala derecha
    silueta({176, 112, 200, 98, 224, 112});            // tejado derecho
    silueta({100, 152, 100, 104, 180, 104, 180, 152}); // cuerpo
    silueta({96, 104, 140, 86, 184, 104});             // fronton
    silueta({126, 104, 126, 62, 154, 62, 154, 104});   // torre
    silueta({122, 62, 140, 40, 158, 62});              // chapitel
    silueta({139, 40, 141, 40, 141, 28, 139, 28});     // asta
    poligono(l, {141, 29, 152, 32, 141, 35}, 196);     // banderin
    // Reloj de la torre.
    for (int y = 66; y < 84; y++)
        for (int x = 130; x < 152; x++) {
            double d = std::hypot(x + 0.5 - 140, y + 0.5 - 75);
            if (d <= 8) l.pon(x, y, uint8_t(d > 6.8 ? 200 : 236));
        }
    trazo(l, 140, 75, 140, 70, 1, 134);
    trazo(l, 140, 75, 144, 76, 1, 134);
    // Ventanas: dos filas en cada ala y en el cuerpo, con la luz de una lampara.
    auto ventana = [&](int x, int y, bool encendida) {
        for (int j = 0; j < 7; j++)
            for (int i = 0; i < 5; i++)
                l.pon(x + i, y + j, encendida ? uint8_t(242 + (j < 2 ? 4 : (i + j) % 3)) : 138);
    };
    int n = 0;
    for (int fila = 0; fila < 2; fila++) {
        for (int x = 66; x < 96; x += 11)
            ventana(x, 118 + fila * 15, (n++ % 3) != 1);
        for (int x = 186; x < 216; x += 11)
            ventana(x, 118 + fila * 15, (n++ % 4) != 2);
        for (int x = 106; x < 176; x += 12)
            if (!(fila == 1 && x > 128 && x < 152)) ventana(x, 112 + fila * 16, (n++ % 5) != 3);
    }
    // Puerta con arco.
    poligono(l, {133, 152, 133, 136, 147, 136, 147, 152}, 244);
    elipse(l, 140, 136, 7, 5, 0, 244);
    trazo(l, 140, 133, 140, 152, 1, 134);
    // Arboles a los lados.
    for (int k = 0; k < 4; k++) {
        double ax = k < 2 ? 22 + 20 * k : 252 + 24 * (k - 2), ay = 146 - (k % 2) * 6;
        trazo(l, ax, ay, ax, ay + 12, 3, 130);
        elipse(l, ax, ay - 6, 10, 13, 0, 134);
        elipse(l, ax - 4, ay - 2, 7, 8, 0, 132);
    }
    // Camino hacia la puerta.
    poligono(l, {136, 152, 144, 152, 178, 200, 102, 200}, 0);
    for (int y = 152; y < H; y++)
        for (int x = 0; x < W; x++)
            if (l.toma(x, y) == 0) {
                double t = (y - 152.0) / 48.0;
                l.pon(x, y, uint8_t(196 + std::min(20, tramado(t * 12 + 4, x, y))));
            }

    // Titulo en oro con sombra, y dos lineas debajo.
    auto titulo = [&](const std::string& s, int y, int esc) {
        int x0 = (W - ancho_texto(s, esc)) / 2;
        texto(l, fuente, x0 + esc, y + esc, s, esc, 128);
        Lienzo capa(W, H, 0);
        texto(capa, fuente, x0, y, s, esc, 1);
        for (int yy = 0; yy < H; yy++)
            for (int xx = 0; xx < W; xx++)
                if (capa.toma(xx, yy)) {
                    double t = double(yy - y) / (8.0 * esc);
                    l.pon(xx, yy, uint8_t(238 - std::min(44, tramado(t * 44, xx, yy))));
                }
    };
    titulo("Antiguos Alumnos", 14, 3);
    titulo("Registro del colegio", 46, 1);
    auto linea = [&](const std::string& s, int y, uint8_t color) {
        int x0 = (W - ancho_texto(s, 1)) / 2;
        texto(l, fuente, x0 + 1, y + 1, s, 1, 128);
        texto(l, fuente, x0, y, s, 1, color);
    };
    linea("equipo de desarrollo", 172, 255);
    linea("www.example.org", 184, 250);
    return codifica(l, pal);
}

} // namespace pcx
