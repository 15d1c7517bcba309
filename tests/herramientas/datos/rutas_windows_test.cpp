// alumnos-datos de Windows (con Wine): las rutas con '\' y '/', con letra de unidad, valen en
// todas las ordenes que escriben o leen el registro.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "herramienta.h"

using namespace herramienta;

namespace {

// La ruta de Linux de la prueba como la ve Wine (la unidad Z: es la raiz).
std::string en_windows(const std::string& ruta, char barra) {
    std::string r = "Z:" + ruta;
    for (char& c : r)
        if (c == '/') c = barra;
    return r;
}

TEST(DatosRutasWindows, BarrasInvertidasYLetraDeUnidad) {
    const char* e = getenv("ALUMNOS_PRUEBA_DATOS_BIN");
    if (!e || !*e) GTEST_SKIP() << "solo con la herramienta de Windows";
    Dir d;
    ASSERT_EQ(mkdir((d / "datos").c_str(), 0700), 0);
    escribe(d / "uno.csv", "Nombre,Apellidos\r\nANA,GIL\r\nLUIS,PAZ\r\n");
    const std::string abs_inv = en_windows(d / "datos/alum.dbf", '\\');
    const std::string abs_mixta = en_windows(d.ruta, '/') + "\\datos/alum.dbf";
    struct Caso {
        std::string orden;
        int estado;
        const char* dice; // en la salida
    } casos[] = {
        {"importa uno.csv 'datos\\alum.dbf'", 0, "Añadidos 2"},
        {"importa '" + en_windows(d / "uno.csv", '\\') + "' '" + abs_inv + "'", 0, "Añadidos 2"},
        {"info 'datos\\alum.dbf'", 0, "Registros vivos: 4"},
        {"verifica '" + abs_mixta + "'", 0, "es consistente"},
        {"compacta '" + abs_inv + "'", 0, "no tiene huecos libres"},
        {"repara 'datos\\alum.dbf'", 0, "no necesita"},
        {"exporta '" + abs_mixta + "' -o 'datos\\sal.csv'", 0, ""},
    };
    for (const Caso& c : casos) {
        Resultado r = ejecuta(d, c.orden);
        EXPECT_EQ(r.estado, c.estado) << c.orden << "\n" << r.errores;
        EXPECT_NE(r.salida.find(c.dice), std::string::npos) << c.orden << "\n" << r.salida;
    }
    EXPECT_EQ(lee_registro(d, "datos/alum.dbf").size(), 4u);
    EXPECT_NE(lee(d / "datos/sal.csv").find("LUIS,PAZ"), std::string::npos);
}

} // namespace
