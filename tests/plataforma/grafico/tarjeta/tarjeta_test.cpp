// La tarjeta de prueba sin ventana: su captura, unos pixeles y que dos pasadas den lo mismo.
#include "escenario.h"

#include <gtest/gtest.h>

using namespace escenario;

namespace {
// Colores EGA por omision de las 16 entradas.
const int entradas[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
} // namespace

TEST(Tarjeta, PintaTodoYEsperaUnaTecla) {
    DirTemporal dir;
    const std::string captura = std::string(CAPTURAS_DIR) + "/tarjeta.png";
    Resultado r = ejecuta(dir, "shot " + captura + "\n", "", "2026-03-02 10:30:00", TARJETA_BIN);
    EXPECT_EQ(r.estado, 124) << r.errores;
    EXPECT_NE(r.errores.find("script ended"), std::string::npos);
    Imagen im = lee_png(captura);
    ASSERT_TRUE(im.valida());
    EXPECT_EQ(im.ancho, 640);
    EXPECT_EQ(im.alto, 480);
    EXPECT_EQ(im.pixel(2, 2), color_ega(entradas[1])); // barra del titulo
    // Las 16 muestras de color, bajo su nombre.
    for (int i = 0; i < 16; i++) {
        int x = 8 + (i % 8) * 78, y = 30 + (i / 8) * 22;
        EXPECT_EQ(im.pixel(x + 40, y + 17), color_ega(entradas[i])) << "color " << i;
        EXPECT_EQ(im.pixel(x, y), color_ega(63)) << "marco " << i;
    }
    // La trama maciza en cian claro; la vacia, negra.
    EXPECT_EQ(im.pixel(12 + 52 + 20, 110), color_ega(entradas[11]));
    EXPECT_EQ(im.pixel(12 + 20, 110), 0u);
    // Un campo claro con texto oscuro: hay tinta negra dentro de la franja blanca.
    int negros = 0;
    for (int x = 38; x < 300; x++)
        for (int y = 324; y < 341; y++)
            negros += im.pixel(x, y) == 0;
    EXPECT_GT(negros, 300);
    EXPECT_EQ(im.pixel(490, 338), color_ega(63));
}

TEST(Tarjeta, DosPasadasDanLaMismaImagen) {
    DirTemporal dir;
    std::string guion = "shot " + dir / "a.png" + "\nwait 100\nshot " + dir / "b.png" + "\n";
    Resultado r1 = ejecuta(dir, guion, "", "2026-03-02 10:30:00", TARJETA_BIN);
    ASSERT_EQ(r1.estado, 124) << r1.errores;
    std::string a = lee_fichero(dir / "a.png");
    Resultado r2 = ejecuta(dir, guion, "", "2026-03-02 10:30:00", TARJETA_BIN);
    ASSERT_EQ(r2.estado, 124) << r2.errores;
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, lee_fichero(dir / "a.png"));
    EXPECT_EQ(a, lee_fichero(dir / "b.png"));
}
