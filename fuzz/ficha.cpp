// Un registro del fichero de antiguos alumnos cualquiera (1337 bytes) dibujado campo a campo
// por la pantalla de fichas, en su fila de la lista y en el detalle, normal y resaltado.
#include <cstring>

#include "ALUMMM.h"
#include "ALUM_GST.h"
#include "comun_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, size_t n) {
    if (n < sizeof(AntiguosAlumnos) + 1) return 0;
    grafico_fuzz();
    memcpy(&SAlum, d + 1, sizeof(AntiguosAlumnos));
    // Los colores de los campos tambien pueden venir fuera de rango del fichero de ajustes.
    Config.TxtBgN = char(d[0]);
    Config.TxtFgI = char(d[0] * 7);
    int fila = d[0] % 9;
    for (int columna = 0; columna < 18; columna++) {
        MuestraAlum(char(columna), fila, char(columna & 1));
        MuestraAyudaAlum(char(columna));
    }
    return 0;
}
