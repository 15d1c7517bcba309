// El cargador de la fuente del mensaje y el dibujo ampliado de un texto con ella.
#include "ALUMNUM.h"
#include "comun_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, size_t n) {
    grafico_fuzz();
    static unsigned char memoria[4096];
    ptr_char = memoria;
    escribe_entrada("fonts\\f.fnt", d, n);
    LeeFuentes("fonts\\f.fnt");
    p_Ampliada fa{};
    fa.x = 10;
    fa.y = 10;
    fa.ndigitos = 20;
    fa.AX = 2;
    fa.AY = 2;
    fa.C1 = 8;
    fa.C2 = 14;
    char texto[] = "Hoy es 01-02-2026 \xA4\xA5\xA0\x82\xA1\xA2\xA3\xFE\xDC";
    for (int i = 0; i < 10; i++)
        Fuente_Amplia(texto, &fa);
    return 0;
}
