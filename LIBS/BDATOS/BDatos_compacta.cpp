// Compactacion: el unico paso que mueve bytes de registros y acorta el fichero.
#include "BDatos.h"
#include "BDatos_es.h"

#include <cstring>
#include <new>
#include <vector>

int BDatos::ShortReg() {
    if (rError == 1) return Falla(BD_SIN_FICHERO);
    int fd = handle_BDatos;
    int64_t N = BDatosHeader.NRegistros, T = BDatosHeader.NRegTotal;
    int64_t S = (uint16_t)BDatosHeader.SizeReg;
    if (T - N <= 0) return 0;
    if (N < 0 || bd_longitud(fd) < bd_desp_entrada(S, T)) return Falla(BD_POSICION);

    // El indice entero en memoria, con su inversa: la busqueda hacia atras de cada hueco es
    // entonces inmediata. Solo se compacta un indice que sea una permutacion de los huecos;
    // con uno danado se perderian registros.
    std::vector<BTree> indice;
    std::vector<int32_t> quien, origen;
    char* buf = nullptr;
    try {
        quien.assign((size_t)T, -1);
        origen.resize((size_t)T);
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

    // El procedimiento de siempre, hueco a hueco desde el final, pero en memoria: da el indice
    // final y, de cada hueco, de que hueco original son los bytes que acaban en el.
    for (int64_t k = 0; k < T; k++)
        origen[(size_t)k] = (int32_t)k;
    std::vector<BTree> antes = indice;
    for (int64_t k = T - 1; k >= N; k--) {
        int32_t f = indice[(size_t)k].pos;
        // Quien designaba el hueco k pasa a designar el f, que recibe los bytes del k.
        int32_t r = quien[(size_t)k];
        indice[(size_t)r].pos = f;
        quien[(size_t)f] = r;
        origen[(size_t)f] = origen[(size_t)k];
    }

    // Todo en una operacion: los bytes de cada registro que se mueve, a su hueco nuevo (uno de
    // los que quedan); el recorte, que se lleva los huecos de detras con sus entradas; las
    // entradas que cambian y la cabecera. Llega al fichero entero o nada.
    Header previa = BDatosHeader;
    if (!bd_empieza(fd)) {
        delete[] buf;
        return Falla(BD_POSICION);
    }
    bool ok = true;
    for (int64_t d = 0; ok && d < N; d++) {
        int32_t o = origen[(size_t)d];
        if (o == d) continue;
        ok = bd_lee(fd, buf, (size_t)S, bd_desp_registro(S, o)) &&
             bd_escribe(fd, buf, (size_t)S, bd_desp_registro(S, d));
    }
    delete[] buf;
    if (!ok) return Anula(previa, BD_POSICION);
    if (!bd_acorta(fd, bd_desp_entrada(S, N))) return Anula(previa, BD_NO_PERMITIDA);
    for (int64_t r = 0; ok && r < N; r++)
        if (memcmp(&indice[(size_t)r], &antes[(size_t)r], sizeof(BTree)) != 0)
            ok = bd_escribe_entrada(fd, S, r, indice[(size_t)r]);
    BDatosHeader.NRegTotal = (int32_t)N;
    ok = ok && bd_escribe(fd, &BDatosHeader, sizeof BDatosHeader, 0);
    if (!ok) return Anula(previa, BD_POSICION);
    if (!bd_confirma(fd)) {
        BDatosHeader = previa;
        return Falla(BD_POSICION);
    }
    NRegActual = (long)(N - 1);
    return 0;
}
