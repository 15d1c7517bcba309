// Piezas de la ficha que no necesitan pantalla: registro en blanco, rectangulos de los campos,
// conversion de numeros tecleados y comparacion con el patron de busqueda.
#include <gtest/gtest.h>

#include <cstring>

#include "ALUM_GST.h"

namespace {

// Two different fill bytes tell the faults apart: a 0x5A left in the first record means a byte was
// not blanked, and a changed 0x33 in the second means the call wrote outside the record it was
// given.
TEST(RegistroAlumno, EnBlancoSoloCambiaElRegistroDado) {
    AntiguosAlumnos a, otro;
    std::memset(&a, 0x5A, sizeof a);
    std::memset(&otro, 0x33, sizeof otro);
    AlumNuevoRegistro(&a);
    // Con + se compara una copia: los campos empaquetados no estan alineados.
    EXPECT_EQ(0, +a.CodigoR);
    for (const char* t :
         {a.Nombre, a.Apellidos, a.Direccion, a.Localidad, a.Provincia, a.Telefono1, a.Fax})
        EXPECT_EQ(0, t[0]);
    EXPECT_EQ(0u, +a.CodPostal);
    EXPECT_EQ(0, +a.CC.Oficina);
    EXPECT_EQ(0, +a.CC.Sucursal);
    EXPECT_EQ(0, +a.CC.DigControl);
    EXPECT_EQ(0.0, +a.CC.NumCuenta);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&a);
    // Bytes before 161 are checked only through the fields above, where a text counts as blank
    // once its first byte is 0. From 161 to the end, including the 1024 reserved bytes that start
    // at 313, each byte must be zero.
    for (int i = 161; i < 1337; i++)
        ASSERT_EQ(0, b[i]) << "byte " << i;
    const unsigned char* o = reinterpret_cast<const unsigned char*>(&otro);
    for (int i = 0; i < 1337; i++)
        ASSERT_EQ(0x33, o[i]);
}

TEST(RegistroAlumno, RectangulosDeLosCampos) {
    // Columns 0 to 3 belong to the list, where each row lies 19 pixels below the previous one: row
    // 8 starts at 264 + 8 * 19 = 416. From column 4 on they are fields of the record card.
    struct Caso {
        int col, fila, x0, y0, x1, y1;
    } casos[] = {
        {0, 0, 9, 264, 106, 281},    {1, 0, 109, 264, 296, 281},  {2, 4, 309, 340, 493, 357},
        {3, 8, 507, 416, 631, 433},  {4, 5, 69, 7, 146, 28},      {5, 0, 154, 42, 388, 63},
        {10, 3, 524, 137, 596, 158}, {12, 0, 257, 162, 386, 183}, {13, 0, 12, 209, 58, 220},
        {16, 0, 152, 209, 248, 220}, {17, 8, 404, 165, 631, 221},
    };
    for (const Caso& c : casos) {
        int x0, y0, x1, y1;
        ObtenCoordenadasAlum((char)c.col, (char)c.fila, &x0, &y0, &x1, &y1);
        EXPECT_EQ(c.x0, x0) << c.col;
        EXPECT_EQ(c.y0, y0) << c.col;
        EXPECT_EQ(c.x1, x1) << c.col;
        EXPECT_EQ(c.y1, y1) << c.col;
    }
    int x0, y0, x1, y1;
    ObtenCoordenadasMatchAlum(2, &x0, &y0, &x1, &y1);
    EXPECT_EQ(266, x0);
    EXPECT_EQ(251, y0);
    EXPECT_EQ(464, x1);
    EXPECT_EQ(274, y1);
}

TEST(RegistroAlumno, NumerosTecleados) {
    // Leading blanks and a sign are accepted, reading stops at the first character that is not a
    // digit, and text without digits gives 0. A value over 31 bits wraps: 4294967295 comes back as
    // -1.
    struct Caso {
        const char* texto;
        int32_t valor;
    } casos[] = {
        {"41010", 41010}, {"  12abc", 12}, {"-7", -7}, {"+3", 3},          {"", 0},
        {"abc", 0},       {"  ", 0},       {"1 2", 1}, {"4294967295", -1}, {"007", 7},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.valor, ConvierteEntero(c.texto)) << c.texto;
    // Cortados al ancho del campo, como en la ficha.
    EXPECT_EQ(4464, (int16_t)(uint16_t)ConvierteEntero("70000"));
    // Narrowing keeps the low bits: 70000 - 65536 = 4464 and 300 - 256 = 44.
    EXPECT_EQ(44, (int8_t)(uint8_t)ConvierteEntero("300"));

    // An exponent counts only when digits follow it, so "2e3" is 2000 but "7e" is 7. The word
    // "inf", which strtod would take as infinity, must give 0.
    struct CasoReal {
        const char* texto;
        double valor;
    } reales[] = {
        {"1234567890", 1234567890.0},
        {" 12.5x", 12.5},
        {"-3", -3.0},
        {"x1", 0.0},
        {"", 0.0},
        {"2e3", 2000.0},
        {"7e", 7.0},
        {"inf", 0.0},
    };
    for (const CasoReal& c : reales)
        EXPECT_EQ(c.valor, ConvierteReal(c.texto)) << c.texto;
}

// Builds both patterns and records: all zero except one text. The row must be 0 to 3 and the text
// must fit its field with the terminator, since strcpy checks neither.
AntiguosAlumnos Patron(int fila, const char* texto) {
    AntiguosAlumnos p;
    std::memset(&p, 0, sizeof p);
    char* campos[4] = {p.Nombre, p.Apellidos, p.Direccion, p.Telefono1};
    std::strcpy(campos[fila], texto);
    return p;
}

TEST(BusquedaPorEjemplo, ComparacionConElPatron) {
    // The pattern must match the start of the field, and a leading blank in the field counts. Some
    // literals are split because a hex escape would otherwise swallow the "a" that follows it.
    struct Caso {
        int fila;
        const char* patron;
        const char* campo;
        int coincide;
    } casos[] = {
        {1, "gar",
         "Garc\xA1"
         "a L\xA2pez",
         1},
        {1, "gar", "GARRIDO", 1},
        {1, "gar",
         "De Garc\xA1"
         "a",
         0},
        {1, "gar", "GA", 0},         // campo mas corto que el patron
        {0, "\xB5", "\xA0ngel", 0},  // Á no es igual a á
        {0, "\xA0", "\xB5NGEL", 0},  // ni al reves
        {0, "\xA0n", "\xA0NGEL", 1}, // la a acentuada se compara exacta
        {2, "c/ ma", "C/ MAYOR 1", 1},
        {3, "95", "954123456", 1},
        {3, "95", " 954", 0},
        {0, "ana", "ANA", 1},
    };
    for (const Caso& c : casos) {
        AntiguosAlumnos p = Patron(c.fila, c.patron);
        AntiguosAlumnos r = Patron(c.fila, c.campo);
        // The record goes first and the pattern second; swapped, "GA" would be a prefix of "gar"
        // and match.
        EXPECT_EQ(c.coincide, Match_Alum(&r, &p)) << c.patron << " / " << c.campo;
    }
}

// The surnames "XX" and "PEREZ" differ, yet the records match because the name already decided it.
// A pattern with no text matches nothing, not even an empty record.
TEST(BusquedaPorEjemplo, SoloCuentaElPrimerCampoNoVacio) {
    AntiguosAlumnos p = Patron(0, "LU");
    std::strcpy(p.Apellidos, "XX");
    AntiguosAlumnos r = Patron(0, "LUIS");
    std::strcpy(r.Apellidos, "PEREZ");
    EXPECT_EQ(1, Match_Alum(&r, &p));
    AntiguosAlumnos vacio;
    std::memset(&vacio, 0, sizeof vacio);
    EXPECT_EQ(0, Match_Alum(&r, &vacio));
    EXPECT_EQ(0, Match_Alum(&vacio, &vacio));
}

TEST(BusquedaPorEjemplo, CamposSinTerminadorSeComparanDentroDeSuTamano) {
    AntiguosAlumnos r, p;
    std::memset(&r, 0, sizeof r);
    std::memset(&p, 0, sizeof p);
    std::memset(r.Nombre, 'A', sizeof r.Nombre); // 16 letras y ningun NUL
    std::memset(r.Apellidos, 'B', sizeof r.Apellidos);
    std::memset(p.Nombre, 'a', sizeof p.Nombre);
    EXPECT_EQ(1, Match_Alum(&r, &p));
    // A difference in the sixteenth and last letter must still count, so the comparison has to
    // reach the end of the field.
    p.Nombre[15] = 'b';
    EXPECT_EQ(0, Match_Alum(&r, &p));
}

} // namespace
