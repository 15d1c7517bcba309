// Letra ampliada: ventana, repeticion del texto, desplazamiento de una columna por llamada,
// filas que dibuja cada variante y la escritura en el modo de 256 colores.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "ALUMMM.h"
#include "ALUMNUM.h"

namespace {

unsigned char FuentePrueba[4096];

// Cada letra con filas distintas para que ningun par de letras se confunda.
void PreparaFuente() {
    for (int g = 0; g < 256; g++)
        for (int j = 0; j < 16; j++)
            FuentePrueba[16 * g + j] = (unsigned char)((g * 37 + j * 73) ^ (j << 4));
    ptr_char = FuentePrueba;
}

class Ampliada : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        int d = VGA, m = VGAHI;
        initgraph(&d, &m, "");
    }
    void SetUp() override {
        PreparaFuente();
        setfillstyle(SOLID_FILL, 5);
        bar(0, 0, 639, 479);
    }
};

p_Ampliada Ventana(int x, int y, int ndig, int ax, int ay) {
    p_Ampliada fa = {};
    fa.x = x;
    fa.y = y;
    fa.ndigitos = char(ndig);
    fa.AX = char(ax);
    fa.AY = char(ay);
    fa.C1 = 1;
    fa.C2 = 14;
    return fa;
}

// Comprueba que la ventana muestra las columnas de "visible" desde la columna de puntos
// "desde" (una cadena que ya trae la repeticion escrita a mano).
void CompruebaVentana(const p_Ampliada& fa, const std::string& visible, int desde, int filas) {
    int columnas = 8 * fa.ndigitos;
    for (int i = 0; i < columnas; i++) {
        int k = desde + i;
        unsigned char letra = (unsigned char)visible.at(size_t(k / 8));
        for (int j = 0; j < filas; j++) {
            bool encendido = FuentePrueba[16 * letra + j] & (0x80 >> (k % 8));
            ASSERT_EQ(encendido ? 14u : 1u, getpixel(fa.x + fa.AX * i, fa.y + fa.AY * j))
                << "columna " << i << " fila " << j;
        }
    }
}

} // namespace

TEST_F(Ampliada, TextoCortoSeRepiteEnLaVentana) {
    p_Ampliada fa = Ventana(10, 10, 11, 1, 1);
    Fuente_Amplia("ABCDE", &fa);
    CompruebaVentana(fa, "ABCDEABCDEA", 0, 8);
    EXPECT_EQ(5u, fa.Flen);
    EXPECT_EQ(1, fa.BitByte);
}

TEST_F(Ampliada, OchoLlamadasMuevenUnaLetra) {
    p_Ampliada fa = Ventana(10, 10, 11, 1, 1);
    for (int i = 0; i < 3; i++)
        Fuente_Amplia("ABCDE", &fa);
    // Tras tres pasos la cuarta llamada empieza en la columna 3 de la A.
    Fuente_Amplia("ABCDE", &fa);
    CompruebaVentana(fa, "ABCDEABCDEAB", 3, 8);
    for (int i = 0; i < 4; i++)
        Fuente_Amplia("ABCDE", &fa);
    EXPECT_EQ(0, fa.BitByte);
    EXPECT_EQ(1, fa.currByte);
    Fuente_Amplia("ABCDE", &fa);
    CompruebaVentana(fa, "BCDEABCDEAB", 0, 8);
    // Cinco letras despues vuelve a la primera.
    for (int i = 0; i < 8 * 4 - 1; i++)
        Fuente_Amplia("ABCDE", &fa);
    EXPECT_EQ(0, fa.BitByte);
    EXPECT_EQ(0, fa.currByte);
}

TEST_F(Ampliada, MismoLargoSigueYOtroLargoEmpieza) {
    p_Ampliada fa = Ventana(10, 10, 11, 1, 1);
    for (int i = 0; i < 8; i++)
        Fuente_Amplia("ABCDE", &fa);
    Fuente_Amplia("VWXYZ", &fa); // mismo largo: sigue en su segunda letra
    CompruebaVentana(fa, "WXYZVWXYZVW", 0, 8);
    Fuente_Amplia("ABC", &fa); // otro largo: desde el principio
    CompruebaVentana(fa, "ABCABCABCAB", 0, 8);
    EXPECT_EQ(3u, fa.Flen);
}

TEST_F(Ampliada, FilasYSeparacionDeCadaVariante) {
    struct Caso {
        void (*dibuja)(const char*, p_Ampliada*);
        int filas;
    } casos[] = {{Fuente_Amplia, 8}, {Fuente_Amplia3, 16}};
    for (const Caso& c : casos) {
        SetUp();
        p_Ampliada fa = Ventana(20, 40, 4, 2, 3);
        c.dibuja("HOLA", &fa);
        CompruebaVentana(fa, "HOLA", 0, c.filas);
        // Entre los puntos y por debajo de la ultima fila nada cambia.
        EXPECT_EQ(5u, getpixel(21, 40));
        EXPECT_EQ(5u, getpixel(20, 41));
        EXPECT_EQ(5u, getpixel(20, 40 + 3 * c.filas));
        EXPECT_EQ(5u, getpixel(20 + 2 * 32, 40));
    }
}

TEST_F(Ampliada, TextoVacioNoDibuja) {
    p_Ampliada fa = Ventana(10, 10, 4, 1, 1);
    Fuente_Amplia("", &fa);
    for (int x = 10; x < 42; x++)
        EXPECT_EQ(5u, getpixel(x, 10));
}

TEST_F(Ampliada, TextoLargoVuelveAEmpezarTrasLaLetra128) {
    std::string largo(200, 'x');
    p_Ampliada fa = Ventana(0, 0, 1, 1, 1);
    for (int i = 0; i < 127 * 8; i++)
        Fuente_Amplia(largo.c_str(), &fa);
    EXPECT_EQ(127, fa.currByte);
    for (int i = 0; i < 8; i++)
        Fuente_Amplia(largo.c_str(), &fa);
    EXPECT_EQ(0, fa.currByte);
}

TEST(AmpliadaVga, FuenteAmpliaConC3ReiniciaCadaVezYPutPixelNoSeSale) {
    PreparaFuente();
    std::memset(MemoriaVGA, 0x33, sizeof MemoriaVGA);
    p_Ampliada fa = Ventana(0, 0, 2, 1, 1);
    fa.C3 = char(0xFF);
    for (int vez = 0; vez < 3; vez++) {
        FuenteAmplia("AB", &fa);
        for (int i = 0; i < 16; i++)
            for (int j = 0; j < 16; j++) {
                unsigned char letra = i < 8 ? 'A' : 'B';
                bool encendido = FuentePrueba[16 * letra + j] & (0x80 >> (i % 8));
                ASSERT_EQ(encendido ? 14 : 1, MemoriaVGA[j * 320 + i]) << "vez " << vez;
            }
    }
    std::memset(MemoriaVGA, 0x33, sizeof MemoriaVGA);
    PutPixel(320, 0, 9);
    PutPixel(0, 200, 9);
    for (size_t i = 0; i < sizeof MemoriaVGA; i++)
        ASSERT_EQ(0x33, MemoriaVGA[i]) << i;
    PutPixel(319, 199, 0x109);
    EXPECT_EQ(0x09, MemoriaVGA[199 * 320 + 319]);
}

TEST(AmpliadaFichero, UnaFuenteCortaSoloLlenaSuPrincipio) {
    char plantilla[] = "/tmp/alumnos-fuente-XXXXXX";
    std::string dir = mkdtemp(plantilla);
    std::FILE* f = std::fopen((dir + "/corta.fnt").c_str(), "wb");
    std::fwrite("0123456789", 1, 10, f);
    std::fclose(f);
    dos_pon_directorios(dir, dir);
    static unsigned char memoria[4096];
    std::memset(memoria, 0xAA, sizeof memoria);
    ptr_char = memoria;
    LeeFuentes("corta.fnt");
    EXPECT_EQ(0, std::memcmp(memoria, "0123456789", 10));
    for (int i = 10; i < 4096; i++)
        ASSERT_EQ(0xAA, memoria[i]) << i;
    std::remove((dir + "/corta.fnt").c_str());
    rmdir(dir.c_str());
}
