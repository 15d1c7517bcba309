// alumnos-datos exporta e importa: ida y vuelta, acentos y ñ, y filas rechazadas que no
// escriben nada.
#include <gtest/gtest.h>

#include "herramienta.h"

using namespace herramienta;

namespace {

std::vector<AntiguosAlumnos> fichas_de_prueba() {
    // Textos en la pagina 850: Jos\x82 = José, Mu\xA4oz = Muñoz, \xA5and\xA3 = Ñandú.
    AntiguosAlumnos a = ficha(7, "Jos\x82",
                              "Mu\xA4oz, Pe\xA4"
                              "a");
    strcpy(a.Direccion, "C/ \"Real\", 5");
    strcpy(a.Localidad, "C\xA0"
                        "diz");
    strcpy(a.Provincia, "C\xA0"
                        "diz");
    a.CodPostal = 11001;
    strcpy(a.Telefono1, "956 000 000");
    strcpy(a.Fax, " 956 111 111");
    a.CC.Oficina = 12;
    a.CC.Sucursal = 3456;
    a.CC.DigControl = 7;
    a.CC.NumCuenta = 1234567890.0;
    strcpy(a.Notas[0], "Promoci\xA2n 1990");
    strcpy(a.Notas[3], "l\xA1nea con ; y ,");
    AntiguosAlumnos b = ficha(-3,
                              "\xA5"
                              "and\xA3",
                              "\xB5vila"); // Ñandú Ávila
    b.CC.NumCuenta = 9999999999.0;
    AntiguosAlumnos c = ficha(0, "", "");
    // Negativos que la ficha deja escribir: el codigo postal se guarda con su patron de bits.
    AntiguosAlumnos n = ficha(1, "NEG", "");
    n.CodPostal = (uint32_t)-9999;
    n.CC.Oficina = -999;
    n.CC.Sucursal = -1;
    n.CC.DigControl = -9;
    n.CC.NumCuenta = -999999999.0;
    AntiguosAlumnos z = ficha(2, "CERO", "");
    z.CC.NumCuenta = -0.0; // "-0" escrito en la ficha
    return {a, b, c, n, z};
}

TEST(DatosCsv, IdaYVueltaDaElMismoCsvYLosMismosRegistros) {
    Dir d;
    std::vector<AntiguosAlumnos> fichas = fichas_de_prueba();
    crea_registro(d, "alum.dbf", fichas);
    Resultado r1 = ejecuta(d, "exporta alum.dbf");
    ASSERT_EQ(r1.estado, 0) << r1.errores;
    std::string esperado =
        "CodigoR,Nombre,Apellidos,Direccion,Localidad,Provincia,CodPostal,Telefono1,Fax,Oficina,"
        "Sucursal,DigControl,NumCuenta,Notas1,Notas2,Notas3,Notas4\r\n"
        "7,Jos\xC3\xA9,\"Mu\xC3\xB1oz, Pe\xC3\xB1"
        "a\",\"C/ \"\"Real\"\", 5\",C\xC3\xA1"
        "diz,"
        "C\xC3\xA1"
        "diz,11001,956 000 000,\" 956 111 111\",12,3456,7,1234567890,"
        "Promoci\xC3\xB3n 1990,,,\"l\xC3\xADnea con ; y ,\"\r\n"
        "-3,\xC3\x91"
        "and\xC3\xBA,\xC3\x81vila,,,,0,,,0,0,0,9999999999,,,,\r\n"
        "0,,,,,,0,,,0,0,0,0,,,,\r\n"
        "1,NEG,,,,,4294957297,,,-999,-1,-9,-999999999,,,,\r\n"
        "2,CERO,,,,,0,,,0,0,0,-0,,,,\r\n";
    EXPECT_EQ(r1.salida, esperado);

    escribe(d / "exportado.csv", r1.salida);
    Resultado ri = ejecuta(d, "importa exportado.csv nuevo.dbf");
    ASSERT_EQ(ri.estado, 0) << ri.errores;
    std::vector<AntiguosAlumnos> leidas = lee_registro(d, "nuevo.dbf");
    ASSERT_EQ(leidas.size(), fichas.size());
    for (size_t i = 0; i < fichas.size(); i++)
        EXPECT_EQ(memcmp(&leidas[i], &fichas[i], sizeof(AntiguosAlumnos)), 0) << i;
    Resultado r2 = ejecuta(d, "exporta nuevo.dbf -o otra.csv");
    ASSERT_EQ(r2.estado, 0) << r2.errores;
    EXPECT_EQ(lee(d / "otra.csv"), r1.salida);
    // Y el registro original no se ha tocado.
    EXPECT_EQ(lee_registro(d, "alum.dbf").size(), fichas.size());
    // El codigo postal negativo tambien se admite escrito con su signo.
    escribe(d / "signo.csv", "CodPostal\r\n-9999\r\n");
    ASSERT_EQ(ejecuta(d, "importa signo.csv signo.dbf").estado, 0);
    std::vector<AntiguosAlumnos> s = lee_registro(d, "signo.dbf");
    ASSERT_EQ(s.size(), 1u);
    uint32_t postal = s[0].CodPostal;
    EXPECT_EQ(postal, (uint32_t)-9999);
}

TEST(DatosCsv, ImportaLoQueEscribeUnaHojaDeCalculo) {
    Dir d;
    crea_registro(d, "alum.dbf", {ficha(1, "ANA", "YA ESTABA")});
    // Marca de orden de bytes, punto y coma, columnas en otro orden, las demas en blanco, saltos
    // de linea LF y una linea vacia al final.
    std::string csv = "\xEF\xBB\xBF"
                      "Apellidos;NOMBRE;codpostal;NumCuenta\n"
                      "\xC3\x91\xC3\xBA\xC3\xB1"
                      "ez Pe\xC3\xB1"
                      "a;Mar\xC3\xAD"
                      "a \xC3\x91;41010;12\n"
                      "\"Ib\xC3\xA1\xC3\xB1"
                      "ez; \"\"el de \xC2\xBF"
                      "d\xC3\xB3nde?\"\"\";;;\n"
                      "\n";
    escribe(d / "hoja.csv", csv);
    Resultado r = ejecuta(d, "importa hoja.csv alum.dbf");
    ASSERT_EQ(r.estado, 0) << r.errores;
    EXPECT_NE(r.salida.find("2"), std::string::npos);
    std::vector<AntiguosAlumnos> v = lee_registro(d, "alum.dbf");
    ASSERT_EQ(v.size(), 3u);
    EXPECT_STREQ(v[0].Nombre, "ANA");
    EXPECT_STREQ(v[1].Nombre, "Mar\xA1"
                              "a \xA5");
    EXPECT_STREQ(v[1].Apellidos, "\xA5\xA3\xA4"
                                 "ez Pe\xA4"
                                 "a");
    // Copias: los campos empaquetados no se atan a referencias.
    uint32_t postal = v[1].CodPostal;
    double cuenta = v[1].CC.NumCuenta;
    EXPECT_EQ(postal, 41010u);
    EXPECT_EQ(cuenta, 12.0);
    EXPECT_STREQ(v[2].Apellidos, "Ib\xA0\xA4"
                                 "ez; \"el de \xA8"
                                 "d\xA2nde?\"");
    EXPECT_STREQ(v[2].Nombre, "");
    // Lo que no viene en el CSV queda como en una ficha nueva.
    AntiguosAlumnos blanca;
    memset(&blanca, 0, sizeof blanca);
    strcpy(blanca.Apellidos, v[2].Apellidos);
    EXPECT_EQ(memcmp(&v[2], &blanca, sizeof blanca), 0);
    // Con la entrada estandar.
    escribe(d / "una.csv", "Nombre\r\nPEPE\r\n");
    Resultado r2 = ejecuta(d, "importa - alum.dbf", d / "una.csv");
    ASSERT_EQ(r2.estado, 0) << r2.errores;
    EXPECT_EQ(lee_registro(d, "alum.dbf").size(), 4u);
}

TEST(DatosCsv, ImportacionRechazadaNoEscribeNada) {
    struct Caso {
        const char* nombre;
        std::string csv;
        const char* linea; // lo que debe decir el mensaje
    };
    const std::string cab = "Nombre,Apellidos,CodPostal,Oficina,DigControl,NumCuenta,Notas2\r\n";
    const std::string buena = "ANA,GIL,41010,1234,12,1234567890,nota\r\n";
    std::vector<Caso> casos = {
        {"nombre largo", cab + buena + "ABCDEFGHIJKLMNOP,,,,,,\r\n", "l\xC3\xADnea 3"},
        {"apellidos largos", cab + buena + buena + ",12345678901234567890123456789,,,,,\r\n",
         "l\xC3\xADnea 4"},
        {"nota larga", cab + ",,,,,," + std::string(38, 'n') + "\r\n", "l\xC3\xADnea 2"},
        {"euro", cab + "\xE2\x82\xAC,,,,,,\r\n", "850"},
        {"utf8 roto", cab + "A\xC3,,,,,,\r\n", "850"},
        {"control",
         cab + "A\x01"
               "B,,,,,,\r\n",
         "control"},
        {"postal grande", cab + ",,100000,,,,\r\n", "99999"},
        {"postal negativo", cab + ",,-10000,,,,\r\n", "-9999..99999"},
        {"postal sin signo", cab + ",,4294957296,,,,\r\n", "4294957296"},
        {"oficina negativa", cab + ",,,-1000,,,\r\n", "-999..9999"},
        {"control negativo", cab + ",,,,-10,,\r\n", "-9..99"},
        {"cuenta negativa", cab + ",,,,,-1000000000,\r\n", "-1000000000"},
        {"oficina grande", cab + buena + ",,,10000,,,\r\n", "9999"},
        {"control grande", cab + ",,,,100,,\r\n", "-9..99"},
        {"cuenta larga", cab + ",,,,,12345678901,\r\n", "9999999999"},
        {"cuenta decimal", cab + ",,,,,12.5,\r\n", "12.5"},
        {"no es numero", cab + ",,41a10,,,,\r\n", "41a10"},
        {"campos de menos", cab + buena + "ANA,GIL\r\n", "l\xC3\xADnea 3"},
        {"campos de mas", cab + "A,B,1,1,1,1,n,extra\r\n", "8 campos"},
        {"comillas sin cerrar", cab + buena + "\"ANA,,,,,,\r\nmas\r\n", "l\xC3\xADnea 3"},
        {"texto tras comillas", cab + "\"ANA\"X,,,,,,\r\n", "l\xC3\xADnea 2"},
        {"comillas sueltas", cab + "AN\"A,,,,,,\r\n", "l\xC3\xADnea 2"},
        {"columna desconocida", "Nombre,Edad\r\nANA,3\r\n", "Edad"},
        {"columna repetida", "Nombre,nombre\r\nANA,PEPA\r\n", "repetida"},
        {"vacio", "", "cabecera"},
        {"solo bom", "\xEF\xBB\xBF", "cabecera"},
        // Un error en la fila 5 tras saltos de linea dentro de comillas: cuenta lineas reales.
        {"linea real", cab + "\"A\r\nB\",,,,,,\r\n" + buena + ",,x,,,,\r\n", "l\xC3\xADnea 5"},
    };
    for (const Caso& c : casos) {
        Dir d;
        crea_registro(d, "alum.dbf", {ficha(1, "ANA", "YA ESTABA"), ficha(2, "LUIS", "OTRO")});
        std::string antes = lee(d / "alum.dbf");
        escribe(d / "malo.csv", c.csv);
        Resultado r = ejecuta(d, "importa malo.csv alum.dbf");
        EXPECT_EQ(r.estado, 1) << c.nombre;
        EXPECT_NE(r.errores.find(c.linea), std::string::npos) << c.nombre << "\n" << r.errores;
        EXPECT_EQ(lee(d / "alum.dbf"), antes) << c.nombre;
        // Sin registro previo, tampoco se crea.
        Resultado r2 = ejecuta(d, "importa malo.csv nuevo.dbf");
        EXPECT_EQ(r2.estado, 1) << c.nombre;
        EXPECT_FALSE(existe(d / "nuevo.dbf")) << c.nombre;
    }
}

TEST(DatosCsv, TodasLasFilasMalasSeDicen) {
    Dir d;
    escribe(d / "malo.csv", "Nombre,CodPostal\nUNO,1\nDEMASIADO LARGO PARA NOMBRE,2\nTRES,x\n");
    Resultado r = ejecuta(d, "importa malo.csv alum.dbf");
    EXPECT_EQ(r.estado, 1);
    EXPECT_NE(r.errores.find("l\xC3\xADnea 3, columna Nombre"), std::string::npos) << r.errores;
    EXPECT_NE(r.errores.find("l\xC3\xADnea 4, columna CodPostal"), std::string::npos) << r.errores;
    EXPECT_FALSE(existe(d / "alum.dbf"));
}

TEST(DatosCsv, ImportaSoloEnUnRegistroDeAlumnosSano) {
    Dir d;
    escribe(d / "bien.csv", "Nombre\nANA\n");
    // Un fichero de ajustes (otra clase de registro) y un registro danado: no se tocan.
    dos_pon_directorios(d.ruta, "");
    {
        BDatos bd;
        ASSERT_EQ(bd.AbrirReg("config.cfg", 669), 0);
    }
    dos_pon_directorios(".", "");
    std::string config = lee(d / "config.cfg");
    Resultado r = ejecuta(d, "importa bien.csv config.cfg");
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(lee(d / "config.cfg"), config);

    crea_registro(d, "alum.dbf", {ficha(1, "A", "B"), ficha(2, "C", "D")});
    std::string f = lee(d / "alum.dbf");
    pon32(f, entrada(1) + 1, 0); // las dos entradas designan el hueco 0
    escribe(d / "alum.dbf", f);
    r = ejecuta(d, "importa bien.csv alum.dbf");
    EXPECT_EQ(r.estado, 1);
    EXPECT_NE(r.errores.find("repara"), std::string::npos);
    EXPECT_EQ(lee(d / "alum.dbf"), f);
}

TEST(DatosCsv, ExportaConOtroSeparadorYNoPisaElRegistro) {
    Dir d;
    crea_registro(d, "alum.dbf", {ficha(1, "ANA", "GIL; RUIZ")});
    Resultado r = ejecuta(d, "exporta alum.dbf --separador ';'");
    ASSERT_EQ(r.estado, 0);
    EXPECT_EQ(r.salida.substr(0, 15), "CodigoR;Nombre;");
    EXPECT_NE(r.salida.find("1;ANA;\"GIL; RUIZ\";"), std::string::npos) << r.salida;
    std::string antes = lee(d / "alum.dbf");
    r = ejecuta(d, "exporta alum.dbf -o alum.dbf");
    EXPECT_EQ(r.estado, 2);
    EXPECT_EQ(lee(d / "alum.dbf"), antes);
    // Ida y vuelta con tabuladores: el separador se deduce de la cabecera.
    r = ejecuta(d, "exporta alum.dbf --separador tab -o t.csv");
    ASSERT_EQ(r.estado, 0);
    ASSERT_EQ(ejecuta(d, "importa t.csv copia.dbf").estado, 0);
    std::vector<AntiguosAlumnos> v = lee_registro(d, "copia.dbf");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_STREQ(v[0].Apellidos, "GIL; RUIZ");
}

} // namespace
