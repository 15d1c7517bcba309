// El icono de Windows del arbol (escritorio/alumnos.ico) es el que hace su generador con los
// PNG del escudo, y cada entrada dice bien su tamano.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ico.h"

namespace {

std::string lee(const std::string& rel) {
    std::ifstream f(std::string(FUENTES_DIR) + "/" + rel, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

unsigned le(const std::string& b, size_t i, int n) {
    unsigned v = 0;
    for (int k = n - 1; k >= 0; k--)
        v = (v << 8) | (unsigned char)b[i + size_t(k)];
    return v;
}

} // namespace

TEST(IconoWindows, ElDelArbolEsElQueHaceElGenerador) {
    std::vector<std::string> pngs;
    for (int t : ico::tamanos())
        pngs.push_back(
            lee("escritorio/iconos/" + std::to_string(t) + "x" + std::to_string(t) + ".png"));
    std::string hecho = ico::de_png(pngs);
    ASSERT_FALSE(hecho.empty());
    EXPECT_TRUE(hecho == lee("escritorio/alumnos.ico"))
        << "escritorio/alumnos.ico no es el que hace el generador: cmake --build build --target "
           "icono_windows";
    // Cabecera y entradas: cada una con su tamano (256 se escribe 0) y sus bytes en su sitio.
    ASSERT_EQ(
        6u + 16u * pngs.size() +
            [&] {
                size_t n = 0;
                for (auto& p : pngs)
                    n += p.size();
                return n;
            }(),
        hecho.size());
    EXPECT_EQ(1u, le(hecho, 2, 2));
    EXPECT_EQ(pngs.size(), le(hecho, 4, 2));
    for (size_t i = 0; i < pngs.size(); i++) {
        size_t e = 6 + 16 * i;
        unsigned t = unsigned(ico::tamanos()[i]);
        EXPECT_EQ(t % 256, le(hecho, e, 1)) << t;
        EXPECT_EQ(t % 256, le(hecho, e + 1, 1)) << t;
        EXPECT_EQ(pngs[i].size(), le(hecho, e + 8, 4)) << t;
        EXPECT_EQ(pngs[i], hecho.substr(le(hecho, e + 12, 4), pngs[i].size())) << t;
    }
}

TEST(IconoWindows, LoQueNoEsUnPngNoDaIcono) {
    uint32_t a, b;
    for (const std::string& malo : {std::string(), std::string("GIF89a"), std::string(30, 'x')})
        EXPECT_FALSE(ico::medidas_png(malo, a, b));
    EXPECT_EQ("", ico::de_png({"no es un png"}));
}
