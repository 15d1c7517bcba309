// Entrada y salida de bajo nivel del motor de ficheros de registros: desplazamientos de los
// huecos, la tabla de acceso a los ficheros (lecturas y escrituras completas por descriptor,
// longitud, recorte, paso al disco, proyeccion), el diario de deshacer de las operaciones y
// movimiento de tramos de entradas.
// Tambien la usa la herramienta de datos para mirar un fichero sin abrirlo con BDatos.
#pragma once
#include "BDatos.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Desplazamiento de la entrada de indice del hueco k y de sus bytes de registro.
inline int64_t bd_desp_entrada(int64_t S, int64_t k) {
    return BD_TAM_CABECERA + k * (S + BD_TAM_ENTRADA);
}
inline int64_t bd_desp_registro(int64_t S, int64_t k) {
    return bd_desp_entrada(S, k) + BD_TAM_ENTRADA;
}

// Todo lo que el motor hace con sus ficheros pasa por esta tabla: por omision va al sistema;
// una prueba pone la suya (un disco en memoria en el que se simulan cortes de luz). Las rutas
// son del sistema.
struct AccesoFichero {
    // n bytes en desp; false si no se pudieron leer o escribir todos.
    bool (*lee)(int fd, void* buf, size_t n, int64_t desp);
    bool (*escribe)(int fd, const void* buf, size_t n, int64_t desp);
    int64_t (*longitud)(int fd); // -1 si no se sabe
    bool (*acorta)(int fd, int64_t longitud);
    // Lo escrito hasta ahora, en el disco (los datos y lo necesario para leerlos).
    bool (*sincroniza)(int fd);
    // La entrada de un fichero recien creado o renombrado, en el disco; ruta del fichero.
    bool (*sincroniza_directorio)(const char* ruta_fichero);
    // El fichero entero en memoria, como copia privada: lo que se cambia en ella no llega al
    // fichero. nullptr si no se puede (se usan lee y escribe).
    char* (*proyecta)(int fd, int64_t longitud);
    void (*suelta)(char* mapa, int64_t longitud);
    // Abrir (un ModoApertura de sistema.h; descriptor o -1), cerrar, renombrar y borrar.
    int (*abre)(const char* ruta, int modo);
    bool (*cierra)(int fd);
    bool (*renombra)(const char* de, const char* a);
    bool (*borra)(const char* ruta);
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

// Los accesos del motor. Sobre un fichero con una operacion en curso (bd_empieza), lo escrito
// se queda en memoria y se lee de alli, y el paso al disco no hace nada: todo llega al fichero
// en bd_confirma.
bool bd_lee(int fd, void* buf, size_t n, int64_t desp);
bool bd_escribe(int fd, const void* buf, size_t n, int64_t desp);
// Lo mismo, sabiendo que alli se leia antes (con bd_lee, justo antes): no se vuelve a leer.
bool bd_escribe_sobre(int fd, const void* buf, const void* antes, size_t n, int64_t desp);
int64_t bd_longitud(int fd);
bool bd_acorta(int fd, int64_t longitud);
bool bd_sincroniza(int fd);
// La proyeccion de lectura del fichero entero (o nullptr); al soltarla, lo cambiado en ella
// cuenta como escrito en la operacion en curso.
char* bd_proyecta(int fd, int64_t longitud);
bool bd_suelta(int fd, char* mapa, int64_t longitud);

// ---- Diario de deshacer ----
// Junto a cada fichero de registros (datos/alum.dbf: datos/.alum.dbf.diario), mientras una
// operacion lo cambia: los bytes de antes de cada tramo que cambia y la longitud de antes, con
// una suma de comprobacion. Orden: el diario al disco; el fichero cambiado, al disco; el diario
// anulado, al disco. Un diario valido al abrir es una operacion a medias, que se deshace; uno
// con la suma mala no llego a servir (el fichero no se toco).
std::string bd_ruta_diario(const std::string& ruta);

// El fichero abierto en fd (ruta del sistema) pasa a tener diario. Si hay uno valido, se
// deshace antes (y se dice una vez en la salida de errores); si el fichero no se puede escribir
// (solo_lectura), se lee como quedaria deshecho, sin tocarlo. false si no se pudo deshacer.
bool bd_diario_asocia(int fd, const std::string& ruta, bool solo_lectura);
void bd_diario_suelta(int fd); // antes de cerrar fd; quita el diario si no hace falta
// Si fd se lee como deshecho, sin poder escribirse.
bool bd_diario_solo_lectura(int fd);
// Si junto a la ruta hay un diario valido (una operacion a medias).
bool bd_diario_caliente(const std::string& ruta);
// Deshace el diario de la ruta si lo hay y es valido; false si no se pudo.
bool bd_recupera(const std::string& ruta);

// Una operacion: lo que se escriba en fd hasta bd_confirma es una sola cosa, entera o nada.
// Se anidan: solo la de fuera lleva los cambios al fichero. Con un fd sin asociar no hay
// diario y se escribe directamente.
bool bd_empieza(int fd);
// false: no quedo hecha (el fichero queda como antes, o con su diario para deshacerla al
// abrirlo). Sin cambios, no escribe nada.
bool bd_confirma(int fd);
void bd_anula(int fd); // se descarta lo escrito desde el bd_empieza de fuera

// Bytes anadidos tras el final que una operacion guarda en memoria; pasado eso van ya al
// fichero (un lote grande no se queda entero en memoria).
extern int64_t bd_diario_memoria;

// Se llama antes del primer cambio en un fichero de cada operacion (las copias del dia).
extern void (*bd_antes_de_cambiar)(void);

bool bd_lee_entrada(int fd, int64_t S, int64_t k, BTree& e);
bool bd_escribe_entrada(int fd, int64_t S, int64_t k, const BTree& e);

// Entradas desde .. hasta-1 pasan a desde+1 .. hasta (hasta puede ser un hueco nuevo, del que
// solo se escribe la entrada).
bool bd_desplaza_arriba(int fd, int64_t S, int64_t desde, int64_t hasta);
// Entradas desde+1 .. hasta pasan a desde .. hasta-1.
bool bd_desplaza_abajo(int fd, int64_t S, int64_t desde, int64_t hasta);

// Las entradas de los huecos 0 .. T-1, leidas por tramos grandes.
bool bd_lee_indice(int fd, int64_t S, int64_t T, std::vector<BTree>& indice);
