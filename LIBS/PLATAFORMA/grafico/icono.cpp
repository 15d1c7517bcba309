// El icono del programa a partir del escudo: lectura del PCX y reduccion por areas exactas, en
// enteros, para que el generador de los iconos instalados y la ventana den los mismos pixels.
#include "icono.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

namespace {

const int ANCHO_ESCUDO = 240, ALTO_ESCUDO = 279;
const int TRANSPARENTE = 0xFF;

// Los colores del escudo en el menu principal con los ajustes de fabrica: negro, rojo, verde,
// gris azulado y rojo vivo (los valores de 4 a 15 se pliegan en el rojo vivo).
const uint8_t COLORES[5][3] = {{0, 0, 0}, {170, 0, 0}, {0, 170, 0}, {121, 150, 174}, {255, 85, 85}};

int palabra(const std::string& s, size_t p) {
    return int(uint8_t(s[p])) | (int(uint8_t(s[p + 1])) << 8);
}

// Los valores del escudo, fila a fila; false si la cabecera o los datos no son los de el.
bool lee_escudo(const std::string& pcx, std::vector<uint8_t>& v) {
    if (pcx.size() < 128 || pcx[0] != 10 || pcx[2] != 1 || pcx[3] != 8 || pcx[65] != 1)
        return false;
    int ancho = palabra(pcx, 8) - palabra(pcx, 4) + 1;
    int alto = palabra(pcx, 10) - palabra(pcx, 6) + 1;
    int por_linea = palabra(pcx, 66);
    if (ancho != ANCHO_ESCUDO || alto != ALTO_ESCUDO || por_linea < ancho) return false;
    v.assign(size_t(ancho) * alto, TRANSPARENTE);
    size_t p = 128;
    for (int y = 0; y < alto; y++) {
        int x = 0;
        while (x < por_linea) {
            if (p >= pcx.size()) return false;
            int b = uint8_t(pcx[p++]), n = 1;
            if (b > 0xC0) {
                if (p >= pcx.size()) return false;
                n = b & 0x3F;
                b = uint8_t(pcx[p++]);
            }
            for (int i = 0; i < n && x < por_linea; i++, x++)
                if (x < ancho) v[size_t(y) * ancho + x] = uint8_t(b);
        }
    }
    return true;
}

struct Tramo {
    int origen;
    int64_t peso;
};

// Lo que cubre cada pixel del icono de los pixels del escudo en una direccion. Las medidas van
// en unidades de 1/(2*ALTO_ESCUDO) de pixel del icono: un pixel del escudo mide 2*lado, y el
// escudo, centrado, empieza en desplazamiento.
std::vector<std::vector<Tramo>> cubre(int lado, int pixels_escudo, int64_t desplazamiento) {
    const int64_t paso_icono = 2 * ALTO_ESCUDO, paso_escudo = 2 * lado;
    std::vector<std::vector<Tramo>> r(static_cast<size_t>(lado));
    for (int i = 0; i < lado; i++) {
        int64_t a0 = i * paso_icono, a1 = a0 + paso_icono;
        for (int c = 0; c < pixels_escudo; c++) {
            int64_t b0 = desplazamiento + c * paso_escudo, b1 = b0 + paso_escudo;
            int64_t solapa = std::min(a1, b1) - std::max(a0, b0);
            if (solapa > 0) r[size_t(i)].push_back({c, solapa});
        }
    }
    return r;
}

int64_t redondea(int64_t num, int64_t den) {
    return (2 * num + den) / (2 * den);
}

} // namespace

bool icono_del_escudo(const std::string& pcx, int lado, std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> escudo;
    if (lado < 1 || lado > 1024 || !lee_escudo(pcx, escudo)) return false;
    const int64_t ancho_icono = int64_t(2) * ALTO_ESCUDO * lado;
    auto columnas = cubre(lado, ANCHO_ESCUDO, (ancho_icono - int64_t(2) * lado * ANCHO_ESCUDO) / 2);
    auto filas = cubre(lado, ALTO_ESCUDO, 0);
    const int64_t area = int64_t(2 * ALTO_ESCUDO) * (2 * ALTO_ESCUDO);
    rgba.assign(size_t(lado) * lado * 4, 0);
    for (int j = 0; j < lado; j++)
        for (int i = 0; i < lado; i++) {
            int64_t opaco = 0, suma[3] = {0, 0, 0};
            for (const Tramo& f : filas[size_t(j)])
                for (const Tramo& c : columnas[size_t(i)]) {
                    int v = escudo[size_t(f.origen) * ANCHO_ESCUDO + c.origen];
                    if (v == TRANSPARENTE) continue;
                    int64_t peso = f.peso * c.peso;
                    const uint8_t* color = COLORES[v % 16 < 4 ? v % 16 : 4];
                    opaco += peso;
                    for (int k = 0; k < 3; k++)
                        suma[k] += peso * color[k];
                }
            uint8_t* p = &rgba[(size_t(j) * lado + i) * 4];
            if (opaco == 0) continue;
            for (int k = 0; k < 3; k++)
                p[k] = uint8_t(redondea(suma[k], opaco));
            p[3] = uint8_t(redondea(255 * opaco, area));
        }
    return true;
}

std::string icono_svg_del_escudo(const std::string& pcx) {
    std::vector<uint8_t> escudo;
    if (!lee_escudo(pcx, escudo)) return "";
    // Cada color del escudo, su camino; un tramo de una fila que sigue igual en la siguiente
    // alarga su rectangulo.
    std::string caminos[5];
    std::map<std::pair<int, int>, std::pair<int, int>> abiertos, siguen; // (x, n) -> (color, y0)
    auto cierra = [&](int x, int n, int color, int y0, int y1) {
        char b[64];
        snprintf(b, sizeof b, "M%d %dh%dv%dh-%dz", x, y0, n, y1 - y0, n);
        caminos[color] += b;
    };
    for (int y = 0; y <= ALTO_ESCUDO; y++) {
        siguen.clear();
        for (int x = 0; y < ALTO_ESCUDO && x < ANCHO_ESCUDO;) {
            int v = escudo[size_t(y) * ANCHO_ESCUDO + x], n = 1;
            while (x + n < ANCHO_ESCUDO && escudo[size_t(y) * ANCHO_ESCUDO + x + n] == v)
                n++;
            if (v != TRANSPARENTE) {
                int color = v % 16 < 4 ? v % 16 : 4;
                auto a = abiertos.find({x, n});
                if (a != abiertos.end() && a->second.first == color) {
                    siguen[{x, n}] = a->second;
                    abiertos.erase(a);
                } else {
                    siguen[{x, n}] = {color, y};
                }
            }
            x += n;
        }
        for (const auto& a : abiertos)
            cierra(a.first.first, a.first.second, a.second.first, a.second.second, y);
        abiertos.swap(siguen);
    }
    char cabecera[256];
    snprintf(cabecera, sizeof cabecera,
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
             "viewBox=\"%g 0 %d %d\" shape-rendering=\"crispEdges\">\n",
             -(ALTO_ESCUDO - ANCHO_ESCUDO) / 2.0, ALTO_ESCUDO, ALTO_ESCUDO);
    std::string svg = cabecera;
    for (int c = 0; c < 5; c++) {
        if (caminos[c].empty()) continue;
        char color[32];
        snprintf(color, sizeof color, "#%02x%02x%02x", COLORES[c][0], COLORES[c][1], COLORES[c][2]);
        svg += std::string("<path fill=\"") + color + "\" d=\"" + caminos[c] + "\"/>\n";
    }
    return svg + "</svg>\n";
}
