// Lectores PCX del escudo y de los creditos con ficheros hechos a medida (colores plegados,
// transparencia, tramos que pasan del final de la fila, ficheros cortos o que faltan), y las dos
// imagenes de la instalacion comparadas con lo que hace su generador.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "../../../herramientas/fuente_msg/fuente_msg.h"
#include "../../../herramientas/pcx/pcx_imagenes.h"
#include "ALUMMM.h"
#include "escenario.h"
#include "pantalla.h"

namespace {

const unsigned FONDO = 9;

class Pcx : public ::testing::Test {
  protected:
    escenario::DirTemporal dir;
    static void SetUpTestSuite() {
        int d = VGA, m = VGAHI;
        initgraph(&d, &m, "");
    }
    void SetUp() override {
        dos_pon_directorios(dir.ruta, dir.ruta);
        setfillstyle(SOLID_FILL, FONDO);
        bar(0, 0, 639, 479);
    }
    void Escribe(const std::string& nombre, const std::string& bytes) {
        escenario::escribe_fichero(dir / nombre, bytes);
    }
    // Cabecera sin datos utiles: los lectores no la miran.
    static std::string Cabecera() { return std::string(128, '\x55'); }
    static std::string Tramo(int n, int v) { return std::string{char(0xC0 | n), char(v)}; }
    // Tramos de un valor hasta completar n pixels.
    static std::string Relleno(int n, int v) {
        std::string s;
        for (; n > 0; n -= 63)
            s += Tramo(n > 63 ? 63 : n, v);
        return s;
    }
};

} // namespace

TEST_F(Pcx, EscudoPliegaColoresYSaltaLaTransparencia) {
    std::string f = Cabecera();
    // Fila 0: valores sueltos, un tramo de 0x14, 30 transparentes y el resto en 0x05.
    f += std::string{0x10, 0x21, 0x32, 0x43, char(0xC0)} + Tramo(1, 0x14) + Tramo(30, 0xFF) +
         Relleno(240 - 36, 0x05);
    // Fila 1: un tramo que pasa de la columna 239 se pinta entero en la misma fila.
    f += Relleno(230, 0x01) + Tramo(20, 0x02);
    // Fila 2 entera en 0x03, y el fichero se acaba a mitad de la fila 3.
    f += Relleno(240, 0x03) + Relleno(100, 0x02);
    Escribe("logo.pcx", f);
    DibujaLogotipo("logo.pcx", 100, 50);
    // 0xC0 suelto es un pixel de ese valor (0xC0 modulo 16 = 0: negro).
    const unsigned fila0[] = {0, 4, 2, 7, 0, 12};
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(fila0[i], getpixel(100 + i, 50)) << i;
    for (int x = 106; x < 136; x++)
        EXPECT_EQ(FONDO, getpixel(x, 50)) << x;
    EXPECT_EQ(12u, getpixel(136, 50));
    EXPECT_EQ(12u, getpixel(339, 50));
    EXPECT_EQ(FONDO, getpixel(340, 50));
    EXPECT_EQ(4u, getpixel(329, 51));
    EXPECT_EQ(2u, getpixel(330, 51));
    EXPECT_EQ(2u, getpixel(349, 51));
    EXPECT_EQ(FONDO, getpixel(350, 51));
    EXPECT_EQ(7u, getpixel(100, 52));
    EXPECT_EQ(7u, getpixel(339, 52));
    EXPECT_EQ(2u, getpixel(199, 53));
    EXPECT_EQ(FONDO, getpixel(200, 53));
    EXPECT_EQ(FONDO, getpixel(100, 54));
}

TEST_F(Pcx, EscudoQueFaltaNoPintaNada) {
    DibujaLogotipo("no_esta.pcx", 0, 0);
    for (int y = 0; y < 279; y += 5)
        for (int x = 0; x < 240; x += 5)
            ASSERT_EQ(FONDO, getpixel(x, y));
}

TEST_F(Pcx, ImagenDe256ColoresConSuPaleta) {
    std::string f = Cabecera();
    // Fila 0: 315 pixels de 7 y un tramo de 10 que sigue en la fila 1, que lo pisa.
    f += Relleno(315, 7) + Tramo(10, 8);
    f += Relleno(320, 9);
    for (int fila = 2; fila < 199; fila++)
        f += Relleno(320, fila & 0x3F);
    // La ultima fila acaba con un tramo que pasa del pixel 63999.
    f += Relleno(315, 3) + Tramo(63, 4);
    std::string paleta(768, '\0');
    for (int i = 0; i < 768; i++)
        paleta[i] = char((i * 7) & 0xFF);
    f += char(12) + paleta;
    Escribe("imagen.pcx", f);
    std::memset(MemoriaVGA, 0xEE, sizeof MemoriaVGA);
    ASSERT_EQ(0, MuestraImagen("imagen.pcx"));
    EXPECT_EQ(7, VGARam[314]);
    EXPECT_EQ(8, VGARam[319]);
    EXPECT_EQ(9, VGARam[320]);
    EXPECT_EQ(9, VGARam[639]);
    EXPECT_EQ(5, VGARam[5 * 320 + 100]);
    EXPECT_EQ(4, VGARam[199 * 320 + 319]);
    EXPECT_EQ(4, VGARam[199 * 320 + 315 + 62]);
    EXPECT_EQ(0xEE, VGARam[199 * 320 + 315 + 63]);
    for (int i = 0; i < 256; i++)
        for (int c = 0; c < 3; c++)
            ASSERT_EQ(((3 * i + c) * 7 & 0xFF) >> 2, Palette256[i][c]);
    // La paleta llego a los registros de color.
    EXPECT_EQ(Palette256[200][1], paleta_registros[200][1].load());
}

TEST_F(Pcx, ImagenCortaOQueFalta) {
    for (int i = 0; i < 256; i++)
        Palette256[i][0] = Palette256[i][1] = Palette256[i][2] = 33;
    std::memset(MemoriaVGA, 0xEE, sizeof MemoriaVGA);
    // Mas corta que una paleta: la paleta se queda como estaba y se pinta lo que hay.
    Escribe("corta.pcx", Cabecera() + Relleno(100, 6));
    EXPECT_EQ(0, MuestraImagen("corta.pcx"));
    EXPECT_EQ(6, VGARam[99]);
    EXPECT_EQ(0xEE, VGARam[100]);
    EXPECT_EQ(33, Palette256[17][2]);
    EXPECT_EQ(1, MuestraImagen("no_esta.pcx"));
    EXPECT_EQ(1, CargaPaleta("no_esta.pcx"));
    EXPECT_EQ(0xEE, VGARam[100]);
}

// ---------------------------------------------------------------------------------------------

namespace {

std::string Instalado(const std::string& rel) {
    return escenario::lee_fichero(std::string(FUENTES_DIR) + "/" + rel);
}

bool Fuente(unsigned char fuente[4096]) {
    std::string error;
    return genera_fuente_msg(Instalado("herramientas/fuente_msg/letras.txt"), fuente, &error);
}

} // namespace

TEST(ImagenesInstaladas, SonLasQueHaceElGenerador) {
    unsigned char fuente[4096];
    ASSERT_TRUE(Fuente(fuente));
    std::vector<uint8_t> logo = pcx::genera_logo(fuente), cred = pcx::genera_creditos(fuente);
    EXPECT_TRUE(std::string(logo.begin(), logo.end()) == Instalado("instalacion/systm/alum.pcx"));
    EXPECT_TRUE(std::string(cred.begin(), cred.end()) == Instalado("instalacion/systm/alumc.pcx"));
}

TEST(ImagenesInstaladas, EscudoDeCincoColoresConTransparenciaYCreditosDe256) {
    std::string logo = Instalado("instalacion/systm/alum.pcx");
    ASSERT_GT(logo.size(), 128u);
    auto palabra = [](const std::string& s, int p) {
        return int((unsigned char)s[p]) | (int((unsigned char)s[p + 1]) << 8);
    };
    EXPECT_GE(palabra(logo, 8) + 1, 240);
    EXPECT_GE(palabra(logo, 10) + 1, 279);
    EXPECT_EQ(8, logo[3]);
    EXPECT_EQ(1, logo[65]);
    std::set<int> valores;
    size_t transparentes = 0;
    for (size_t i = 128; i < logo.size(); i++) {
        unsigned char b = (unsigned char)logo[i];
        int n = 1, v = b;
        if (b > 0xC0) {
            n = b & 0x3F;
            v = (unsigned char)logo[++i];
        }
        valores.insert(v);
        if (v == 0xFF) transparentes += size_t(n);
    }
    EXPECT_EQ((std::set<int>{0, 1, 2, 3, 4, 0xFF}), valores);
    EXPECT_GT(transparentes, 10000u);

    std::string cred = Instalado("instalacion/systm/alumc.pcx");
    ASSERT_GT(cred.size(), 128u + 769u);
    EXPECT_EQ(319, palabra(cred, 8));
    EXPECT_EQ(199, palabra(cred, 10));
    EXPECT_EQ(12, cred[cred.size() - 769]);
    std::set<int> usados;
    size_t pixels = 0;
    for (size_t i = 128; pixels < 64000 && i < cred.size(); i++) {
        unsigned char b = (unsigned char)cred[i];
        int n = 1, v = b;
        if (b > 0xC0) {
            n = b & 0x3F;
            v = (unsigned char)cred[++i];
        }
        usados.insert(v);
        pixels += size_t(n);
    }
    EXPECT_EQ(64000u, pixels);
    EXPECT_GT(usados.size(), 200u);
}
