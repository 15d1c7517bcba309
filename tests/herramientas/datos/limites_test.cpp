// alumnos-datos ante tamanos hostiles con la memoria limitada (ulimit -v 200000): un tamano de
// registro que no es de ninguna clase en un fichero disperso de 4 GiB, cuentas de la cabecera
// que pasan del fichero, entradas sin fin y valores enormes. Nada revienta, cada uno se niega
// con su mensaje y su estado, los mensajes no repiten valores enteros y nada se escribe.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <string>

#include "herramienta.h"

using namespace herramienta;

namespace {

// La herramienta en dir con la memoria limitada; antes, si se da, una orden que le da la
// entrada por una tuberia.
Resultado limitada(const Dir& d, const std::string& argumentos, const std::string& fuente) {
    std::string fs = d / ".salida", fe = d / ".errores";
    std::string orden = "cd '" + d.ruta + "' && " + (fuente.empty() ? "" : fuente + " | ") +
                        "(ulimit -v 200000 && exec '" ALUMNOS_DATOS_BIN "' " + argumentos + " >'" +
                        fs + "' 2>'" + fe + "'" + (fuente.empty() ? " </dev/null" : "") + ")";
    int st = std::system(orden.c_str());
    Resultado r;
    r.estado = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.salida = lee(fs);
    r.errores = lee(fe);
    return r;
}

// Una cabecera de fichero de registros con el tamano de registro y las cuentas dadas, en un
// fichero disperso de la longitud dada.
void disperso(const std::string& ruta, int32_t S, int32_t N, int32_t T, off_t longitud) {
    std::string h = std::string("BDatos::ZQ::") + '\0' + '\x1A' + '\x01' + '\0';
    h += std::string(245 - h.size(), '\0');
    pon32(h, 233, N);
    pon32(h, 237, T);
    pon32(h, 241, S);
    escribe(ruta, h);
    ASSERT_EQ(0, truncate(ruta.c_str(), longitud));
}

} // namespace

// Con AddressSanitizer el programa reserva de entrada mucha mas memoria de la que deja el limite.
#if defined(__SANITIZE_ADDRESS__)
#define CON_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CON_ASAN 1
#endif
#endif

TEST(DatosLimites, TamanosHostilesSeNieganConLaMemoriaLimitada) {
#ifdef CON_ASAN
    GTEST_SKIP() << "un limite de memoria no vale con AddressSanitizer";
#endif
    Dir d;
    const off_t G4 = off_t(4) << 30;
    disperso(d / "cero.dbf", 0, 1000, 2000000000, G4);
    disperso(d / "uno.dbf", 1, 10, 10, G4);
    // Un registro bueno de dos fichas cuya cabecera cuenta muchas mas de las que tiene.
    crea_registro(d, "cuenta.dbf", {ficha(1, "ANA", "GIL"), ficha(2, "LUIS", "PEREZ")});
    std::string c = lee(d / "cuenta.dbf");
    pon32(c, 233, INT_MAX);
    pon32(c, 237, INT_MAX);
    escribe(d / "cuenta.dbf", c);
    // Valores largos, pero en filas que caben: los mensajes los citan cortados.
    escribe(d / "largo.csv",
            "CodPostal," + std::string(1000, 'C') + "\r\n" + std::string(1000, '1') + ",x\r\n");
    escribe(d / "valor.csv", "CodPostal\r\n" + std::string(1000, '1') + "\r\n");
    escribe(d / "bueno.csv", "Nombre\r\nANA\r\n");

    struct Caso {
        const char* argumentos;
        const char* fuente; // la que da la entrada estandar, o ""
        int estado;
        std::string dice;
    };
    const char* const CLASES = "(1337, 669 o 628 bytes)";
    const std::string cortado = "\xE2\x80\xA6\xC2\xBB"; // "…»"
    const Caso casos[] = {
        {"info cero.dbf", "", 2, CLASES},
        {"verifica cero.dbf", "", 2, CLASES},
        {"exporta cero.dbf", "", 2, CLASES},
        {"etiquetas cero.dbf -o e.pdf", "", 2, CLASES},
        {"repara cero.dbf", "", 2, CLASES},
        {"compacta cero.dbf", "", 2, CLASES},
        {"importa bueno.csv cero.dbf", "", 2, CLASES},
        {"verifica uno.dbf", "", 2, CLASES},
        {"repara uno.dbf", "", 2, CLASES},
        // Cuentas mas alla del fichero: un fichero con problemas, que repara arregla.
        {"verifica cuenta.dbf", "", 1, "implica"},
        {"exporta cuenta.dbf", "", 1, "repárelo"},
        {"compacta cuenta.dbf", "", 1, "repárelo"},
        // Entradas sin fin: una sola fila, lineas vacias, filas de datos.
        {"importa /dev/zero n.dbf", "", 2, "no es un fichero normal"},
        {"importa - n.dbf", "cat /dev/zero", 2, "pasa de 64 KiB"},
        {"importa - n.dbf", "yes ''", 2, "pasa de 256 MiB"},
        {"importa - n.dbf", "(printf 'Nombre\\n'; yes ANA)", 2, "más de 1000000 filas"},
        {"importa largo.csv n.dbf", "", 1, std::string(60, 'C') + cortado},
        {"importa valor.csv n.dbf", "", 1, std::string(60, '1') + cortado},
        {"repara cuenta.dbf", "", 0, "Reparado"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.fuente) + " " + k.argumentos);
        Resultado r = limitada(d, k.argumentos, k.fuente);
        EXPECT_EQ(r.estado, k.estado) << r.salida << r.errores;
        EXPECT_NE((r.salida + r.errores).find(k.dice), std::string::npos) << r.errores;
        // Los mensajes no crecen con lo que se les da.
        EXPECT_LT(r.errores.size(), 1500u) << r.errores.substr(0, 300);
    }
    // Nada escrito en los ficheros que se negaron.
    struct stat st;
    ASSERT_EQ(0, stat((d / "cero.dbf").c_str(), &st));
    EXPECT_EQ(st.st_size, G4);
    std::ifstream f(d / "cero.dbf", std::ios::binary);
    std::string h(245, '\0');
    f.read(&h[0], 245);
    EXPECT_EQ(lee32(h, 237), 2000000000);
    EXPECT_FALSE(existe(d / "cero.dbf.bak"));
    EXPECT_FALSE(existe(d / "e.pdf"));
    EXPECT_FALSE(existe(d / "n.dbf"));
    EXPECT_EQ(lee_registro(d, "cuenta.dbf").size(), 2u);
}
