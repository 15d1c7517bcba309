// Modo grafico, puesta en marcha del raton, formas del puntero y tamano de las imagenes.
#include <cstring>

#include "comun_kaluma.h"

using kaluma::EntradaPrueba;

namespace {

// The expected size is width times height plus 4, both corners included: from (5, 7) to (14, 26)
// there are 10 x 20 pixels, so 204, and a single pixel gives 5. The corners may come in any order
// on either axis, and negative coordinates count too: -10 to 10 is 21 pixels a side, 441 + 4 =
// 445.
TEST(ZQ_imagesize, Tamanos) {
    const struct {
        int l, t, r, b;
        unsigned long tam;
    } casos[] = {
        {10, 10, 10, 10, 5},      {0, 0, 639, 479, 307204}, {639, 479, 0, 0, 307204},
        {0, 479, 639, 0, 307204}, {5, 7, 14, 26, 204},      {14, 26, 5, 7, 204},
        {-10, -10, 10, 10, 445},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ZQ_imagesize(c.l, c.t, c.r, c.b), c.tam) << c.l << "," << c.t;
    // Nunca menos que la imagen de la biblioteca.
    EXPECT_GE(ZQ_imagesize(3, 4, 100, 50), imagesize(3, 4, 100, 50));
}

// Pixels del puntero dibujado sobre un fondo de color 1, de arriba a la izquierda en (x, y):
// 'N' negro, 'B' blanco (15), '.' el fondo, '?' otro.
std::vector<std::string> puntero_dibujado(int x, int y) {
    // Static keeps these 307200 bytes off the stack, and the memset removes the pointer drawn by
    // an earlier call. The 16 x 16 window is read without clipping, so x must not pass 624 nor y
    // 464.
    static uint8_t indices[480][640];
    std::memset(indices, 1, sizeof indices);
    raton_dibuja(&indices[0][0], 640, 480);
    std::vector<std::string> filas;
    for (int f = 0; f < 16; f++) {
        std::string s;
        for (int k = 0; k < 16; k++) {
            uint8_t p = indices[y + f][x + k];
            s += p == 0 ? 'N' : p == 15 ? 'B' : p == 1 ? '.' : '?';
        }
        filas.push_back(s);
    }
    return filas;
}

// The mouse state is global and outlives a test, so the definition, the shape and the position are
// set before each one. raton_hay_controlador is not among them: a test that changes it must put it
// back.
struct Raton : ::testing::Test {
    EntradaPrueba entrada;
    void SetUp() override {
        kaluma::modo_grafico();
        std::memset(dir_raton, 0, sizeof dir_raton);
        PunteroRaton = 0;
        x_raton = 50;
        y_raton = 50;
    }
    void TearDown() override {
        PunteroRaton = 0;
        x_raton = y_raton = 50;
    }
};

TEST_F(Raton, FormaUnoFlechaYEtiquetaZQ) {
    PunteroRaton = 1;
    Carga_Puntero();
    // dir_raton holds two masks of 16 rows: words 0 to 15 for the screen and 16 to 31 for the
    // cursor, with the highest bit as the leftmost column.
    const unsigned short pantalla[8] = {0x007F, 0x00FF, 0x01FF, 0x01FF,
                                        0x00FF, 0x007F, 0x18FF, 0x800F};
    const unsigned short cursor[8] = {0x0000, 0x7E00, 0x7C00, 0x7C00,
                                      0x7E00, 0x6700, 0x0200, 0x0000};
    for (int f = 0; f < 8; f++) {
        EXPECT_EQ(dir_raton[f], pantalla[f]) << f;
        EXPECT_EQ(dir_raton[16 + f], cursor[f]) << f;
    }
    // Row 15 repeats row 7, which closes the letters above and below. As 0x800F leaves columns 12
    // to 15 transparent, white in rows 8 and 14 only fits in columns 1 to 11.
    EXPECT_EQ(dir_raton[15], dir_raton[7]);
    EXPECT_EQ(dir_raton[31], dir_raton[23]);
    // Filas 8 a 14: letras blancas en las columnas 1 a 15, cada pixel blanco rodeado de blanco o
    // de negro, nada invertido.
    int blancos = 0;
    // Classifies a pixel by its two mask bits. With k = 16 the shifted bit is 0 and the result is
    // 'N', so the right edge counts as black for a white pixel in column 15.
    auto tipo = [](int f, int k) {
        unsigned short bit = static_cast<unsigned short>(0x8000u >> k);
        bool s = dir_raton[f] & bit, c = dir_raton[16 + f] & bit;
        return s ? (c ? 'I' : '.') : (c ? 'B' : 'N');
    };
    for (int f = 8; f <= 14; f++) {
        // White in column 0 would have no neighbour on its left to check.
        EXPECT_NE(tipo(f, 0), 'B') << f;
        for (int k = 0; k < 16; k++) {
            EXPECT_NE(tipo(f, k), 'I');
            if (tipo(f, k) != 'B') continue;
            blancos++;
            for (auto [df, dk] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                char v = tipo(f + df, k + dk);
                EXPECT_TRUE(v == 'B' || v == 'N') << f << "," << k;
            }
        }
    }
    // Without this minimum, an empty label would pass the checks above.
    EXPECT_GE(blancos, 20);
}

TEST_F(Raton, FormasDosYTres) {
    const unsigned short dos[32] = {0xF11F, 0xF01F, 0xF01F, 0xF01F, 0xF01F, 0x0001, 0x0101, 0x0271,
                                    0x7773, 0x0271, 0x0101, 0x0001, 0xF01F, 0xF01F, 0xF01F, 0xF11F,
                                    0x0440, 0x06C0, 0x06C0, 0x06C0, 0x06C0, 0x06C0, 0xFC7E, 0x7C7C,
                                    0x0000, 0x7C7C, 0xFC7E, 0x06C0, 0x06C0, 0x06C0, 0x06C0, 0x0440};
    const unsigned short tres[32] = {
        0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xCFF3, 0xC7E3, 0x03C0, 0x0180, 0x0000, 0x0180, 0x03C0,
        0xC7E3, 0xCFF3, 0xFFFF, 0xFFFF, 0xFFFF, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x1008,
        0x1818, 0x7C3E, 0x7E7E, 0x7C3E, 0x1818, 0x1008, 0x0000, 0x0000, 0x0000, 0x0000};
    PunteroRaton = 2;
    Carga_Puntero();
    EXPECT_EQ(0, std::memcmp(dir_raton, dos, sizeof dos));
    PunteroRaton = 3;
    Carga_Puntero();
    EXPECT_EQ(0, std::memcmp(dir_raton, tres, sizeof tres));
    // 0 y los valores de mas de 3 no tocan la definicion.
    for (char p : {char(0), char(4), char(100)}) {
        // Shape 3, loaded just before, is the known content that must survive.
        PunteroRaton = p;
        Carga_Puntero();
        EXPECT_EQ(0, std::memcmp(dir_raton, tres, sizeof tres)) << int(p);
    }
}

TEST_F(Raton, PuestaEnMarchaConLaFormaUno) {
    PunteroRaton = 1;
    inicializa_raton_grafico(0, 0, 639, 479);
    // The cast keeps the low byte, so the comparison does not depend on the sign of raton.
    EXPECT_EQ(static_cast<unsigned char>(raton), 0xFF);
    EXPECT_FALSE(raton_visible());
    int x, y;
    raton_posicion(&x, &y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 50);
    activa_raton();
    EXPECT_TRUE(raton_visible());
    auto p = puntero_dibujado(50, 50);
    // Traced from the masks: 0x007F has nine leading zeros and its cursor row is 0, hence nine
    // 'N'. In the next row 0x7E00 turns columns 1 to 6 white.
    EXPECT_EQ(p[0], "NNNNNNNNN.......");
    EXPECT_EQ(p[1], "NBBBBBBN........");
    EXPECT_EQ(p[7], ".NNNNNNNNNNN....");
    desactiva_raton();
    EXPECT_FALSE(raton_visible());

    // Una segunda puesta en marcha: oculto otra vez, donde estaba el raton segun el programa.
    x_raton = 123;
    y_raton = 77;
    inicializa_raton_grafico(0, 0, 639, 479);
    EXPECT_FALSE(raton_visible());
    raton_posicion(&x, &y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 77);
    activa_raton();
    EXPECT_EQ(puntero_dibujado(123, 77)[1], "NBBBBBBN........");
    desactiva_raton();
}

// Both drawings are taken at (50, 50), one after starting with shape 0 and the other after a plain
// reset of the driver; equal pictures show that no definition was installed over the default
// pointer.
TEST_F(Raton, ConLaFormaCeroQuedaElPunteroDelControlador) {
    inicializa_raton_grafico(0, 0, 639, 479);
    activa_raton();
    auto propio = puntero_dibujado(50, 50);
    desactiva_raton();
    raton_reinicia();
    raton_pon_posicion(50, 50);
    activa_raton();
    EXPECT_EQ(puntero_dibujado(50, 50), propio);
    desactiva_raton();
}

TEST_F(Raton, ConUnaFormaDeMasDeTresSeInstalaLaDefinicionQueHaya) {
    PunteroRaton = 7; // dir_raton todo a cero: un cuadrado negro de 16 x 16
    // Carga_Puntero leaves the zeros in place for shape 7, but they are still installed: a 0 in
    // both masks is black.
    inicializa_raton_grafico(0, 0, 639, 479);
    activa_raton();
    auto p = puntero_dibujado(50, 50);
    desactiva_raton();
    for (const auto& fila : p)
        EXPECT_EQ(fila, std::string(16, 'N'));
}

TEST_F(Raton, RangoDelPuntero) {
    inicializa_raton_grafico(100, 50, 300, 200);
    // Each axis is limited on its own: 500 comes down to 300 and 10 goes up to 50.
    raton_pon_posicion(500, 10);
    int x, y;
    raton_posicion(&x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 50);
}

TEST_F(Raton, SinControlador) {
    raton_hay_controlador = 0;
    inicializa_raton_grafico(0, 0, 639, 479);
    EXPECT_EQ(raton, 0);
    activa_raton();
    EXPECT_FALSE(raton_visible());
    // The fixture does not restore this flag, and later tests need the driver.
    raton_hay_controlador = 1;
}

TEST(Initialize, EntraEnElModoGrafico) {
    // Leaves graphics first, so that the size checked below cannot come from an earlier test.
    closegraph();
    Initialize(VGA, VGAHI);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 479);
    EXPECT_EQ(graphresult(), grOk);
}

// The key is queued inside the statement because EXPECT_EXIT runs it in a child process, where the
// exit does not end the other tests.
TEST(Initialize, UnErrorTerminaConEstado1TrasUnaTecla) {
    EXPECT_EXIT(
        {
            teclado_mete(' ', 0);
            Initialize(3, VGAHI);
        },
        ::testing::ExitedWithCode(1), "");
}

} // namespace
