// Lo del reloj que es igual en todo sistema (la biblioteca de C++ lo da): el reloj que solo avanza
// y la hora de ahora con sus centesimas. La hora local de unos segundos es de cada sistema.
#include "sistema.h"

#include <chrono>

int64_t sis_milisegundos(void) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void sis_ahora(struct tm& tm, int& centesimas) {
    auto ahora = std::chrono::system_clock::now();
    sis_hora_local(int64_t(std::chrono::system_clock::to_time_t(ahora)), tm);
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(ahora.time_since_epoch()).count();
    centesimas = int((ms % 1000) / 10);
}
