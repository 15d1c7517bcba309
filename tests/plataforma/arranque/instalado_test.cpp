// El programa instalado con cmake --install encuentra su arbol junto a su ejecutable: no lleva
// dentro la ruta de las fuentes ni la busca alli.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "escenario.h"

using escenario::DirTemporal;
using escenario::lee_fichero;

namespace {

// Ejecuta el programa instalado desde el directorio de la prueba, con un HOME nuevo y sin la
// variable del arbol; lo que escribe, en salida.txt y errores.txt.
int EjecutaInstalado(const DirTemporal& d, const std::string& casa) {
    std::string orden = "cd '" + d.ruta +
                        "' && env -u ALUMNOS_INSTALACION -u XDG_DATA_HOME HOME='" + casa + "' '" +
                        d.ruta +
                        "/prefijo/bin/alumnos' --headless --script guion.txt >salida.txt "
                        "2>errores.txt </dev/null";
    int st = std::system(orden.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

} // namespace

TEST(Instalado, EncuentraSuArbolJuntoAlEjecutable) {
    DirTemporal d;
    std::string instala = "'" CMAKE_ORDEN "' --install '" COMPILACION_DIR "' --prefix '" + d.ruta +
                          "/prefijo' >'" + d.ruta + "/instala.txt' 2>&1";
    ASSERT_EQ(0, std::system(instala.c_str())) << lee_fichero(d / "instala.txt");
    for (const char* programa : {"bin/alumnos", "bin/alumnos-datos"})
        EXPECT_EQ(std::string::npos,
                  lee_fichero(d / (std::string("prefijo/") + programa)).find(ALUMNOS_INSTALACION))
            << programa;

    // Entra en la gestion, escribe una ficha y sale por el menu.
    escenario::escribe_fichero(d / "guion.txt", "key g\ntype Ana\nkey Enter\ntype Garc\xC3\xAD"
                                                "a\nkey Enter\nkey Esc\nkey Home\nkey Up\nkey "
                                                "Enter\n");
    EXPECT_EQ(0, EjecutaInstalado(d, d / "casa")) << lee_fichero(d / "errores.txt");
    std::string registro = d / "casa/.local/share/alumnos/datos/alum.dbf";
    std::string exporta = "'" + d.ruta + "/prefijo/bin/alumnos-datos' exporta '" + registro +
                          "' >'" + d.ruta + "/fichas.csv'";
    EXPECT_EQ(0, std::system(exporta.c_str()));
    EXPECT_NE(std::string::npos, lee_fichero(d / "fichas.csv")
                                     .find("\r\n0,Ana,Garc\xC3\xAD"
                                           "a,"));

    // Sin la letra en su arbol no la busca en las fuentes: lo dice y no llega a trabajar.
    std::string aparta = "mv '" + d.ruta + "/prefijo/share/alumnos/fonts' '" + d.ruta + "/fonts'";
    ASSERT_EQ(0, std::system(aparta.c_str()));
    EXPECT_EQ(10, EjecutaInstalado(d, d / "otra"));
    EXPECT_NE(std::string::npos, lee_fichero(d / "salida.txt").find("vent_msg.fnt no encontrado"));
    EXPECT_FALSE(escenario::existe(d / "otra/.local/share/alumnos/datos/alum.dbf"));
}
