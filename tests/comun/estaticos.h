// Ayudas de las pruebas que miran los grupos estaticos de un fichero de objetos de la
// instalacion: sus marcos y sus textos, leidos del fichero tal cual.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace estaticos {

struct Rotulo {
    int x, y, letra, tamano, direccion;
    std::string texto;
};

struct Marco {
    int x0, y0, x1, y1, ancho; // ancho del bisel (negativo: cara sin rellenar)
};

// Recorre las lineas del grupo de un fichero de systm/ (por su nombre en la instalacion).
template <class F> void LineasDelGrupo(const char* fichero, int grupo, F&& f) {
    std::ifstream in(std::string(FUENTES_DIR) + "/instalacion/systm/" + fichero, std::ios::binary);
    std::string linea;
    bool dentro = false;
    while (std::getline(in, linea)) {
        if (!linea.empty() && (unsigned char)linea[0] == 0xAD) {
            dentro = std::atoi(linea.c_str() + 1) == grupo;
            continue;
        }
        if (dentro && !linea.empty()) f(linea);
    }
}

inline std::vector<Rotulo> RotulosDelGrupo(const char* fichero, int grupo) {
    std::vector<Rotulo> r;
    LineasDelGrupo(fichero, grupo, [&](const std::string& linea) {
        if (linea[0] != '|') return;
        Rotulo t{};
        int color = 0, leidos = 0;
        if (std::sscanf(linea.c_str() + 1, "%d,%d,%d,%d,%d,%d,%n", &t.x, &t.y, &t.letra, &t.tamano,
                        &t.direccion, &color, &leidos) < 6)
            return;
        // Tras la ultima coma va un caracter que no se dibuja.
        t.texto = linea.substr(1 + leidos + 1);
        r.push_back(t);
    });
    return r;
}

inline std::vector<Marco> MarcosDelGrupo(const char* fichero, int grupo) {
    std::vector<Marco> r;
    LineasDelGrupo(fichero, grupo, [&](const std::string& linea) {
        if (linea[0] != '&') return;
        Marco m{};
        int cara, b1, b2;
        if (std::sscanf(linea.c_str() + 1, "%d,%d,%d,%d,%d,%d,%d,%d", &m.x0, &m.y0, &m.x1, &m.y1,
                        &cara, &b1, &b2, &m.ancho) == 8)
            r.push_back(m);
    });
    return r;
}

} // namespace estaticos
