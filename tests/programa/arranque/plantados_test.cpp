// Un directorio de trabajo que llega de un zip o de una carpeta compartida puede traer enlaces y
// ficheros especiales donde el programa guarda o lee los suyos. El programa de verdad nunca
// escribe a traves de ellos, nunca se queda parado en una tuberia o un dispositivo, y lo que
// crea es solo del usuario.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "escenario.h"

namespace {

using escenario::DirTemporal;
using escenario::existe;
using escenario::lee_fichero;

bool EsEnlace(const std::string& ruta) {
    struct stat st;
    return lstat(ruta.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

TEST(FicherosPlantados, NadaDeFueraSeEscribeYNadaSeQuedaParado) {
    DirTemporal fuera;
    const std::string ajeno = fuera / "ajeno.txt", original = "de otra persona\n";
    auto enlace_a_fuera = [&](const std::string& donde) {
        ASSERT_EQ(0, symlink(ajeno.c_str(), donde.c_str()));
    };
    auto tuberia = [](const std::string& donde) {
        DirTemporal::mkdir_p(donde.substr(0, donde.rfind('/')));
        ASSERT_EQ(0, mkfifo(donde.c_str(), 0600));
    };
    struct Caso {
        const char* que;
        const char* donde; // relativo al directorio de trabajo
        std::function<void(const std::string&)> planta;
        int estado;             // con el que acaba el programa
        const char* en_errores; // lo que dice ("" si nada en particular)
        const char* normal;     // un fichero que queda normal, no enlace ("" ninguno)
    } casos[] = {
        {"cerrojo enlazado fuera", "datos/.cerrojo", enlace_a_fuera, 16, ".cerrojo", ""},
        {"cerrojo con un enlace duro a otro fichero", "datos/.cerrojo",
         [&](const std::string& d) { ASSERT_EQ(0, link(ajeno.c_str(), d.c_str())); }, 16,
         ".cerrojo", ""},
        {"cerrojo tuberia", "datos/.cerrojo", tuberia, 16, ".cerrojo", ""},
        {"configuracion nueva enlazada fuera", "datos/config.cfg.nuevo", enlace_a_fuera, 0, "",
         "datos/config.cfg"},
        {"registro nuevo enlazado fuera", "datos/alum.dbf.nuevo", enlace_a_fuera, 0, "", ""},
        {"temas nuevos enlazados fuera", "datos/themes.cfg.nuevo", enlace_a_fuera, 0, "", ""},
        {"registro tuberia", "datos/alum.dbf", tuberia, 0, "", ""},
        {"fuente tuberia", "fonts/vent_msg.fnt", tuberia, 10, "", ""},
        {"objetos del menu a /dev/zero", "systm/alumMP.img",
         [](const std::string& d) {
             DirTemporal::mkdir_p(d.substr(0, d.rfind('/')));
             ASSERT_EQ(0, symlink("/dev/zero", d.c_str()));
         },
         3, "", ""},
        {"escudo tuberia", "systm/alum.pcx", tuberia, 0, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        escenario::escribe_fichero(ajeno, original);
        DirTemporal t;
        c.planta(t / c.donde);
        // Con un limite: un programa parado acaba con SIGKILL (137).
        auto r = escenario::ejecuta(t, "wait 1\nwait 1\nkey S\n", "", "2026-03-02 10:30:00",
                                    escenario::programa_alumnos(), "timeout -s KILL 20");
        EXPECT_EQ(c.estado, r.estado) << r.errores;
        if (*c.en_errores) {
            EXPECT_NE(r.errores.find(c.en_errores), std::string::npos) << r.errores;
        }
        EXPECT_EQ(original, lee_fichero(ajeno));
        EXPECT_EQ(escenario::lista_directorio(fuera.ruta).size(), 2u); // datos/ y ajeno.txt
        if (*c.normal) {
            EXPECT_TRUE(existe(t / c.normal));
            EXPECT_FALSE(EsEnlace(t / c.normal));
        }
    }
}

TEST(FicherosPlantados, ElDirectorioNuevoYSusDatosSonSoloDelUsuario) {
    DirTemporal raiz;
    const std::string t = raiz / "nuevo/trabajo";
    escenario::escribe_fichero(raiz / "guion.txt", "wait 1\nkey S\n");
    std::string orden = "XDG_CONFIG_HOME='" + raiz.ruta + "' '" + escenario::programa_alumnos() +
                        "' --headless --script '" + raiz / "guion.txt" + "' --dir '" + t +
                        "' >/dev/null 2>&1 </dev/null";
    ASSERT_EQ(0, std::system(orden.c_str()));
    struct Caso {
        std::string ruta;
        unsigned modo;
    } casos[] = {
        {t, 0700},
        {t + "/datos", 0700},
        {t + "/datos/config.cfg", 0600},
        {t + "/datos/.cerrojo", 0600},
    };
    for (const Caso& c : casos) {
        struct stat st;
        ASSERT_EQ(0, stat(c.ruta.c_str(), &st)) << c.ruta;
        EXPECT_EQ(c.modo, st.st_mode & 0777) << c.ruta;
    }
}
