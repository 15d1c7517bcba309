// El tema de trabajo y datos\themes.cfg: la primera entrada lo crea desde la configuracion, un
// tema guardado gana a la configuracion, y los ficheros malos terminan o se aguantan sin fallo.
#include <gtest/gtest.h>

#include <cstring>

#include "ALUMMM.h"
#include "comun_entorno.h"

using namespace escenario;
using namespace entorno;

namespace {

const std::string Temas = "datos/themes.cfg";
const std::string Configuracion = "datos/config.cfg";

std::string ConfigBytes(const CONFIG& c) {
    return std::string(reinterpret_cast<const char*>(&c), sizeof c);
}

Resultado EntraYSale(const DirTemporal& dir, const std::string& guion) {
    return ejecuta(dir, guion, "/BLINK", "2026-03-02 10:30:00",
                   escenario::programa_propio(ENTORNO_BIN));
}

} // namespace

TEST(EntornoTemas, PrimeraEntradaCreaElTemaDesdeLaConfiguracion) {
    DirTemporal dir;
    Resultado r = EntraYSale(dir, Sale());
    ASSERT_EQ(r.estado, 0) << r.errores;

    std::string f = lee_fichero(dir / Temas);
    ASSERT_EQ(f.size(), 245u + 5u + 628u);
    EXPECT_EQ(lee32(f, 233), 1u);
    EXPECT_EQ(lee32(f, 241), 628u);

    // Los colores de fabrica de la configuracion, el nombre por omision y la trama sin nombre.
    const auto& n = NombresElementos();
    std::string esperado = Campo("Combinaci\xA2n standard", 40) + Elemento(n[0], 11, 1, 0, 6, "") +
                           Elemento(n[1], 3, 0, 63, 0, "") + Elemento(n[2], 3, 63, 4, 0, "") +
                           Elemento(n[3], 3, 4, 0, 0, "") + Elemento(n[4], 1, 56, 0, 0, "") +
                           Elemento(n[5], 8, 0, 0, 0, "fonts\\prot_ptl.fnt") +
                           Elemento(n[6], 11, 60, 56, 0, "fonts\\vent_msg.fnt");
    EXPECT_EQ(Registro0(f), esperado);

    // Al salir se escribe la configuracion, que no ha cambiado.
    EXPECT_EQ(Registro0(lee_fichero(dir / Configuracion)), ConfigBytes(ConfigPorOmision));
}

TEST(EntornoTemas, ElTemaGuardadoGanaALaConfiguracion) {
    DirTemporal dir;
    const auto& n = NombresElementos();
    std::string tema = Campo("Otra", 40) + Elemento(n[0], 11, 2, 5, 1, "Fondo Solido") +
                       Elemento(n[1], 3, 14, 1, 0, "") + Elemento(n[2], 3, 15, 12, 0, "") +
                       Elemento(n[3], 3, 9, 10, 0, "") + Elemento(n[4], 1, 6, 0, 0, "") +
                       Elemento(n[5], 8, 0, 0, 0, "fonts\\otra.fnt") +
                       Elemento(n[6], 11, 3, 8, 0, "fonts\\letrero.fnt");
    escribe_fichero(dir / Temas, FicheroRegistros(628, {tema}));
    Resultado r = EntraYSale(dir, "shot tema.png\n" + Sale());
    ASSERT_EQ(r.estado, 0) << r.errores;

    // La muestra se pinta con el tema del fichero: fondo solido verde, barras azules.
    Imagen im = lee_png(dir / "tema.png");
    ASSERT_TRUE(im.valida());
    EXPECT_EQ(im.pixel(8, 38), ColorPantalla(2));
    EXPECT_EQ(im.pixel(60, 200), ColorPantalla(1));

    // Y al salir el tema pasa a la configuracion; lo demas de la configuracion no cambia.
    CONFIG c = ConfigPorOmision;
    c.FillBgS = 1, c.FillBgC = 2, c.FillBgF = 5;
    c.TxtFgN = 14, c.TxtBgN = 1, c.TxtFgI = 15, c.TxtBgI = 12;
    c.NumFg = 9, c.NumBg = 10, c.NumLn = 6, c.DigFg = 3, c.DigBg = 8;
    std::memset(c.Prot_fnt, 0, sizeof c.Prot_fnt);
    std::strcpy(c.Prot_fnt, "fonts\\otra.fnt");
    std::memset(c.Vent_msg, 0, sizeof c.Vent_msg);
    std::strcpy(c.Vent_msg, "fonts\\letrero.fnt");
    EXPECT_EQ(Registro0(lee_fichero(dir / Configuracion)), ConfigBytes(c));
    EXPECT_EQ(Registro0(lee_fichero(dir / Temas)), tema);
}

TEST(EntornoTemas, FicheroDeOtroTamanoTerminaConElMensajeDelMotor) {
    DirTemporal dir;
    escribe_fichero(dir / Temas, FicheroRegistros(669, {std::string(669, '\0')}));
    Resultado r = EntraYSale(dir, Sale());
    EXPECT_EQ(r.estado, 1);
    EXPECT_NE(r.salida.find("> Version de fich. incompatible_"), std::string::npos) << r.salida;
    // El fichero no se toca.
    EXPECT_EQ(lee_fichero(dir / Temas).size(), 245u + 5u + 669u);
}

TEST(EntornoTemas, ValoresFueraDeRangoSeMuestranYEditanSinFallo) {
    DirTemporal dir;
    // Nombres y fuentes sin NUL, trama 200, colores por encima de 63, un tamano negativo.
    std::string largo(40, 'X');
    std::string tema = largo;
    tema += Elemento(largo, 11, 200, 250, 200 - 256, largo);
    for (int i = 1; i < 7; i++)
        tema += Elemento(largo, 15, 99, 130, -5, largo);
    escribe_fichero(dir / Temas, FicheroRegistros(628, {tema}));
    CONFIG c = ConfigPorOmision;
    c.TProtector = 7;
    c.Protector = 1e300;
    escribe_fichero(dir / Configuracion, FicheroRegistros(669, {ConfigBytes(c)}));

    std::string guion = "shot a.png\n";
    for (int i = 0; i < 7; i++)
        guion += "key F2\nkey F3\n";
    guion += "key F8\nshot b.png\nkey Enter\n" + Sale();
    Resultado r = EntraYSale(dir, guion);
    ASSERT_EQ(r.estado, 0) << r.errores;
    EXPECT_TRUE(lee_png(dir / "b.png").valida());

    // El tema vuelve entero; la ruta sin NUL llega a la configuracion terminada.
    std::string guardado = Registro0(lee_fichero(dir / Temas));
    ASSERT_EQ(guardado.size(), 628u);
    EXPECT_EQ(guardado.substr(0, 40), largo);
    std::string conf = Registro0(lee_fichero(dir / Configuracion));
    ASSERT_EQ(conf.size(), 669u);
    EXPECT_EQ(conf.substr(578, 41), largo + '\0');
    EXPECT_EQ(conf[489], 2); // (7 + 1) modulo 3
}

// Por el programa entero: entrar en el editor y salir sin tocar nada deja la configuracion byte
// a byte, tambien con rutas que no caben en el campo de 40 del tema; con un tema guardado que ya
// traia esas rutas cortadas, igual.
TEST(EntornoTemas, LasRutasLargasQueNoSeTocanVuelvenEnteras) {
    CONFIG c = ConfigPorOmision;
    std::string protector = "fonts\\" + std::string(59, 'p') + "\\protector.fnt"; // 79
    std::string letrero = "fonts\\" + std::string(30, 'l') + "\\letrero.fnt";     // 47
    std::memset(c.Prot_fnt, 0, sizeof c.Prot_fnt);
    std::memcpy(c.Prot_fnt, protector.data(), protector.size());
    std::memset(c.Vent_msg, 0, sizeof c.Vent_msg);
    std::memcpy(c.Vent_msg, letrero.data(), letrero.size());
    for (bool con_tema : {false, true}) {
        DirTemporal dir;
        escribe_fichero(dir / Configuracion, FicheroRegistros(669, {ConfigBytes(c)}));
        if (con_tema) {
            const auto& n = NombresElementos();
            std::string tema = Campo("Combinaci\xA2n standard", 40) +
                               Elemento(n[0], 11, 1, 0, 6, "") + Elemento(n[1], 3, 0, 63, 0, "") +
                               Elemento(n[2], 3, 63, 4, 0, "") + Elemento(n[3], 3, 4, 0, 0, "") +
                               Elemento(n[4], 1, 56, 0, 0, "") +
                               Elemento(n[5], 8, 0, 0, 0, protector.substr(0, 39)) +
                               Elemento(n[6], 11, 60, 56, 0, letrero.substr(0, 39));
            escribe_fichero(dir / Temas, FicheroRegistros(628, {tema}));
        }
        Resultado r =
            ejecuta(dir, "key M\nkey 6\n" + Sale() + "key Home\nkey Up\nkey Enter\n", "/BLINK");
        ASSERT_EQ(r.estado, 0) << r.errores;
        EXPECT_EQ(Registro0(lee_fichero(dir / Configuracion)), ConfigBytes(c)) << con_tema;
        // El tema guarda lo que le cabe.
        std::string guardado = Registro0(lee_fichero(dir / Temas));
        ASSERT_EQ(guardado.size(), 628u);
        EXPECT_EQ(guardado.substr(40 + 5 * 84 + 44, 40), Campo(protector.substr(0, 39), 40));
    }
}
