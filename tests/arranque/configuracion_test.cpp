// Valores de fabrica del registro de configuracion y lineas de creditos.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ALUMMM.h"

// Los 669 bytes de fabrica, escritos a mano desde la tabla de campos.
static std::string ImagenFabrica() {
    // Starting from zeros means any byte not written below is expected to be zero, including the
    // rest of each text field. Each replace removes as many bytes as it inserts, so later offsets
    // and the 669 total do not move.
    std::string b(669, '\0');
    const unsigned char colores[12] = {6, 1, 0, 4, 0, 56, 60, 56, 63, 4, 0, 63};
    for (int i = 0; i < 12; i++)
        b[i] = char(colores[i]);
    b.replace(13, 11, "PrnFile.out");
    b[93] = 66;
    b[482] = 5;                                                        // CambioHorario
    b[487] = 6;                                                        // PorcentajeMesa
    // The double 120.0 in IEEE 754, low byte first: 0x405E000000000000 is 1.875 x 2^6.
    const unsigned char protector[8] = {0, 0, 0, 0, 0, 0, 0x5E, 0x40}; // 120.0
    for (int i = 0; i < 8; i++)
        b[490 + i] = char(protector[i]);
    b.replace(498, 18, "fonts\\prot_ptl.fnt");
    b.replace(578, 18, "fonts\\vent_msg.fnt");
    const unsigned char horas[6] = {8, 12, 16, 20, 24, 4};
    for (int i = 0; i < 6; i++)
        b[658 + i] = char(horas[i]);
    b[664] = 1; // UltimaEmpresa, 32 bits little-endian
    b[668] = 2; // Intentos
    return b;
}

TEST(Configuracion, LosValoresDeFabricaSonLosDeLaTabla) {
    std::string esperado = ImagenFabrica();
    std::string fabrica(reinterpret_cast<const char*>(&ConfigPorOmision), sizeof(CONFIG));
    std::string actual(reinterpret_cast<const char*>(&Config), sizeof(CONFIG));
    // Both objects are compared as raw bytes, so field order and padding matter as much as values.
    // ASSERT stops at the first difference and prints its offset.
    for (size_t i = 0; i < esperado.size(); i++) {
        ASSERT_EQ(esperado[i], fabrica[i]) << "byte " << i;
        ASSERT_EQ(esperado[i], actual[i]) << "byte " << i;
    }
}

TEST(Configuracion, LineasDeCreditos) {
    // The last line is made of spaces, so even a blank line must keep the full 53 characters.
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(53u, std::strlen(LineasCreditos[i])) << "linea " << i;
    EXPECT_NE(nullptr, std::strstr(LineasCreditos[0], "equipo de desarrollo"));
    EXPECT_NE(nullptr, std::strstr(LineasCreditos[1], "@example.org"));
    EXPECT_NE(nullptr, std::strstr(LineasCreditos[2], "www.example.org"));
    EXPECT_EQ(std::string(53, ' '), LineasCreditos[3]);
}
