// Disco en memoria para el motor: una tabla de acceso con sus ficheros (por ruta, con nodos para
// seguir a un fichero renombrado) y sus descriptores en memoria, que anota cada escritura
// (troceada por sectores, 512 bytes por omision), cada recorte, cada paso al disco de un
// fichero o de un directorio y cada creacion, renombre y borrado. Con esa lista se calcula lo
// que dejaria un corte de luz en cualquier momento: de cada fichero, lo que ya se llevo al
// disco y, de lo escrito despues, unos sectores al azar en un orden al azar; de cada directorio,
// sus cambios llevados al disco y, de los de despues, los primeros (en su orden). Cualquier
// llamada puede fallar (EIO, ENOSPC) para ver que hace el motor antes del corte.
#pragma once
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BDatos_es.h"
#include "sistema.h"

namespace disco {

struct Suceso {
    enum Clase { ESCRITURA, RECORTE, AL_DISCO, NOMBRE, SIN_NOMBRE, DIRECTORIO } clase;
    int nodo = 0;     // escritura, recorte, paso al disco, nombre
    int64_t desp = 0; // escritura: donde; recorte: la longitud nueva
    std::string bytes;
    std::string ruta; // nombre, sin nombre: la ruta; directorio: el directorio
};

// Lo que hay en el disco: nombres y contenido de cada nodo.
struct Imagen {
    std::map<std::string, int> nombres;
    std::map<int, std::string> nodos;
    // El contenido de una ruta, o "\x01no" si no existe.
    std::string de(const std::string& ruta) const {
        auto n = nombres.find(ruta);
        if (n == nombres.end()) return "\x01no";
        auto d = nodos.find(n->second);
        return d == nodos.end() ? std::string() : d->second;
    }
};

struct Estado {
    Imagen ahora;                // lo que ve quien lee ahora
    std::map<int, int> abiertos; // descriptor -> nodo
    std::map<int, bool> escribe; // si el descriptor puede escribir
    int siguiente_nodo = 1, siguiente_fd = 1000;
    std::vector<Suceso> sucesos; // desde que se empezo a anotar
    int directorios = 0;         // pasos al disco de un directorio
    bool anota = true;
    int64_t sector = 512;
    bool proyeccion = true; // proyecta da una copia; si no, nullptr
    // La llamada numero falla_en (desde 1, contando desde llamadas = 0) falla con error.
    long llamadas = 0, falla_en = 0;
    int error = EIO;
    std::mt19937* azar = nullptr; // para la parte que queda de una escritura que falla
    bool solo_lectura = false;    // el disco entero: abrir para escribir da EROFS
};

inline Estado& estado() {
    static Estado e;
    return e;
}

inline std::string directorio(const std::string& ruta) {
    size_t b = ruta.rfind('/');
    return b == std::string::npos ? "." : ruta.substr(0, b);
}

inline void aplica(Imagen& im, const Suceso& s) {
    switch (s.clase) {
    case Suceso::ESCRITURA: {
        std::string& f = im.nodos[s.nodo];
        if (f.size() < s.desp + s.bytes.size()) f.resize(s.desp + s.bytes.size(), '\0');
        f.replace((size_t)s.desp, s.bytes.size(), s.bytes);
        break;
    }
    case Suceso::RECORTE:
        im.nodos[s.nodo].resize((size_t)s.desp, '\0');
        break;
    case Suceso::NOMBRE:
        im.nombres[s.ruta] = s.nodo;
        break;
    case Suceso::SIN_NOMBRE:
        im.nombres.erase(s.ruta);
        break;
    default:
        break;
    }
}

inline void anota(const Suceso& s) {
    if (estado().anota) estado().sucesos.push_back(s);
}

// Cuenta la llamada; true si es la que falla (errno ya puesto).
inline bool falla() {
    Estado& e = estado();
    if (e.falla_en > 0 && ++e.llamadas == e.falla_en) {
        errno = e.error;
        return true;
    }
    return false;
}

inline int nodo_de(int fd) {
    auto it = estado().abiertos.find(fd);
    return it == estado().abiertos.end() ? 0 : it->second;
}

inline bool lee(int fd, void* buf, size_t n, int64_t desp) {
    int k = nodo_de(fd);
    if (!k) {
        errno = EBADF;
        return false;
    }
    if (falla()) return false;
    const std::string& f = estado().ahora.nodos[k];
    if (desp < 0 || desp + (int64_t)n > (int64_t)f.size()) return false;
    memcpy(buf, f.data() + desp, n);
    return true;
}

inline bool escribe(int fd, const void* buf, size_t n, int64_t desp) {
    int k = nodo_de(fd);
    if (!k || !estado().escribe[fd]) {
        errno = EBADF;
        return false;
    }
    if (desp < 0) return false;
    const int64_t sector = estado().sector;
    std::vector<Suceso> trozos;
    const char* p = static_cast<const char*>(buf);
    while (n > 0) {
        size_t trozo = (size_t)std::min<int64_t>((int64_t)n, sector - desp % sector);
        trozos.push_back(Suceso{Suceso::ESCRITURA, k, desp, std::string(p, trozo), ""});
        p += trozo;
        n -= trozo;
        desp += (int64_t)trozo;
    }
    size_t hechos = trozos.size();
    bool bien = !falla();
    // Una escritura que falla puede dejar hechos los primeros sectores.
    if (!bien) hechos = estado().azar ? (*estado().azar)() % trozos.size() : 0;
    for (size_t i = 0; i < hechos; i++) {
        aplica(estado().ahora, trozos[i]);
        anota(trozos[i]);
    }
    return bien;
}

inline int64_t longitud(int fd) {
    int k = nodo_de(fd);
    if (!k) {
        errno = EBADF;
        return -1;
    }
    return (int64_t)estado().ahora.nodos[k].size();
}

inline bool acorta(int fd, int64_t l) {
    int k = nodo_de(fd);
    if (!k || !estado().escribe[fd] || l < 0) {
        errno = EBADF;
        return false;
    }
    if (falla()) return false;
    Suceso s{Suceso::RECORTE, k, l, "", ""};
    aplica(estado().ahora, s);
    anota(s);
    return true;
}

inline bool al_disco(int fd) {
    int k = nodo_de(fd);
    if (!k) {
        errno = EBADF;
        return false;
    }
    if (falla()) return false;
    anota(Suceso{Suceso::AL_DISCO, k, 0, "", ""});
    return true;
}

inline bool directorio_al_disco(const char* ruta_fichero) {
    if (falla()) return false;
    estado().directorios++;
    anota(Suceso{Suceso::DIRECTORIO, 0, 0, "", directorio(ruta_fichero)});
    return true;
}

inline char* proyecta(int fd, int64_t l) {
    int k = nodo_de(fd);
    if (!k || !estado().proyeccion || l <= 0) return nullptr;
    const std::string& f = estado().ahora.nodos[k];
    if ((int64_t)f.size() < l) return nullptr;
    char* m = new char[(size_t)l];
    memcpy(m, f.data(), (size_t)l);
    return m;
}
inline void suelta(char* m, int64_t) {
    delete[] m;
}

inline int abre(const char* ruta, int modo) {
    Estado& e = estado();
    if (falla()) return -1;
    auto n = e.ahora.nombres.find(ruta);
    if (modo == SIS_CREAR_NUEVO) {
        if (e.solo_lectura) {
            errno = EROFS;
            return -1;
        }
        if (n != e.ahora.nombres.end()) {
            errno = EEXIST;
            return -1;
        }
        Suceso s{Suceso::NOMBRE, e.siguiente_nodo++, 0, "", ruta};
        e.ahora.nodos[s.nodo] = "";
        aplica(e.ahora, s);
        anota(s);
        e.abiertos[e.siguiente_fd] = s.nodo;
        e.escribe[e.siguiente_fd] = true;
        return e.siguiente_fd++;
    }
    if (n == e.ahora.nombres.end()) {
        errno = ENOENT;
        return -1;
    }
    if (modo == SIS_LEER_ESCRIBIR && e.solo_lectura) {
        errno = EROFS;
        return -1;
    }
    e.abiertos[e.siguiente_fd] = n->second;
    e.escribe[e.siguiente_fd] = modo == SIS_LEER_ESCRIBIR;
    return e.siguiente_fd++;
}

inline bool cierra(int fd) {
    estado().abiertos.erase(fd);
    estado().escribe.erase(fd);
    return true;
}

inline bool renombra(const char* de, const char* a) {
    Estado& e = estado();
    if (falla()) return false;
    auto n = e.ahora.nombres.find(de);
    if (n == e.ahora.nombres.end()) {
        errno = ENOENT;
        return false;
    }
    Suceso pon{Suceso::NOMBRE, n->second, 0, "", a};
    Suceso quita{Suceso::SIN_NOMBRE, 0, 0, "", de};
    aplica(e.ahora, pon);
    aplica(e.ahora, quita);
    anota(pon);
    anota(quita);
    return true;
}

inline bool borra(const char* ruta) {
    Estado& e = estado();
    if (falla()) return false;
    if (!e.ahora.nombres.count(ruta)) {
        errno = ENOENT;
        return false;
    }
    Suceso s{Suceso::SIN_NOMBRE, 0, 0, "", ruta};
    aplica(e.ahora, s);
    anota(s);
    return true;
}

const AccesoFichero TABLA = {lee,      escribe, longitud, acorta, al_disco, directorio_al_disco,
                             proyecta, suelta,  abre,     cierra, renombra, borra};

// Mientras vive, el motor (y el analisis de la herramienta) trabajan sobre el disco en memoria.
struct EnMemoria {
    explicit EnMemoria(int64_t sector = 512) {
        estado() = Estado();
        estado().sector = sector;
        bd_acceso = TABLA;
    }
    ~EnMemoria() { bd_acceso = bd_acceso_sistema; }
};

// Pasos al disco de ficheros entre los sucesos dados.
inline int pasos_al_disco(const std::vector<Suceso>& v) {
    int n = 0;
    for (const Suceso& s : v)
        n += s.clase == Suceso::AL_DISCO;
    return n;
}

// Lo que queda en el disco tras un corte de luz justo antes del suceso `corte`, partiendo de
// `antes` (todo en el disco): de cada fichero, lo anterior a su ultimo paso al disco y, de lo
// de despues, un subconjunto al azar en un orden al azar; de cada directorio, lo anterior a su
// ultimo paso al disco y los primeros de los cambios de despues.
inline Imagen tras_corte(const Imagen& antes, const std::vector<Suceso>& v, size_t corte,
                         std::mt19937& azar) {
    Imagen im = antes;
    std::map<int, std::vector<const Suceso*>> datos;
    std::map<std::string, std::vector<const Suceso*>> nombres;
    for (size_t i = 0; i < corte && i < v.size(); i++) {
        const Suceso& s = v[i];
        if (s.clase == Suceso::AL_DISCO) {
            for (const Suceso* p : datos[s.nodo])
                aplica(im, *p);
            datos[s.nodo].clear();
        } else if (s.clase == Suceso::DIRECTORIO) {
            for (const Suceso* p : nombres[s.ruta])
                aplica(im, *p);
            nombres[s.ruta].clear();
        } else if (s.clase == Suceso::NOMBRE || s.clase == Suceso::SIN_NOMBRE) {
            nombres[directorio(s.ruta)].push_back(&s);
        } else {
            datos[s.nodo].push_back(&s);
        }
    }
    for (auto& par : nombres) {
        size_t quedan = par.second.empty() ? 0 : azar() % (par.second.size() + 1);
        for (size_t i = 0; i < quedan; i++)
            aplica(im, *par.second[i]);
    }
    for (auto& par : datos) {
        std::vector<const Suceso*> quedan;
        for (const Suceso* p : par.second)
            if (azar() % 2) quedan.push_back(p);
        std::shuffle(quedan.begin(), quedan.end(), azar);
        for (const Suceso* p : quedan)
            aplica(im, *p);
    }
    // Un nodo sin nombre ya no se ve; uno con nombre y sin datos en el disco, vacio.
    for (auto& par : im.nombres)
        im.nodos[par.second];
    return im;
}

// Lo que queda si el proceso muere justo antes del suceso `corte` (sin corte de luz): el
// sistema conserva todo lo escrito hasta entonces.
inline Imagen tras_muerte(const Imagen& antes, const std::vector<Suceso>& v, size_t corte) {
    Imagen im = antes;
    for (size_t i = 0; i < corte && i < v.size(); i++)
        aplica(im, v[i]);
    for (auto& par : im.nombres)
        im.nodos[par.second];
    return im;
}

} // namespace disco
