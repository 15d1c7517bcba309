// Controlador del raton: contador de visibilidad, rango, mascaras y punto caliente. El puntero
// se ve en la imagen mostrada y nunca entra en la memoria de video.
#include "dispositivo.h"
#include "pantalla.h"
#include "plataforma.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

REGS llama(int funcion, int bx = 0, int cx = 0, int dx = 0, const void* es = nullptr) {
    REGS r{};
    r.x.ax = (unsigned short)funcion;
    r.x.bx = (unsigned short)bx;
    r.x.cx = (unsigned short)cx;
    r.x.dx = (unsigned short)dx;
    SREGS s{};
    s.es_ptr = es;
    int86x(0x33, &r, &r, &s);
    return r;
}

struct Mostrada {
    std::vector<uint8_t> rgb = std::vector<uint8_t>(ANCHO_VGA * ALTO_VGA * 3);
    int ancho = 0, alto = 0;
    Mostrada() { pantalla_rgb(rgb.data(), &ancho, &alto); }
    unsigned pixel(int x, int y) const {
        const uint8_t* p = &rgb[(size_t(y) * ancho + x) * 3];
        return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
    }
};

struct Raton : ::testing::Test {
    void SetUp() override {
        int gd = VGA, gm = VGAHI;
        initgraph(&gd, &gm, "");
        ASSERT_EQ(graphresult(), grOk);
        setfillstyle(SOLID_FILL, BLUE);
        bar(0, 0, 639, 479);
        raton_hay_controlador = 1;
    }
    void TearDown() override { closegraph(); }
};

constexpr unsigned AZUL = 0x0000AA, NEGRO = 0, BLANCO = 0xFFFFFF, AMARILLO = 0xFFFF55;

} // namespace

TEST_F(Raton, ReinicioContadorYRango) {
    REGS r = llama(0);
    EXPECT_EQ(r.x.ax, 0xFFFF);
    EXPECT_EQ(r.x.bx, 2);
    EXPECT_FALSE(raton_visible()); // oculto tras el reinicio
    llama(1);
    EXPECT_TRUE(raton_visible());
    llama(1); // el contador no pasa de 0
    llama(2);
    EXPECT_FALSE(raton_visible());
    llama(2);
    llama(1);
    EXPECT_FALSE(raton_visible()); // dos ocultaciones piden dos muestras
    llama(1);
    EXPECT_TRUE(raton_visible());

    llama(7, 0, 200, 100); // rango al reves: se ordena
    llama(8, 0, 50, 60);
    llama(4, 0, 500, 10);
    r = llama(3);
    EXPECT_EQ(r.x.cx, 200);
    EXPECT_EQ(r.x.dx, 50);
    EXPECT_EQ(r.x.bx, 0);
    llama(4, 0, 150, 55);
    r = llama(3);
    EXPECT_EQ(r.x.cx, 150);
    EXPECT_EQ(r.x.dx, 55);
    llama(0xF, 0, 5, 11); // se acepta sin mas

    raton_hay_controlador = 0;
    r = llama(0);
    EXPECT_EQ(r.x.ax, 0);
    raton_hay_controlador = 1;
}

TEST_F(Raton, MascarasYPuntoCalienteEncimaDeLaImagen) {
    llama(0);
    uint16_t m[32] = {};
    for (int i = 0; i < 16; i++)
        m[i] = 0xFFFF; // todo sin cambiar...
    m[0] = 0x3FFF;     // fila 0: pixels 0 y 1 a negro
    m[16] = 0x4000;    // ...y el 1 a blanco (0, 1)
    m[17] = 0x8000;    // fila 1: pixel 0 invertido (1, 1)
    llama(9, 2, 1, 0, m);
    llama(4, 0, 100, 100);
    llama(1);
    Mostrada v;
    ASSERT_EQ(v.ancho, 640);
    // Punto caliente (2, 1): la fila 0 cae en y = 99 y la columna 0 en x = 98.
    EXPECT_EQ(v.pixel(98, 99), NEGRO);
    EXPECT_EQ(v.pixel(99, 99), BLANCO);
    EXPECT_EQ(v.pixel(100, 99), AZUL);
    EXPECT_EQ(v.pixel(98, 100), AMARILLO); // azul 1 XOR 15 = 14
    EXPECT_EQ(v.pixel(99, 100), AZUL);
    // La memoria de video sigue azul.
    EXPECT_EQ(getpixel(98, 99), unsigned(BLUE));
    EXPECT_EQ(getpixel(98, 100), unsigned(BLUE));

    llama(2);
    Mostrada oculto;
    EXPECT_EQ(oculto.pixel(98, 99), AZUL);

    // En el borde de la pantalla el puntero se recorta.
    llama(1);
    llama(4, 0, 639, 479);
    Mostrada borde;
    EXPECT_EQ(borde.pixel(637, 478), NEGRO);
}

TEST_F(Raton, PunteroPropioTrasElReinicioYSinRatonNada) {
    llama(0);
    llama(4, 0, 300, 200);
    llama(1);
    Mostrada v;
    EXPECT_EQ(v.pixel(300, 200), NEGRO);  // punta de la flecha
    EXPECT_EQ(v.pixel(301, 202), BLANCO); // dentro
    EXPECT_EQ(v.pixel(310, 200), AZUL);   // fuera
    raton_hay_controlador = 0;
    Mostrada sin;
    EXPECT_EQ(sin.pixel(300, 200), AZUL);
    raton_hay_controlador = 1;
}

TEST_F(Raton, PaletaAplicadaAlMostrarYModo13h) {
    llama(0);
    setpalette(BLUE, 4); // la entrada 1 al rojo EGA, sin volver a pintar
    Mostrada v;
    EXPECT_EQ(v.pixel(5, 5), 0xAA0000u);
    setpalette(BLUE, 1);

    REGS r{};
    r.x.ax = 0x13;
    int86(0x10, &r, &r);
    MemoriaVGA[0] = 4;
    uint8_t reg[3] = {63, 0, 63};
    SREGS s{};
    s.es_ptr = reg;
    r.x.ax = 0x1012;
    r.x.bx = 4;
    r.x.cx = 1;
    int86x(0x10, &r, &r, &s);
    Mostrada m;
    EXPECT_EQ(m.ancho, 320);
    EXPECT_EQ(m.alto, 200);
    EXPECT_EQ(m.pixel(0, 0), 0xFF00FFu);
    r.x.ax = 0x03;
    int86(0x10, &r, &r);
    Mostrada t;
    EXPECT_EQ(t.ancho, 640);
    EXPECT_EQ(t.pixel(0, 0), 0u); // modo texto: negro
}
