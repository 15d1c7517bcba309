// La fuente instalada es la que hace su generador con los dibujos de letras, y el generador
// rechaza dibujos mal hechos.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../../herramientas/fuente_msg/fuente_msg.h"
#include "escenario.h"

TEST(FuenteMensaje, LaInstaladaEsLaDelGenerador) {
    std::string letras =
        escenario::lee_fichero(std::string(FUENTES_DIR) + "/herramientas/fuente_msg/letras.txt");
    unsigned char fuente[4096];
    std::string error;
    ASSERT_TRUE(genera_fuente_msg(letras, fuente, &error)) << error;
    std::string instalada =
        escenario::lee_fichero(std::string(FUENTES_DIR) + "/instalacion/fonts/vent_msg.fnt");
    ASSERT_EQ(4096u, instalada.size());
    EXPECT_EQ(0, std::memcmp(fuente, instalada.data(), 4096));
    // Las letras del castellano tienen dibujo, y las filas 8 a 15 quedan apagadas.
    for (unsigned char c : std::string("AZaz09\xA0\x82\xA1\xA2\xA3\x81\xA4\xA5\xB5\x90\xD6\xE0\xE9"
                                       "\xAD\xA8\xA6\xA7")) {
        int filas = 0;
        for (int j = 0; j < 8; j++)
            filas += fuente[16 * c + j] != 0;
        EXPECT_GT(filas, 3) << int(c);
        for (int j = 8; j < 16; j++)
            EXPECT_EQ(0, fuente[16 * c + j]) << int(c);
    }
}

TEST(FuenteMensaje, DibujosMalHechos) {
    const char* malos[] = {
        "letra 0x41\n########\n", // le faltan filas
        "letra 0x41\n"
        "#######\n", // fila corta
        "letra 0x41\n........\n........\n........\n........\n........\n........\n........\n"
        "........\n........\n",   // una fila de mas
        "letra 0x141\n",          // codigo fuera de la pagina
        "........\n",             // fila sin letra
        "letra 0x41\n....x...\n", // caracter raro
    };
    unsigned char fuente[4096];
    for (const char* m : malos) {
        std::string error;
        EXPECT_FALSE(genera_fuente_msg(m, fuente, &error)) << m;
        EXPECT_FALSE(error.empty());
    }
}
