// El cargador de ficheros de definicion de objetos y el dibujo de sus grupos estaticos.
// Entrada: 1 byte con el grupo que se dibuja, y el fichero.
#include "KALUMA_BOT.h"
#include "comun_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, size_t n) {
    if (n < 1) return 0;
    grafico_fuzz();
    escribe_entrada("systm\\f.img", d + 1, n - 1);
    carga_botones("systm\\f.img");
    Imprime_Estaticos(d[0] == 0xFF ? -1 : d[0], "systm\\f.img");
    if (memoria_asignada)
        for (int s = 1; s <= Secuencias; s++)
            Imprime_Secuencia(s);
    Libera_Memoria();
    return 0;
}
