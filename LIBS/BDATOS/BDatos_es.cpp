// Entrada y salida de bajo nivel del motor de ficheros de registros.
//
// Las entradas de indice estan intercaladas con los bytes de los registros, asi que mover un
// tramo de entradas se hace leyendo huecos enteros por trozos grandes, cambiando las entradas
// en memoria y escribiendo los huecos de vuelta: pocas llamadas al sistema y los mismos bytes
// en el disco que entrada a entrada.
#include "BDatos_es.h"
#include "sistema.h"

#include <cstring>
#include <string>

namespace {

// Tamano de los trozos de los movimientos de entradas.
const int64_t TROZO = 2 << 20;

int64_t huecos_por_trozo(int64_t S) {
    int64_t n = TROZO / (S + BD_TAM_ENTRADA);
    return n < 1 ? 1 : n;
}

} // namespace

namespace {

bool lee_sistema(int fd, void* buf, size_t n, int64_t desp) {
    return sis_lee_en(fd, buf, n, desp);
}

bool escribe_sistema(int fd, const void* buf, size_t n, int64_t desp) {
    return sis_escribe_en(fd, buf, n, desp);
}

int64_t longitud_sistema(int fd) {
    return sis_longitud(fd);
}

bool acorta_sistema(int fd, int64_t longitud) {
    return sis_trunca(fd, longitud);
}

bool sincroniza_sistema(int fd) {
    return sis_sincroniza(fd);
}

bool sincroniza_directorio_sistema(const char* ruta_fichero) {
    std::string dir = ruta_fichero;
    size_t barra = dir.rfind('/');
    dir = barra == std::string::npos ? "." : barra == 0 ? "/" : dir.substr(0, barra);
    return sis_sincroniza_directorio(dir);
}

char* proyecta_sistema(int fd, int64_t longitud) {
    return sis_proyecta_copia(fd, longitud);
}

void suelta_sistema(char* mapa, int64_t longitud) {
    sis_suelta_proyeccion(mapa, longitud);
}

int abre_sistema(const char* ruta, int modo) {
    return sis_abre(ruta, (ModoApertura)modo);
}

bool cierra_sistema(int fd) {
    return sis_cierra(fd);
}

bool renombra_sistema(const char* de, const char* a) {
    return sis_renombra(de, a);
}

bool borra_sistema(const char* ruta) {
    return sis_borra(ruta);
}

constexpr AccesoFichero SISTEMA = {
    lee_sistema,      escribe_sistema,    longitud_sistema,
    acorta_sistema,   sincroniza_sistema, sincroniza_directorio_sistema,
    proyecta_sistema, suelta_sistema,     abre_sistema,
    cierra_sistema,   renombra_sistema,   borra_sistema,
};

} // namespace

int bd_causa = 0;

const AccesoFichero bd_acceso_sistema = SISTEMA;
// Copia de una constante: queda puesta antes de cualquier constructor estatico.
AccesoFichero bd_acceso = SISTEMA;

bool bd_lee_entrada(int fd, int64_t S, int64_t k, BTree& e) {
    if (k < 0) return false;
    return bd_lee(fd, &e, sizeof e, bd_desp_entrada(S, k));
}

bool bd_escribe_entrada(int fd, int64_t S, int64_t k, const BTree& e) {
    if (k < 0) return false;
    return bd_escribe(fd, &e, sizeof e, bd_desp_entrada(S, k));
}

bool bd_desplaza_arriba(int fd, int64_t S, int64_t desde, int64_t hasta) {
    if (desde < 0 || hasta <= desde) return true;
    const int64_t H = S + BD_TAM_ENTRADA;
    // El destino mas alto puede ser un hueco que aun no existe: solo su entrada, como primera
    // escritura (alarga el fichero).
    BTree e;
    if (!bd_lee_entrada(fd, S, hasta - 1, e) || !bd_escribe_entrada(fd, S, hasta, e)) return false;
    // Resto de destinos desde+1 .. hasta-1, de arriba abajo, por trozos de huecos enteros.
    std::vector<char> buf, antes;
    const int64_t por_trozo = huecos_por_trozo(S);
    int64_t alto = hasta - 1;
    while (alto >= desde + 1) {
        int64_t bajo = alto - por_trozo + 1;
        if (bajo < desde + 1) bajo = desde + 1;
        int64_t n = alto - bajo + 2; // huecos bajo-1 .. alto
        buf.resize((size_t)(n * H));
        if (!bd_lee(fd, buf.data(), buf.size(), bd_desp_entrada(S, bajo - 1))) return false;
        antes.assign(buf.begin() + H, buf.end());
        for (int64_t k = n - 1; k >= 1; k--)
            memcpy(&buf[(size_t)(k * H)], &buf[(size_t)((k - 1) * H)], BD_TAM_ENTRADA);
        if (!bd_escribe_sobre(fd, &buf[(size_t)H], antes.data(), (size_t)((n - 1) * H),
                              bd_desp_entrada(S, bajo)))
            return false;
        alto = bajo - 1;
    }
    return true;
}

bool bd_desplaza_abajo(int fd, int64_t S, int64_t desde, int64_t hasta) {
    if (desde < 0 || hasta <= desde) return true;
    const int64_t H = S + BD_TAM_ENTRADA;
    std::vector<char> buf, antes;
    const int64_t por_trozo = huecos_por_trozo(S);
    // Destinos desde .. hasta-1, de abajo arriba.
    int64_t bajo = desde;
    while (bajo <= hasta - 1) {
        int64_t alto = bajo + por_trozo - 1;
        if (alto > hasta - 1) alto = hasta - 1;
        int64_t n = alto - bajo + 2; // huecos bajo .. alto+1
        buf.resize((size_t)(n * H));
        if (!bd_lee(fd, buf.data(), buf.size(), bd_desp_entrada(S, bajo))) return false;
        antes.assign(buf.begin(), buf.end() - H);
        for (int64_t k = 0; k + 1 < n; k++)
            memcpy(&buf[(size_t)(k * H)], &buf[(size_t)((k + 1) * H)], BD_TAM_ENTRADA);
        if (!bd_escribe_sobre(fd, buf.data(), antes.data(), (size_t)((n - 1) * H),
                              bd_desp_entrada(S, bajo)))
            return false;
        bajo = alto + 1;
    }
    return true;
}

bool bd_lee_indice(int fd, int64_t S, int64_t T, std::vector<BTree>& indice) {
    indice.clear();
    if (T <= 0) return T == 0;
    const int64_t H = S + BD_TAM_ENTRADA;
    indice.resize((size_t)T);
    std::vector<char> buf;
    const int64_t por_trozo = huecos_por_trozo(S);
    for (int64_t bajo = 0; bajo < T; bajo += por_trozo) {
        int64_t n = T - bajo < por_trozo ? T - bajo : por_trozo;
        // Del ultimo hueco basta su entrada.
        size_t bytes = (size_t)((n - 1) * H + BD_TAM_ENTRADA);
        buf.resize(bytes);
        if (!bd_lee(fd, buf.data(), bytes, bd_desp_entrada(S, bajo))) return false;
        for (int64_t k = 0; k < n; k++)
            memcpy(&indice[(size_t)(bajo + k)], &buf[(size_t)(k * H)], BD_TAM_ENTRADA);
    }
    return true;
}
