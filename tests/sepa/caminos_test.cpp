// El bloque de datos ampliados va siempre con su ficha: insertar, borrar, ordenar, compactar,
// reparar y el CSV de ida y vuelta lo llevan consigo sin tocarlo.
#include <gtest/gtest.h>

#include <map>

#include "herramienta.h"
#include "sepa_bloque.h"

using namespace herramienta;

namespace {

AntiguosAlumnos con_mandato(int k, const char* apellidos) {
    AntiguosAlumnos r = ficha(k, ("Nombre " + std::to_string(k)).c_str(), apellidos);
    BloqueAmpliacion b;
    b.mandato = "M-" + std::to_string(k);
    b.fecha_firma = "2010-01-0" + std::to_string(k % 9 + 1);
    bloque_escribe(b, r.FuturaAmpliacion, sizeof r.FuturaAmpliacion);
    return r;
}

int por_apellidos(const void* a, const void* b) {
    return strcmp(static_cast<const AntiguosAlumnos*>(a)->Apellidos,
                  static_cast<const AntiguosAlumnos*>(b)->Apellidos);
}

// Cada ficha viva tiene el bloque bueno con el mandato de su codigo; cuantas hay.
size_t comprueba(const std::vector<AntiguosAlumnos>& v, const char* donde) {
    for (const AntiguosAlumnos& r : v) {
        BloqueAmpliacion b;
        EXPECT_EQ(BLOQUE_BUENO, bloque_lee(r.FuturaAmpliacion, BLOQUE_ZONA, b))
            << donde << " " << r.CodigoR;
        EXPECT_EQ("M-" + std::to_string(r.CodigoR), b.mandato) << donde;
        EXPECT_EQ("2010-01-0" + std::to_string(r.CodigoR % 9 + 1), b.fecha_firma) << donde;
    }
    return v.size();
}

TEST(BloqueEnCadaCamino, InsertarBorrarOrdenarCompactarRepararYCsv) {
    Dir d;
    const char* apellidos[] = {"Zapata", "Abad", "Mora", "Gil", "Ruiz", "Bravo"};
    std::vector<AntiguosAlumnos> v;
    for (int k = 0; k < 6; k++)
        v.push_back(con_mandato(k, apellidos[k]));
    crea_registro(d, "alum.dbf", v);
    // Con el motor, como el programa: borrar, insertar y ordenar.
    dos_pon_directorios(d.ruta, "");
    BDatos bd;
    ASSERT_EQ(0, bd.AbrirReg("alum.dbf", sizeof(AntiguosAlumnos)));
    ASSERT_EQ(0, bd.DelReg(1));
    ASSERT_EQ(0, bd.DelReg(3));
    AntiguosAlumnos nueva = con_mandato(7, "Herrera");
    ASSERT_EQ(0, bd.InsReg(&nueva, 1, 1));
    ASSERT_EQ(0, bd.SortReg(por_apellidos));
    bd.CerrarReg();
    dos_pon_directorios(".", "");
    std::vector<AntiguosAlumnos> ordenadas = lee_registro(d, "alum.dbf");
    EXPECT_EQ(5u, comprueba(ordenadas, "ordenar"));
    EXPECT_STREQ("Bravo", ordenadas[0].Apellidos);
    // Con la herramienta: compactar y reparar un indice roto.
    ASSERT_EQ(0, ejecuta(d, "compacta alum.dbf").estado);
    EXPECT_EQ(5u, comprueba(lee_registro(d, "alum.dbf"), "compactar"));
    std::string f = lee(d / "alum.dbf");
    pon32(f, 245 + 2 * (5 + sizeof(AntiguosAlumnos)) + 1, 99);
    escribe(d / "alum.dbf", f);
    Resultado r = ejecuta(d, "repara alum.dbf");
    ASSERT_EQ(0, r.estado) << r.salida << r.errores;
    EXPECT_NE(std::string::npos, r.salida.find("Reparado")) << r.salida;
    EXPECT_EQ(5u, comprueba(lee_registro(d, "alum.dbf"), "reparar"));
    EXPECT_EQ(0, ejecuta(d, "verifica alum.dbf").estado);
    // Y el CSV, ida y vuelta.
    ASSERT_EQ(0, ejecuta(d, "exporta alum.dbf -o fichas.csv").estado);
    ASSERT_EQ(0, ejecuta(d, "importa fichas.csv otra.dbf").estado);
    std::vector<AntiguosAlumnos> a = lee_registro(d, "alum.dbf"), b = lee_registro(d, "otra.dbf");
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k < a.size(); k++)
        EXPECT_EQ(0, memcmp(&a[k], &b[k], sizeof(AntiguosAlumnos))) << k;
}

} // namespace
