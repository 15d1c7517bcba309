// La pantalla de texto es la salida estandar: el programa escribe bytes de la pagina 850 y
// salen en UTF-8.
#include "salida_texto.h"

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
    // Linea a linea en un terminal; el resto se vuelca en cada espera de entrada y al salir.
    FuncionesFlujo f = {nullptr, escribe, nullptr, nullptr};
    hecho = sis_salida_propia(nullptr, f);
}
