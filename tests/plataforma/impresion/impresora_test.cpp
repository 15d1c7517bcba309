// La impresora de la capa, con el programa de eco: la orden recibe UTF-8 o los bytes en bruto,
// un trabajo va de su principio a su final sin que el tiempo lo parta, el estado no lanza la
// orden, y sin orden la impresora no esta lista.
#include "eco.h"

#include <gtest/gtest.h>

using escenario::DirTemporal;
using escenario::lee_fichero;
using escenario::Resultado;

TEST(Impresora, OrdenRecibeUtf8OBrutoYSinOrdenNoEstaLista) {
    DirTemporal d;
    Resultado r = eco::guion(d, "key p\nkey q\n", "--printer 'cat > impreso.txt'");
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_NE(r.salida.find("impresora 90"), std::string::npos) << r.salida;
    EXPECT_EQ(lee_fichero(d / "impreso.txt"), "Gesti\xC3\xB3n\r\n\f");

    // Cada listado es su trabajo: la segunda impresion es otro.
    r = eco::guion(d, "key p\nkey p\nkey q\n", "--printer 'cat >> bruto.txt' --printer-raw");
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(lee_fichero(d / "bruto.txt"), "Gesti\xA2n\r\n\fGesti\xA2n\r\n\f");

    // Lo que va de un principio a un final es un trabajo, por mucho que se espere en medio (con
    // > cada trabajo vacia el fichero: queda el ultimo).
    const std::string cinco = "linea 0\r\nlinea 1\r\nlinea 2\r\nlinea 3\r\nlinea 4\r\n";
    struct Trabajos {
        const char* guion;
        std::string impreso;
    } trabajos[] = {
        {"key A\nkey e\nwait 2000\nkey e\nkey C\nkey q\n", cinco + cinco},
        {"key A\nkey e\nkey C\nkey A\nkey e\nkey e\nkey C\nkey q\n", cinco + cinco},
        {"key A\nkey e\nkey C\nkey A\nkey e\nkey C\nkey q\n", cinco},
        // Sin principio ni final: uno que acaba al salir.
        {"key e\nwait 2000\nkey e\nkey q\n", cinco + cinco},
    };
    for (const Trabajos& t : trabajos) {
        r = eco::guion(d, t.guion, "--printer 'cat > lineas.txt'");
        EXPECT_EQ(r.estado, 0) << t.guion << r.errores;
        EXPECT_EQ(lee_fichero(d / "lineas.txt"), t.impreso) << t.guion;
    }

    // El estado no lanza la orden: una que no existe no esta lista; una que solo falla al
    // ejecutarse, si, y su trabajo se cuenta como uno que no llego.
    escenario::escribe_fichero(d / "lanzada.txt", "");
    r = eco::guion(d, "key E\nkey E\nkey q\n", "--printer 'rm lanzada.txt; cat >/dev/null'");
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(r.salida.find("impresora 28"), std::string::npos) << r.salida;
    EXPECT_TRUE(escenario::existe(d / "lanzada.txt"));
    struct Estado {
        const char* orden;
        const char* estado;
    } estados[] = {
        {"orden-que-no-existe-en-ninguna-parte", "impresora 28"},
        {"LANG=C orden-que-no-existe-en-ninguna-parte -d x", "impresora 28"},
        {"/no/existe/orden", "impresora 28"},
        {"cat >/dev/null", "impresora 90"},
        {"\"cat\" >/dev/null", "impresora 90"},
        {"exit 3", "impresora 90"}, // el ultimo: su trabajo no llega
    };
    for (const Estado& e : estados) {
        r = eco::guion(d, "key p\nkey q\n", std::string("--printer '") + e.orden + "'");
        EXPECT_EQ(r.estado, 0) << e.orden;
        EXPECT_NE(r.salida.find(e.estado), std::string::npos) << e.orden << r.salida;
    }
    EXPECT_NE(r.errores.find("no lleg\u00f3 a la impresora"), std::string::npos) << r.errores;
    // Sin --printer y sin lp en el PATH: no lista, y lo impreso no va a ninguna parte.
    std::string orden = "cd '" + d.ruta + "' && PATH=/nada '" +
                        escenario::programa_propio(ECO_BIN) +
                        "' --headless --script guion.txt --dir . >salida.txt 2>&1";
    escenario::escribe_fichero(d / "guion.txt", "key p\nkey q\n");
    EXPECT_EQ(std::system(orden.c_str()), 0);
    EXPECT_NE(lee_fichero(d / "salida.txt").find("impresora 28"), std::string::npos);
}
