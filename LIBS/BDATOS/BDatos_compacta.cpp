// Compactacion: el unico paso que mueve bytes de registros y acorta el fichero.
#include "BDatos.h"
#include "BDatos_es.h"

#include "dos_ficheros.h"

#include <cstring>
#include <new>
#include <vector>

int BDatos::ShortReg() {
    if (rError == 1) return Falla(BD_SIN_FICHERO);
    int fd = fileno(handle_BDatos);
    int64_t N = BDatosHeader.NRegistros, T = BDatosHeader.NRegTotal;
    int64_t S = (uint16_t)BDatosHeader.SizeReg;
    if (T - N <= 0) return 0;
    if (N < 0 || bd_longitud(fd) < bd_desp_entrada(S, T)) return Falla(BD_POSICION);

    // El indice entero en memoria, con su inversa: la busqueda hacia atras de cada hueco es
    // entonces inmediata. Solo se compacta un indice que sea una permutacion de los huecos;
    // con uno danado se perderian registros.
    std::vector<BTree> indice;
    std::vector<int32_t> quien;
    char* buf = nullptr;
    try {
        quien.assign((size_t)T, -1);
        buf = new char[S ? (size_t)S : 1]();
    } catch (const std::bad_alloc&) {
        return Falla(BD_MEMORIA);
    }
    if (!bd_lee_indice(fd, S, T, indice)) {
        delete[] buf;
        return Falla(BD_POSICION);
    }
    for (int64_t r = 0; r < T; r++) {
        int32_t p = indice[(size_t)r].pos;
        if (p < 0 || p >= T || quien[(size_t)p] != -1) {
            delete[] buf;
            return Falla(BD_POSICION);
        }
        quien[(size_t)p] = (int32_t)r;
    }

    bool ok = true;
    for (int64_t k = T - 1; ok && k >= N; k--) {
        int32_t f = indice[(size_t)k].pos;
        ok = bd_lee(fd, buf, (size_t)S, bd_desp_registro(S, k));
        // Quien designaba el hueco k pasa a designar el f, que recibe los bytes del k.
        int32_t r = quien[(size_t)k];
        indice[(size_t)r].pos = f;
        quien[(size_t)f] = r;
        ok = ok && bd_escribe_entrada(fd, S, r, indice[(size_t)r]);
        ok = ok && bd_escribe(fd, buf, (size_t)S, bd_desp_registro(S, f));
    }
    delete[] buf;
    if (!ok) return Falla(BD_POSICION);

    NRegActual = (long)(N - 1);
    BDatosHeader.NRegTotal = (int32_t)N;
    if (!bd_escribe(fd, &BDatosHeader, sizeof BDatosHeader, 0)) {
        BDatosHeader.NRegTotal = (int32_t)T;
        return Falla(BD_POSICION);
    }
    // Si no se deja acortar, los registros ya estan compactados: se avisa y se da por hecho.
    if (chsize(fd, (long)bd_desp_entrada(S, N)) != 0) Falla(BD_NO_PERMITIDA);
    return 0;
}
