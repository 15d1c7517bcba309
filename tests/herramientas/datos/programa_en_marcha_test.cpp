// alumnos-datos junto al programa en marcha sobre el mismo directorio: info, verifica y exporta
// funcionan; repara, compacta e importa no escriben nada y dicen por que, lleguen al fichero por
// la ruta que lleguen. Con el programa cerrado, escriben.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "copia_parada.h"

using escenario::DirTemporal;

namespace {

// Exit state that sets "the file is in use" apart from damage (1) and misuse (2).
const int EN_USO = 3;

struct Salida {
    int estado = -1;
    std::string texto;
};

// Runs from d.ruta, so the paths in the arguments are relative to it. Standard error is joined to
// the output, and texto therefore holds both the results and the refusals. Death by a signal
// becomes 128 plus its number and cannot be taken for EN_USO.
Salida Herramienta(const DirTemporal& d, const std::string& argumentos) {
    std::string orden = "cd '" + d.ruta + "' && '" ALUMNOS_DATOS_BIN "' " + argumentos + " >'" +
                        (d / "herramienta.txt") + "' 2>&1 </dev/null";
    int st = std::system(orden.c_str());
    Salida s;
    s.estado = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    s.texto = escenario::lee_fichero(d / "herramienta.txt");
    return s;
}

} // namespace

TEST(DatosConElProgramaEnMarcha, SoloLeeYLoQueEscribeSeNiegaHastaQueSeCierre) {
    DirTemporal d;
    // Cuatro alumnos, el segundo borrado: compacta tendria trabajo.
    ASSERT_TRUE(cortes::EscribeRegistro(d.ruta, {1, 2, 3, 4}));
    {
        dos_pon_directorios(d.ruta, "");
        BDatos b;
        ASSERT_EQ(0, b.AbrirReg("datos\\alum.dbf", 1337));
        ASSERT_EQ(0, b.DelReg(1));
        b.CerrarReg();
    }
    // The target is relative to the link's own directory. It gives the same file a second path, so
    // comparing path names would not be enough to notice that it is in use.
    ASSERT_EQ(0, symlink("datos", (d / "enlace").c_str()));
    escenario::escribe_fichero(d / "uno.csv", "Nombre\r\nNUEVO\r\n");
    const std::string antes = escenario::lee_fichero(d / "datos/alum.dbf");

    copias::CopiaParada programa;
    ASSERT_TRUE(programa.arranca(d.ruta, "", cortes::SALIR));
    const std::string dueno =
        "en uso por el programa (proceso " + std::to_string(programa.pid) + ")";
    struct Caso {
        const char* argumentos;
        int estado;
    } casos[] = {
        {"info datos/alum.dbf", 0},
        {"verifica datos/alum.dbf", 0},
        {"exporta datos/alum.dbf -o exportado.csv", 0},
        {"repara datos/alum.dbf", EN_USO},
        {"compacta datos/alum.dbf", EN_USO},
        {"importa uno.csv datos/alum.dbf", EN_USO},
        {"compacta enlace/alum.dbf", EN_USO},
        {"importa uno.csv enlace/alum.dbf", EN_USO},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.argumentos);
        Salida s = Herramienta(d, c.argumentos);
        EXPECT_EQ(c.estado, s.estado) << s.texto;
        // Compares two truth values: the message naming the owner process must appear in the
        // refusals and must be absent from the commands that only read.
        EXPECT_EQ(c.estado == EN_USO, s.texto.find(dueno) != std::string::npos) << s.texto;
        // All the cases share this file, so it is checked after each one to show which command
        // changed it.
        EXPECT_EQ(antes, escenario::lee_fichero(d / "datos/alum.dbf"));
        EXPECT_TRUE(programa.viva());
    }
    EXPECT_FALSE(escenario::existe(d / "datos/alum.dbf.bak"));
    EXPECT_NE(std::string::npos, escenario::lee_fichero(d / "exportado.csv").find("ALUMNO 0004"));

    // The program has to finish, and with state 0, before the same commands are tried again; now
    // they must write.
    programa.sigue();
    EXPECT_EQ(0, programa.termina());
    Salida s = Herramienta(d, "compacta enlace/alum.dbf");
    EXPECT_EQ(0, s.estado) << s.texto;
    s = Herramienta(d, "importa uno.csv datos/alum.dbf");
    EXPECT_EQ(0, s.estado) << s.texto;
    // Compacting drops the deleted slot, 4 to 3, and importing one record brings it back to 4: 245
    // + 4 * 1342 = 5613 bytes. Without the compaction there could be no check that both commands
    // wrote.
    EXPECT_EQ(245u + 4 * 1342, escenario::lee_fichero(d / "datos/alum.dbf").size());
}
