// Lo que cuelga del menu: la ayuda, los listados con y sin registro, los modulos (fichas y
// entorno) con la vuelta al menu, y el fichero de objetos que falta.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "ALUM_GST.h"
#include "BDatos.h"
#include "dos_cp850.h"
#include "menu_comun.h"

using escenario::DirTemporal;
using escenario::lee_png;

namespace {

// Home goes to the first entry and Up wraps round from it to the exit entry, so this works from
// whichever main menu entry is selected.
const char* const SALIR = "key Home\nkey Up\nkey Enter\n";

void EscribeRegistro(const DirTemporal& dir) {
    AntiguosAlumnos a;
    // Fields that are not filled in below stay at zero, and the copied strings are followed by
    // zeros.
    std::memset(&a, 0, sizeof a);
    std::strcpy(a.Nombre, "Ana");
    std::strcpy(a.Apellidos, "Ruiz");
    dos_pon_directorios(dir.ruta, dir.ruta);
    BDatos b;
    ASSERT_EQ(0, b.AbrirReg("datos\\alum.dbf", 1337));
    ASSERT_EQ(0, b.InsReg(&a, -1, 1));
    // The file is closed before returning, so the program started afterwards finds the record
    // already written.
    b.CerrarReg();
}

} // namespace

// Home comes before the last capture so that the selection ring is back on the first entry, as in
// the first one. The strip from 289 to 309 is not compared because the message moves there.
TEST(Modulos, AyudaSeMuestraYSeQuita) {
    DirTemporal dir;
    escenario::Resultado r = escenario::ejecuta(dir,
                                                "shot " + dir / "antes.png\nkey A\nshot " +
                                                    dir / "ayuda.png\nkey Enter\nkey Home\nshot " +
                                                    dir / "despues.png\n" + SALIR,
                                                "/BLINK");
    ASSERT_EQ(0, r.estado) << r.errores;
    escenario::Imagen antes = lee_png(dir / "antes.png"), ayuda = lee_png(dir / "ayuda.png"),
                      despues = lee_png(dir / "despues.png");
    EXPECT_FALSE(menu::ZonaIgual(antes, ayuda, 180, 180, 460, 300));
    EXPECT_TRUE(menu::ZonaIgual(antes, despues, 0, 0, 639, 288));
    EXPECT_TRUE(menu::ZonaIgual(antes, despues, 0, 310, 639, 479));
    escenario::guarda_captura(dir / "ayuda.png", "menu_ayuda.png");
}

// No record file is prepared. Both listings must come back to the menu without creating an empty
// one or leaving any printed output.
TEST(Modulos, ListadosSinRegistroNoHacenNada) {
    DirTemporal dir;
    escenario::Resultado r =
        escenario::ejecuta(dir, std::string("key L\nkey 1\nkey L\nkey 3\n") + SALIR, "/BLINK");
    ASSERT_EQ(0, r.estado) << r.errores;
    EXPECT_FALSE(escenario::existe(dir / "datos/alum.dbf"));
    EXPECT_FALSE(escenario::existe(dir / "PrnFile.out"));
}

// The names are printed to PrnFile.out, while the bank listing is cancelled with Esc; the capture
// comes before the Enter that dismisses what follows.
TEST(Modulos, ListadoDeNombresYBancosCancelado) {
    DirTemporal dir;
    EscribeRegistro(dir);
    escenario::Resultado r = escenario::ejecuta(
        dir, "key L\nkey 1\nkey L\nkey 3\nkey Esc\nshot " + dir / "aviso.png\nkey Enter\n" + SALIR,
        "/BLINK");
    ASSERT_EQ(0, r.estado) << r.errores;
    std::string impreso = escenario::lee_fichero(dir / "PrnFile.out");
    EXPECT_NE(std::string::npos, impreso.find("Ruiz"));
    EXPECT_TRUE(lee_png(dir / "aviso.png").valida());
}

// The vector comparison requires exactly one button with the ring: number 1 on return from the
// record cards and number 7 after the environment, the entries they were opened from.
TEST(Modulos, LosModulosVuelvenAlMenu) {
    DirTemporal dir;
    EscribeRegistro(dir);
    escenario::Resultado r = escenario::ejecuta(
        dir,
        "key G\nkey Esc\nshot " + dir / "tras_fichas.png\nkey M\nkey 6\n" + menu::SaleDelEntorno() +
            "shot " + dir / "tras_entorno.png\n" + SALIR,
        "/BLINK");
    ASSERT_EQ(0, r.estado) << r.errores;
    EXPECT_EQ(std::vector<int>{1}, menu::ConAnillo(lee_png(dir / "tras_fichas.png"), 1));
    EXPECT_EQ(std::vector<int>{7}, menu::ConAnillo(lee_png(dir / "tras_entorno.png"), 1));
}

TEST(Modulos, SinFicheroDeObjetosTerminaConCodigo3) {
    DirTemporal dir, instalacion;
    // Just the fonts are copied, so this installation has no systm directory and the button
    // objects cannot be loaded.
    std::system(("cp -r '" FUENTES_DIR "/instalacion/fonts' '" + instalacion.ruta + "/'").c_str());
    // The program inherits this variable when it is launched. It is removed straight after the
    // run, before any check, so that later tests in this process do not use the incomplete
    // installation.
    setenv("ALUMNOS_INSTALACION", instalacion.ruta.c_str(), 1);
    escenario::Resultado r = escenario::ejecuta(dir, SALIR);
    unsetenv("ALUMNOS_INSTALACION");
    EXPECT_EQ(3, r.estado);
    // The expected text is written in code page 850, where \xA2 is ó and \xA3 is ú, and is
    // converted because the captured output is UTF-8. The whole output must match, line breaks
    // included.
    EXPECT_EQ(cp850_a_utf8("\nSe produjo un codigo de error 3, subcodigo no disponible "
                           "\n Fall\xA2 en alg\xA3n punto del men\xA3 principal"
                           "\n> Kaluma Boton, no pudo cargar los botones_"),
              r.salida);
}
