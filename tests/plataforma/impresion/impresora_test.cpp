// La impresora de la capa, con el programa de eco: la orden recibe UTF-8 o los bytes en bruto,
// los trabajos acaban en la espera, y sin orden la impresora no esta lista.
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

    // El trabajo acaba en la espera siguiente: la segunda impresion es otro trabajo.
    r = eco::guion(d, "key p\nkey p\nkey q\n", "--printer 'cat >> bruto.txt' --printer-raw");
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(lee_fichero(d / "bruto.txt"), "Gesti\xA2n\r\n\fGesti\xA2n\r\n\f");

    // Mirar el teclado entre linea y linea no parte el listado; medio segundo esperando, si.
    r = eco::guion(d, "key e\nkey e\nkey q\n", "--printer 'cat > lineas.txt'");
    EXPECT_EQ(r.estado, 0) << r.errores;
    const std::string cinco = "linea 0\r\nlinea 1\r\nlinea 2\r\nlinea 3\r\nlinea 4\r\n";
    EXPECT_EQ(lee_fichero(d / "lineas.txt"), cinco + cinco);
    r = eco::guion(d, "key e\nwait 600\nkey e\nkey q\n", "--printer 'cat > lineas.txt'");
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(lee_fichero(d / "lineas.txt"), cinco);

    struct Caso {
        const char* extra;
    } no_listas[] = {
        {"--printer 'exit 3'"},
        {"--printer 'orden-que-no-existe-en-ninguna-parte'"},
    };
    for (const Caso& c : no_listas) {
        r = eco::guion(d, "key p\nkey q\n", c.extra);
        EXPECT_EQ(r.estado, 0) << c.extra;
        EXPECT_NE(r.salida.find("impresora 28"), std::string::npos) << c.extra << r.salida;
    }
    // Sin --printer y sin lp en el PATH: no lista, y lo impreso no va a ninguna parte.
    std::string orden = "cd '" + d.ruta + "' && PATH=/nada '" +
                        escenario::programa_propio(ECO_BIN) +
                        "' --headless --script guion.txt --dir . >salida.txt 2>&1";
    escenario::escribe_fichero(d / "guion.txt", "key p\nkey q\n");
    EXPECT_EQ(std::system(orden.c_str()), 0);
    EXPECT_NE(lee_fichero(d / "salida.txt").find("impresora 28"), std::string::npos);
}
