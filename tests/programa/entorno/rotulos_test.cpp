// Los rotulos fijos de la pantalla del editor del entorno (grupo 120 de systm\alum.img) no
// quedan debajo de lo que el editor pinta despues encima: la muestra, las cajas del elemento,
// las muestras de color y la caja del tamano.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plataforma.h"

namespace {

struct Rotulo {
    int x, y, letra, tamano, direccion;
    std::string texto;
};

// Los textos de un grupo estatico, leidos del fichero de objetos de la instalacion.
std::vector<Rotulo> RotulosDelGrupo(int grupo) {
    std::ifstream f(std::string(FUENTES_DIR) + "/instalacion/systm/alum.img", std::ios::binary);
    std::vector<Rotulo> r;
    std::string linea;
    bool dentro = false;
    while (std::getline(f, linea)) {
        if (!linea.empty() && (unsigned char)linea[0] == 0xAD) {
            dentro = std::atoi(linea.c_str() + 1) == grupo;
            continue;
        }
        if (!dentro || linea.empty() || linea[0] != '|') continue;
        Rotulo t{};
        int color = 0, leidos = 0;
        if (std::sscanf(linea.c_str() + 1, "%d,%d,%d,%d,%d,%d,%n", &t.x, &t.y, &t.letra, &t.tamano,
                        &t.direccion, &color, &leidos) < 6)
            continue;
        // Tras la ultima coma va un caracter que no se dibuja.
        t.texto = linea.substr(1 + leidos + 1);
        r.push_back(t);
    }
    return r;
}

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
    std::vector<Rotulo> rotulos = RotulosDelGrupo(120);
    ASSERT_GT(rotulos.size(), 10u);
    for (const Rotulo& t : rotulos) {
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
