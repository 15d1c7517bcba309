// El icono del programa: los PNG de escritorio/iconos son los que hace su generador con el escudo
// instalado, cada pixel es la media exacta de lo que cubre, los colores son los del escudo en el
// menu principal, y lo que no es el escudo se rechaza.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../../herramientas/pcx/pcx_imagenes.h"
#include "escenario.h"
#include "icono.h"

namespace {

std::string Fuente(const std::string& rel) {
    return escenario::lee_fichero(std::string(FUENTES_DIR) + "/" + rel);
}

std::string Escudo() {
    return Fuente("instalacion/systm/alum.pcx");
}

// Un PNG en RGBA; vacio si no se puede leer.
std::vector<uint8_t> LeeRgba(const std::string& ruta, int& ancho, int& alto) {
    std::vector<uint8_t> p;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, ruta.c_str())) return p;
    img.format = PNG_FORMAT_RGBA;
    p.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, p.data(), 0, nullptr)) p.clear();
    png_image_free(&img);
    ancho = int(img.width);
    alto = int(img.height);
    return p;
}

// Un escudo de 240x279 de un solo valor (o con la mitad izquierda transparente).
std::string EscudoLiso(uint8_t v, bool mitad_transparente) {
    pcx::Lienzo l(240, 279, v);
    if (mitad_transparente)
        for (int y = 0; y < 279; y++)
            for (int x = 0; x < 120; x++)
                l.pon(x, y, 0xFF);
    std::vector<uint8_t> b = pcx::codifica(l, nullptr);
    return std::string(b.begin(), b.end());
}

} // namespace

TEST(Icono, LosInstaladosSonLosDelGenerador) {
    std::string escudo = Escudo();
    for (int lado : ICONO_LADOS) {
        std::vector<uint8_t> esperado;
        ASSERT_TRUE(icono_del_escudo(escudo, lado, esperado)) << lado;
        int ancho = 0, alto = 0;
        std::string ruta = std::string(FUENTES_DIR) + "/escritorio/iconos/" + std::to_string(lado) +
                           "x" + std::to_string(lado) + ".png";
        std::vector<uint8_t> png = LeeRgba(ruta, ancho, alto);
        ASSERT_EQ(lado, ancho) << ruta;
        ASSERT_EQ(lado, alto) << ruta;
        EXPECT_TRUE(png == esperado) << ruta << ": rehagalo con la orden de herramientas/iconos";
    }
}

TEST(Icono, MediaExactaDeLoQueCubre) {
    // Escudo verde entero: 240/279 del ancho, centrado; las columnas de dentro opacas, las dos
    // del borde a medias, y la suma de opacidad es la del area que ocupa.
    struct Caso {
        int lado;
        bool mitad;
    } casos[] = {{16, false}, {48, false}, {256, false}, {64, true}};
    for (const Caso& c : casos) {
        std::vector<uint8_t> p;
        ASSERT_TRUE(icono_del_escudo(EscudoLiso(2, c.mitad), c.lado, p));
        ASSERT_EQ(size_t(c.lado) * c.lado * 4, p.size());
        double opacidad = 0;
        for (int y = 0; y < c.lado; y++)
            for (int x = 0; x < c.lado; x++) {
                const uint8_t* q = &p[(size_t(y) * c.lado + x) * 4];
                opacidad += q[3];
                if (q[3] > 0) {
                    EXPECT_EQ(0, q[0]);
                    EXPECT_EQ(170, q[1]);
                    EXPECT_EQ(0, q[2]);
                }
                // Las columnas de una fila valen lo mismo en todas las filas.
                EXPECT_EQ(q[3], p[size_t(x) * 4 + 3]) << c.lado << " " << x << "," << y;
            }
        double esperada = 255.0 * c.lado * c.lado * 240 / 279 / (c.mitad ? 2 : 1);
        EXPECT_NEAR(esperada, opacidad, 255.0 * c.lado * 0.02) << c.lado;
        int medio = c.lado / 2 + (c.mitad ? c.lado / 4 : 0);
        EXPECT_EQ(255, p[size_t(medio) * 4 + 3]) << c.lado;
        EXPECT_EQ(0, p[3]) << c.lado;
        EXPECT_EQ(0, p[size_t(c.lado - 1) * 4 + 3]) << c.lado;
    }
}

TEST(Icono, ColoresDelEscudoEnElMenu) {
    // Al lado 279 las filas del icono son las del escudo y cada pixel mezcla dos columnas: donde
    // las dos son iguales en la pantalla del menu, el icono tiene ese color.
    escenario::DirTemporal dir;
    escenario::Resultado r = escenario::ejecuta(dir, "move 639 479\nshot menu.png\nkey Esc\n");
    escenario::Imagen menu = escenario::lee_png(dir / "menu.png");
    ASSERT_TRUE(menu.valida()) << r.errores;
    std::vector<uint8_t> p;
    ASSERT_TRUE(icono_del_escudo(Escudo(), 279, p));
    int comparados = 0;
    for (int y = 0; y < 279; y++)
        for (int x = 20; x < 259; x++) {
            const uint8_t* q = &p[(size_t(y) * 279 + x) * 4];
            if (q[3] != 255) continue;
            unsigned a = menu.pixel(25 + x - 20, 5 + y), b = menu.pixel(25 + x - 19, 5 + y);
            if (a != b) continue;
            EXPECT_EQ(a, (unsigned(q[0]) << 16) | (unsigned(q[1]) << 8) | q[2]) << x << "," << y;
            comparados++;
        }
    EXPECT_GT(comparados, 20000);
}

TEST(Icono, LoQueNoEsElEscudo) {
    std::string bueno = Escudo();
    std::string corto = bueno.substr(0, bueno.size() / 2);
    std::string ancho = bueno;
    ancho[8] = char(200); // 201 de ancho
    std::string sin_rle = bueno;
    sin_rle[2] = 0;
    std::vector<uint8_t> p;
    for (const std::string& malo : {std::string(), bueno.substr(0, 100), corto, ancho, sin_rle})
        EXPECT_FALSE(icono_del_escudo(malo, 32, p)) << malo.size();
    EXPECT_FALSE(icono_del_escudo(bueno, 0, p));
    EXPECT_TRUE(icono_del_escudo(bueno, 32, p));
}

TEST(Icono, ElEscalableEsElDelGeneradorYCubreCadaPixelConSuColor) {
    EXPECT_EQ(icono_svg_del_escudo(Escudo()), Fuente("escritorio/iconos/escudo.svg"))
        << "rehagalo con la orden de herramientas/iconos";
    // Un escudo de bandas, tramos y huecos transparentes: pintados los caminos del SVG, cada pixel
    // tiene el color del suyo, pintado una sola vez, y los transparentes ninguno.
    pcx::Lienzo l(240, 279, 0xFF);
    for (int y = 0; y < 279; y++)
        for (int x = 0; x < 240; x++) {
            int v = (x / 7 + y / 5 + (x * y) % 3) % 7;
            l.pon(x, y, v == 6 ? 0xFF : uint8_t(v == 5 ? 9 : v));
        }
    std::vector<uint8_t> b = pcx::codifica(l, nullptr);
    std::string svg = icono_svg_del_escudo(std::string(b.begin(), b.end()));
    ASSERT_NE(svg.find("viewBox=\"-19.5 0 279 279\""), std::string::npos) << svg.substr(0, 200);
    const char* colores[] = {"#000000", "#aa0000", "#00aa00", "#7996ae", "#ff5555"};
    std::vector<int> pintado(240 * 279, -1);
    size_t p = 0;
    while ((p = svg.find("<path fill=\"", p)) != std::string::npos) {
        std::string color = svg.substr(p + 12, 7);
        int c = 0;
        while (c < 5 && color != colores[c])
            c++;
        ASSERT_LT(c, 5) << color;
        size_t fin = svg.find("\"/>", p);
        const char* d = svg.c_str() + svg.find(" d=\"", p) + 4;
        int x, y, n, h, n2, usados;
        while (d < svg.c_str() + fin &&
               sscanf(d, "M%d %dh%dv%dh-%dz%n", &x, &y, &n, &h, &n2, &usados) == 5) {
            ASSERT_EQ(n, n2);
            for (int j = y; j < y + h; j++)
                for (int i = x; i < x + n; i++) {
                    ASSERT_TRUE(i >= 0 && i < 240 && j >= 0 && j < 279) << i << "," << j;
                    EXPECT_EQ(-1, pintado[size_t(j) * 240 + i]) << i << "," << j;
                    pintado[size_t(j) * 240 + i] = c;
                }
            d += usados;
        }
        p = fin;
    }
    for (int y = 0; y < 279; y++)
        for (int x = 0; x < 240; x++) {
            int v = l.toma(x, y);
            EXPECT_EQ(v == 0xFF ? -1 : (v < 4 ? v : 4), pintado[size_t(y) * 240 + x])
                << x << "," << y;
        }
}
