// Un directorio de trabajo que no se puede usar: el programa no arranca, dice la causa
// verdadera en castellano y acaba con el estado de esa causa. Los sistemas de ficheros de solo
// lectura y llenos se montan en un espacio de nombres propio (unshare); sin el, esos casos se
// saltan.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "escenario.h"

using escenario::DirTemporal;

namespace {

struct Ejecucion {
    int estado = -1;
    std::string errores;
};

// Ejecuta el programa sobre el directorio de trabajo wd tras preparar (ordenes de la shell),
// dentro de `envoltura` (vacio, o una orden unshare que recibe "sh -c ...").
Ejecucion Ejecuta(const DirTemporal& d, const std::string& envoltura, const std::string& preparar,
                  const std::string& wd) {
    escenario::escribe_fichero(d / "guion.txt", "key Home\nkey Up\nkey Enter\n");
    std::string programa = "exec '" ALUMNOS_BIN "' --headless --script '" + (d / "guion.txt") +
                           "' --dir '" + wd + "' 2>'" + (d / "errores.txt") + "' >/dev/null";
    std::string dentro = preparar + programa;
    std::string orden =
        envoltura.empty() ? "sh -c \"" + dentro + "\"" : envoltura + " sh -c \"" + dentro + "\"";
    int st = std::system(orden.c_str());
    Ejecucion x;
    x.estado = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    x.errores = escenario::lee_fichero(d / "errores.txt");
    return x;
}

bool Funciona(const std::string& orden) {
    return std::system((orden + " 2>/dev/null").c_str()) == 0;
}

struct Caso {
    const char* que;
    std::string preparar; // antes de la ejecucion, con M el punto de montaje y W el trabajo
    std::string wd;       // relativo al directorio de la prueba
    int estado;
    std::string mensaje;
};

void Comprueba(const DirTemporal& d, const std::string& envoltura, const Caso& c) {
    SCOPED_TRACE(c.que);
    Ejecucion x = Ejecuta(d, envoltura, c.preparar, d / c.wd);
    EXPECT_EQ(c.estado, x.estado) << x.errores;
    EXPECT_EQ("alumnos: " + c.mensaje + "\n", x.errores);
}

} // namespace

TEST(DirectorioDeTrabajo, SinPermisoONoEsUnDirectorio) {
    // Como root los permisos no cuentan: en un espacio de usuarios sin correspondencia si.
    std::string envoltura = geteuid() == 0 ? "unshare -U" : "";
    if (!envoltura.empty() && !Funciona(envoltura + " true"))
        GTEST_SKIP() << "sin espacios de nombres de usuario";
    struct {
        const char* que;
        const char* preparar;
        const char* wd;
        int estado;
        const char* mensaje; // tras la ruta del directorio de la prueba
    } tabla[] = {
        {"trabajo sin permiso y sin datos", "mkdir a && chmod 555 a", "a", 12,
         "no se puede crear %/a/datos: permiso denegado"},
        {"datos sin permiso", "mkdir -p b/datos && chmod 555 b/datos", "b", 12,
         "no se puede escribir en %/b/datos: permiso denegado"},
        {"trabajo por crear sin permiso", "mkdir c && chmod 555 c", "c/nuevo", 12,
         "no se puede crear el directorio de trabajo %/c/nuevo: permiso denegado"},
        {"un fichero en lugar del trabajo", "touch e", "e", 13,
         "no se puede crear el directorio de trabajo %/e: ya existe un fichero con ese nombre"},
        {"un fichero en lugar de datos", "mkdir f && touch f/DATOS", "f", 13,
         "no se puede crear %/f/DATOS: ya existe un fichero con ese nombre"},
        {"un fichero en medio de la ruta", "touch g", "g/trabajo", 13,
         "no se puede crear el directorio de trabajo %/g/trabajo: una parte de la ruta no es un "
         "directorio"},
    };
    for (const auto& t : tabla) {
        DirTemporal d;
        std::string prep = "cd '" + d.ruta + "' && " + t.preparar + " && ";
        std::string m = t.mensaje;
        m.replace(m.find('%'), 1, d.ruta);
        Comprueba(d, envoltura, Caso{t.que, prep, t.wd, t.estado, m});
    }
}

TEST(DirectorioDeTrabajo, SoloLecturaOSinSitio) {
    const std::string envoltura = "unshare -Urm";
    DirTemporal prueba;
    if (!Funciona(envoltura + " sh -c 'mount -t tmpfs none " + prueba.ruta + "'"))
        GTEST_SKIP() << "sin espacios de nombres para montar";
    struct {
        const char* que;
        const char* preparar; // en M, un tmpfs de 64 KiB recien montado
        int estado;
        const char* mensaje;
    } tabla[] = {
        {"solo lectura sin datos", "mkdir M/w && mount -o remount,ro M", 14,
         "no se puede crear %/M/w/datos: el sistema de ficheros es de solo lectura"},
        {"solo lectura con datos", "mkdir -p M/w/datos && mount -o remount,ro M", 14,
         "no se puede escribir en %/M/w/datos: el sistema de ficheros es de solo lectura"},
        {"disco lleno", "mkdir -p M/w/datos && (cat /dev/zero > M/lleno 2>/dev/null; true)", 15,
         "no se puede escribir en %/M/w/datos: no queda espacio en el disco"},
    };
    for (const auto& t : tabla) {
        DirTemporal d;
        std::string prep = std::string("cd '") + d.ruta +
                           "' && mkdir M && mount -t tmpfs -o size=64k none M && " + t.preparar +
                           " && ";
        std::string m = t.mensaje;
        m.replace(m.find('%'), 1, d.ruta);
        Comprueba(d, envoltura, Caso{t.que, prep, "M/w", t.estado, m});
    }
}

TEST(DirectorioDeTrabajo, LoQueNoSePuedeCrearNoDejaNada) {
    // Un nombre de mas de 255 bytes falla despues de crear las carpetas de encima: no queda
    // ninguna.
    const std::string largo(300, 'x');
    struct {
        const char* que;
        std::string wd;
        const char* primera; // la primera carpeta que faltaba
    } tabla[] = {
        {"el nombre largo al final", "n1/n2/" + largo, "n1"},
        {"el nombre largo en medio", "m1/" + largo + "/m3", "m1"},
    };
    for (const auto& t : tabla) {
        SCOPED_TRACE(t.que);
        DirTemporal d;
        Ejecucion x = Ejecuta(d, "", "", d / t.wd);
        EXPECT_EQ(16, x.estado) << x.errores;
        EXPECT_NE(std::string::npos, x.errores.find("no se puede crear el directorio de trabajo"))
            << x.errores;
        EXPECT_FALSE(escenario::existe(d / t.primera));
    }
}
