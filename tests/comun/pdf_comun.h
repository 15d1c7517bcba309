// Ayudas de las pruebas de lo impreso en PDF: las palabras de cada pagina con su caja (de
// pdftotext -bbox), las fuentes (de pdffonts) y la imagen de una pagina (de pdftoppm).
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <cctype>

#include "escenario.h"
#include "maqueta.h"

namespace pdf {

struct Palabra {
    double x0, y0, x1, y1;
    std::string texto; // UTF-8
};
struct Pagina {
    double ancho = 0, alto = 0;
    std::vector<Palabra> palabras;
};

inline std::string atributo(const std::string& s, size_t desde, const char* nombre) {
    std::string clave = std::string(nombre) + "=\"";
    size_t i = s.find(clave, desde);
    if (i == std::string::npos) return "";
    i += clave.size();
    return s.substr(i, s.find('"', i) - i);
}

inline std::string sin_entidades(std::string t) {
    const char* const e[][2] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (auto& par : e)
        for (size_t p = t.find(par[0]); p != std::string::npos; p = t.find(par[0], p + 1))
            t.replace(p, std::string(par[0]).size(), par[1]);
    return t;
}

// Las paginas del PDF con sus palabras, en puntos con el origen arriba a la izquierda.
inline std::vector<Pagina> palabras(const std::string& ruta) {
    std::string html = ruta + ".bbox.html";
    std::string orden = "pdftotext -bbox '" + ruta + "' '" + html + "' 2>/dev/null";
    std::vector<Pagina> v;
    if (std::system(orden.c_str()) != 0) return v;
    std::string s = escenario::lee_fichero(html);
    std::remove(html.c_str());
    for (size_t i = s.find('<'); i != std::string::npos; i = s.find('<', i + 1)) {
        if (s.compare(i, 6, "<page ") == 0) {
            Pagina p;
            p.ancho = atof(atributo(s, i, "width").c_str());
            p.alto = atof(atributo(s, i, "height").c_str());
            v.push_back(p);
        } else if (s.compare(i, 6, "<word ") == 0 && !v.empty()) {
            Palabra w;
            w.x0 = atof(atributo(s, i, "xMin").c_str());
            w.y0 = atof(atributo(s, i, "yMin").c_str());
            w.x1 = atof(atributo(s, i, "xMax").c_str());
            w.y1 = atof(atributo(s, i, "yMax").c_str());
            size_t a = s.find('>', i) + 1;
            w.texto = sin_entidades(s.substr(a, s.find("</word>", a) - a));
            v.back().palabras.push_back(w);
        }
    }
    return v;
}

// Una plantilla de hojas por su nombre, en A4.
inline Plantilla plantilla_a4(const std::string& n) {
    Plantilla p;
    std::string motivo;
    EXPECT_TRUE(plantilla_lee(n, PAPEL_A4, p, motivo)) << n << ": " << motivo;
    return p;
}

// La fuente de los PDF del programa que se prueba: DejaVu Sans Mono incrustada; la version de
// Windows escribe sus PDF con la Courier del PDF (ALUMNOS_PRUEBA_FUENTE_PDF=Courier).
inline std::string fuente_esperada() {
    return escenario::del_entorno("ALUMNOS_PRUEBA_FUENTE_PDF", "DejaVuSansMono");
}
// La caja de una palabra, con lo que la letra sube y baja, es al menos esto por punto de su
// tamano (DejaVu Sans Mono: 1,164; Courier: 0,786).
inline double caja_por_punto() {
    return fuente_esperada() == "Courier" ? 0.75 : 1.1;
}

// Salida de pdffonts: una linea por fuente.
inline std::string fuentes(const std::string& ruta) {
    std::string f = ruta + ".fuentes.txt";
    std::system(("pdffonts '" + ruta + "' >'" + f + "' 2>&1").c_str());
    std::string s = escenario::lee_fichero(f);
    std::remove(f.c_str());
    return s;
}

// La pagina n (desde 1) en PNG, a la resolucion dada, copiada a build/capturas/nombre.
inline bool captura(const std::string& ruta, int n, int ppp, const std::string& nombre) {
    std::string base = ruta + ".pagina";
    std::string orden = "pdftoppm -png -singlefile -r " + std::to_string(ppp) + " -f " +
                        std::to_string(n) + " -l " + std::to_string(n) + " '" + ruta + "' '" +
                        base + "'";
    if (std::system(orden.c_str()) != 0) return false;
    escenario::guarda_captura(base + ".png", nombre);
    return escenario::existe(base + ".png");
}

// Numero de paginas, de pdfinfo.
inline int paginas(const std::string& ruta) {
    std::string f = ruta + ".info.txt";
    std::system(("pdfinfo '" + ruta + "' >'" + f + "' 2>&1").c_str());
    std::string s = escenario::lee_fichero(f);
    std::remove(f.c_str());
    size_t i = s.find("Pages:");
    return i == std::string::npos ? -1 : atoi(s.c_str() + i + 6);
}

// Celda de la plantilla (desde 0) que contiene la palabra entera, o -1.
inline int celda_de(const Palabra& w, const Plantilla& pl) {
    for (int c = 0; c < pl.columnas * pl.filas; c++) {
        Celda r = maqueta_celda(pl, c);
        if (w.x0 >= r.x - 0.01 && w.x1 <= r.x + r.ancho + 0.01 && w.y0 >= r.y - 0.01 &&
            w.y1 <= r.y + r.alto + 0.01)
            return c;
    }
    return -1;
}

// Las hojas tienen las etiquetas numero desde, desde + 1, ... (n en total), reconocidas por una
// palabra prefijo<numero>, en orden y cada una en la celda que le toca a partir de celda; una
// pagina por hoja y ninguna palabra fuera de su etiqueta ni de menos de 7 puntos.
inline void comprueba_hojas(const std::vector<Pagina>& paginas, const Plantilla& pl, long celda,
                            long desde, long n, const std::string& prefijo) {
    long celdas = pl.columnas * pl.filas;
    ASSERT_EQ(size_t(n == 0 ? 1 : (celda + n + celdas - 1) / celdas), paginas.size());
    long vistas = 0;
    for (size_t h = 0; h < paginas.size(); h++)
        for (const Palabra& w : paginas[h].palabras) {
            int en = celda_de(w, pl);
            EXPECT_GE(en, 0) << w.texto << " fuera de las etiquetas, hoja " << h + 1;
            // La altura de la caja es la de la letra con lo que sube y baja: mas que su tamano.
            EXPECT_GE(w.y1 - w.y0, 7 * caja_por_punto())
                << w.texto << ": letra de menos de 7 puntos";
            if (w.texto.size() > prefijo.size() &&
                w.texto.compare(0, prefijo.size(), prefijo) == 0 &&
                isdigit((unsigned char)w.texto[prefijo.size()])) {
                long k = atol(w.texto.c_str() + prefijo.size()) - desde;
                EXPECT_EQ((celda + k) / celdas, long(h)) << w.texto;
                EXPECT_EQ((celda + k) % celdas, en) << w.texto;
                vistas++;
            }
        }
    EXPECT_EQ(n, vistas);
}

} // namespace pdf
