// Entrada y salida de bajo nivel del motor de ficheros de registros: desplazamientos de los
// huecos, la tabla de acceso a los ficheros (lecturas y escrituras completas por descriptor,
// longitud, recorte, paso al disco, proyeccion) y movimiento de tramos de entradas.
// Tambien la usa la herramienta de datos para mirar un fichero sin abrirlo con BDatos.
#pragma once
#include "BDatos.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <vector>

// Desplazamiento de la entrada de indice del hueco k y de sus bytes de registro.
inline int64_t bd_desp_entrada(int64_t S, int64_t k) {
    return BD_TAM_CABECERA + k * (S + BD_TAM_ENTRADA);
}
inline int64_t bd_desp_registro(int64_t S, int64_t k) {
    return bd_desp_entrada(S, k) + BD_TAM_ENTRADA;
}

// Todo lo que el motor hace con sus ficheros abiertos pasa por esta tabla: por omision va al
// sistema; una prueba pone la suya (un disco en memoria en el que se simulan cortes de luz).
struct AccesoFichero {
    // n bytes en desp; false si no se pudieron leer o escribir todos.
    bool (*lee)(int fd, void* buf, size_t n, int64_t desp);
    bool (*escribe)(int fd, const void* buf, size_t n, int64_t desp);
    int64_t (*longitud)(int fd); // -1 si no se sabe
    bool (*acorta)(int fd, int64_t longitud);
    // Lo escrito hasta ahora, en el disco (los datos y lo necesario para leerlos).
    bool (*sincroniza)(int fd);
    // La entrada de un fichero recien creado o renombrado, en el disco; ruta del sistema.
    bool (*sincroniza_directorio)(const char* ruta_fichero);
    // El fichero entero en memoria para leer y escribir, o nullptr (se usan lee y escribe).
    char* (*proyecta)(int fd, int64_t longitud);
    void (*suelta)(char* mapa, int64_t longitud);
};
extern const AccesoFichero bd_acceso_sistema;
extern AccesoFichero bd_acceso; // el que se usa; al principio, bd_acceso_sistema

// La causa en el sistema (errno) del primer acceso que fallo en la operacion en curso, o 0: la
// toma el aviso de error de BDatos, que la deja de nuevo a 0. Una lectura corta no tiene causa.
extern int bd_causa;
inline bool bd_anota(bool bien) {
    if (!bien && bd_causa == 0) bd_causa = errno;
    return bien;
}

inline bool bd_lee(int fd, void* buf, size_t n, int64_t desp) {
    errno = 0;
    return bd_anota(bd_acceso.lee(fd, buf, n, desp));
}
inline bool bd_escribe(int fd, const void* buf, size_t n, int64_t desp) {
    errno = 0;
    return bd_anota(bd_acceso.escribe(fd, buf, n, desp));
}
inline int64_t bd_longitud(int fd) {
    errno = 0;
    int64_t l = bd_acceso.longitud(fd);
    bd_anota(l >= 0);
    return l;
}
inline bool bd_acorta(int fd, int64_t longitud) {
    errno = 0;
    return bd_anota(bd_acceso.acorta(fd, longitud));
}
inline bool bd_sincroniza(int fd) {
    errno = 0;
    return bd_anota(bd_acceso.sincroniza(fd));
}

bool bd_lee_entrada(int fd, int64_t S, int64_t k, BTree& e);
bool bd_escribe_entrada(int fd, int64_t S, int64_t k, const BTree& e);

// Entradas desde .. hasta-1 pasan a desde+1 .. hasta (hasta puede ser un hueco nuevo, del que
// solo se escribe la entrada).
bool bd_desplaza_arriba(int fd, int64_t S, int64_t desde, int64_t hasta);
// Entradas desde+1 .. hasta pasan a desde .. hasta-1.
bool bd_desplaza_abajo(int fd, int64_t S, int64_t desde, int64_t hasta);

// Las entradas de los huecos 0 .. T-1, leidas por tramos grandes.
bool bd_lee_indice(int fd, int64_t S, int64_t T, std::vector<BTree>& indice);
