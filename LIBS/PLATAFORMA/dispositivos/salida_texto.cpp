// La pantalla de texto es la salida estandar: el programa escribe bytes de la pagina 850 y
// salen en UTF-8.
#include "dispositivo.h"
#include "dos_cp850.h"
#include "sistema.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

ssize_t escribe(void*, const char* buf, size_t n) {
    std::string utf8 = cp850_a_utf8(std::string(buf, n));
    if (!sis_escribe_todo(STDOUT_FILENO, utf8.data(), utf8.size())) return -1;
    return ssize_t(n);
}

} // namespace

void salida_texto_prepara(void) {
    static bool hecho = false;
    if (hecho) return;
    fflush(stdout);
    cookie_io_functions_t f = {nullptr, escribe, nullptr, nullptr};
    FILE* s = fopencookie(nullptr, "w", f);
    if (!s) return;
    // Linea a linea en un terminal; el resto se vuelca en cada espera de entrada y al salir.
    setvbuf(s, nullptr, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, 4096);
    stdout = s;
    hecho = true;
}
