// alumnos-datos: todo byte que cabe en un campo de texto va y vuelve (exporta, importa, exporta
// da lo mismo), las celdas que una hoja de calculo tomaria por formulas llevan un apostrofo que
// importa quita, y una importacion parada con una senal no anade nada.
#include <gtest/gtest.h>

#include <cstddef>

#include "herramienta.h"

using namespace herramienta;

namespace {

struct Texto {
    size_t desp, tamano;
};
const Texto TEXTOS[] = {
    {offsetof(AntiguosAlumnos, Nombre), 16},      {offsetof(AntiguosAlumnos, Apellidos), 31},
    {offsetof(AntiguosAlumnos, Direccion), 29},   {offsetof(AntiguosAlumnos, Localidad), 16},
    {offsetof(AntiguosAlumnos, Provincia), 16},   {offsetof(AntiguosAlumnos, Telefono1), 16},
    {offsetof(AntiguosAlumnos, Fax), 16},         {offsetof(AntiguosAlumnos, Notas) + 0, 38},
    {offsetof(AntiguosAlumnos, Notas) + 38, 38},  {offsetof(AntiguosAlumnos, Notas) + 76, 38},
    {offsetof(AntiguosAlumnos, Notas) + 114, 38},
};

// Fichas cuyos campos de texto recorren los bytes 1 a 255 en todas las posiciones (cada uno
// empieza en otro), las pares llenas (sin terminador) y las impares mas cortas.
std::vector<AntiguosAlumnos> todos_los_bytes() {
    std::vector<AntiguosAlumnos> v;
    for (int k = 0; k < 40; k++) {
        AntiguosAlumnos a = ficha(k, "", "");
        a.CodPostal = (uint32_t)(-k);
        for (size_t t = 0; t < sizeof TEXTOS / sizeof TEXTOS[0]; t++) {
            unsigned char* p = reinterpret_cast<unsigned char*>(&a) + TEXTOS[t].desp;
            size_t n = k % 2 ? TEXTOS[t].tamano - 1 - (size_t)k % 5 : TEXTOS[t].tamano;
            for (size_t i = 0; i < n; i++)
                p[i] = (unsigned char)((k * 37 + t * 11 + i * 7) % 255 + 1);
        }
        v.push_back(a);
    }
    return v;
}

TEST(DatosIdaYVuelta, TodoByteDeUnCampoVaYVuelve) {
    std::vector<AntiguosAlumnos> fichas = todos_los_bytes();
    // Cada byte, en cada campo, sale alguna vez.
    for (size_t t = 0; t < sizeof TEXTOS / sizeof TEXTOS[0]; t++) {
        bool visto[256] = {false};
        for (const AntiguosAlumnos& a : fichas)
            for (size_t i = 0; i < TEXTOS[t].tamano; i++)
                visto[reinterpret_cast<const unsigned char*>(&a)[TEXTOS[t].desp + i]] = true;
        for (int b = 1; b < 256; b++)
            ASSERT_TRUE(visto[b]) << t << " " << b;
    }
    for (const char* sep : {"", "--separador ';'", "--separador tab"}) {
        SCOPED_TRACE(sep);
        Dir d;
        crea_registro(d, "alum.dbf", fichas);
        Resultado r1 = ejecuta(d, std::string("exporta alum.dbf -o uno.csv ") + sep);
        ASSERT_EQ(r1.estado, 0) << r1.errores;
        Resultado ri = ejecuta(d, "importa uno.csv nuevo.dbf");
        ASSERT_EQ(ri.estado, 0) << ri.errores;
        std::vector<AntiguosAlumnos> leidas = lee_registro(d, "nuevo.dbf");
        ASSERT_EQ(leidas.size(), fichas.size());
        for (size_t i = 0; i < fichas.size(); i++)
            EXPECT_EQ(memcmp(&leidas[i], &fichas[i], sizeof(AntiguosAlumnos)), 0) << i;
        Resultado r2 = ejecuta(d, std::string("exporta nuevo.dbf -o - ") + sep);
        ASSERT_EQ(r2.estado, 0) << r2.errores;
        EXPECT_TRUE(r2.salida == lee(d / "uno.csv"));
        EXPECT_FALSE(existe(d / "-"));
    }
}

TEST(DatosIdaYVuelta, CeldasQueSeTomarianPorFormulasLlevanUnApostrofo) {
    struct Caso {
        const char* texto; // en el campo Nombre
        const char* celda; // como sale en el CSV
    } casos[] = {
        {"=1+1", "'=1+1"},
        {"=HYPERLINK(x)", "'=HYPERLINK(x)"},
        {"+34 600", "'+34 600"},
        {"-x", "'-x"},
        {"@SUMA(A1)", "'@SUMA(A1)"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        // Los que ya empiezan por apostrofos antes de uno de esos llevan uno mas; los demas no.
        {"'=x", "''=x"},
        {"''+y", "'''+y"},
        {"'hola", "'hola"},
        {"'", "'"},
        {"a=b", "a=b"},
        {"", ""},
    };
    std::vector<AntiguosAlumnos> fichas;
    for (const Caso& c : casos) {
        AntiguosAlumnos a = ficha(-5, c.texto, "");
        a.CC.Oficina = -1;
        a.CC.NumCuenta = -3;
        fichas.push_back(a);
    }
    Dir d;
    crea_registro(d, "alum.dbf", fichas);
    Resultado r1 = ejecuta(d, "exporta alum.dbf");
    ASSERT_EQ(r1.estado, 0) << r1.errores;
    std::string csv = r1.salida;
    size_t desde = csv.find("\r\n") + 2;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // Los numeros negativos, tal cual: solo los textos llevan apostrofo.
        std::string fila = std::string("-5,") + c.celda + ",,,,,0,,,-1,0,0,-3,,,,,,,,,,\r\n";
        ASSERT_EQ(csv.compare(desde, fila.size(), fila), 0) << csv.substr(desde, fila.size());
        desde += fila.size();
    }
    escribe(d / "uno.csv", csv);
    Resultado ri = ejecuta(d, "importa uno.csv nuevo.dbf");
    ASSERT_EQ(ri.estado, 0) << ri.errores;
    std::vector<AntiguosAlumnos> leidas = lee_registro(d, "nuevo.dbf");
    ASSERT_EQ(leidas.size(), fichas.size());
    for (size_t i = 0; i < fichas.size(); i++)
        EXPECT_EQ(memcmp(&leidas[i], &fichas[i], sizeof(AntiguosAlumnos)), 0) << casos[i].texto;
    EXPECT_EQ(ejecuta(d, "exporta nuevo.dbf").salida, csv);
}

// Una importacion que recibe SIGTERM o SIGINT mientras lee la entrada: lo dice, sale con 4 y el
// registro queda como estaba.
TEST(DatosInterrumpida, UnaSenalParaLaImportacionSinAnadirNada) {
    for (const char* senal : {"TERM", "INT"}) {
        SCOPED_TRACE(senal);
        for (const char* destino : {"alum.dbf", "nuevo.dbf"}) {
            SCOPED_TRACE(destino);
            Dir d;
            crea_registro(d, "alum.dbf", {ficha(1, "ANA", "YA ESTABA")});
            std::string antes = lee(d / "alum.dbf");
            const char* e = getenv("ALUMNOS_PRUEBA_DATOS_BIN");
            std::string programa = e && *e ? e : ALUMNOS_DATOS_BIN;
            std::string orden = "cd '" + d.ruta + "' && mkfifo tubo && { '" + programa +
                                "' importa - " + destino +
                                " <tubo >sal 2>err & p=$!; exec 3>tubo; "
                                "printf 'Nombre\\r\\nLUIS\\r\\n' >&3; sleep 0.5; kill -" +
                                senal +
                                " $p; sleep 0.3; printf 'EVA\\r\\n' >&3; exec 3>&-; wait $p; "
                                "echo $? >estado; }";
            ASSERT_EQ(std::system(orden.c_str()), 0);
            EXPECT_EQ(lee(d / "estado"), "4\n");
            EXPECT_NE(lee(d / "err").find("interrumpida; no se ha añadido nada"), std::string::npos)
                << lee(d / "err");
            EXPECT_TRUE(lee(d / "alum.dbf") == antes);
            EXPECT_FALSE(existe(d / "nuevo.dbf"));
        }
    }
}

} // namespace
