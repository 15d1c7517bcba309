// El bloque de datos ampliados de la ficha: sus bytes, lo que se niega y lo que se conserva.
#include <gtest/gtest.h>

#include <cstring>

#include "sepa_bloque.h"

namespace {

struct Zona {
    unsigned char b[BLOQUE_ZONA];
    Zona() { memset(b, 0, sizeof b); }
};

TEST(Bloque, TodoACeroEsSinBloqueYUnBloqueVacioLoDejaACero) {
    Zona z;
    BloqueAmpliacion b;
    EXPECT_EQ(BLOQUE_NINGUNO, bloque_lee(z.b, sizeof z.b, b));
    EXPECT_EQ(0, b.version);
    memset(z.b, 0x55, sizeof z.b);
    ASSERT_TRUE(bloque_escribe(BloqueAmpliacion(), z.b, sizeof z.b));
    for (unsigned char c : z.b)
        ASSERT_EQ(0, c);
}

// Los bytes exactos de la version 1, como los describen la GUIA y la pagina de manual.
TEST(Bloque, BytesDeLaVersionUno) {
    Zona z;
    BloqueAmpliacion b;
    b.mandato = "AA000001";
    b.fecha_firma = "2009-10-31";
    ASSERT_TRUE(bloque_escribe(b, z.b, sizeof z.b));
    const unsigned char esperado[] = {'D', 'A', 1,   22,  0,   1,   8,   'A', 'A',
                                      '0', '0', '0', '0', '0', '1', 2,   10,  '2',
                                      '0', '0', '9', '-', '1', '0', '-', '3', '1'};
    ASSERT_EQ(0, memcmp(esperado, z.b, sizeof esperado));
    uint32_t crc = crc32_de(z.b, sizeof esperado);
    EXPECT_EQ(crc & 0xFF, z.b[27]);
    EXPECT_EQ(crc >> 24, z.b[30]);
    for (size_t i = 31; i < sizeof z.b; i++)
        ASSERT_EQ(0, z.b[i]) << i;
    // El CRC-32 es el de siempre.
    EXPECT_EQ(0xCBF43926u, crc32_de(reinterpret_cast<const unsigned char*>("123456789"), 9));

    BloqueAmpliacion l;
    ASSERT_EQ(BLOQUE_BUENO, bloque_lee(z.b, sizeof z.b, l));
    EXPECT_EQ("AA000001", l.mandato);
    EXPECT_EQ("2009-10-31", l.fecha_firma);
    EXPECT_EQ(1, l.version);
}

// Cualquier daño se ve y el bloque se trata como ninguno.
TEST(Bloque, LoDanadoSeTrataComoNinguno) {
    Zona buena;
    BloqueAmpliacion b;
    b.mandato = "AA000001";
    ASSERT_TRUE(bloque_escribe(b, buena.b, sizeof buena.b));
    struct Caso {
        const char* que;
        size_t byte;
        unsigned char valor;
    } casos[] = {
        {"un bit del valor", 8, 'B'}, {"la marca", 0, 'X'}, {"la version a 0", 2, 0},
        {"la longitud", 3, 200},      {"el CRC", 15, 0},    {"basura tras el bloque", 1000, 1},
    };
    for (const Caso& c : casos) {
        Zona z = buena;
        z.b[c.byte] = c.valor;
        BloqueAmpliacion l;
        std::string motivo;
        EXPECT_EQ(BLOQUE_DANADO, bloque_lee(z.b, sizeof z.b, l, &motivo)) << c.que;
        EXPECT_FALSE(motivo.empty()) << c.que;
        EXPECT_TRUE(l.mandato.empty()) << c.que;
    }
    // Bytes de otro programa en la zona, sin bloque.
    Zona otra;
    memset(otra.b, 'D', sizeof otra.b);
    EXPECT_EQ(BLOQUE_DANADO, bloque_lee(otra.b, sizeof otra.b, b));
}

// Un bloque de una version posterior: sus campos desconocidos y su version siguen al
// reescribirlo; uno conocido que no vale, aunque cuadre el CRC, es un bloque danado.
TEST(Bloque, VersionPosteriorSeConservaYValoresMalosNo) {
    Zona z;
    BloqueAmpliacion b;
    b.version = 3;
    b.mandato = "M1";
    b.otros.push_back(std::string("\xC8\x05") + "a@b.c");
    ASSERT_TRUE(bloque_escribe(b, z.b, sizeof z.b));
    BloqueAmpliacion l;
    ASSERT_EQ(BLOQUE_BUENO, bloque_lee(z.b, sizeof z.b, l));
    l.fecha_firma = "2020-02-29";
    ASSERT_TRUE(bloque_escribe(l, z.b, sizeof z.b));
    BloqueAmpliacion m;
    ASSERT_EQ(BLOQUE_BUENO, bloque_lee(z.b, sizeof z.b, m));
    EXPECT_EQ(3, m.version);
    ASSERT_EQ(1u, m.otros.size());
    EXPECT_EQ(l.otros[0], m.otros[0]);
    EXPECT_EQ("2020-02-29", m.fecha_firma);

    std::string motivo, largo(36, 'A');
    const char* malos[][2] = {{"Mandato", "CON BLANCO"},     {"Mandato", "/EMPIEZA"},
                              {"Mandato", "A//B"},           {"Mandato", largo.c_str()},
                              {"Mandato", "\xA4"},           {"FechaMandato", "2021-02-29"},
                              {"FechaMandato", "31/10/2009"}};
    for (auto& m2 : malos) {
        Zona w = z;
        EXPECT_FALSE(bloque_pon_valor(w.b, sizeof w.b, m2[0], m2[1], motivo)) << m2[1];
        EXPECT_EQ(0, memcmp(w.b, z.b, sizeof z.b)) << "sin tocar la zona: " << m2[1];
    }
    // Un valor malo con su CRC bueno.
    Zona w;
    BloqueAmpliacion x;
    x.mandato = "A B";
    x.otros.clear();
    std::string t = std::string("\x01\x03") + "A B";
    unsigned char* p = w.b;
    p[0] = 'D', p[1] = 'A', p[2] = 1, p[3] = (unsigned char)t.size(), p[4] = 0;
    memcpy(p + 5, t.data(), t.size());
    uint32_t crc = crc32_de(p, 5 + t.size());
    memcpy(p + 5 + t.size(), &crc, 4);
    EXPECT_EQ(BLOQUE_DANADO, bloque_lee(w.b, sizeof w.b, x, &motivo));
}

TEST(Bloque, PonerUnValorPorSuNombre) {
    Zona z;
    std::string motivo;
    ASSERT_TRUE(bloque_pon_valor(z.b, sizeof z.b, "FechaMandato", "2009-10-31", motivo));
    ASSERT_TRUE(bloque_pon_valor(z.b, sizeof z.b, "Mandato", "ALUM-7", motivo));
    EXPECT_EQ("ALUM-7", bloque_valor(z.b, sizeof z.b, "Mandato"));
    EXPECT_EQ("2009-10-31", bloque_valor(z.b, sizeof z.b, "FechaMandato"));
    EXPECT_FALSE(bloque_pon_valor(z.b, sizeof z.b, "Correo", "x", motivo));
    ASSERT_TRUE(bloque_pon_valor(z.b, sizeof z.b, "Mandato", "", motivo));
    ASSERT_TRUE(bloque_pon_valor(z.b, sizeof z.b, "FechaMandato", "", motivo));
    for (unsigned char c : z.b)
        ASSERT_EQ(0, c);
}

} // namespace
