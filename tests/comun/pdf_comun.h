// Ayudas de las pruebas de lo impreso en PDF: las palabras de cada pagina con su caja (de
// pdftotext -bbox), las fuentes (de pdffonts) y la imagen de una pagina (de pdftoppm).
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "escenario.h"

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

} // namespace pdf
