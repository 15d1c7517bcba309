// Lo que escribe alumnos-datos (el CSV, las etiquetas, la copia de repara) solo aparece entero:
// con la escritura cortada por un limite de tamano de fichero, el fichero que habia sigue como
// estaba, no queda ninguno de paso y el estado y el mensaje lo dicen. Un enlace como salida no
// se sigue.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "herramienta.h"

using namespace herramienta;

namespace {

// La herramienta en dir sin poder escribir ficheros de mas de limite bytes (como ulimit -f).
Resultado con_limite(const Dir& d, const std::string& argumentos, long limite) {
    std::string fs = d / ".salida", fe = d / ".errores";
    pid_t pid = fork();
    if (pid == 0) {
        rlimit l;
        l.rlim_cur = l.rlim_max = rlim_t(limite);
        if (setrlimit(RLIMIT_FSIZE, &l) != 0) _exit(127);
        std::string orden = "cd '" + d.ruta + "' && XDG_CONFIG_HOME='" + d.ruta +
                            "/config' exec '" ALUMNOS_DATOS_BIN "' " + argumentos + " 2>'" + fe +
                            "' </dev/null";
        execl("/bin/sh", "sh", "-c", orden.c_str(), (char*)nullptr);
        _exit(127);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    Resultado r;
    r.estado = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.errores = lee(fe);
    return r;
}

// Los nombres del directorio, sin los de la salida de la herramienta ni su cerrojo.
std::vector<std::string> ficheros(const Dir& d) {
    std::vector<std::string> v;
    DIR* x = opendir(d.ruta.c_str());
    while (dirent* e = x ? readdir(x) : nullptr) {
        std::string n = e->d_name;
        if (n != "." && n != ".." && n != ".salida" && n != ".errores" && n != ".cerrojo")
            v.push_back(n);
    }
    if (x) closedir(x);
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

TEST(DatosSalida, UnaEscrituraFallidaDejaElFicheroQueHabia) {
    Dir d;
    std::vector<AntiguosAlumnos> fichas;
    for (int i = 1; i <= 40; i++)
        fichas.push_back(ficha(i, "NOMBRE", "APELLIDOS DE LA FICHA"));
    crea_registro(d, "alum.dbf", fichas);
    const std::string registro = lee(d / "alum.dbf");
    // Un indice danado, para que repara tenga que copiar antes de tocar nada.
    std::string danado = registro;
    pon32(danado, entrada(3) + 1, 0);
    escribe(d / "danado.dbf", danado);
    const std::string viejo = "el fichero de antes\r\n";
    struct Caso {
        const char* argumentos;
        const char* salida; // el fichero que habia, o "" si ninguno
        const char* dice;
    } casos[] = {
        {"exporta alum.dbf -o viejo.csv", "viejo.csv", "queda como estaba"},
        {"exporta alum.dbf -o nuevo.csv", "", "no se ha creado"},
        {"etiquetas alum.dbf -o viejo.pdf", "viejo.pdf", "queda como estaba"},
        {"etiquetas alum.dbf -o viejo.txt", "viejo.txt", "queda como estaba"},
        {"repara danado.dbf", "", "no se ha tocado nada"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.argumentos);
        if (*c.salida) escribe(d / c.salida, viejo);
        std::vector<std::string> antes = ficheros(d);
        Resultado r = con_limite(d, c.argumentos, 2000);
        EXPECT_EQ(r.estado, 2) << r.errores;
        EXPECT_NE(r.errores.find(c.dice), std::string::npos) << r.errores;
        // Ni un fichero de mas (ni el de paso, ni la copia a medias) ni uno cambiado.
        EXPECT_EQ(ficheros(d), antes);
        if (*c.salida) {
            EXPECT_EQ(lee(d / c.salida), viejo);
        }
        EXPECT_EQ(lee(d / "alum.dbf"), registro);
        EXPECT_EQ(lee(d / "danado.dbf"), danado);
    }

    // Sin limite, la salida toma su nombre entera; y un enlace como salida se niega sin tocar
    // aquello a lo que lleva.
    Resultado r = ejecuta(d, "exporta alum.dbf -o viejo.csv");
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_NE(lee(d / "viejo.csv").find("APELLIDOS DE LA FICHA"), std::string::npos);
    escribe(d / "fuera.csv", viejo);
    ASSERT_EQ(0, symlink("fuera.csv", (d / "enlace.csv").c_str()));
    for (const char* orden :
         {"exporta alum.dbf -o enlace.csv", "etiquetas alum.dbf -o enlace.csv"}) {
        r = ejecuta(d, orden);
        EXPECT_EQ(r.estado, 2) << orden;
        EXPECT_NE(r.errores.find("enlace"), std::string::npos) << r.errores;
        EXPECT_EQ(lee(d / "fuera.csv"), viejo) << orden;
    }
    struct stat st;
    ASSERT_EQ(0, lstat((d / "enlace.csv").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_FALSE(existe(d / "enlace.csv.nuevo"));
}
