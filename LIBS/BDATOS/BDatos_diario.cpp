// Operaciones enteras o nada sobre los ficheros de registros: lo que una operacion escribe se
// queda en memoria (solo los bytes que cambian) hasta confirmarla; entonces los bytes de antes
// van al diario de deshacer junto al fichero, al disco; despues los nuevos al fichero, al disco;
// y el diario se anula, al disco. Un corte en cualquier momento deja el fichero, al abrirlo de
// nuevo, como antes o como despues de la operacion.
//
// El diario: una cabecera de 40 bytes ("BDDIARIO", clase, tramos, longitud de antes, bytes
// del cuerpo y una suma FNV-1a de 64 bits de la cabecera y el cuerpo) y un cuerpo con un sello
// de la operacion y, por tramo, su desplazamiento y su longitud (64 bits) y sus bytes de antes.
// Los bytes escritos tras el final de antes no van: deshacer acorta a la longitud de antes.
//
// Lo que se anade tras el final se guarda en memoria hasta bd_diario_memoria bytes; pasado eso
// (un lote grande), un aviso en el diario (clase 2, sin tramos: "acortar a la longitud de
// antes") va al disco y lo anadido va ya al fichero. Al confirmar, el resto del diario (clase 3,
// con el mismo sello) va en RANURA, detras del aviso, y el aviso sigue valido hasta el final.
#include "BDatos_es.h"
#include "sistema.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>

void (*bd_antes_de_cambiar)(void) = nullptr;
int64_t bd_diario_memoria = 16 << 20;

namespace {

const char MAGIA[8] = {'B', 'D', 'D', 'I', 'A', 'R', 'I', 'O'};
const uint32_t ENTERO = 1, AVISO = 2, RESTO = 3; // clases de diario
const size_t CABECERA_DIARIO = 40;
const int64_t RANURA = 512; // donde va el resto de un diario con aviso
// Dos tramos cambiados a menos de esto se escriben en el fichero con una sola escritura.
const int64_t HUECO_JUNTO = 4096;
const int64_t TROZO = 1 << 20;

struct Tramo {
    int64_t desp;
    std::string bytes;
};

// Un tramo escrito en la operacion: sus bytes nuevos y los del fichero de antes (estos, solo
// validos hasta donde llegaba el fichero cuando se escribio).
struct Cambio {
    std::string nuevo, viejo;
};
typedef std::map<int64_t, Cambio> Cambios;

struct Diario {
    int fd = -1;
    std::string ruta;   // la del fichero
    int fd_diario = -1; // abierto para escribir desde el primer uso
    bool solo_lectura = false;
    bool roto = false; // un fallo que no se pudo deshacer: no se escribe mas
    int profundidad = 0;
    bool fallida = false;
    // La operacion en curso (o la vista deshecha de solo lectura).
    int64_t base = 0;        // longitud del fichero al empezar
    int64_t visible = 0;     // bytes del fichero que aun se leen de el (un recorte lo baja)
    int64_t longitud = 0;    // la de la operacion
    Cambios nuevos;          // tramos escritos, sin solaparse
    int64_t anadidos = 0;    // bytes escritos tras base (aproximado)
    bool directo = false;    // lo de tras base ya va al fichero (con el aviso en el diario)
    int64_t fin_directo = 0; // hasta donde llega en el fichero
    uint64_t sello = 0;
    bool avisado = false; // bd_antes_de_cambiar ya se llamo en esta operacion
};

// Sin destruir al salir: los BDatos globales se cierran despues de los estaticos de aqui.
std::vector<Diario*>& diarios = *new std::vector<Diario*>;

Diario* busca(int fd) {
    for (Diario* d : diarios)
        if (d->fd == fd) return d;
    return nullptr;
}

bool con_memoria(const Diario* d) {
    return d && (d->profundidad > 0 || d->solo_lectura);
}

uint64_t fnv(uint64_t h, const char* p, size_t n) {
    for (size_t i = 0; i < n; i++) {
        h ^= (unsigned char)p[i];
        h *= 1099511628211ull;
    }
    return h;
}
const uint64_t FNV_INICIO = 14695981039346656037ull;

void pon64(std::string& s, uint64_t v) {
    for (int i = 0; i < 8; i++)
        s += (char)(v >> (8 * i));
}
uint64_t lee64(const char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; i--)
        v = (v << 8) | (unsigned char)p[i];
    return v;
}

// Quita de m todo lo que cae en [a, b), conservando lo de fuera de los tramos que lo cruzan.
void quita(Cambios& m, int64_t a, int64_t b) {
    if (a >= b || m.empty()) return;
    auto it = m.lower_bound(a);
    if (it != m.begin()) {
        auto prev = std::prev(it);
        int64_t ps = prev->first, pe = ps + (int64_t)prev->second.nuevo.size();
        if (pe > a) {
            if (pe > b)
                m[b] = Cambio{prev->second.nuevo.substr((size_t)(b - ps)),
                              prev->second.viejo.substr((size_t)(b - ps))};
            prev->second.nuevo.resize((size_t)(a - ps));
            prev->second.viejo.resize((size_t)(a - ps));
        }
    }
    it = m.lower_bound(a);
    while (it != m.end() && it->first < b) {
        int64_t s = it->first, e = s + (int64_t)it->second.nuevo.size();
        if (e > b)
            m[b] = Cambio{it->second.nuevo.substr((size_t)(b - s)),
                          it->second.viejo.substr((size_t)(b - s))};
        it = m.erase(it);
    }
}

// Pone en [a, a+n) los bytes nuevos; viejo: lo que se leia alli. Donde ya habia un tramo, sus
// bytes de antes son los que valen.
void pon(Cambios& m, int64_t a, const char* nuevo, const char* viejo, size_t n) {
    if (n == 0) return;
    int64_t b = a + (int64_t)n;
    auto it = m.upper_bound(a);
    // Dentro de un tramo que ya estaba (una entrada de un tramo grande de registros): se cambia
    // en su sitio, sin partirlo; sus bytes de antes siguen siendo los que valen.
    if (it != m.begin()) {
        auto p = std::prev(it);
        int64_t s = p->first, e = s + (int64_t)p->second.nuevo.size();
        if (s <= a && b <= e) {
            memcpy(&p->second.nuevo[(size_t)(a - s)], nuevo, n);
            return;
        }
    }
    Cambio c{std::string(nuevo, n), std::string(viejo, n)};
    // Lo mas corriente: un tramo que no pisa ninguno.
    bool libre_antes =
        it == m.begin() || std::prev(it)->first + (int64_t)std::prev(it)->second.nuevo.size() <= a;
    if (libre_antes && (it == m.end() || it->first >= b)) {
        m.emplace_hint(it, a, std::move(c));
        return;
    }
    if (it != m.begin()) --it;
    for (; it != m.end() && it->first < b; ++it) {
        int64_t s = it->first, e = s + (int64_t)it->second.nuevo.size();
        int64_t x = s > a ? s : a, y = e < b ? e : b;
        if (x < y)
            memcpy(&c.viejo[(size_t)(x - a)], it->second.viejo.data() + (x - s), (size_t)(y - x));
    }
    quita(m, a, b);
    m[a] = std::move(c);
}

// Lo que la operacion ve en [desp, desp+n): el fichero hasta visible, ceros despues y encima
// lo escrito.
bool lee_vista(Diario* d, void* buf, size_t n, int64_t desp) {
    if (desp < 0 || desp + (int64_t)n > d->longitud) return false;
    char* p = static_cast<char*>(buf);
    int64_t fin = desp + (int64_t)n;
    int64_t en_fichero = d->directo ? d->fin_directo : d->visible;
    int64_t hasta = fin < en_fichero ? fin : en_fichero;
    if (hasta > desp && !bd_acceso.lee(d->fd, p, (size_t)(hasta - desp), desp)) return false;
    if (hasta < desp) hasta = desp;
    memset(p + (hasta - desp), 0, (size_t)(fin - hasta));
    auto it = d->nuevos.upper_bound(desp);
    if (it != d->nuevos.begin()) --it;
    for (; it != d->nuevos.end() && it->first < fin; ++it) {
        int64_t s = it->first, e = s + (int64_t)it->second.nuevo.size();
        int64_t a = s > desp ? s : desp, b = e < fin ? e : fin;
        if (a < b) memcpy(p + (a - desp), it->second.nuevo.data() + (a - s), (size_t)(b - a));
    }
    return true;
}

// Solo se guardan los bytes que cambian frente a lo que se lee ahora (antes, si quien escribe
// lo acaba de leer; si no, se lee).
bool pasa_a_directo(Diario* d);

bool escribe_vista(Diario* d, const void* buf, size_t n, int64_t desp, const char* antes) {
    if (desp < 0) return false;
    const char* p = static_cast<const char*>(buf);
    int64_t fin = desp + (int64_t)n;
    if (d->directo && fin > d->base) {
        // Tras el final de antes, derecho al fichero.
        int64_t desde = desp > d->base ? desp : d->base;
        if (!bd_acceso.escribe(d->fd, p + (desde - desp), (size_t)(fin - desde), desde))
            return false;
        if (fin > d->fin_directo) d->fin_directo = fin;
        if (fin > d->longitud) d->longitud = fin;
        if (desde == desp) return true;
        n = (size_t)(desde - desp);
        fin = desde;
    }
    std::vector<char> leido;
    if (!antes) {
        leido.assign(n, '\0');
        int64_t hasta = fin < d->longitud ? fin : d->longitud;
        if (hasta > desp && !lee_vista(d, leido.data(), (size_t)(hasta - desp), desp)) return false;
        antes = leido.data();
    }
    size_t i = 0, m = n;
    while (i < m) {
        // Se salta deprisa lo que no cambia.
        while (i + 64 <= m && memcmp(antes + i, p + i, 64) == 0)
            i += 64;
        while (i < m && antes[i] == p[i])
            i++;
        if (i >= m) break;
        size_t j = i + 1, ultimo = i;
        while (j < m && j - ultimo <= 16) {
            if (antes[j] != p[j]) ultimo = j;
            j++;
        }
        pon(d->nuevos, desp + (int64_t)i, p + i, antes + i, ultimo + 1 - i);
        i = ultimo + 1;
    }
    if (fin > d->longitud) d->longitud = fin;
    if (fin > d->base) d->anadidos += fin - (desp > d->base ? desp : d->base);
    if (!d->directo && d->visible == d->base && d->anadidos > bd_diario_memoria)
        return pasa_a_directo(d);
    return true;
}

bool acorta_vista(Diario* d, int64_t l) {
    if (d->directo) {
        // Lo anadido en el fichero: por debajo del final de antes ya no vale nada.
        int64_t hasta = l > d->base ? l : d->base;
        if (hasta < d->fin_directo) {
            if (!bd_acceso.acorta(d->fd, hasta)) return false;
            d->fin_directo = hasta;
        }
        if (l < d->base) d->directo = false;
    }
    if (l < d->longitud) quita(d->nuevos, l, d->longitud);
    if (l < d->visible) d->visible = l;
    d->longitud = l;
    return true;
}

void limpia(Diario* d) {
    d->nuevos.clear();
    d->profundidad = 0;
    d->fallida = false;
    d->anadidos = 0;
    d->directo = false;
    d->avisado = false;
}

// ---- El diario en el disco ----

// Un diario de la clase dada en j desde el desplazamiento desde.
bool lee_parte(const std::string& j, size_t desde, uint32_t& clase, uint64_t& sello, int64_t& base,
               std::vector<Tramo>& tramos) {
    if (j.size() < desde + CABECERA_DIARIO + 8) return false;
    const char* c = j.data() + desde;
    if (memcmp(c, MAGIA, 8) != 0) return false;
    clase = (uint32_t)(lee64(c + 8) & 0xffffffffu);
    uint64_t n = lee64(c + 8) >> 32;
    base = (int64_t)lee64(c + 16);
    uint64_t cuerpo = lee64(c + 24);
    uint64_t suma = lee64(c + 32);
    if (clase < ENTERO || clase > RESTO || base < 0 || cuerpo < 8 ||
        cuerpo > j.size() - desde - CABECERA_DIARIO)
        return false;
    uint64_t h = fnv(FNV_INICIO, c, 32);
    h = fnv(h, c + CABECERA_DIARIO, (size_t)cuerpo);
    if (h != suma) return false;
    const char* p = c + CABECERA_DIARIO;
    const char* fin = p + cuerpo;
    sello = lee64(p);
    p += 8;
    tramos.clear();
    for (uint64_t k = 0; k < n; k++) {
        if (fin - p < 16) return false;
        int64_t desp = (int64_t)lee64(p);
        uint64_t l = lee64(p + 8);
        p += 16;
        if (desp < 0 || l > (uint64_t)(fin - p)) return false;
        tramos.push_back(Tramo{desp, std::string(p, (size_t)l)});
        p += l;
    }
    return p == fin;
}

// Lo que hay que deshacer: un diario entero, o un aviso con (si llego) su resto.
bool valido(const std::string& j, int64_t& base, std::vector<Tramo>& tramos) {
    uint32_t clase;
    uint64_t sello;
    if (!lee_parte(j, 0, clase, sello, base, tramos)) return false;
    if (clase == ENTERO) return true;
    if (clase != AVISO) return false;
    uint32_t clase_resto;
    uint64_t sello_resto;
    int64_t base_resto;
    std::vector<Tramo> resto;
    if (lee_parte(j, (size_t)RANURA, clase_resto, sello_resto, base_resto, resto) &&
        clase_resto == RESTO && sello_resto == sello && base_resto == base)
        tramos = std::move(resto);
    return true;
}

std::string forma_diario(uint32_t clase, uint64_t sello, int64_t base,
                         const std::vector<Tramo>& tramos) {
    std::string cuerpo;
    size_t total = 8;
    for (const Tramo& t : tramos)
        total += 16 + t.bytes.size();
    cuerpo.reserve(total);
    pon64(cuerpo, sello);
    for (const Tramo& t : tramos) {
        pon64(cuerpo, (uint64_t)t.desp);
        pon64(cuerpo, t.bytes.size());
        cuerpo += t.bytes;
    }
    std::string j(MAGIA, 8);
    pon64(j, clase | ((uint64_t)tramos.size() << 32));
    pon64(j, (uint64_t)base);
    pon64(j, cuerpo.size());
    uint64_t h = fnv(FNV_INICIO, j.data(), 32);
    h = fnv(h, cuerpo.data(), cuerpo.size());
    pon64(j, h);
    return j + cuerpo;
}

// El diario entero, o "" si no hay o no se lee.
std::string lee_diario(const std::string& ruta) {
    int fd = bd_acceso.abre(bd_ruta_diario(ruta).c_str(), SIS_SOLO_LEER);
    if (fd < 0) return "";
    std::string j;
    int64_t l = bd_acceso.longitud(fd);
    if (l > 0) {
        j.resize((size_t)l);
        if (!bd_acceso.lee(fd, &j[0], j.size(), 0)) j.clear();
    }
    bd_acceso.cierra(fd);
    return j;
}

// Deja en fd los bytes de antes.
bool deshaz(int fd, int64_t base, const std::vector<Tramo>& tramos) {
    for (const Tramo& t : tramos)
        if (!bd_acceso.escribe(fd, t.bytes.data(), t.bytes.size(), t.desp)) return false;
    if (bd_acceso.longitud(fd) != base && !bd_acceso.acorta(fd, base)) return false;
    return bd_acceso.sincroniza(fd);
}

bool anula_diario(int fd_diario) {
    char ceros[CABECERA_DIARIO] = {0};
    return bd_acceso.escribe(fd_diario, ceros, sizeof ceros, 0) && bd_acceso.sincroniza(fd_diario);
}

// El diario de d, abierto para escribir; uno nuevo, con su entrada de directorio en el disco.
bool abre_diario(Diario* d) {
    if (d->fd_diario >= 0) return true;
    std::string r = bd_ruta_diario(d->ruta);
    // Un enlace plantado en su sitio no se sigue: se quita y se crea uno nuevo.
    if (sis_es_enlace(r)) bd_acceso.borra(r.c_str());
    int fd = bd_acceso.abre(r.c_str(), SIS_LEER_ESCRIBIR);
    if (fd < 0) {
        fd = bd_acceso.abre(r.c_str(), SIS_CREAR_NUEVO);
        if (fd < 0) return false;
        if (!bd_acceso.sincroniza_directorio(r.c_str())) {
            bd_acceso.cierra(fd);
            return false;
        }
    }
    d->fd_diario = fd;
    return true;
}

uint64_t nuevo_sello() {
    static uint64_t n = 0;
    return ((uint64_t)sis_milisegundos() << 20) ^ (++n * 0x9E3779B97F4A7C15ull);
}

// Antes del primer cambio en el fichero de cada operacion.
void antes_de_cambiar(Diario* d) {
    if (d->avisado) return;
    d->avisado = true;
    if (bd_antes_de_cambiar) bd_antes_de_cambiar();
}

// Un lote grande: el aviso al disco y lo anadido hasta ahora, ya al fichero.
bool pasa_a_directo(Diario* d) {
    antes_de_cambiar(d);
    if (!abre_diario(d)) return false;
    d->sello = nuevo_sello();
    std::string j = forma_diario(AVISO, d->sello, d->base, {});
    if (!bd_acceso.escribe(d->fd_diario, j.data(), j.size(), 0) ||
        !bd_acceso.sincroniza(d->fd_diario))
        return false;
    d->directo = true;
    d->fin_directo = d->base;
    for (auto it = d->nuevos.lower_bound(d->base); it != d->nuevos.end(); ++it) {
        const std::string& t = it->second.nuevo;
        if (!bd_acceso.escribe(d->fd, t.data(), t.size(), it->first)) return false;
        int64_t fin = it->first + (int64_t)t.size();
        if (fin > d->fin_directo) d->fin_directo = fin;
    }
    quita(d->nuevos, d->base, INT64_MAX);
    return true;
}

// Una operacion que no se confirma y ya escribio tras el final: se quita y se anula el aviso.
void deshaz_directo(Diario* d) {
    if (!d->directo) return;
    bool bien = bd_acceso.acorta(d->fd, d->base) && bd_acceso.sincroniza(d->fd);
    if (!bien || !anula_diario(d->fd_diario)) d->roto = true;
}

std::set<std::string>& dichos() {
    static std::set<std::string>* s = new std::set<std::string>;
    return *s;
}

void dilo(const std::string& ruta, const char* texto) {
    if (!dichos().insert(ruta + texto).second) return;
    fprintf(stderr, "%s: %s\n", ruta.c_str(), texto);
}

// Lo escrito en la operacion de d va al fichero con su diario.
bool aplica(Diario* d) {
    if (d->nuevos.empty() && d->visible == d->base && d->longitud == d->base) return true;
    antes_de_cambiar(d);
    // Los bytes de antes: los de cada tramo escrito que habia, y todo lo que un recorte quita.
    std::vector<Tramo> viejos;
    for (const auto& t : d->nuevos) {
        int64_t x = t.first, y = x + (int64_t)t.second.nuevo.size();
        if (y > d->visible) y = d->visible;
        if (x >= y) continue;
        const char* p = t.second.viejo.data();
        if (!viejos.empty() && viejos.back().desp + (int64_t)viejos.back().bytes.size() == x)
            viejos.back().bytes.append(p, (size_t)(y - x));
        else
            viejos.push_back(Tramo{x, std::string(p, (size_t)(y - x))});
    }
    if (d->visible < d->base) {
        Tramo v{d->visible, std::string((size_t)(d->base - d->visible), '\0')};
        if (!bd_acceso.lee(d->fd, &v.bytes[0], v.bytes.size(), d->visible)) return bd_anota(false);
        viejos.push_back(std::move(v));
    }
    // Con aviso, el resto detras de el; si no, el diario entero al principio.
    std::string j = forma_diario(d->directo ? RESTO : ENTERO, d->sello, d->base, viejos);
    int64_t donde = d->directo ? RANURA : 0;
    if (!bd_anota(abre_diario(d))) return false;
    if (!bd_anota(bd_acceso.escribe(d->fd_diario, j.data(), j.size(), donde)) ||
        !bd_anota(bd_acceso.sincroniza(d->fd_diario))) {
        // Dentro del fichero no se ha tocado nada: un diario que quedara valido no cambiaria
        // nada (y uno con aviso acortaria lo anadido).
        if (d->directo)
            deshaz_directo(d);
        else
            anula_diario(d->fd_diario);
        return false;
    }

    // El fichero: primero el recorte, despues los tramos (juntando los cercanos con los bytes
    // de en medio), y la longitud final.
    bool bien = true;
    if (d->visible < d->base) bien = bd_anota(bd_acceso.acorta(d->fd, d->visible));
    std::vector<char> buf;
    auto it = d->nuevos.begin();
    while (bien && it != d->nuevos.end()) {
        int64_t a = it->first, b = a + (int64_t)it->second.nuevo.size();
        auto fin = std::next(it);
        while (fin != d->nuevos.end() && fin->first - b < HUECO_JUNTO && fin->first - a < TROZO) {
            b = fin->first + (int64_t)fin->second.nuevo.size();
            ++fin;
        }
        if (std::next(it) == fin) {
            const std::string& t = it->second.nuevo;
            bien = bd_anota(bd_acceso.escribe(d->fd, t.data(), t.size(), a));
        } else {
            buf.resize((size_t)(b - a));
            bien = bd_anota(lee_vista(d, buf.data(), buf.size(), a)) &&
                   bd_anota(bd_acceso.escribe(d->fd, buf.data(), buf.size(), a));
        }
        it = fin;
    }
    if (bien && bd_acceso.longitud(d->fd) != d->longitud)
        bien = bd_anota(bd_acceso.acorta(d->fd, d->longitud));
    bien = bien && bd_anota(bd_acceso.sincroniza(d->fd));
    if (bien && bd_anota(anula_diario(d->fd_diario))) return true;
    // A medias, o hecha sin poder anular el diario: se deshace ya, para que quede como antes
    // tambien si no se vuelve a abrir. Solo con el diario entero en el disco (una anulacion que
    // fallo pudo dejarlo a medias): si no, lo que quede lo deshace la apertura siguiente.
    bool diario_bueno = bd_acceso.escribe(d->fd_diario, j.data(), j.size(), donde);
    if (diario_bueno && d->directo) {
        std::string aviso = forma_diario(AVISO, d->sello, d->base, {});
        diario_bueno = bd_acceso.escribe(d->fd_diario, aviso.data(), aviso.size(), 0);
    }
    diario_bueno = diario_bueno && bd_acceso.sincroniza(d->fd_diario);
    if (diario_bueno && deshaz(d->fd, d->base, viejos) && anula_diario(d->fd_diario)) {
        d->directo = false; // ya deshecho
        return false;
    }
    d->roto = true;
    d->directo = false; // lo que queda, con su diario, para la apertura siguiente
    return false;
}

} // namespace

std::string bd_ruta_diario(const std::string& ruta) {
    size_t barra = ruta.find_last_of("/\\");
    if (barra == std::string::npos) return "." + ruta + ".diario";
    return ruta.substr(0, barra + 1) + "." + ruta.substr(barra + 1) + ".diario";
}

bool bd_diario_asocia(int fd, const std::string& ruta, bool solo_lectura) {
    bd_diario_suelta(fd);
    Diario* d = new Diario;
    d->fd = fd;
    d->ruta = ruta;
    std::string j = lee_diario(ruta);
    int64_t base = 0;
    std::vector<Tramo> tramos;
    if (!j.empty() && valido(j, base, tramos)) {
        if (solo_lectura) {
            // Se lee como quedaria deshecho, sin tocar nada.
            d->solo_lectura = true;
            int64_t l = bd_acceso.longitud(fd);
            d->base = base;
            d->visible = l < base ? (l < 0 ? 0 : l) : base;
            d->longitud = base;
            for (const Tramo& t : tramos)
                pon(d->nuevos, t.desp, t.bytes.data(), t.bytes.data(), t.bytes.size());
            dilo(ruta, "quedó a medias una operación y no se puede escribir (disco de solo lectura "
                       "o sin permiso): se abre solo para leerlo, como estaba antes de ella, sin "
                       "cambiarlo.");
        } else {
            bool bien = deshaz(fd, base, tramos);
            int fdj = bien ? bd_acceso.abre(bd_ruta_diario(ruta).c_str(), SIS_LEER_ESCRIBIR) : -1;
            bien = fdj >= 0 && anula_diario(fdj);
            if (fdj >= 0) bd_acceso.cierra(fdj);
            if (!bien) {
                delete d;
                return bd_anota(false);
            }
            dilo(ruta, "quedó a medias una operación (un corte de luz o un cierre a la fuerza); "
                       "se ha deshecho y el fichero está como antes de ella.");
        }
    }
    diarios.push_back(d);
    return true;
}

void bd_diario_suelta(int fd) {
    for (size_t i = 0; i < diarios.size(); i++) {
        Diario* d = diarios[i];
        if (d->fd != fd) continue;
        if (d->fd_diario >= 0) {
            bd_acceso.cierra(d->fd_diario);
            // Anulado ya: si su borrado se pierde, queda uno que no vale. Otro objeto con el
            // mismo fichero abierto sigue usandolo.
            bool otro = false;
            for (Diario* o : diarios)
                otro = otro || (o != d && o->ruta == d->ruta);
            if (!d->roto && !otro) bd_acceso.borra(bd_ruta_diario(d->ruta).c_str());
        }
        delete d;
        diarios.erase(diarios.begin() + (long)i);
        return;
    }
}

bool bd_diario_solo_lectura(int fd) {
    Diario* d = busca(fd);
    return d && d->solo_lectura;
}

bool bd_diario_caliente(const std::string& ruta) {
    std::string j = lee_diario(ruta);
    int64_t base;
    std::vector<Tramo> tramos;
    return !j.empty() && valido(j, base, tramos);
}

bool bd_recupera(const std::string& ruta) {
    std::string j = lee_diario(ruta);
    if (j.empty()) return true;
    int64_t base;
    std::vector<Tramo> tramos;
    if (!valido(j, base, tramos)) return true;
    int fd = bd_acceso.abre(ruta.c_str(), SIS_LEER_ESCRIBIR);
    if (fd < 0) return bd_anota(false);
    bool bien = bd_diario_asocia(fd, ruta, false);
    bd_diario_suelta(fd);
    bd_acceso.cierra(fd);
    return bien;
}

bool bd_empieza(int fd) {
    Diario* d = busca(fd);
    if (!d) return true;
    if (d->solo_lectura || d->roto) {
        errno = d->roto ? EIO : EROFS;
        return bd_anota(false);
    }
    if (d->profundidad > 0) {
        // Dentro de otra: una que ya fallo no sigue.
        if (d->fallida) return bd_anota(false);
        d->profundidad++;
        return true;
    }
    d->profundidad = 1;
    int64_t l = bd_acceso.longitud(fd);
    if (l < 0) {
        d->profundidad = 0;
        return bd_anota(false);
    }
    d->base = d->visible = d->longitud = l;
    d->nuevos.clear();
    d->fallida = false;
    return true;
}

bool bd_confirma(int fd) {
    Diario* d = busca(fd);
    if (!d) return true;
    if (d->profundidad <= 0) return false;
    if (--d->profundidad > 0) return !d->fallida;
    bool bien = !d->fallida && aplica(d);
    // Lo anadido ya en el fichero por una operacion que no quedo hecha, fuera.
    if (!bien) deshaz_directo(d);
    limpia(d);
    return bien;
}

void bd_anula(int fd) {
    Diario* d = busca(fd);
    if (!d || d->profundidad <= 0) return;
    d->fallida = true;
    if (--d->profundidad == 0) {
        deshaz_directo(d);
        limpia(d);
    }
}

// ---- Los accesos del motor ----

bool bd_lee(int fd, void* buf, size_t n, int64_t desp) {
    errno = 0;
    Diario* d = diarios.empty() ? nullptr : busca(fd);
    if (con_memoria(d)) return bd_anota(lee_vista(d, buf, n, desp));
    return bd_anota(bd_acceso.lee(fd, buf, n, desp));
}

bool bd_escribe(int fd, const void* buf, size_t n, int64_t desp) {
    errno = 0;
    Diario* d = diarios.empty() ? nullptr : busca(fd);
    if (d && d->solo_lectura) {
        errno = EROFS;
        return bd_anota(false);
    }
    if (con_memoria(d)) return bd_anota(escribe_vista(d, buf, n, desp, nullptr));
    return bd_anota(bd_acceso.escribe(fd, buf, n, desp));
}

bool bd_escribe_sobre(int fd, const void* buf, const void* antes, size_t n, int64_t desp) {
    errno = 0;
    Diario* d = diarios.empty() ? nullptr : busca(fd);
    if (d && d->profundidad > 0 && !d->solo_lectura && desp >= 0 &&
        desp + (int64_t)n <= d->longitud)
        return bd_anota(escribe_vista(d, buf, n, desp, static_cast<const char*>(antes)));
    return bd_escribe(fd, buf, n, desp);
}

int64_t bd_longitud(int fd) {
    errno = 0;
    Diario* d = diarios.empty() ? nullptr : busca(fd);
    if (con_memoria(d)) return d->longitud;
    int64_t l = bd_acceso.longitud(fd);
    bd_anota(l >= 0);
    return l;
}

bool bd_acorta(int fd, int64_t longitud) {
    errno = 0;
    Diario* d = diarios.empty() ? nullptr : busca(fd);
    if (d && d->solo_lectura) {
        errno = EROFS;
        return bd_anota(false);
    }
    if (con_memoria(d)) {
        if (longitud < 0) return false;
        return bd_anota(acorta_vista(d, longitud));
    }
    return bd_anota(bd_acceso.acorta(fd, longitud));
}

bool bd_sincroniza(int fd) {
    errno = 0;
    Diario* d = diarios.empty() ? nullptr : busca(fd);
    if (con_memoria(d)) return true;
    return bd_anota(bd_acceso.sincroniza(fd));
}

char* bd_proyecta(int fd, int64_t longitud) {
    Diario* d = diarios.empty() ? nullptr : busca(fd);
    // La proyeccion es del fichero: no vale si la operacion ya cambio algo.
    if (d &&
        (d->solo_lectura || !d->nuevos.empty() || d->visible != d->base || d->longitud != longitud))
        return nullptr;
    return bd_acceso.proyecta(fd, longitud);
}

bool bd_suelta(int fd, char* mapa, int64_t longitud) {
    if (!mapa) return true;
    // Lo que cambio en la copia, frente al fichero, se escribe como cualquier otra cosa (en una
    // operacion, que no ha escrito nada mas, va derecho a sus tramos). El fichero se compara
    // por otra proyeccion, sin copiarlo, o leido por trozos.
    Diario* d = diarios.empty() ? nullptr : busca(fd);
    bool directo = d && d->profundidad > 0 && !d->solo_lectura;
    bool bien = true;
    char* original = bd_acceso.proyecta(fd, longitud);
    std::vector<char> buf;
    for (int64_t a = 0; bien && a < longitud; a += TROZO) {
        int64_t n = longitud - a < TROZO ? longitud - a : TROZO;
        const char* f = original ? original + a : nullptr;
        if (!f) {
            buf.resize((size_t)n);
            bien = bd_anota(bd_acceso.lee(fd, buf.data(), buf.size(), a));
            f = buf.data();
        }
        if (!bien || memcmp(f, mapa + a, (size_t)n) == 0) continue;
        int64_t i = 0;
        while (bien && i < n) {
            while (i + 64 <= n && memcmp(f + i, mapa + a + i, 64) == 0)
                i += 64;
            while (i < n && f[i] == mapa[a + i])
                i++;
            if (i >= n) break;
            int64_t j = i + 1;
            while (j < n && f[j] != mapa[a + j])
                j++;
            if (directo)
                pon(d->nuevos, a + i, mapa + a + i, f + i, (size_t)(j - i));
            else
                bien = bd_escribe(fd, mapa + a + i, (size_t)(j - i), a + i);
            i = j;
        }
    }
    if (original) bd_acceso.suelta(original, longitud);
    bd_acceso.suelta(mapa, longitud);
    return bien;
}
