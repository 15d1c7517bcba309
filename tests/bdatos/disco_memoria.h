// Disco en memoria para el motor: una tabla de acceso que guarda el fichero abierto en memoria y
// anota cada escritura (troceada por paginas de 4 KiB, como las escribe el sistema), cada recorte
// y cada paso al disco. Con esa lista se calcula lo que dejaria un corte de luz en cualquier
// momento: lo que ya se llevo al disco y, de lo escrito despues, unas paginas al azar en un orden
// al azar.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BDatos_es.h"

namespace disco {

const int64_t PAGINA = 4096;

struct Suceso {
    enum Clase { ESCRITURA, RECORTE, AL_DISCO } clase;
    int64_t desp = 0; // escritura: donde; recorte: la longitud nueva
    std::string bytes;
};

struct Estado {
    std::string fichero;         // lo que ve quien lo lee ahora
    std::vector<Suceso> sucesos; // desde que se empezo a anotar
    int directorios = 0;         // pasos al disco de una entrada de directorio
    bool anota = true;
};

inline Estado& estado() {
    static Estado e;
    return e;
}

inline void aplica(std::string& f, const Suceso& s) {
    if (s.clase == Suceso::RECORTE) {
        f.resize((size_t)s.desp, '\0');
    } else if (s.clase == Suceso::ESCRITURA) {
        if (f.size() < s.desp + s.bytes.size()) f.resize(s.desp + s.bytes.size(), '\0');
        f.replace((size_t)s.desp, s.bytes.size(), s.bytes);
    }
}

inline void anota(const Suceso& s) {
    if (estado().anota) estado().sucesos.push_back(s);
}

inline bool lee(int, void* buf, size_t n, int64_t desp) {
    const std::string& f = estado().fichero;
    if (desp < 0 || desp + (int64_t)n > (int64_t)f.size()) return false;
    memcpy(buf, f.data() + desp, n);
    return true;
}

inline bool escribe(int, const void* buf, size_t n, int64_t desp) {
    if (desp < 0) return false;
    const char* p = static_cast<const char*>(buf);
    while (n > 0) {
        size_t trozo = (size_t)std::min<int64_t>((int64_t)n, PAGINA - desp % PAGINA);
        Suceso s{Suceso::ESCRITURA, desp, std::string(p, trozo)};
        aplica(estado().fichero, s);
        anota(s);
        p += trozo;
        n -= trozo;
        desp += (int64_t)trozo;
    }
    return true;
}

inline int64_t longitud(int) {
    return (int64_t)estado().fichero.size();
}

inline bool acorta(int, int64_t l) {
    Suceso s{Suceso::RECORTE, l, ""};
    aplica(estado().fichero, s);
    anota(s);
    return true;
}

inline bool al_disco(int) {
    anota(Suceso{Suceso::AL_DISCO, 0, ""});
    return true;
}

inline bool directorio_al_disco(const char*) {
    estado().directorios++;
    return true;
}

inline char* sin_proyeccion(int, int64_t) {
    return nullptr;
}
inline void suelta(char*, int64_t) {}

const AccesoFichero TABLA = {
    lee, escribe, longitud, acorta, al_disco, directorio_al_disco, sin_proyeccion, suelta};

// Mientras vive, el motor (y el analisis de la herramienta) trabajan sobre el disco en memoria.
struct EnMemoria {
    EnMemoria() {
        estado() = Estado();
        bd_acceso = TABLA;
    }
    ~EnMemoria() { bd_acceso = bd_acceso_sistema; }
};

// Pasos al disco entre los sucesos dados.
inline int pasos_al_disco(const std::vector<Suceso>& v) {
    int n = 0;
    for (const Suceso& s : v)
        n += s.clase == Suceso::AL_DISCO;
    return n;
}

// El fichero tras un corte de luz justo antes del suceso `corte`, partiendo de `antes` (ya en
// el disco): todo lo anterior al ultimo paso al disco, y de lo de despues un subconjunto al azar
// aplicado en un orden al azar.
inline std::string tras_corte(const std::string& antes, const std::vector<Suceso>& v, size_t corte,
                              std::mt19937& azar) {
    std::string f = antes;
    std::vector<const Suceso*> pendientes;
    for (size_t i = 0; i < corte && i < v.size(); i++) {
        if (v[i].clase == Suceso::AL_DISCO) {
            for (const Suceso* p : pendientes)
                aplica(f, *p);
            pendientes.clear();
        } else {
            pendientes.push_back(&v[i]);
        }
    }
    std::vector<const Suceso*> quedan;
    for (const Suceso* p : pendientes)
        if (azar() % 2) quedan.push_back(p);
    std::shuffle(quedan.begin(), quedan.end(), azar);
    for (const Suceso* p : quedan)
        aplica(f, *p);
    return f;
}

} // namespace disco
