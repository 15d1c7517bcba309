// Ayudas de los objetivos de libFuzzer: un directorio de trabajo propio para escribir la entrada
// como fichero, y el modo grafico puesto una sola vez.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "plataforma.h"

inline const std::string& dir_fuzz() {
    static std::string d = [] {
        char plantilla[] = "/tmp/alumnos-fuzz-XXXXXX";
        std::string r = mkdtemp(plantilla);
        std::system(("mkdir -p '" + r + "/datos' '" + r + "/systm' '" + r + "/fonts'").c_str());
        dos_pon_directorios(r, ALUMNOS_INSTALACION);
        return r;
    }();
    return d;
}

// Escribe los bytes en el fichero DOS dado (relativo al directorio de trabajo).
inline void escribe_entrada(const char* ruta_dos, const uint8_t* datos, size_t n) {
    dir_fuzz();
    FILE* f = fopen(dos_ruta(ruta_dos, true).c_str(), "wb");
    if (!f) abort();
    if (n) fwrite(datos, 1, n, f);
    fclose(f);
}

inline void grafico_fuzz() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    int gd = VGA, gm = VGAHI;
    initgraph(&gd, &gm, "systm\\");
    if (graphresult() != grOk) abort();
}
