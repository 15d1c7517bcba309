// Los dos lectores de PCX: el logotipo en el modo de 16 colores (en una posicion cualquiera)
// y la imagen de 320x200 con su paleta. Entrada: 2 bytes de posicion y el fichero.
#include "ALUMMM.h"
#include "comun_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, size_t n) {
    if (n < 2) return 0;
    grafico_fuzz();
    escribe_entrada("systm\\f.pcx", d + 2, n - 2);
    DibujaLogotipo("systm\\f.pcx", int(int8_t(d[0])) * 5, int(int8_t(d[1])) * 4);
    MuestraImagen("systm\\f.pcx");
    return 0;
}
