// Anadir muchos registros al final en una sola operacion (la importacion de un CSV).
//
// Primero van los bytes de todos los registros, en los huecos libres y en huecos nuevos tras el
// final, estos con su entrada marcada libre (como los deja InsReg: si un corte los deja ahi, la
// reparacion los toma por huecos libres, no por fichas); nada de eso lo lee nadie mientras la
// cabecera siga contando lo de antes. Eso se lleva al disco; despues se marcan vivas las entradas
// de los huecos nuevos y de los libres usados (que tampoco se leen con la cabecera de antes),
// otra vez al disco, y solo entonces se escribe la cabecera, que es la que hace ver los
// registros nuevos, y al disco. Tres pasos al disco, sean cuantos sean los registros: tras un
// corte de luz en cualquier momento el motor ve los registros de antes o todos. Un fallo antes
// de la cabecera deja el fichero como estaba (con su longitud de antes).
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
    int fd = fileno(handle_BDatos);
    const int64_t N = BDatosHeader.NRegistros, T = BDatosHeader.NRegTotal, M = cuantos;
    const int64_t S = (uint16_t)BDatosHeader.SizeReg;
    if (M < 0 || N < 0 || T < N || N + M >= INT32_MAX) return Falla(BD_POSICION);
    // La longitud de antes, para dejarla igual si algo falla (puede ser mayor que la que dice la
    // cabecera: restos de una operacion cortada, que se escriben encima).
    const int64_t longitud = bd_longitud(fd);
    if (longitud < bd_desp_entrada(S, T)) return Falla(BD_POSICION);
    if (M == 0) return 0;

    // Los huecos libres que se usan, el liberado mas reciente primero, como InsReg.
    const int64_t usados = std::min(M, T - N);
    std::vector<int32_t> libres((size_t)usados);
    for (int64_t k = 0; k < usados; k++) {
        BTree e;
        if (!bd_lee_entrada(fd, S, N + k, e) || e.pos < 0 || e.pos >= T) return Falla(BD_POSICION);
        libres[(size_t)k] = e.pos;
    }

    auto deshaz = [&]() {
        // Solo se escribio donde nadie lee: basta con devolverle su longitud.
        bd_acorta(fd, longitud);
        return Falla(BD_POSICION);
    };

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
    if (!bd_sincroniza(fd)) return deshaz();

    // Segunda fase: las entradas vivas y la cabecera. Las de los huecos nuevos, primero: un fallo
    // con ellas aun se deshace con solo acortar.
    Header antes = BDatosHeader;
    Header nueva = BDatosHeader;
    nueva.NRegistros = (int32_t)(N + M);
    nueva.NRegTotal = (int32_t)std::max(T, N + M);
    const char viva = BD_ENTRADA_VIVA;
    for (int64_t h = T; h < N + M; h++)
        if (!bd_escribe(fd, &viva, 1, bd_desp_entrada(S, h))) return deshaz();
    bool ok = true;
    for (int64_t k = 0; ok && k < usados; k++) {
        BTree e;
        e.code = BD_ENTRADA_VIVA;
        e.pos = libres[(size_t)k];
        ok = bd_escribe_entrada(fd, S, N + k, e);
    }
    // Una cabecera que llegara al disco antes que estas entradas contaria como vivas unas libres.
    ok = ok && bd_sincroniza(fd);
    ok = ok && bd_escribe(fd, &nueva, sizeof nueva, 0);
    if (!ok) {
        // Lo que se pueda de como estaba: las entradas libres y la cabecera de antes.
        for (int64_t k = 0; k < usados; k++) {
            BTree e;
            e.code = BD_ENTRADA_LIBRE;
            e.pos = libres[(size_t)k];
            bd_escribe_entrada(fd, S, N + k, e);
        }
        bd_escribe(fd, &antes, sizeof antes, 0);
        bd_acorta(fd, longitud);
        bd_sincroniza(fd);
        return Falla(BD_POSICION);
    }
    BDatosHeader = nueva;
    NRegActual = (long)(N + M - 1);
    // Los restos de una operacion cortada que quedaran mas alla, fuera.
    int64_t final = bd_desp_entrada(S, nueva.NRegTotal);
    bool bien = longitud <= final || bd_acorta(fd, final);
    // Escrito todo, pero sin la certeza de que este en el disco: se avisa.
    if (!bd_sincroniza(fd) || !bien) return Falla(BD_POSICION);
    return 0;
}
