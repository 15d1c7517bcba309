// Los datos de la pagina "Mas datos" fuera del programa: sus columnas del CSV de ida y vuelta, lo
// que importa no las deja pasar si no valen, y alumnos-datos correos.
#include <gtest/gtest.h>

#include "herramienta.h"
#include "sepa_bloque.h"

using namespace herramienta;

namespace {

AntiguosAlumnos con_datos(const char* nombre, const char* apellidos,
                          std::vector<std::pair<const char*, const char*>> valores) {
    AntiguosAlumnos r = ficha(0, nombre, apellidos);
    std::string motivo;
    for (auto& v : valores)
        EXPECT_TRUE(bloque_pon_valor(r.FuturaAmpliacion, BLOQUE_ZONA, v.first, v.second, motivo))
            << v.first << ": " << motivo;
    return r;
}

// Las seis columnas tras Notas4 van y vuelven con los mismos bytes del registro.
TEST(MasDatosCsv, IdaYVueltaDeLasSeisColumnas) {
    Dir d;
    // Jos\x82 = José; el correo con una letra de la pagina 850.
    std::vector<AntiguosAlumnos> fichas = {con_datos("Jos\x82", "Mu\xA4oz",
                                                     {{"Correo", "jos\x82@example.org"},
                                                      {"Movil", "+34 600 123 456"},
                                                      {"IBAN", "DE89370400440532013000"},
                                                      {"BIC", "COBADEFFXXX"},
                                                      {"Mandato", "ALUM-7"},
                                                      {"FechaMandato", "2009-10-31"}}),
                                           con_datos("Ana", "", {{"Correo", "ana@example.org"}}),
                                           ficha(0, "Eva", "")};
    crea_registro(d, "alum.dbf", fichas);
    Resultado r = ejecuta(d, "exporta alum.dbf -o ida.csv");
    ASSERT_EQ(0, r.estado) << r.errores;
    std::string csv = lee(d / "ida.csv");
    std::string cabecera = csv.substr(0, csv.find("\r\n"));
    EXPECT_NE(std::string::npos,
              cabecera.find(",Notas4,Correo,Movil,IBAN,BIC,Mandato,FechaMandato"))
        << cabecera;
    EXPECT_NE(std::string::npos,
              csv.find(",jos\xC3\xA9@example.org,'+34 600 123 456,"
                       "DE89370400440532013000,COBADEFFXXX,ALUM-7,2009-10-31\r\n"))
        << csv;
    r = ejecuta(d, "importa ida.csv vuelta.dbf");
    ASSERT_EQ(0, r.estado) << r.errores;
    std::vector<AntiguosAlumnos> v = lee_registro(d, "vuelta.dbf");
    ASSERT_EQ(fichas.size(), v.size());
    for (size_t i = 0; i < v.size(); i++)
        EXPECT_EQ(0, memcmp(&fichas[i], &v[i], sizeof v[i])) << i;
}

// Un CSV de una hoja de calculo: el IBAN con blancos y el BIC en minusculas se guardan en su
// forma; un valor que no vale no deja escribir nada y se dice su linea.
TEST(MasDatosCsv, ImportaNormalizaYNiegaLoQueNoVale) {
    Dir d;
    escribe(d / "bien.csv", "Nombre;IBAN;BIC;Correo\r\n"
                            "Ana;es91 2100 0418 4502 0005 1332; caixesbb ;ana@example.org\r\n");
    Resultado r = ejecuta(d, "importa bien.csv bien.dbf");
    ASSERT_EQ(0, r.estado) << r.errores;
    std::vector<AntiguosAlumnos> v = lee_registro(d, "bien.dbf");
    ASSERT_EQ(1u, v.size());
    EXPECT_EQ("ES9121000418450200051332", bloque_valor(v[0].FuturaAmpliacion, BLOQUE_ZONA, "IBAN"));
    EXPECT_EQ("CAIXESBB", bloque_valor(v[0].FuturaAmpliacion, BLOQUE_ZONA, "BIC"));

    const struct {
        const char *columna, *valor, *dice;
    } malos[] = {{"IBAN", "ES91 2100 0418 4502 0005 1333", "deberían ser 41"},
                 {"IBAN", "DE89 3704 0044 0532 0130 01", "no cuadran"},
                 {"BIC", "CAIXES", "8 u 11"},
                 {"Correo", "ana.example.org", "arroba"},
                 {"Correo", "Ana <ana@example.org>", "blancos"},
                 {"Movil", "seiscientos", "cifras"}};
    for (auto m : malos) {
        escribe(d / "malo.csv",
                std::string("Nombre,") + m.columna + "\r\nAna,ok\r\nLuis," + m.valor + "\r\n");
        // La primera fila tampoco vale ("ok"): se dicen las dos, y nada se escribe.
        r = ejecuta(d, "importa malo.csv malo.dbf");
        EXPECT_EQ(1, r.estado) << m.valor;
        EXPECT_NE(std::string::npos, r.errores.find("línea 3")) << r.errores;
        EXPECT_NE(std::string::npos, r.errores.find(m.dice)) << r.errores;
        EXPECT_FALSE(existe(d / "malo.dbf")) << m.valor;
    }
}

TEST(Correos, UnaDireccionPorFichaConCorreoOTodasEnUnaLinea) {
    Dir d;
    crea_registro(d, "alum.dbf",
                  {con_datos("Ana", "Ruiz", {{"Correo", "ana@example.org"}}),
                   ficha(0, "Sin", "Correo"),
                   con_datos("Jos\x82",
                             "Mu\xA4oz, Pe\xA4"
                             "a",
                             {{"Correo", "jose@example.org"}}),
                   con_datos("", "", {{"Correo", "anonimo@example.org"}}),
                   con_datos("M.", "O\"Neil", {{"Correo", "m@example.org"}})});
    Resultado r = ejecuta(d, "correos alum.dbf");
    ASSERT_EQ(0, r.estado) << r.errores;
    // Un nombre con coma, punto o comillas va entre comillas: si no, partiria la lista.
    EXPECT_EQ("Ana Ruiz <ana@example.org>\n"
              "\"Jos\xC3\xA9 Mu\xC3\xB1oz, Pe\xC3\xB1"
              "a\" <jose@example.org>\n"
              "<anonimo@example.org>\n"
              "\"M. O\\\"Neil\" <m@example.org>\n",
              r.salida);
    r = ejecuta(d, "correos alum.dbf --separador ,");
    ASSERT_EQ(0, r.estado) << r.errores;
    EXPECT_EQ("Ana Ruiz <ana@example.org>, \"Jos\xC3\xA9 Mu\xC3\xB1oz, Pe\xC3\xB1"
              "a\" <jose@example.org>, <anonimo@example.org>, \"M. O\\\"Neil\" "
              "<m@example.org>\n",
              r.salida);
    // Sin ningun correo no sale nada, y se dice.
    crea_registro(d, "sin.dbf", {ficha(0, "Eva", "")});
    r = ejecuta(d, "correos sin.dbf");
    EXPECT_EQ(0, r.estado);
    EXPECT_EQ("", r.salida);
    EXPECT_NE(std::string::npos, r.errores.find("ninguna ficha")) << r.errores;
}

} // namespace
