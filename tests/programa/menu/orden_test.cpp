// Comparacion de los cinco ordenes del registro y su uso por el motor de ordenacion.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ALUMMM.h"
#include "ALUM_GST.h"
#include "BDatos.h"
#include "escenario.h"

namespace {

// The memset zeroes each field that gets no argument, and copying at most size minus one leaves
// the last byte zero, so a text too long for its field is cut but still terminated.
AntiguosAlumnos Alumno(const char* nombre, const char* apellidos, const char* direccion = "",
                       int16_t oficina = 0, int16_t sucursal = 0, int8_t dc = 0,
                       double cuenta = 0) {
    AntiguosAlumnos a;
    std::memset(&a, 0, sizeof a);
    std::strncpy(a.Nombre, nombre, sizeof a.Nombre - 1);
    std::strncpy(a.Apellidos, apellidos, sizeof a.Apellidos - 1);
    std::strncpy(a.Direccion, direccion, sizeof a.Direccion - 1);
    a.CC.Oficina = oficina;
    a.CC.Sucursal = sucursal;
    a.CC.DigControl = dc;
    a.CC.NumCuenta = cuenta;
    return a;
}

// Reduces the result to -1, 0 or 1, so the table fixes only the direction of a comparison, not its
// size.
int Signo(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

TEST(Ordenar, SignoDeCadaClave) {
    // Texts compare by character code: under key 2 "Calle Mayor 2" comes after "Calle Mayor 10"
    // because '2' is greater than '1'. Under key 4 the first differing number decides: office 12
    // goes before 13 despite branch 9999 against 1, and control digit -1 goes before 0 despite
    // account 900 against 100. Key 5 has no order of its own and gives a tie.
    struct Caso {
        int clave;
        AntiguosAlumnos a, b;
        int signo;
    } casos[] = {
        {0, Alumno("Ana", "Zapata"), Alumno("Andr\x82s", "Abad"), -1},
        {0, Alumno("Ana", "Abad"), Alumno("Ana", "Zapata"), -1},
        {0, Alumno("Ana", "Ruiz"), Alumno("Ana", "Ruiz"), 0},
        {0, Alumno("Zoe", ""), Alumno("ana", ""), -1},      // mayusculas antes que minusculas
        {0, Alumno("zoe", ""), Alumno("\xB5ngel", ""), -1}, // la A acentuada al final
        {0, Alumno("", "Zapata"), Alumno("A", ""), -1},     // vacio primero
        {1, Alumno("Zoe", "Abad"), Alumno("Ana", "Abadia"), -1},
        {1, Alumno("Luis", "Gil"), Alumno("Ana", "Gil"), 1},
        {2, Alumno("A", "A", "Calle Mayor 2"), Alumno("B", "B", "Calle Mayor 10"), 1},
        {3, Alumno("A", "A", "Avenida"), Alumno("B", "B", "Calle"), -1},
        {2, Alumno("A", "Z", "Plaza"), Alumno("Z", "A", "Plaza"), 0},
        {4, Alumno("", "", "", 12, 9999), Alumno("", "", "", 13, 1), -1},
        {4, Alumno("", "", "", 12, 5, 3, 200), Alumno("", "", "", 12, 5, 3, 100), 1},
        {4, Alumno("", "", "", 12, 5, -1, 900), Alumno("", "", "", 12, 5, 0, 100), -1},
        {4, Alumno("", "", "", 12, 5, 3, 7), Alumno("", "", "", 12, 5, 3, 7), 0},
        {5, Alumno("A", ""), Alumno("B", ""), 0},
    };
    for (const Caso& c : casos) {
        // Ordenar receives just the two records and takes the key from this global, so it must be
        // set before comparing.
        TIPO_ORDENACION = char(c.clave);
        EXPECT_EQ(c.signo, Signo(Ordenar(&c.a, &c.b))) << c.clave << " " << c.a.Nombre;
        // Swapping the arguments must flip the sign, and a tie must stay 0; a sort needs both to
        // end in a consistent order.
        EXPECT_EQ(-c.signo, Signo(Ordenar(&c.b, &c.a))) << c.clave << " " << c.a.Nombre;
    }
    TIPO_ORDENACION = 0;
}

TEST(Ordenar, NoPasaDelCampoSinTerminador) {
    AntiguosAlumnos a = Alumno("", "Ruiz"), b = Alumno("", "Ruiz");
    // Fills the whole field, last byte included, so neither name has a terminator. The names tie
    // and the surnames decide: "Ruiz" goes before "Suiz".
    std::memset(a.Nombre, 'x', sizeof a.Nombre);
    std::memset(b.Nombre, 'x', sizeof b.Nombre);
    b.Apellidos[0] = 'S'; // justo detras del nombre: no debe contar como parte de el
    TIPO_ORDENACION = 0;
    EXPECT_LT(Ordenar(&a, &b), 0);
}

TEST(Ordenar, ElMotorDejaElRegistroEnCadaOrden) {
    escenario::DirTemporal dir;
    dos_pon_directorios(dir.ruta, dir.ruta);
    std::vector<AntiguosAlumnos> fichas = {
        Alumno("Andr\x82s", "Moreno", "Rua 3", 13, 1, 5, 10),
        Alumno("ana", "Bravo", "Calle 1", 12, 9999, 1, 10),
        Alumno("Ana", "Serrano", "Avenida 9", 12, 9999, 1, 5),
        Alumno("\xB5lvaro", "Alonso", "Plaza 2", 12, 9999, -3, 50),
        Alumno("Ana", "Castro", "Bulevar", 1, 1, 1, 1),
    };
    BDatos b;
    ASSERT_EQ(0, b.AbrirReg("alum.dbf", 1337));
    for (size_t i = 0; i < fichas.size(); i++)
        ASSERT_EQ(0, b.InsReg(&fichas[i], long(i) - 1, 1));
    // No two records tie under any key, so each expected order is unique. Under key 4 Castro
    // (office 1) leads, then office 12 by control digit (-3 Alonso) and account (5 Serrano, 10
    // Bravo), then Moreno (13).
    struct Orden {
        int clave;
        std::vector<const char*> apellidos;
    } ordenes[] = {
        {0, {"Castro", "Serrano", "Moreno", "Bravo", "Alonso"}},
        {1, {"Alonso", "Bravo", "Castro", "Moreno", "Serrano"}},
        {2, {"Serrano", "Castro", "Bravo", "Alonso", "Moreno"}},
        {3, {"Serrano", "Castro", "Bravo", "Alonso", "Moreno"}},
        {4, {"Castro", "Alonso", "Serrano", "Bravo", "Moreno"}},
    };
    // The register is not refilled between keys: each sort starts from the order the previous one
    // left.
    for (const Orden& o : ordenes) {
        TIPO_ORDENACION = char(o.clave);
        ASSERT_EQ(0, b.SortReg(Ordenar));
        for (size_t i = 0; i < o.apellidos.size(); i++) {
            AntiguosAlumnos a;
            ASSERT_EQ(0, b.LeeReg(&a, long(i)));
            EXPECT_STREQ(o.apellidos[i], a.Apellidos) << "clave " << o.clave << " posicion " << i;
        }
    }
    b.CerrarReg();
    // The global outlives the test, so it goes back to 0 for whatever runs next.
    TIPO_ORDENACION = 0;
}
