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
        "Sucursal,DigControl,NumCuenta,Notas1,Notas2,Notas3,Notas4,Correo,Movil,IBAN,BIC,Mandato,"
        "FechaMandato\r\n"
        "7,Jos\xC3\xA9,\"Mu\xC3\xB1oz, Pe\xC3\xB1"
        "a\",\"C/ \"\"Real\"\", 5\",C\xC3\xA1"
        "diz,"
        "C\xC3\xA1"
        "diz,11001,956 000 000,\" 956 111 111\",12,3456,7,1234567890,"
        "Promoci\xC3\xB3n 1990,,,\"l\xC3\xADnea con ; y ,\",,,,,,\r\n"
        "-3,\xC3\x91"
        "and\xC3\xBA,\xC3\x81vila,,,,0,,,0,0,0,9999999999,,,,,,,,,,\r\n"
        "0,,,,,,0,,,0,0,0,0,,,,,,,,,,\r\n"
        "1,NEG,,,,,4294957297,,,-999,-1,-9,-999999999,,,,,,,,,,\r\n"
        "2,CERO,,,,,0,,,0,0,0,-0,,,,,,,,,,\r\n";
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

// Todo lo que cabe en el fichero va y vuelve: textos que llenan su campo (sin terminador) o se
// quedan a un byte (con el), con acentos, y numeros en los extremos de su tipo.
TEST(DatosCsv, IdaYVueltaConLosCamposLlenos) {
    auto llena = [](char* campo, size_t n, const std::string& texto) {
        memset(campo, 0, n);
        std::string t = texto;
        while (t.size() < n)
            t += t;
        memcpy(campo, t.data(), n);
    };
    // Jos\x82 Mu\xA4oz \xB5vila: José Muñoz Ávila.
    AntiguosAlumnos sin = ficha(INT32_MIN, "", "");
    llena(sin.Nombre, sizeof sin.Nombre, "Jos\x82 ");
    llena(sin.Apellidos, sizeof sin.Apellidos, "Mu\xA4oz \xB5vila ");
    llena(sin.Direccion, sizeof sin.Direccion,
          "Calle \xA5"
          "and\xA3 ");
    llena(sin.Localidad, sizeof sin.Localidad,
          "C\xA0"
          "diz");
    llena(sin.Provincia, sizeof sin.Provincia, "M\xA0laga");
    llena(sin.Telefono1, sizeof sin.Telefono1, "956 ");
    llena(sin.Fax, sizeof sin.Fax, "957 ");
    for (int k = 0; k < 4; k++)
        llena(sin.Notas[k], sizeof sin.Notas[k], "Promoci\xA2n \xA8s\xA1? ");
    sin.CodPostal = UINT32_MAX;
    sin.CC.Oficina = INT16_MIN;
    sin.CC.Sucursal = INT16_MAX;
    sin.CC.DigControl = INT8_MIN;
    sin.CC.NumCuenta = 1152921504606846976.0; // 2^60: sale con exponente

    AntiguosAlumnos con = sin; // un byte menos en cada texto: con su terminador
    con.CodigoR = INT32_MAX;
    for (char* t : {con.Nombre, con.Localidad, con.Provincia, con.Telefono1, con.Fax})
        t[15] = 0;
    con.Apellidos[30] = 0;
    con.Direccion[28] = 0;
    for (int k = 0; k < 4; k++)
        con.Notas[k][37] = 0;
    con.CodPostal = (uint32_t)INT32_MIN;
    con.CC.DigControl = INT8_MAX;
    con.CC.NumCuenta = -123456789012345.0;

    Dir d;
    crea_registro(d, "alum.dbf", {sin, con});
    Resultado r1 = ejecuta(d, "exporta alum.dbf -o ida.csv");
    ASSERT_EQ(r1.estado, 0) << r1.errores;
    Resultado ri = ejecuta(d, "importa ida.csv vuelta.dbf");
    ASSERT_EQ(ri.estado, 0) << ri.errores;
    std::vector<AntiguosAlumnos> v = lee_registro(d, "vuelta.dbf");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(memcmp(&v[0], &sin, sizeof sin), 0);
    EXPECT_EQ(memcmp(&v[1], &con, sizeof con), 0);
    ASSERT_EQ(ejecuta(d, "exporta vuelta.dbf -o otra.csv").estado, 0);
    EXPECT_EQ(lee(d / "otra.csv"), lee(d / "ida.csv"));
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
        // Un byte mas de lo que cabe en el campo, aunque sea sin terminador.
        {"nombre largo", cab + buena + "ABCDEFGHIJKLMNOPQ,,,,,,\r\n", "l\xC3\xADnea 3"},
        {"apellidos largos", cab + buena + buena + "," + std::string(32, 'a') + ",,,,,\r\n",
         "l\xC3\xADnea 4"},
        {"nota larga", cab + ",,,,,," + std::string(39, 'n') + "\r\n", "l\xC3\xADnea 2"},
        {"nombre acentuado largo",
         cab + std::string("\xC3\xA9") + std::string(16, 'e') + ",,,,,,\r\n", "17 caracteres"},
        {"euro", cab + "\xE2\x82\xAC,,,,,,\r\n", "850"},
        {"utf8 roto", cab + "A\xC3,,,,,,\r\n", "850"},
        // Todo byte cabe en un campo menos el nulo, que lo acabaria.
        {"nulo", cab + std::string("A\0B", 3) + ",,,,,,\r\n", "nulo"},
        // Los numeros, fuera del rango de su tipo.
        {"postal grande", cab + ",,4294967296,,,,\r\n", "-2147483648..4294967295"},
        {"postal negativo", cab + ",,-2147483649,,,,\r\n", "-2147483648..4294967295"},
        {"postal enorme", cab + ",,99999999999999999999,,,,\r\n", "99999999999999999999"},
        {"oficina negativa", cab + ",,,-32769,,,\r\n", "-32768..32767"},
        {"control negativo", cab + ",,,,-129,,\r\n", "-128..127"},
        {"cuenta infinita", cab + ",,,,,1e400,\r\n", "no cabe"},
        {"oficina grande", cab + buena + ",,,32768,,,\r\n", "-32768..32767"},
        {"control grande", cab + ",,,,128,,\r\n", "-128..127"},
        {"cuenta con letras", cab + ",,,,,12345678901x,\r\n", "12345678901x"},
        {"cuenta decimal", cab + ",,,,,12.5,\r\n", "12.5"},
        {"cuenta sin cifras", cab + ",,,,,-.e5,\r\n", "-.e5"},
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
