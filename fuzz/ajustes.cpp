// Un registro de ajustes cualquiera (los 669 bytes de datos\config.cfg) dibujado por las
// pantallas que lo leen: la pantalla principal y las filas de ajustes de las dos paginas.
#include <cstring>

#include "ALUMMM.h"
#include "ALUMNUM.h"
#include "ALUM_CFG.h"
#include "KALUMA_BOT.h"
#include "comun_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, size_t n) {
    if (n < sizeof(CONFIG)) return 0;
    grafico_fuzz();
    dir_fuzz();
    static unsigned char fuente[4096];
    ptr_char = fuente;
    memcpy(&Config, d, sizeof(CONFIG));
    DibujaMenuPrincipal();
    for (int campo = 0; campo < 7; campo++)
        MuestraCFG(campo, 0, char(campo & 1));
    for (int campo = 0; campo < 2; campo++)
        MuestraCFG(campo, 1, char(campo & 1));
    return 0;
}
