// La orden "Ordenar por..." desde el menu sobre un registro de prueba, sin registro, y las lineas
// del panel de estado con sus cifras.
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fabrica.h"
#include "ALUM_GST.h"
#include "BDatos.h"
#include "menu_comun.h"

using escenario::DirTemporal;

namespace {

const char* const SALIR = "key Home\nkey Up\nkey Enter\n";

AntiguosAlumnos Alumno(const char* nombre, const char* apellidos, int16_t oficina, double cuenta) {
    AntiguosAlumnos a;
    std::memset(&a, 0, sizeof a);
    std::strncpy(a.Nombre, nombre, sizeof a.Nombre - 1);
    std::strncpy(a.Apellidos, apellidos, sizeof a.Apellidos - 1);
    a.CC.Oficina = oficina;
    a.CC.NumCuenta = cuenta;
    return a;
}

// Registro de prueba en datos\alum.dbf del directorio.
void EscribeRegistro(const DirTemporal& dir) {
    const AntiguosAlumnos fichas[] = {
        Alumno("Andr\x82s", "Moreno", 30, 1), Alumno("ana", "Bravo", 20, 1),
        Alumno("Ana", "Serrano", 40, 1),      Alumno("\xB5lvaro", "Alonso", 10, 1),
        Alumno("Ana", "Castro", 50, 1),
    };
    dos_pon_directorios(dir.ruta, dir.ruta);
    BDatos b;
    ASSERT_EQ(0, b.AbrirReg("datos\\alum.dbf", 1337));
    for (int i = 0; i < 5; i++)
        ASSERT_EQ(0, b.InsReg(&fichas[i], i - 1, 1));
    b.CerrarReg();
}

std::vector<std::string> Apellidos(const DirTemporal& dir) {
    std::vector<std::string> v;
    dos_pon_directorios(dir.ruta, dir.ruta);
    BDatos b;
    if (b.AbrirReg("datos\\alum.dbf", 1337) != 0) return v;
    AntiguosAlumnos a;
    for (long i = 0; i < b.Registros() && b.LeeReg(&a, i) == 0; i++)
        v.push_back(a.Apellidos);
    b.CerrarReg();
    return v;
}

// La primera de las n primeras letras de una linea del panel que no se ve como en el texto
// (puntos encendidos donde la fuente los tiene), o -1 si todas se ven bien.
int LetraDistinta(const escenario::Imagen& im, int y, const std::string& texto, size_t n) {
    static const std::string fuente =
        escenario::lee_fichero(std::string(FUENTES_DIR) + "/instalacion/fonts/vent_msg.fnt");
    EXPECT_EQ(4096u, fuente.size());
    const unsigned encendido = 0xE3EBEF; // color 15 con su registro ajustado
    for (size_t c = 0; c < n; c++) {
        unsigned char letra = (unsigned char)texto[c % texto.size()];
        for (int j = 0; j < 8; j++)
            for (int b = 0; b < 8; b++) {
                bool si = (unsigned char)fuente[16 * letra + j] & (0x80 >> b);
                if (im.pixel(30 + 8 * int(c) + b, y + j) != (si ? encendido : 0u)) return int(c);
            }
    }
    return -1;
}

// Las n primeras letras de una linea del panel, leidas de la captura ('?' donde ninguna letra
// de la fuente se ve asi).
std::string LeeLinea(const escenario::Imagen& im, int y, size_t n) {
    std::string linea;
    for (size_t c = 0; c < n; c++) {
        char vista = '?';
        for (int letra = ' '; letra < 127 && vista == '?'; letra++) {
            // Las letras anteriores ya se leyeron.
            if (LetraDistinta(im, y, linea + char(letra), c + 1) < 0) vista = char(letra);
        }
        linea += vista;
    }
    return linea;
}

void CompruebaLinea(const escenario::Imagen& im, int y, const std::string& texto, size_t n) {
    EXPECT_EQ(-1, LetraDistinta(im, y, texto, n)) << "'" << texto << "'";
}

} // namespace

TEST(OrdenarMenu, PorNombreYPorCuentaDesdeElSubmenu) {
    struct Caso {
        const char* teclas;
        std::vector<std::string> apellidos;
    } casos[] = {
        {"key O\nkey 1\n", {"Castro", "Serrano", "Moreno", "Bravo", "Alonso"}},
        {"key O\nkey Down 4\nkey Enter\n", {"Alonso", "Bravo", "Moreno", "Serrano", "Castro"}},
    };
    for (const Caso& c : casos) {
        DirTemporal dir;
        EscribeRegistro(dir);
        escenario::Resultado r = escenario::ejecuta(dir, std::string(c.teclas) + SALIR, "/BLINK");
        ASSERT_EQ(0, r.estado) << r.errores;
        EXPECT_EQ(c.apellidos, Apellidos(dir)) << c.teclas;
    }
}

TEST(OrdenarMenu, SinRegistroNoSeTocaElDisco) {
    DirTemporal dir;
    escenario::Resultado r = escenario::ejecuta(
        dir, "shot " + dir / "panel.png\nkey O\nkey 1\nkey O\nkey 5\n" + SALIR, "/BLINK");
    ASSERT_EQ(0, r.estado) << r.errores;
    EXPECT_FALSE(escenario::existe(dir / "datos/alum.dbf"));
    escenario::Imagen im = escenario::lee_png(dir / "panel.png");
    ASSERT_TRUE(im.valida());
    CompruebaLinea(im, 330, "Existen 0 antiguos alumnos      ", 32);
}

TEST(OrdenarMenu, PanelDeEstadoConElRegistro) {
    DirTemporal dir;
    EscribeRegistro(dir);
    escenario::Resultado r =
        escenario::ejecuta(dir, "shot " + dir / "panel.png\n" + SALIR, "/BLINK");
    ASSERT_EQ(0, r.estado) << r.errores;
    escenario::Imagen im = escenario::lee_png(dir / "panel.png");
    ASSERT_TRUE(im.valida());
    CompruebaLinea(im, 330, "Existen 5 antiguos alumnos      ", 32);
    CompruebaLinea(im, 338, " ", 32);
    // datos\ tiene config.cfg (919) y el registro (245 + 5 x 1342): 7874 bytes, 7 Kb.
    CompruebaLinea(im, 346, "Espacio ocup: 7 Kb de ", 22);
}

// Las cifras del panel se toman otra vez al volver de cada modulo: dos fichas nuevas en la
// pantalla de fichas, o el fichero de temas que crea el editor del entorno.
TEST(OrdenarMenu, PanelDeEstadoAlVolverDeLosModulos) {
    const struct {
        std::string teclas;
        const char* cuenta;
        const char* espacio;
    } casos[] = {
        // config.cfg (919) y dos fichas (245 + 2 x 1342): 3848 bytes.
        {"key G\nkey Ins\nkey Esc\n", "Existen 2 antiguos alumnos      ", "Espacio ocup: 3 Kb de "},
        // config.cfg y themes.cfg (245 + 5 + 628): 1797 bytes.
        {"key M\nkey 6\n" + menu::SaleDelEntorno(), "Existen 0 antiguos alumnos      ",
         "Espacio ocup: 1 Kb de "},
    };
    for (const auto& c : casos) {
        DirTemporal dir;
        escenario::Resultado r = escenario::ejecuta(
            dir, "shot " + dir / "antes.png\n" + c.teclas + "shot " + dir / "despues.png\n" + SALIR,
            "/BLINK");
        ASSERT_EQ(0, r.estado) << r.errores;
        escenario::Imagen antes = escenario::lee_png(dir / "antes.png");
        escenario::Imagen despues = escenario::lee_png(dir / "despues.png");
        ASSERT_TRUE(antes.valida() && despues.valida());
        CompruebaLinea(antes, 330, "Existen 0 antiguos alumnos      ", 32);
        CompruebaLinea(antes, 346, "Espacio ocup: 0 Kb de ", 22);
        CompruebaLinea(despues, 330, c.cuenta, 32);
        CompruebaLinea(despues, 346, c.espacio, 22);
        if (&c == &casos[0]) escenario::guarda_captura(dir / "despues.png", "menu_tras_fichas.png");
    }
}

// El panel dice los megas libres de verdad del disco del directorio de trabajo, tambien por
// encima de los 2047 del servicio del DOS (en un disco con mas de 2 GiB libres).
TEST(OrdenarMenu, PanelDeEstadoConElEspacioLibreDeVerdad) {
    DirTemporal dir;
    auto megas = [&]() {
        struct statvfs sv;
        EXPECT_EQ(statvfs(dir.ruta.c_str(), &sv), 0);
        return int64_t(sv.f_bavail) * int64_t(sv.f_frsize) / 1048576;
    };
    int64_t antes = megas();
    escenario::Resultado r =
        escenario::ejecuta(dir, "shot " + dir / "panel.png\n" + SALIR, "/BLINK");
    int64_t despues = megas();
    ASSERT_EQ(0, r.estado) << r.errores;
    escenario::Imagen im = escenario::lee_png(dir / "panel.png");
    ASSERT_TRUE(im.valida());
    std::string linea = LeeLinea(im, 346, 32);
    const std::string delante = "Espacio ocup: 0 Kb de ";
    ASSERT_EQ(delante, linea.substr(0, delante.size())) << linea;
    size_t fin = linea.find(" Mb", delante.size());
    ASSERT_NE(std::string::npos, fin) << linea;
    int64_t vistos = std::atoll(linea.substr(delante.size(), fin - delante.size()).c_str());
    // Otros procesos escriben y borran a la vez: entre las dos medidas, con 64 Mb de margen.
    EXPECT_GE(vistos, std::min(antes, despues) - 64) << linea;
    EXPECT_LE(vistos, std::max(antes, despues) + 64) << linea;
}

// Un registro de mas de 32767 antiguos alumnos se cuenta entero; el panel solo lee la cabecera.
TEST(OrdenarMenu, PanelDeEstadoConRegistrosGrandes) {
    const struct {
        int32_t registros;
        const char* linea; // las 32 letras de la ventana
    } casos[] = {
        {32767, "Existen 32767 antiguos alumnos  "},
        {40000, "Existen 40000 antiguos alumnos  "},
        {100000, "Existen 100000 antiguos alumnos "},
    };
    for (const auto& c : casos) {
        DirTemporal dir;
        escenario::escribe_fichero(dir / "datos/alum.dbf",
                                   Cabecera(c.registros, c.registros, 1337));
        escenario::Resultado r =
            escenario::ejecuta(dir, "shot " + dir / "panel.png\n" + SALIR, "/BLINK");
        ASSERT_EQ(0, r.estado) << r.errores;
        escenario::Imagen im = escenario::lee_png(dir / "panel.png");
        ASSERT_TRUE(im.valida());
        CompruebaLinea(im, 330, c.linea, 32);
    }
}
