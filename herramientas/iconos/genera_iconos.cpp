// Genera los iconos del programa (16 a 256 pixels y el escalable) a partir del escudo de
// systm\alum.pcx.
// Uso: genera_iconos alum.pcx directorio   (escribe directorio/NxN.png y directorio/escudo.svg)
#include <png.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "icono.h"

// Loads the whole PCX into memory once, then renders it separately for each side in ICONO_LADOS,
// and finally as SVG. The first failure ends the run with 1, leaving the images already written in
// place; a wrong argument count gives 2.
int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s alum.pcx directorio\n", argv[0]);
        return 2;
    }
    std::ifstream f(argv[1], std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    for (int lado : ICONO_LADOS) {
        std::vector<uint8_t> rgba;
        // f reports only a failed open here, because reading through rdbuf does not change its
        // state.
        if (!f || !icono_del_escudo(ss.str(), lado, rgba)) {
            std::fprintf(stderr, "%s: no es el escudo del programa\n", argv[1]);
            return 1;
        }
        std::string ruta =
            std::string(argv[2]) + "/" + std::to_string(lado) + "x" + std::to_string(lado) + ".png";
        png_image img{};
        img.version = PNG_IMAGE_VERSION;
        img.width = png_uint_32(lado);
        img.height = png_uint_32(lado);
        img.format = PNG_FORMAT_RGBA;
        // The zero row stride tells libpng that rows are packed: side 16 means 64 bytes per row.
        int ok = png_image_write_to_file(&img, ruta.c_str(), 0, rgba.data(), 0, nullptr);
        png_image_free(&img);
        if (!ok) {
            std::fprintf(stderr, "no se puede escribir %s\n", ruta.c_str());
            return 1;
        }
    }
    std::string svg = icono_svg_del_escudo(ss.str());
    std::string ruta = std::string(argv[2]) + "/escudo.svg";
    std::ofstream salida(ruta, std::ios::binary);
    salida << svg;
    // Closing flushes the buffer, so the check below also catches late write errors.
    salida.close();
    if (!salida) {
        std::fprintf(stderr, "no se puede escribir %s\n", ruta.c_str());
        return 1;
    }
    return 0;
}
