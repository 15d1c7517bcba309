// Anadir muchos registros al final en una sola operacion (la importacion de un CSV).
//
// Es una operacion del diario, entera o nada: si se corta o falla, al abrir (o al anularla) el
// fichero vuelve a ser el de antes. Lo que va tras el final solo guarda en el diario la longitud
// de antes, y pasado un tamano va ya al fichero: un lote grande no se queda en memoria. Dentro,
// el orden de siempre: primero los bytes de los registros, en los huecos libres y en huecos
// nuevos tras el final (estos con su entrada marcada libre, como los deja InsReg), despues las
// entradas que pasan a vivas y al final la cabecera, que es la que hace ver los registros nuevos.
#include "BDatos.h"
#include "BDatos_es.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Huecos nuevos que se escriben de una vez: unos pocos MiB.
const int64_t TRAMO_BYTES = 4 << 20;

} // namespace

int BDatos::AnadeLote(FuenteLote siguiente, void* dato, long cuantos) {
    Empieza();
    if (rError == 1) return Falla(BD_SIN_FICHERO);
    int fd = handle_BDatos;
    const int64_t N = BDatosHeader.NRegistros, T = BDatosHeader.NRegTotal, M = cuantos;
    const int64_t S = (uint16_t)BDatosHeader.SizeReg;
    if (M < 0 || N < 0 || T < N || N + M >= INT32_MAX) return Falla(BD_POSICION);
    // La longitud de antes, para dejarla igual si algo falla (puede ser mayor que la que dice la
    // cabecera: restos de una operacion cortada, que se escriben encima).
    const int64_t longitud = bd_longitud(fd);
    if (longitud < bd_desp_entrada(S, T)) return Falla(BD_POSICION);
    if (M == 0) return 0;
    Header antes = BDatosHeader;
    if (!bd_empieza(fd)) return Falla(BD_POSICION);

    // Los huecos libres que se usan, el liberado mas reciente primero, como InsReg.
    const int64_t usados = std::min(M, T - N);
    std::vector<int32_t> libres((size_t)usados);
    for (int64_t k = 0; k < usados; k++) {
        BTree e;
        if (!bd_lee_entrada(fd, S, N + k, e) || e.pos < 0 || e.pos >= T)
            return Anula(antes, BD_POSICION);
        libres[(size_t)k] = e.pos;
    }

    auto deshaz = [&]() { return Anula(antes, BD_POSICION); };

    // Primera fase: los bytes de los registros.
    std::vector<char> registro((size_t)S);
    for (int64_t k = 0; k < usados; k++) {
        if (siguiente(dato, registro.data()) != 1) return deshaz();
        if (!bd_escribe(fd, registro.data(), (size_t)S, bd_desp_registro(S, libres[(size_t)k])))
            return deshaz();
    }
    const int64_t H = S + BD_TAM_ENTRADA;
    const int64_t por_tramo = std::max<int64_t>(1, TRAMO_BYTES / H);
    std::vector<char> tramo;
    for (int64_t h = T; h < N + M;) {
        int64_t n = std::min(por_tramo, N + M - h);
        tramo.resize((size_t)(n * H));
        for (int64_t j = 0; j < n; j++) {
            char* p = tramo.data() + j * H;
            BTree e;
            e.code = BD_ENTRADA_LIBRE;
            e.pos = (int32_t)(h + j);
            memcpy(p, &e, BD_TAM_ENTRADA);
            if (siguiente(dato, p + BD_TAM_ENTRADA) != 1) return deshaz();
        }
        if (!bd_escribe(fd, tramo.data(), tramo.size(), bd_desp_entrada(S, h))) return deshaz();
        h += n;
    }
    // Una fuente que aun tiene registros no es la que se conto.
    if (siguiente(dato, registro.data()) != 0) return deshaz();

    // Segunda fase: las entradas vivas y la cabecera. Las de los huecos nuevos, primero: un fallo
    // con ellas aun se deshace con solo acortar.
    Header nueva = BDatosHeader;
    nueva.NRegistros = (int32_t)(N + M);
    nueva.NRegTotal = (int32_t)std::max(T, N + M);
    const char viva = BD_ENTRADA_VIVA;
    for (int64_t h = T; h < N + M; h++)
        if (!bd_escribe(fd, &viva, 1, bd_desp_entrada(S, h))) return deshaz();
    for (int64_t k = 0; k < usados; k++) {
        BTree e;
        e.code = BD_ENTRADA_VIVA;
        e.pos = libres[(size_t)k];
        if (!bd_escribe_entrada(fd, S, N + k, e)) return deshaz();
    }
    if (!bd_escribe(fd, &nueva, sizeof nueva, 0)) return deshaz();
    // Los restos de una operacion cortada antes de haber diario que quedaran mas alla, fuera.
    int64_t final = bd_desp_entrada(S, nueva.NRegTotal);
    if (longitud > final && !bd_acorta(fd, final)) return deshaz();
    if (!bd_confirma(fd)) return Falla(BD_POSICION);
    BDatosHeader = nueva;
    NRegActual = (long)(N + M - 1);
    return 0;
}
