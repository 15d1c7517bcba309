// Ayudas de las pruebas de la biblioteca grafica: modo puesto y pantalla limpia en cada prueba.
#pragma once
#include "grafico.h"
#include "pantalla.h"

#include <gtest/gtest.h>

struct Grafico : ::testing::Test {
    void SetUp() override {
        pantalla_disponible = nullptr;
        int gd = VGA, gm = VGAHI;
        initgraph(&gd, &gm, "systm\\");
        ASSERT_EQ(graphresult(), grOk);
    }
    static int px(int x, int y) { return pantalla_pixels[y][x]; }
    // Cuantos pixeles de la pantalla tienen el color dado.
    static long cuenta(int color) {
        long n = 0;
        for (int y = 0; y < ALTO_VGA; y++)
            for (int x = 0; x < ANCHO_VGA; x++)
                n += pantalla_pixels[y][x] == color;
        return n;
    }
    // Caja de los pixeles distintos de 0; falso si no hay ninguno.
    static bool caja(int& x1, int& y1, int& x2, int& y2) {
        x1 = y1 = 1 << 30;
        x2 = y2 = -1;
        for (int y = 0; y < ALTO_VGA; y++)
            for (int x = 0; x < ANCHO_VGA; x++)
                if (pantalla_pixels[y][x]) {
                    x1 = std::min(x1, x), x2 = std::max(x2, x);
                    y1 = std::min(y1, y), y2 = std::max(y2, y);
                }
        return x2 >= 0;
    }
};
