// Una sola copia del programa por directorio de trabajo: con una copia en marcha, otra sobre el
// mismo directorio (por cualquier ruta) no arranca, dice por que y acaba en seguida con su
// estado; la primera sigue como si nada. Cuando la primera acaba, de cualquier modo, otra
// arranca.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "copia_parada.h"

using escenario::DirTemporal;

namespace {

const int ESTADO_EN_USO = 11;

// Guion de la primera copia tras la parada: un alta con nombre y salir.
std::string AltaYSale(const char* nombre) {
    return "key Enter\n" + cortes::Alta(nombre) + "key Esc\n" + cortes::SALIR;
}

bool TieneNombre(const std::string& dir, const std::string& nombre) {
    for (const AntiguosAlumnos& a : cortes::LeeRegistro(dir).registros)
        if (nombre == a.Nombre) return true;
    return false;
}

} // namespace

TEST(DosCopias, LaSegundaNoArrancaPorNingunaRutaYLaPrimeraSigue) {
    DirTemporal d, otro;
    copias::CopiaParada primera;
    ASSERT_TRUE(primera.arranca(d.ruta, "", AltaYSale("PRIMERA")));
    // Otras formas de llegar al mismo directorio: otra ruta, un enlace, y otro directorio de
    // trabajo cuyo DATOS (en mayusculas) es un enlace al datos/ de la primera.
    ASSERT_EQ(0, symlink(d.ruta.c_str(), (otro / "enlace").c_str()));
    ASSERT_EQ(0, mkdir((otro / "trabajo").c_str(), 0755));
    ASSERT_EQ(0, symlink((d / "datos").c_str(), (otro / "trabajo/DATOS").c_str()));
    escenario::escribe_fichero(otro / "guion.txt", cortes::SALIR);
    struct Caso {
        const char* que;
        std::string dir;
        bool ventana;
    } casos[] = {
        {"la misma ruta", d.ruta, false},
        {"otra forma de la ruta", d.ruta + "/./../" + d.ruta.substr(d.ruta.rfind('/') + 1) + "/",
         false},
        {"un enlace", otro / "enlace", false},
        {"otro directorio con el mismo DATOS", otro / "trabajo", false},
        {"en una ventana", d.ruta, true},
    };
    const std::string esperado = "est\u00e1 en uso por otra copia del programa (proceso " +
                                 std::to_string(primera.pid) + ")";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::vector<std::string> args = cortes::ArgsPrograma(c.dir, otro / "guion.txt");
        if (c.ventana) {
            // Sin escritorio: la ventanita del aviso no sale y no hace esperar.
            args = {ALUMNOS_BIN, "--dir", c.dir};
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
        unsetenv("DISPLAY");
        double t0 = cortes::Ahora();
        cortes::Ejecucion x = cortes::EjecutaConLimite(args, -1);
        double t = cortes::Ahora() - t0;
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        EXPECT_EQ(ESTADO_EN_USO, x.estado) << x.errores;
        EXPECT_NE(std::string::npos, x.errores.find(esperado)) << x.errores;
        EXPECT_EQ("", x.salida);
        EXPECT_LT(t, 3.0);
        EXPECT_TRUE(primera.viva());
    }

    // La primera acaba su guion y guarda su alta; despues otra copia arranca y sale bien.
    primera.sigue();
    EXPECT_EQ(0, primera.termina()) << escenario::lee_fichero(d / "parada_errores.txt");
    EXPECT_TRUE(TieneNombre(d.ruta, "PRIMERA"));
    EXPECT_EQ(0, escenario::ejecuta(d, cortes::SALIR).estado);
}

TEST(DosCopias, MuertaLaPrimeraConSigkillOtraArranca) {
    DirTemporal d;
    copias::CopiaParada primera;
    ASSERT_TRUE(primera.arranca(d.ruta, "", AltaYSale("PRIMERA")));
    primera.mata();
    EXPECT_EQ(128 + SIGKILL, primera.termina());
    escenario::Resultado r = escenario::ejecuta(d, AltaYSale("SEGUNDA"));
    EXPECT_EQ(0, r.estado) << r.errores;
    EXPECT_TRUE(TieneNombre(d.ruta, "SEGUNDA"));
}
