// Generador del icono de Windows (escritorio/alumnos.ico) de los PNG del escudo.
// Uso: genera_ico DIR_ICONOS SALIDA.ico
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ico.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: genera_ico DIR_ICONOS SALIDA.ico\n");
        return 2;
    }
    std::vector<std::string> pngs;
    // The order of tamanos() becomes the order of the entries in the icon.
    for (int t : ico::tamanos()) {
        std::string ruta =
            std::string(argv[1]) + "/" + std::to_string(t) + "x" + std::to_string(t) + ".png";
        std::ifstream f(ruta, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        // An empty file passes this test, since the failed insertion marks ss and not f; de_png
        // rejects it later for having under 24 bytes.
        if (!f) {
            std::fprintf(stderr, "genera_ico: no se lee %s\n", ruta.c_str());
            return 1;
        }
        pngs.push_back(ss.str());
    }
    std::string bytes = ico::de_png(pngs);
    std::ofstream s(argv[2], std::ios::binary);
    s << bytes;
    // Empty bytes mean de_png refused an image, for example one 257 pixels wide.
    if (bytes.empty() || !s) {
        std::fprintf(stderr, "genera_ico: no se escribe %s\n", argv[2]);
        return 1;
    }
    return 0;
}
