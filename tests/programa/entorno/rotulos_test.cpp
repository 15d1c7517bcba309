// Los rotulos fijos de la pantalla del editor del entorno (grupo 120 de systm\alum.img) no
// quedan debajo de lo que el editor pinta despues encima: la muestra, las cajas del elemento,
// las muestras de color y la caja del tamano.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "estaticos.h"
#include "plataforma.h"

namespace {

struct Zona {
    const char* que;
    int x0, y0, x1, y1;
};

} // namespace

TEST(EntornoRotulos, NingunRotuloQuedaBajoLoQueSePintaEncima) {
    const Zona zonas[] = {
        {"muestra", 6, 36, 309, 239},
        {"nombre del elemento", 7, 332, 180, 348},
        {"fuente o trama", 7, 387, 180, 403},
        {"muestra del color", 292, 332, 308, 348},
        {"muestra del fondo", 292, 360, 308, 376},
        {"caja del tamano", 264, 387, 308, 403},
    };
    std::vector<estaticos::Rotulo> rotulos = estaticos::RotulosDelGrupo("alum.img", 120);
    ASSERT_GT(rotulos.size(), 10u);
    for (const estaticos::Rotulo& t : rotulos) {
        settextstyle(t.letra, t.direccion, t.tamano);
        int x1 = t.x + textwidth(t.texto.c_str()) - 1;
        int y1 = t.y + textheight(t.texto.c_str()) - 1;
        for (const Zona& z : zonas) {
            bool cruza = t.x <= z.x1 && x1 >= z.x0 && t.y <= z.y1 && y1 >= z.y0;
            EXPECT_FALSE(cruza) << "\"" << t.texto << "\" en (" << t.x << ", " << t.y
                                << ") hasta x = " << x1 << " pisa " << z.que;
        }
    }
}
