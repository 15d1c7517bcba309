// Los rectangulos que la ventana manda a la pantalla: cada zona cambiada en el suyo, ajustado a
// sus pixels, sin solaparse, y todo pixel cambiado dentro de alguno.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "cambios.h"

namespace {

const int AN = 640, AL = 480;

struct Zona {
    int x0, y0, x1, y1;
};

struct Caso {
    const char* nombre;
    std::vector<Zona> zonas;     // se pintan de otro indice
    std::vector<RectCambio> dan; // lo que debe salir, en este orden
};

bool dentro(const RectCambio& r, int x, int y) {
    return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
}

TEST(RectangulosCambiados, CadaZonaEnElSuyo) {
    const std::vector<Caso> casos = {
        {"nada", {}, {}},
        {"un pixel", {{100, 37, 101, 38}}, {{100, 37, 101, 38}}},
        // El mensaje de abajo y el boton de arriba: dos rectangulos, no uno que los abarque.
        {"mensaje y boton",
         {{8, 450, 630, 466}, {500, 40, 590, 70}},
         {{500, 40, 590, 70}, {8, 450, 630, 466}}},
        {"misma altura, lejos",
         {{10, 100, 40, 120}, {600, 105, 620, 110}},
         {{10, 100, 40, 120}, {600, 105, 620, 110}}},
        {"esquina final", {{630, 470, 640, 480}}, {{630, 470, 640, 480}}},
    };
    for (const Caso& c : casos) {
        std::vector<uint8_t> antes(AN * AL, 1), ahora = antes;
        for (const Zona& z : c.zonas)
            for (int y = z.y0; y < z.y1; y++)
                for (int x = z.x0; x < z.x1; x++)
                    ahora[size_t(y) * AN + x] = 9;
        auto r = rectangulos_cambiados(ahora.data(), antes.data(), AN, AL, nullptr);
        std::sort(r.begin(), r.end(), [](const RectCambio& a, const RectCambio& b) {
            return a.y0 != b.y0 ? a.y0 < b.y0 : a.x0 < b.x0;
        });
        ASSERT_EQ(r.size(), c.dan.size()) << c.nombre;
        for (size_t k = 0; k < r.size(); k++) {
            EXPECT_EQ(r[k].x0, c.dan[k].x0) << c.nombre << " " << k;
            EXPECT_EQ(r[k].y0, c.dan[k].y0) << c.nombre << " " << k;
            EXPECT_EQ(r[k].x1, c.dan[k].x1) << c.nombre << " " << k;
            EXPECT_EQ(r[k].y1, c.dan[k].y1) << c.nombre << " " << k;
        }
    }
}

TEST(RectangulosCambiados, UnColorQueCambiaSinCambiarDeIndice) {
    // Los pixels del indice 11 cambian de color: son los que se mandan, nada mas.
    std::vector<uint8_t> imagen(AN * AL, 1);
    for (int y = 200; y < 220; y++)
        for (int x = 300; x < 340; x++)
            imagen[size_t(y) * AN + x] = 11;
    bool color[256] = {};
    color[11] = true;
    auto r = rectangulos_cambiados(imagen.data(), imagen.data(), AN, AL, color);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].x0, 300);
    EXPECT_EQ(r[0].y0, 200);
    EXPECT_EQ(r[0].x1, 340);
    EXPECT_EQ(r[0].y1, 220);
    // Un color que cambia y que nadie usa no manda nada.
    bool otro[256] = {};
    otro[12] = true;
    EXPECT_TRUE(rectangulos_cambiados(imagen.data(), imagen.data(), AN, AL, otro).empty());
}

TEST(RectangulosCambiados, AlAzarTodoCubiertoSinSolaparse) {
    std::mt19937 azar(3);
    for (int vuelta = 0; vuelta < 40; vuelta++) {
        int an = vuelta % 2 ? 320 : AN, al = vuelta % 2 ? 200 : AL;
        std::vector<uint8_t> antes(size_t(an) * al), ahora;
        for (auto& p : antes)
            p = uint8_t(azar() % 4);
        ahora = antes;
        int n = 1 + int(azar() % 12);
        for (int k = 0; k < n; k++) {
            int x = int(azar() % an), y = int(azar() % al);
            int w = 1 + int(azar() % 60), h = 1 + int(azar() % 30);
            for (int j = y; j < y + h && j < al; j++)
                for (int i = x; i < x + w && i < an; i++)
                    ahora[size_t(j) * an + i] = uint8_t(ahora[size_t(j) * an + i] + 1 + azar() % 3);
        }
        auto r = rectangulos_cambiados(ahora.data(), antes.data(), an, al, nullptr, 1000);
        for (size_t a = 0; a < r.size(); a++) {
            EXPECT_LT(r[a].x0, r[a].x1);
            EXPECT_LT(r[a].y0, r[a].y1);
            for (size_t b = a + 1; b < r.size(); b++)
                EXPECT_TRUE(r[a].x1 <= r[b].x0 || r[b].x1 <= r[a].x0 || r[a].y1 <= r[b].y0 ||
                            r[b].y1 <= r[a].y0)
                    << vuelta << " " << a << " " << b;
        }
        for (int y = 0; y < al; y++)
            for (int x = 0; x < an; x++) {
                if (ahora[size_t(y) * an + x] == antes[size_t(y) * an + x]) continue;
                bool cubierto = false;
                for (const RectCambio& c : r)
                    cubierto = cubierto || dentro(c, x, y);
                ASSERT_TRUE(cubierto) << vuelta << " " << x << "," << y;
            }
        // Con pocos rectangulos permitidos, uno que lo abarca todo.
        auto uno = rectangulos_cambiados(ahora.data(), antes.data(), an, al, nullptr, 0);
        ASSERT_EQ(uno.size(), 1u);
        for (const RectCambio& c : r)
            EXPECT_TRUE(dentro(uno[0], c.x0, c.y0) && dentro(uno[0], c.x1 - 1, c.y1 - 1));
    }
}

} // namespace
