// Genera fonts\vent_msg.fnt a partir de los dibujos de letras.
// Uso: genera_fuente_msg letras.txt vent_msg.fnt
#include <cstdio>
#include <fstream>
#include <sstream>

#include "fuente_msg.h"

// Returns 2 for a wrong argument count and 1 for a read, parse or write failure. The output is
// opened only after the whole text parses, so a bad drawing leaves an existing font file
// untouched.
int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s letras.txt vent_msg.fnt\n", argv[0]);
        return 2;
    }
    std::ifstream f(argv[1], std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "no se puede leer %s\n", argv[1]);
        return 1;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    unsigned char fuente[4096];
    std::string error;
    if (!genera_fuente_msg(ss.str(), fuente, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::FILE* s = std::fopen(argv[2], "wb");
    // fclose is part of the test because buffered bytes may fail to reach the disk only at that
    // point.
    if (!s || std::fwrite(fuente, 1, sizeof fuente, s) != sizeof fuente || std::fclose(s) != 0) {
        std::fprintf(stderr, "no se puede escribir %s\n", argv[2]);
        return 1;
    }
    return 0;
}
