// Numeros con separador de millares y el calendario de un mes.
#include <gtest/gtest.h>

#include <cstring>

#include "ALUM_UTL.h"

// Runs table-driven checks on number formatting and month layout: each case calls the function and
// compares what it wrote through the caller's pointers with a literal result. The calendar tests
// also check the return code, 0 for a valid month and 1 for a rejected one.
TEST(FormateaLong, SeparaMillaresYSigno) {
    struct Caso {
        int32_t numero;
        const char* texto;
    } casos[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1.000"},
        {1500, "1.500"},
        {100000, "100.000"},
        {1234567, "1.234.567"},
        {-1, "-1"},
        {-1500, "-1.500"},
        {-100000, "-100.000"},
        {2147483647, "2.147.483.647"},
        {INT32_MIN, "-2.147.483.648"},
    };
    for (const Caso& c : casos) {
        char salida[15];
        // Filling with a nonzero byte makes a missing terminator show up as trailing x's instead
        // of being hidden by a stray zero.
        memset(salida, 'x', sizeof salida);
        formatea_long(c.numero, salida);
        EXPECT_STREQ(salida, c.texto) << c.numero;
    }
}

TEST(FormateaULong, SinSigno) {
    struct Caso {
        uint32_t numero;
        const char* texto;
    } casos[] = {
        {0u, "0"},
        {12u, "12"},
        {123456u, "123.456"},
        {2147483648u, "2.147.483.648"},
        {4294967295u, "4.294.967.295"},
    };
    for (const Caso& c : casos) {
        char salida[15];
        formatea_u_long(c.numero, salida);
        EXPECT_STREQ(salida, c.texto) << c.numero;
    }
}

TEST(CalculaAjusteDias, DiaDeLaSemanaDelUnoYDiasDelMes) {
    // Semana de lunes 0 a domingo 6.
    struct Caso {
        // Consecutive rows can be cross-checked: February 1988 starts at 0 and has 29 days, and 29
        // % 7 = 1, the offset given for March.
        int mes, anyo, ajuste, dias;
    } casos[] = {
        {1, 1988, 4, 31},  // viernes
        {2, 1988, 0, 29},  // lunes, bisiesto
        {3, 1988, 1, 31},  // martes
        {2, 1989, 2, 28},  // miercoles
        {2, 2000, 1, 29},  // martes; 2000 es bisiesto
        {12, 1999, 2, 31}, // miercoles
        {1, 2024, 0, 31},  // lunes
        {3, 2026, 6, 31},  // domingo
        {4, 2026, 2, 30},  // miercoles
        {12, 2077, 2, 31}, // miercoles
        {1, 1987, 3, 31},  // jueves: antes de 1988 tambien sale
        {2, 1984, 2, 29},  // miercoles
    };
    for (const Caso& c : casos) {
        // 99 is no possible offset or month length, so an output left unwritten fails the
        // comparison.
        char ajuste = 99, dias = 99;
        EXPECT_EQ(CalculaAjusteDias(&ajuste, &dias, char(c.mes), c.anyo), 0);
        EXPECT_EQ(ajuste, c.ajuste) << c.mes << "/" << c.anyo;
        EXPECT_EQ(dias, c.dias) << c.mes << "/" << c.anyo;
    }
}

TEST(CalculaAjusteDias, MesFueraDeRangoNoEscribe) {
    for (int mes : {0, 13, -1, 127}) {
        // Different starting values also reveal one output being copied over the other.
        char ajuste = 99, dias = 98;
        EXPECT_EQ(CalculaAjusteDias(&ajuste, &dias, char(mes), 2000), 1) << mes;
        EXPECT_EQ(ajuste, 99);
        EXPECT_EQ(dias, 98);
    }
}

TEST(PideClaveUsuario, NoHayClaveDeUsuario) {
    EXPECT_EQ(PideClaveUsuario(), 0);
}
