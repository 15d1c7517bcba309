// Valores de fabrica del registro de configuracion y lineas de creditos.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ALUMMM.h"
#include "fabrica.h"

// Checks the default configuration record and the live one byte by byte against ImagenFabrica(),
// so nothing may alter Config before this runs, then checks the width and content of the credit
// lines.
TEST(Configuracion, LosValoresDeFabricaSonLosDeLaTabla) {
    std::string esperado = ImagenFabrica();
    // The explicit length keeps zero bytes inside the record, where a plain C string would end.
    std::string fabrica(reinterpret_cast<const char*>(&ConfigPorOmision), sizeof(CONFIG));
    std::string actual(reinterpret_cast<const char*>(&Config), sizeof(CONFIG));
    for (size_t i = 0; i < esperado.size(); i++) {
        ASSERT_EQ(esperado[i], fabrica[i]) << "byte " << i;
        ASSERT_EQ(esperado[i], actual[i]) << "byte " << i;
    }
}

TEST(Configuracion, LineasDeCreditos) {
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(53u, std::strlen(LineasCreditos[i])) << "linea " << i;
    EXPECT_NE(nullptr, std::strstr(LineasCreditos[0], "equipo de desarrollo"));
    EXPECT_NE(nullptr, std::strstr(LineasCreditos[1], "@example.org"));
    EXPECT_NE(nullptr, std::strstr(LineasCreditos[2], "www.example.org"));
    // The last line is blank but still padded to the full 53 columns, not empty.
    EXPECT_EQ(std::string(53, ' '), LineasCreditos[3]);
}
