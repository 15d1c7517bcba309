// La pantalla de texto es la salida estandar: el programa escribe bytes de la pagina 850 y
// salen en UTF-8.
#include "dispositivo.h"
#include "dos_cp850.h"
#include "sistema.h"

#include <cstdio>
#include <string>

namespace {

int64_t escribe(void*, const char* buf, size_t n) {
    std::string utf8 = cp850_a_utf8(std::string(buf, n));
    if (!sis_escribe_todo(SIS_SALIDA, utf8.data(), utf8.size())) return -1;
    return int64_t(n);
}

} // namespace

void salida_texto_prepara(void) {
    static bool hecho = false;
    if (hecho) return;
    fflush(stdout);
    FuncionesFlujo f = {nullptr, escribe, nullptr, nullptr};
    FILE* s = sis_flujo_propio(nullptr, "w", f);
    if (!s) return;
    // Linea a linea en un terminal; el resto se vuelca en cada espera de entrada y al salir.
    setvbuf(s, nullptr, sis_es_terminal(SIS_SALIDA) ? _IOLBF : _IOFBF, 4096);
    stdout = s;
    hecho = true;
}
