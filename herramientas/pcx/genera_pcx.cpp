// Genera systm\alum.pcx y systm\alumc.pcx con la fuente del mensaje.
// Uso: genera_pcx letras.txt directorio_systm
#include <cstdio>
#include <fstream>
#include <sstream>

#include "../fuente_msg/fuente_msg.h"
#include "pcx_imagenes.h"

static bool escribe(const std::string& ruta, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(ruta.c_str(), "wb");
    if (f == nullptr) return false;
    bool bien = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so the file is closed even after a short write; its result counts because
    // it flushes the buffer.
    return std::fclose(f) == 0 && bien;
}

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s letras.txt directorio_systm\n", argv[0]);
        return 2;
    }
    std::ifstream f(argv[1], std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    unsigned char fuente[4096];
    std::string error;
    // With an unreadable file the parser is not called and error stays empty, which selects the
    // message below.
    if (!f || !genera_fuente_msg(ss.str(), fuente, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1],
                     error.empty() ? "no se puede leer" : error.c_str());
        return 1;
    }
    std::string dir = argv[2];
    // The credits are drawn only once the logo is written, so a failure on the second file leaves
    // the first in place.
    if (!escribe(dir + "/alum.pcx", pcx::genera_logo(fuente)) ||
        !escribe(dir + "/alumc.pcx", pcx::genera_creditos(fuente))) {
        std::fprintf(stderr, "no se pueden escribir las imagenes en %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
