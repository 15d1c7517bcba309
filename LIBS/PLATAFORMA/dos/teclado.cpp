// Teclado de la BIOS: una memoria circular de 15 teclas (codigo y scan), la tecla devuelta por
// ungetch y el segundo byte de una tecla extendida ya a medias.
#include "bios.h"
#include "dispositivo.h"

#include <mutex>

namespace {

constexpr int CAPACIDAD = 15;

std::mutex cerrojo;
uint16_t memoria[CAPACIDAD];
int primera = 0, cuantas = 0;
int devuelta = -1; // tecla de ungetch
int segundo = -1;  // scan de una tecla extendida cuyo 0 ya se leyo

bool hay_tecla_sin_cerrojo() {
    return devuelta >= 0 || segundo >= 0 || cuantas > 0;
}

} // namespace

bool teclado_mete(uint8_t codigo, uint8_t scan) {
    std::lock_guard<std::mutex> g(cerrojo);
    // Como la BIOS: con la memoria llena la tecla se pierde.
    if (cuantas >= CAPACIDAD) return false;
    memoria[(primera + cuantas) % CAPACIDAD] = uint16_t(codigo | (scan << 8));
    cuantas++;
    return true;
}

bool teclado_hay_tecla(void) {
    std::lock_guard<std::mutex> g(cerrojo);
    return hay_tecla_sin_cerrojo();
}

int kbhit(void) {
    if (teclado_hay_tecla()) return 1;
    espera_entrada();
    return teclado_hay_tecla() ? 1 : 0;
}

int getch(void) {
    for (;;) {
        {
            std::lock_guard<std::mutex> g(cerrojo);
            if (devuelta >= 0) {
                int c = devuelta;
                devuelta = -1;
                return c;
            }
            if (segundo >= 0) {
                int c = segundo;
                segundo = -1;
                return c;
            }
            if (cuantas > 0) {
                uint16_t t = memoria[primera];
                primera = (primera + 1) % CAPACIDAD;
                cuantas--;
                int codigo = t & 0xFF;
                if (codigo == 0) segundo = t >> 8;
                return codigo;
            }
        }
        espera_entrada();
    }
}

int ungetch(int ch) {
    std::lock_guard<std::mutex> g(cerrojo);
    if (devuelta >= 0 || ch == EOF) return EOF;
    devuelta = ch & 0xFF;
    return ch;
}

void vacia_teclado(void) {
    std::lock_guard<std::mutex> g(cerrojo);
    primera = cuantas = 0;
    devuelta = segundo = -1;
}
