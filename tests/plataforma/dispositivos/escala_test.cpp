// La ampliacion de la ventana por el area util de pantallas de siempre, con y sin --scale.
#include <gtest/gtest.h>

#include "escala.h"

TEST(EscalaVentana, LaMayorQueCabeYLaPedidaReducida) {
    struct Caso {
        int ancho, alto; // area util (sin paneles); 0: no se sabe
        int pedida, factor;
    } casos[] = {
        // Sin --scale: la mayor que cabe con el marco.
        {1920, 1048, 0, 2}, // 1080 con un panel: 1280x960 y la barra del titulo
        {1920, 1080, 0, 2},
        {1366, 740, 0, 1},
        {1280, 992, 0, 1},  // 1280x1024 con panel: 960 y la barra no caben
        {1280, 1024, 0, 1}, // sin sitio para los bordes a los lados
        {2560, 1400, 0, 2},
        {2560, 1568, 0, 3},
        {3840, 2120, 0, 4},
        {7680, 4280, 0, 8},
        {1928, 1480, 0, 3}, // justo: 1920 + 8 de ancho, 1440 + 40 de alto
        {1927, 1480, 0, 2},
        {1928, 1479, 0, 2},
        {600, 400, 0, 1}, // mas pequena que la pantalla del programa: 1
        // Con --scale: la pedida si cabe, si no la mayor que cabe.
        {1920, 1048, 2, 2},
        {1920, 1048, 3, 2},
        {1920, 1048, 16, 2},
        {3840, 2120, 1, 1},
        {3840, 2120, 3, 3},
        {800, 600, 4, 1},
        // Sin saber el area: la pedida, o 1.
        {0, 0, 0, 1},
        {0, 0, 5, 5},
        {-1, 900, 3, 3},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.factor, escala_ventana(c.pedida, c.ancho, c.alto))
            << c.ancho << "x" << c.alto << " pedida " << c.pedida;
}
