// alumnos-datos junto al programa en marcha sobre el mismo directorio: info, verifica y exporta
// funcionan; repara, compacta e importa no escriben nada y dicen por que, lleguen al fichero por
// la ruta que lleguen (un enlace al directorio, un enlace al fichero desde otro sitio, otra forma
// de escribirla). Con el programa cerrado, escriben; y mientras la herramienta escribe, el
// programa no arranca.
#include <gtest/gtest.h>

#include <fcntl.h>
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
    ASSERT_EQ(0, symlink("datos", (d / "enlace").c_str()));
    // Como ~/alum.dbf -> .../datos/alum.dbf: el directorio del enlace no es el del registro.
    ASSERT_EQ(0, symlink((d / "datos/alum.dbf").c_str(), (d / "ficha.dbf").c_str()));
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
        {"compacta ficha.dbf", EN_USO},
        {"importa uno.csv ficha.dbf", EN_USO},
        {"repara ficha.dbf", EN_USO},
        {"compacta ./datos/../datos//alum.dbf", EN_USO},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.argumentos);
        Salida s = Herramienta(d, c.argumentos);
        EXPECT_EQ(c.estado, s.estado) << s.texto;
        EXPECT_EQ(c.estado == EN_USO, s.texto.find(dueno) != std::string::npos) << s.texto;
        EXPECT_EQ(antes, escenario::lee_fichero(d / "datos/alum.dbf"));
        EXPECT_TRUE(programa.viva());
    }
    EXPECT_FALSE(escenario::existe(d / "datos/alum.dbf.bak"));
    EXPECT_FALSE(escenario::existe(d / ".cerrojo"));
    EXPECT_NE(std::string::npos, escenario::lee_fichero(d / "exportado.csv").find("ALUMNO 0004"));

    programa.sigue();
    EXPECT_EQ(0, programa.termina());
    Salida s = Herramienta(d, "compacta enlace/alum.dbf");
    EXPECT_EQ(0, s.estado) << s.texto;
    s = Herramienta(d, "importa uno.csv datos/alum.dbf");
    EXPECT_EQ(0, s.estado) << s.texto;
    EXPECT_EQ(245u + 4 * 1342, escenario::lee_fichero(d / "datos/alum.dbf").size());
}

TEST(DatosConElProgramaEnMarcha, ConLaHerramientaEscribiendoPorUnEnlaceElProgramaNoArranca) {
    DirTemporal d;
    ASSERT_TRUE(cortes::EscribeRegistro(d.ruta, {1, 2, 3}));
    ASSERT_EQ(0, symlink((d / "datos/alum.dbf").c_str(), (d / "ficha.dbf").c_str()));
    // importa espera su CSV en la entrada estandar con el cerrojo ya tomado.
    int tuberia[2];
    ASSERT_EQ(0, pipe(tuberia));
    pid_t pid = fork();
    if (pid == 0) {
        dup2(tuberia[0], 0);
        close(tuberia[0]);
        close(tuberia[1]);
        if (chdir(d.ruta.c_str()) != 0) _exit(127);
        int s = open((d / "herramienta.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(s, 1);
        dup2(s, 2);
        execl(ALUMNOS_DATOS_BIN, ALUMNOS_DATOS_BIN, "importa", "-", "ficha.dbf", (char*)nullptr);
        _exit(127);
    }
    close(tuberia[0]);
    // El cerrojo dice quien lo tiene, y el programa lo cuenta asi.
    const std::string suyo = std::to_string(pid) + " alumnos-datos importa\n";
    bool tomado = false;
    for (int i = 0; i < 1000 && !tomado; i++) {
        tomado = escenario::lee_fichero(d / "datos/.cerrojo") == suyo;
        if (!tomado) usleep(10000);
    }
    EXPECT_TRUE(tomado) << "la herramienta no tomo el cerrojo del directorio real";

    escenario::Resultado r = escenario::ejecuta(d, cortes::SALIR);
    EXPECT_EQ(11, r.estado) << r.salida << r.errores;
    EXPECT_NE(r.errores.find("en uso por alumnos-datos importa (proceso " + std::to_string(pid)),
              std::string::npos)
        << r.errores;

    const std::string csv = "Nombre\r\nNUEVO\r\n";
    EXPECT_EQ((ssize_t)csv.size(), write(tuberia[1], csv.data(), csv.size()));
    close(tuberia[1]);
    EXPECT_EQ(0, cortes::Espera(pid)) << escenario::lee_fichero(d / "herramienta.txt");
    EXPECT_EQ(245u + 4 * 1342, escenario::lee_fichero(d / "datos/alum.dbf").size());
    // Ya sin la herramienta, el programa arranca.
    EXPECT_EQ(0, escenario::ejecuta(d, cortes::SALIR).estado);
}
