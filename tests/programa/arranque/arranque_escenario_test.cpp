// El arranque y el cierre del programa de verdad: primer arranque, configuracion guardada,
// ficheros de configuracion malos, fuente que falta, /BLINK y el ciclo del tic.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "menu_comun.h"
#include "BDatos.h"
#include "dos_cp850.h"
#include "escenario.h"
#include "fabrica.h"

using escenario::DirTemporal;
using escenario::lee_fichero;

namespace {

// "Salir": a la entrada 0, arriba y Intro.
const char* const SALIR = "key Home\nkey Up\nkey Enter\n";

// The expected texts are written with CP850 bytes, such as \xA2 for an accented o, while the
// captured output is compared as UTF-8.
std::string Utf8(const std::string& cp850) {
    return cp850_a_utf8(cp850);
}

// The text that a normal exit leaves on standard output. It is compared whole, so the spaces that
// pad each line count too.
std::string Creditos() {
    return Utf8("\nRegistro de Antiguos Alumnos - equipo de desarrollo  "
                "\nCorreo electr\xA2nico: antiguos.alumnos@example.org     "
                "\nP\xA0gina web: http://www.example.org/antiguos-alumnos  "
                "\n                                                     ");
}

} // namespace

TEST(Arranque, PrimerArranqueCreaLaConfiguracionDeFabrica) {
    DirTemporal dir;
    escenario::Resultado r = escenario::ejecuta(dir, SALIR);
    ASSERT_EQ(0, r.estado) << r.errores;
    EXPECT_EQ(Creditos(), r.salida);
    std::string f = lee_fichero(dir / "datos/config.cfg");
    // 245 bytes of header, 5 that precede the record and 669 of record make 919.
    ASSERT_EQ(919u, f.size());
    EXPECT_EQ(Cabecera(1, 1, 669), f.substr(0, 245));
    // The length is given because the literal contains zeros and would otherwise stop after its
    // first byte.
    EXPECT_EQ(std::string("\x20\0\0\0\0", 5), f.substr(245, 5));
    // Compared byte by byte so that a failure names the offset of the first field that differs.
    std::string registro = f.substr(250), esperado = ImagenFabrica();
    for (size_t i = 0; i < esperado.size(); i++)
        ASSERT_EQ(esperado[i], registro[i]) << "byte " << i;
}

TEST(Arranque, CargaLaConfiguracionGuardadaYNoLaReescribe) {
    DirTemporal dir;
    std::string reg = ImagenFabrica();
    reg[0] = 1; // trama solida
    reg[1] = 2; // en verde
    std::string fichero = FicheroConfig(reg);
    escenario::escribe_fichero(dir / "datos/config.cfg", fichero);
    // The slash binds tighter than the plus, so the line break goes in with the file name and ends
    // the shot command before the keys of SALIR.
    escenario::Resultado r = escenario::ejecuta(dir, "shot " + dir / "fondo.png\n" + SALIR);
    ASSERT_EQ(0, r.estado) << r.errores;
    escenario::Imagen im = escenario::lee_png(dir / "fondo.png");
    ASSERT_TRUE(im.valida());
    // Entre el logotipo y las entradas del menu solo hay fondo.
    EXPECT_EQ(escenario::color_ega(2), im.pixel(340, 300));
    EXPECT_EQ(escenario::color_ega(2), im.pixel(5, 476));
    // The same bytes after the run show that starting and leaving do not rewrite a configuration
    // that was read well.
    EXPECT_EQ(fichero, lee_fichero(dir / "datos/config.cfg"));
}

TEST(Arranque, RegistroCortadoDejaLosValoresDeFabrica) {
    DirTemporal dir;
    std::string reg = ImagenFabrica();
    reg[0] = 1; // trama solida
    reg[1] = 2; // en verde, pero el registro no esta entero
    // Keeps the header, the 5 bytes and only the first 100 of the 669 of the record. Bytes 0 and 1
    // are among them, so a program that accepted the partial record would paint the background
    // green.
    std::string fichero = FicheroConfig(reg).substr(0, 250 + 100);
    escenario::escribe_fichero(dir / "datos/config.cfg", fichero);
    escenario::Resultado r = escenario::ejecuta(dir, "shot " + dir / "fondo.png\n" + SALIR);
    ASSERT_EQ(0, r.estado) << r.errores;
    escenario::Imagen im = escenario::lee_png(dir / "fondo.png");
    ASSERT_TRUE(im.valida());
    // The factory background need not be one flat colour, so a single pixel would prove little.
    // The 60 by 20 area is counted instead: no green at all and at least some blue.
    int verdes = 0, azules = 0;
    for (int y = 290; y < 310; y++)
        for (int x = 330; x < 390; x++) {
            verdes += im.pixel(x, y) == escenario::color_ega(2);
            azules += im.pixel(x, y) == escenario::color_ega(1);
        }
    EXPECT_EQ(0, verdes);
    EXPECT_GT(azules, 0);
    EXPECT_EQ(fichero, lee_fichero(dir / "datos/config.cfg"));
}

TEST(Arranque, FicheroSinRegistrosRecibeLosDeFabrica) {
    DirTemporal dir;
    // A header that announces no records is valid, unlike the damaged ones further down: the
    // program adds the factory record and ends normally.
    escenario::escribe_fichero(dir / "datos/config.cfg", Cabecera(0, 0, 669));
    escenario::Resultado r = escenario::ejecuta(dir, SALIR);
    ASSERT_EQ(0, r.estado) << r.errores;
    std::string f = lee_fichero(dir / "datos/config.cfg");
    ASSERT_EQ(919u, f.size());
    EXPECT_EQ(ImagenFabrica(), f.substr(250));
}

// Ni el menu, ni sus submenus, ni las fichas, ni el editor del entorno se caen con ella.
TEST(Arranque, ConfiguracionFueraDeRangoNoRompeNada) {
    DirTemporal dir;
    std::string reg = ImagenFabrica();
    // Spoils bytes 0 to 11; byte 12 keeps its factory value.
    for (int i = 0; i < 12; i++)
        reg[i] = char(0xF7); // colores y trama imposibles
    // Fills the 80 bytes from 13 to 92 without leaving a zero, so reading them as a C string would
    // run on into the next field.
    for (size_t i = 13; i < 93; i++)
        reg[i] = 'x'; // PrintTo sin terminar
    for (size_t i = 498; i < 658; i++)
        reg[i] = 'y'; // las dos rutas sin terminar
    std::string fichero = FicheroConfig(reg);
    escenario::escribe_fichero(dir / "datos/config.cfg", fichero);
    // The picture is taken before any key, and then each screen is opened and left in turn. The
    // environment editor comes last, and SALIR needs the main menu to be back.
    escenario::Resultado r =
        escenario::ejecuta(dir, "wait 300\nshot " +
                                    dir / "raro.png\nkey O\nkey Esc\nkey L\nkey Esc\nkey G\nkey "
                                          "Esc\nkey M\nkey 6\n" +
                                    menu::SaleDelEntorno() + SALIR);
    ASSERT_EQ(0, r.estado) << r.errores;
    EXPECT_TRUE(escenario::lee_png(dir / "raro.png").valida());
    // El editor del entorno la guarda al salir; sigue siendo un solo registro.
    EXPECT_EQ(919u, lee_fichero(dir / "datos/config.cfg").size());
}

TEST(Arranque, ConfiguracionMalaTerminaConCodigo1) {
    std::string bueno = FicheroConfig(ImagenFabrica());
    // Each case spoils one thing. The first is coherent in itself, 5 + 600 bytes for records of
    // 600, so only the size is wrong; the second changes just the version; the third ends inside
    // the header.
    struct Caso {
        const char* nombre;
        std::string contenido;
    } casos[] = {
        {"otro tamano", Cabecera(1, 1, 600) + std::string(605, 'a')},
        {"otra version", Cabecera(1, 1, 669, 2) + bueno.substr(245)},
        {"cortado", bueno.substr(0, 100)},
        {"vacio", ""},
    };
    std::string esperado =
        Utf8(std::string("\nSe produjo un codigo de error 1, subcodigo no disponible "
                         "\n BDatos gener\xA2 el error de salida. |ERROR DE ACCESO| "
                         "\n> ") +
             MensajesBDatos[3] + "_");
    for (const Caso& c : casos) {
        DirTemporal dir;
        escenario::escribe_fichero(dir / "datos/config.cfg", c.contenido);
        escenario::Resultado r = escenario::ejecuta(dir, SALIR);
        EXPECT_EQ(1, r.estado) << c.nombre;
        EXPECT_EQ(esperado, r.salida) << c.nombre;
        // The rejected file must stay as it was, not be replaced by the factory one, and the
        // program must stop before creating the database.
        EXPECT_EQ(c.contenido, lee_fichero(dir / "datos/config.cfg")) << c.nombre;
        EXPECT_FALSE(escenario::existe(dir / "datos/alum.dbf")) << c.nombre;
    }
}

TEST(Arranque, SinFuenteTerminaConElErrorDeCodigo0YUnEstadoQueNoEsElDeBien) {
    // Una instalacion con todo menos la fuente; o con un directorio en su sitio.
    for (bool directorio : {false, true}) {
        DirTemporal dir, instalacion;
        // Only systm is copied, so the fonts directory does not exist in this installation.
        std::system(
            ("cp -r '" FUENTES_DIR "/instalacion/systm' '" + instalacion.ruta + "/'").c_str());
        // On Linux a directory can be opened for reading and fails only when it is read, so
        // checking that the open worked would not catch this case.
        if (directorio)
            std::system(("mkdir -p '" + instalacion.ruta + "/fonts/vent_msg.fnt'").c_str());
        // La variable vuelve como estaba: las pruebas siguientes del mismo proceso la usan.
        const char* antes = getenv("ALUMNOS_INSTALACION");
        // Copied into a string because the setenv below may invalidate the pointer that getenv
        // returned.
        std::string guardada = antes ? antes : "";
        setenv("ALUMNOS_INSTALACION", instalacion.ruta.c_str(), 1);
        escenario::Resultado r = escenario::ejecuta(dir, SALIR);
        if (antes)
            setenv("ALUMNOS_INSTALACION", guardada.c_str(), 1);
        else
            unsetenv("ALUMNOS_INSTALACION");
        EXPECT_EQ(10, r.estado) << directorio; // el estado de un error fatal de codigo 0
        EXPECT_EQ("\a\nArchivo fonts\\vent_msg.fnt no encontrado.\n"
                  "\nSe produjo un codigo de error 0, subcodigo no disponible "
                  "\n Error Desconocido "
                  "\n> No se encuentra el archivo de fuentes_",
                  r.salida)
            << directorio;
        // The font is missed before the configuration is created, so a failed start leaves no
        // config.cfg behind.
        EXPECT_FALSE(escenario::existe(dir / "datos/config.cfg")) << directorio;
    }
}

TEST(Arranque, CicloDelTicYBlink) {
    // Entradas 11 y 13 tras 1, 7, 8, 16 y 17 tics.
    const std::string animado =
        "tic 1: 2 58\ntic 7: 2 58\ntic 8: 4 60\ntic 16: 4 60\ntic 17: 2 58\n";
    // With the switch the two values stay fixed from the first tic, while without it they change
    // at tic 8 and return at tic 17.
    const std::string quieto =
        "tic 1: 59 61\ntic 7: 59 61\ntic 8: 59 61\ntic 16: 59 61\ntic 17: 59 61\n";
    // The switch is accepted in upper or lower case and with another argument after it, but only
    // as a whole word: /BLINKS still animates. esperado is a reference, so both texts must outlive
    // the table.
    struct Caso {
        const char* argumentos;
        const std::string& esperado;
    } casos[] = {{"", animado}, {"/blink", quieto}, {"/BlInK otro", quieto}, {"/BLINKS", animado}};
    for (const Caso& c : casos) {
        DirTemporal dir;
        // Runs the test bench program instead of the real one, with no keys and a fixed date. Its
        // tic lines come out on the error stream, so that stream is compared whole.
        escenario::Resultado r = escenario::ejecuta(dir, "", c.argumentos, "2026-03-02 10:30:00",
                                                    escenario::programa_propio(BANCO_ARRANQUE_BIN));
        EXPECT_EQ(0, r.estado) << c.argumentos << r.errores;
        EXPECT_EQ(c.esperado, r.errores) << c.argumentos;
        EXPECT_EQ(Creditos(), r.salida) << c.argumentos;
    }
}
