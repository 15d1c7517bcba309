// El motor de ficheros de registros con un fichero cualquiera y una serie cualquiera de
// operaciones. Entrada: 2 bytes con la longitud del fichero, el fichero, y las operaciones.
#include <cstring>
#include <vector>

#include "BDatos.h"
#include "BDatos_es.h"
#include "comun_fuzz.h"

static int compara_bytes(const void* a, const void* b) {
    return memcmp(a, b, 4);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, size_t n) {
    // Sin el paso al disco de cada operacion: no cambia nada de lo que se lee y haria lentisima
    // cada ejecucion.
    bd_acceso.sincroniza = [](int) { return true; };
    bd_acceso.sincroniza_directorio = [](const char*) { return true; };
    if (n < 3) return 0;
    size_t largo = size_t(d[0]) | (size_t(d[1]) << 8);
    if (largo > n - 2) largo = n - 2;
    escribe_entrada("datos\\f.dbf", d + 2, largo);
    const uint8_t* op = d + 2 + largo;
    size_t nop = n - 2 - largo;

    // Tamano del registro: el de la cabecera cuando es razonable, o uno pequeno.
    long tam = 16;
    if (largo >= 245) {
        int32_t t;
        memcpy(&t, d + 2 + 241, 4);
        if (t > 0 && t <= 2048) tam = t;
    }
    BDatos b;
    if (b.AbrirReg("datos\\f.dbf", tam)) return 0;
    std::vector<uint8_t> reg(size_t(tam) + 8, 0xAB);
    for (size_t i = 0; i + 1 < nop && i < 64; i += 2) {
        long pos = long(op[i + 1]) - 8; // tambien posiciones negativas
        switch (op[i] % 9) {
        case 0:
            b.LeeReg(reg.data(), pos);
            break;
        case 1:
            b.EscribeReg(reg.data(), pos);
            break;
        case 2:
            b.InsReg(reg.data(), pos, char(op[i] >> 4 & 1));
            break;
        case 3:
            b.DelReg(pos);
            break;
        case 4:
            b.ShortReg();
            break;
        case 5:
            if (tam >= 4) b.SortReg(compara_bytes);
            break;
        case 6: {
            char u[200] = {0}; // el bloque del llamador es de 200 bytes
            b.SalvaDatosUsuario(u);
        } break;
        case 7: {
            char u[200];
            b.CargaDatosUsuario(u, op[i + 1]);
        } break;
        case 8:
            reg[op[i + 1] % reg.size()] ^= op[i];
            break;
        }
    }
    b.CerrarReg();
    return 0;
}
