// Maquetacion de lo impreso: paginas de listados (saltos, paginas que se llenan antes),
// recuadros como rayas y etiquetas en las celdas de las hojas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "maqueta.h"
#include "pdf_comun.h"
#include "plantillas.h"

namespace {

void guarda(const Pagina& p, void* datos) {
    static_cast<std::vector<Pagina>*>(datos)->push_back(p);
}

std::vector<Pagina> Maqueta_(const std::string& bytes, bool etiquetas = false,
                             const std::string& plantilla = "3x8", long celda = 0,
                             const Papel& papel = PAPEL_A4, long* siguiente = nullptr) {
    std::vector<Pagina> v;
    Maqueta m;
    maqueta_empieza(m, papel, pdf::plantilla_a4(plantilla), etiquetas, celda, MetricaFuente(),
                    guarda, &v);
    // En trozos, como llegan de la impresora.
    for (size_t i = 0; i < bytes.size(); i += 7)
        maqueta_bytes(m, bytes.data() + i, std::min<size_t>(7, bytes.size() - i));
    long s = maqueta_termina(m);
    if (siguiente) *siguiente = s;
    return v;
}

// Lineas de cada pagina (las celdas de un listado son sus lineas).
std::vector<size_t> Lineas(const std::vector<Pagina>& v) {
    std::vector<size_t> n;
    for (const Pagina& p : v)
        n.push_back(p.celdas.size());
    return n;
}

std::string Varias(int n, const char* fin = "\n\r") {
    std::string s;
    for (int i = 0; i < n; i++)
        s += "linea " + std::to_string(i) + fin;
    return s;
}

// Texto de la linea r de una pagina de listado, con los trozos en sus columnas.
std::string TextoDeLinea(const Pagina& p, size_t r) {
    const Celda& c = p.celdas[r];
    std::string s;
    for (const TrozoTexto& t : p.textos) {
        if (t.y < c.y || t.y > c.y + c.alto) continue;
        size_t col = size_t(std::lround((t.x - c.x) / t.paso));
        if (s.size() < col) s.resize(col, ' ');
        s.replace(col, t.bytes.size(), t.bytes);
    }
    return s;
}

TEST(Maqueta, PaginasDeListado) {
    struct Caso {
        const char* nombre;
        std::string bytes;
        std::vector<size_t> lineas;
    } casos[] = {
        {"un salto por pagina", Varias(5) + "\f" + Varias(3) + "\f" + Varias(1), {5, 3, 1}},
        {"una pagina que se llena antes de su salto sigue en otra",
         Varias(10) + "\f" + Varias(70) + "\f" + Varias(1),
         {10, 66, 4, 1}},
        {"sin salto, la primera pagina es entera si cabe una cabecera y 127 registros",
         Varias(129),
         {129}},
        {"sin salto en 129 lineas, paginas de 66", Varias(140), {66, 66, 8}},
        {"la primera pagina larga da las lineas de todas",
         Varias(102) + "\f" + Varias(103),
         {102, 102, 1}},
        {"un salto tras una pagina llena no deja una en blanco",
         Varias(10) + "\f" + Varias(66) + "\f" + Varias(1),
         {10, 66, 1}},
        {"dos saltos seguidos dejan una en blanco", Varias(1) + "\f\f" + Varias(1), {1, 0, 1}},
        {"un salto antes de cada registro",
         Varias(2) + "\f" + Varias(1) + "\f" + Varias(1),
         {2, 1, 1}},
        {"sin nada, una pagina en blanco", "", {0}},
        {"la ultima linea sin fin cuenta", "a\n\rb", {2}},
        {"una linea de mas de 80 columnas sigue en la siguiente",
         std::string(100, 'x') + "\n",
         {2}},
        {"las lineas de la ficha terminan en LF", Varias(21, "\n"), {21}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.lineas, Lineas(Maqueta_(c.bytes))) << c.nombre;
}

TEST(Maqueta, LineasDeTexto) {
    struct Caso {
        const char* nombre;
        std::string bytes, linea;
    } casos[] = {
        {"CR vuelve al principio y se escribe encima", "ABC\rX\n", "XBC"},
        {"tabulador a la columna 8", "A\tB\n", "A       B"},
        {"blancos dentro y al final", "UNO DOS   TRES   \n", "UNO DOS   TRES"},
        {"codigos de control fuera",
         "A\x01\x1B"
         "B\n",
         "AB"},
        {"pagina 850 tal cual", "Direcci\xA2n\n", "Direcci\xA2n"},
    };
    for (const Caso& c : casos) {
        auto v = Maqueta_(c.bytes);
        ASSERT_EQ(1u, v.size()) << c.nombre;
        EXPECT_EQ(c.linea, TextoDeLinea(v[0], 0)) << c.nombre;
    }
}

// 80 columnas y las lineas de la pagina caben dentro de los margenes de 10 mm.
TEST(Maqueta, ElListadoCabeEnLosMargenes) {
    for (const Papel* papel : {&PAPEL_A4, &PAPEL_CARTA})
        for (int lineas : {66, 129}) {
            std::string b;
            for (int i = 0; i < lineas; i++)
                b += std::string(80, i % 2 ? 'W' : '\xA5') + "\n\r";
            auto v = Maqueta_(b + "\f", false, "3x8", 0, *papel);
            ASSERT_EQ(1u, v.size());
            const Pagina& p = v[0];
            MetricaFuente f;
            double m = MARGEN_PAGINA_MM * PUNTOS_POR_MM;
            EXPECT_NEAR(papel->ancho * PUNTOS_POR_MM, p.ancho, 1e-9);
            ASSERT_EQ(size_t(lineas), p.textos.size());
            for (const TrozoTexto& t : p.textos) {
                EXPECT_GE(t.x, m - 1e-9);
                EXPECT_LE(t.x + 80 * t.paso, p.ancho - m + 1e-9);
                EXPECT_GE(t.y - t.tamano * f.ascenso, m - 1e-9);
                EXPECT_LE(t.y + t.tamano * f.descenso, p.alto - m + 1e-9);
                EXPECT_GE(t.paso, t.tamano * f.avance - 1e-9);
            }
            // Sin que sobre espacio: la ultima linea toca el margen de abajo.
            const Celda& ultima = p.celdas.back();
            EXPECT_NEAR(p.alto - m, ultima.y + ultima.alto, 1e-6);
        }
}

// Los recuadros son rayas que se juntan: del centro de cada esquina al de la otra.
TEST(Maqueta, RecuadroComoRayas) {
    auto v = Maqueta_("\xDA\xC4\xC4\xBF\n\xB3"
                      "AB\xB3\n\xC0\xC4\xC2\xD9\n  \xB3\n");
    ASSERT_EQ(1u, v.size());
    const Pagina& p = v[0];
    ASSERT_EQ(1u, p.textos.size());
    EXPECT_EQ("AB", p.textos[0].bytes);
    double paso = p.textos[0].paso, x0 = p.celdas[0].x, alto = p.celdas[0].alto;
    double y0 = p.celdas[0].y;
    auto cx = [&](int c) { return x0 + (c + 0.5) * paso; };
    auto cy = [&](int r) { return y0 + (r + 0.5) * alto; };
    struct R {
        double x0, y0, x1, y1;
    };
    std::vector<R> esperadas = {
        {cx(0), cy(0), cx(3), cy(0)},         // arriba
        {cx(0), cy(2), cx(3), cy(2)},         // abajo
        {cx(0), cy(0), cx(0), cy(2)},         // izquierda
        {cx(2), cy(2), cx(2), y0 + 4 * alto}, // la T baja hasta el final de su columna
        {cx(3), cy(0), cx(3), cy(2)},         // derecha
    };
    ASSERT_EQ(esperadas.size(), p.rayas.size());
    for (const R& e : esperadas) {
        bool hay = std::any_of(p.rayas.begin(), p.rayas.end(), [&](const Raya& r) {
            return std::fabs(r.x0 - e.x0) < 1e-9 && std::fabs(r.y0 - e.y0) < 1e-9 &&
                   std::fabs(r.x1 - e.x1) < 1e-9 && std::fabs(r.y1 - e.y1) < 1e-9;
        });
        EXPECT_TRUE(hay) << e.x0 << "," << e.y0 << " -> " << e.x1 << "," << e.y1;
    }
}

// Una etiqueta como las del programa, con los campos llenos: la mas ancha.
std::string Etiqueta(int n) {
    char cod[16];
    snprintf(cod, sizeof cod, "%4d", n);
    std::string linea = "\n\r";
    return linea + "N\xA7 Alumno:  " + cod + linea + linea + std::string(32, 'M') + "   " + linea +
           std::string(28, 'D') + "       " + linea + linea + std::string(15, 'L') + " (" +
           std::string(15, 'P') + ")   " + linea + "C.P. 41700" + linea + linea;
}

std::string Etiquetas(int n) {
    std::string s;
    for (int i = 0; i < n; i++)
        s += Etiqueta(i);
    return s;
}

bool Dentro(const TrozoTexto& t, const Celda& c) {
    MetricaFuente f;
    return t.x >= c.x && t.x + double(t.bytes.size()) * t.paso <= c.x + c.ancho &&
           t.y - t.tamano * f.ascenso >= c.y && t.y + t.tamano * f.descenso <= c.y + c.alto;
}

TEST(Maqueta, EtiquetasEnLasCeldasDeCadaPlantilla) {
    for (const Plantilla& pl : plantillas_con_nombre()) {
        if (pl.continua) continue;
        SCOPED_TRACE(pl.nombre);
        int celdas = pl.columnas * pl.filas;
        for (long inicial : {0L, long(pl.columnas + 1)}) {
            int n = celdas + 3;
            long siguiente = -1;
            auto v = Maqueta_(Etiquetas(n), true, pl.nombre, inicial, PAPEL_CARTA, &siguiente);
            // Una pagina por hoja, del tamano A4 de la hoja.
            ASSERT_EQ(size_t(inicial + n + celdas - 1) / size_t(celdas), v.size());
            EXPECT_EQ((inicial + n) % celdas, siguiente);
            long orden = 0;
            for (size_t h = 0; h < v.size(); h++) {
                const Pagina& p = v[h];
                EXPECT_NEAR(PAPEL_A4.alto * PUNTOS_POR_MM, p.alto, 1e-9);
                for (size_t k = 0; k < p.celdas.size(); k++) {
                    const Celda& c = p.celdas[k];
                    // En el orden de la tirada, de izquierda a derecha y hacia abajo.
                    EXPECT_EQ(orden++, c.orden);
                    long pos = (h == 0 ? inicial : 0) + long(k);
                    EXPECT_NEAR((pl.izquierda + (pos % pl.columnas) * pl.paso_x) * PUNTOS_POR_MM,
                                c.x, 1e-9);
                    EXPECT_NEAR((pl.arriba + (pos / pl.columnas) * pl.paso_y) * PUNTOS_POR_MM, c.y,
                                1e-9);
                }
                // Cada texto en su celda, y ninguno a menos de 7 puntos.
                for (const TrozoTexto& t : p.textos) {
                    EXPECT_GE(t.tamano, 7.0);
                    int en = 0;
                    for (const Celda& c : p.celdas)
                        en += Dentro(t, c);
                    EXPECT_EQ(1, en) << t.bytes;
                }
                EXPECT_EQ(p.celdas.size() * 6, p.textos.size()); // el numero de alumno va aparte
            }
            EXPECT_EQ(n, orden);
        }
    }
}

// Una etiqueta con una linea mas larga que las demas se achica, pero no se sale ni se parte.
TEST(Maqueta, EtiquetaAnchaSeAchica) {
    std::string e = Etiqueta(1);
    e.insert(e.find("C.P."), std::string(60, 'X') + "\n\r");
    auto v = Maqueta_(e.substr(0, e.size() - 2), true, "3x7");
    ASSERT_EQ(1u, v.size());
    ASSERT_EQ(1u, v[0].celdas.size());
    for (const TrozoTexto& t : v[0].textos)
        EXPECT_TRUE(Dentro(t, v[0].celdas[0])) << t.bytes;
}

TEST(Maqueta, EtiquetasContinuasNoSeParten) {
    auto v = Maqueta_(Etiquetas(8), true, "continuo");
    // 7 etiquetas de 9 lineas caben en 66; la octava empieza pagina.
    EXPECT_EQ((std::vector<size_t>{63, 9}), Lineas(v));
    EXPECT_EQ("N\xA7 Alumno:     7", TextoDeLinea(v[1], 1));
}

TEST(Maqueta, TiradaSinEtiquetasDaUnaHojaEnBlanco) {
    auto v = Maqueta_("", true, "2x7");
    ASSERT_EQ(1u, v.size());
    EXPECT_TRUE(v[0].textos.empty());
}

} // namespace
