// Las opciones del main real, con el programa de eco: ayuda, version, usos malos y el
// directorio de trabajo que se crea.
#include "eco.h"

#include <gtest/gtest.h>

using escenario::DirTemporal;
using escenario::lee_fichero;
using escenario::Resultado;

TEST(Opciones, AyudaVersionErroresYDirectorioNuevo) {
    DirTemporal d;
    Resultado r = eco::con(d, "--help");
    EXPECT_EQ(r.estado, 0);
    EXPECT_NE(r.salida.find("Uso: alumnos"), std::string::npos);
    EXPECT_NE(r.salida.find("--headless"), std::string::npos);
    r = eco::con(d, "--version");
    EXPECT_EQ(r.estado, 0);
    EXPECT_EQ(r.salida.compare(0, 8, "alumnos "), 0);

    const char* malas[] = {"--nada",
                           "--headless",
                           "--script g.txt",
                           "--scale 0",
                           "--scale x",
                           "--dir",
                           "--headless --script g.txt --time 2026-13-01"};
    escenario::escribe_fichero(d / "g.txt", "key q\n");
    for (const char* m : malas) {
        r = eco::con(d, m);
        EXPECT_EQ(r.estado, 2) << m;
        EXPECT_NE(r.errores.find("alumnos: "), std::string::npos) << m;
        EXPECT_EQ(r.salida, "") << m;
    }

    // Un directorio de trabajo que falta se crea con datos/ vacio (sin mas que el fichero
    // oculto del cerrojo de la copia en marcha).
    r = eco::con(d, "--headless --script g.txt --dir nuevo/trabajo");
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_TRUE(escenario::existe(d / "nuevo/trabajo/datos"));
    EXPECT_EQ(std::system(("rm '" + d.ruta + "/nuevo/trabajo/datos/.cerrojo' && rmdir '" + d.ruta +
                           "/nuevo/trabajo/datos'")
                              .c_str()),
              0);
    // Uno que existe sin datos/ recibe uno vacio; uno con DATOS/ en mayusculas, no otro.
    escenario::DirTemporal::mkdir_p(d / "viejo");
    escenario::DirTemporal::mkdir_p(d / "dos/DATOS");
    r = eco::con(d, "--headless --script g.txt --dir viejo");
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_TRUE(escenario::existe(d / "viejo/datos"));
    r = eco::con(d, "--headless --script g.txt --dir dos");
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_FALSE(escenario::existe(d / "dos/datos"));
    // Por omision, bajo XDG_DATA_HOME.
    std::string orden = "cd '" + d.ruta + "' && XDG_DATA_HOME='" + d.ruta + "/xdg' '" +
                        escenario::programa_propio(ECO_BIN) +
                        "' --headless --script g.txt >/dev/null 2>&1";
    EXPECT_EQ(std::system(orden.c_str()), 0);
    EXPECT_TRUE(escenario::existe(d / "xdg/alumnos/datos"));
}

TEST(Opciones, DirectorioDeTrabajoQueNoSePuedeUsarEnCastellano) {
    DirTemporal d;
    escenario::escribe_fichero(d / "g.txt", "key q\n");
    escenario::escribe_fichero(d / "fichero", "no es un directorio");
    struct Caso {
        const char* dir;
        std::string linea;
    } casos[] = {
        {"fichero", "alumnos: no se puede crear el directorio de trabajo " + d.ruta +
                        "/fichero: ya existe un fichero con ese nombre\n"},
        {"fichero/trabajo", "alumnos: no se puede crear el directorio de trabajo " + d.ruta +
                                "/fichero/trabajo: una parte de la ruta no es un directorio\n"},
    };
    for (const Caso& c : casos) {
        Resultado r = eco::con(d, std::string("--headless --script g.txt --dir ") + c.dir);
        EXPECT_EQ(13, r.estado) << c.dir; // hay otra cosa donde tendria que haber un directorio
        EXPECT_EQ(c.linea, r.errores) << c.dir;
        EXPECT_EQ("", r.salida) << c.dir;
    }
}
