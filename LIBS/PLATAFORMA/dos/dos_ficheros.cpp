// Servicios de ficheros, disco y directorio del DOS sobre los del sistema.
#include "dos_ficheros.h"
#include "dos_cp850.h"
#include "sistema.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

std::string& trabajo_global() {
    static std::string d = ".";
    return d;
}

std::string& instalacion_global() {
    static std::string d = sis_entorno("ALUMNOS_INSTALACION");
    return d;
}

bool iguales_sin_mayusculas(const std::string& a, const char* b) {
    size_t n = a.size();
    if (strlen(b) != n) return false;
    for (size_t i = 0; i < n; i++) {
        unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
        if (x >= 'A' && x <= 'Z') x = (unsigned char)(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = (unsigned char)(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Trocea una ruta del DOS como el DOS la resuelve en una unidad cuya raiz es el arbol: la
// unidad ("C:") y una barra al principio llevan a la raiz, '\' y '/' separan, "." no cuenta y
// ".." quita el nombre anterior (en la raiz se queda en ella). Asi ninguna ruta sale del arbol.
// ".." se aplica sobre el texto, no sobre el disco: un enlace no hace subir a otro sitio. Cada
// nombre pasa de la pagina 850 a UTF-8, el nombre de verdad en el disco (y en Windows).
std::vector<std::string> componentes(const char* ruta_dos) {
    std::vector<std::string> partes;
    if (!ruta_dos) return partes;
    const char* p = ruta_dos;
    if (((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) && p[1] == ':') p += 2;
    std::string actual;
    auto cierra = [&]() {
        if (actual == "..") {
            if (!partes.empty()) partes.pop_back();
        } else if (!actual.empty() && actual != ".") {
            partes.push_back(cp850_a_utf8(actual));
        }
        actual.clear();
    };
    for (; *p; p++) {
        if (*p == '\\' || *p == '/')
            cierra();
        else
            actual += *p;
    }
    cierra();
    return partes;
}

// Resuelve los componentes bajo base. Cada componente que existe con otra combinacion de
// mayusculas toma el nombre real; desde el primero que no existe se quedan como vienen.
// Devuelve si la ruta entera existe.
bool resuelve(const std::string& base, const std::vector<std::string>& partes,
              std::string& salida) {
    std::string ruta = base.empty() ? "." : base;
    bool todo = true;
    for (const std::string& c : partes) {
        std::string candidata = ruta + "/" + c;
        if (todo && !sis_existe(candidata)) {
            bool hallado = false;
            std::vector<std::string> todos, nombres;
            if (sis_lista_directorio(ruta, todos)) {
                for (const std::string& n : todos)
                    if (iguales_sin_mayusculas(c, n.c_str())) nombres.push_back(n);
                if (!nombres.empty()) {
                    // Con varios que solo difieren en mayusculas, siempre el mismo.
                    std::sort(nombres.begin(), nombres.end());
                    candidata = ruta + "/" + nombres.front();
                    hallado = true;
                }
            }
            if (!hallado) todo = false;
        }
        ruta = candidata;
    }
    salida = ruta;
    return todo;
}

// La resolucion de toda ruta de los servicios del DOS. Para crear (o cambiar), bajo el
// directorio de trabajo; para leer, la del directorio de trabajo si existe, si no la de la
// instalacion si existe, si no la de trabajo. *hallada: si la ruta devuelta existe.
std::string resuelve_ruta(const std::vector<std::string>& partes, bool para_crear,
                          bool* hallada = nullptr) {
    std::string en_trabajo, en_instalacion;
    bool ok = resuelve(trabajo_global(), partes, en_trabajo);
    if (!ok && !para_crear && !instalacion_global().empty() && !partes.empty() &&
        resuelve(instalacion_global(), partes, en_instalacion)) {
        if (hallada) *hallada = true;
        return en_instalacion;
    }
    if (hallada) *hallada = ok;
    return en_trabajo;
}

std::string ruta_para_leer(const char* ruta_dos, bool* hallada = nullptr) {
    return resuelve_ruta(componentes(ruta_dos), false, hallada);
}

std::string ruta_para_crear(const char* ruta_dos) {
    return resuelve_ruta(componentes(ruta_dos), true);
}

// ---- Flujos en modo texto: CR LF en el fichero, LF en el programa ----

struct FlujoTexto {
    FILE* f;
    bool fin; // se leyo Ctrl-Z, el final de un texto del DOS
};

int64_t texto_lee(void* c, char* buf, size_t n) {
    FlujoTexto* t = static_cast<FlujoTexto*>(c);
    size_t i = 0;
    while (i < n && !t->fin) {
        int ch = getc(t->f);
        if (ch == EOF) break;
        if (ch == 0x1A) {
            ungetc(ch, t->f);
            t->fin = true;
            break;
        }
        if (ch == '\r') {
            int sig = getc(t->f);
            if (sig == '\n')
                ch = '\n';
            else if (sig != EOF)
                ungetc(sig, t->f);
        }
        buf[i++] = (char)ch;
    }
    if (i == 0 && ferror(t->f)) return -1;
    return (int64_t)i;
}

int64_t texto_escribe(void* c, const char* buf, size_t n) {
    FlujoTexto* t = static_cast<FlujoTexto*>(c);
    for (size_t i = 0; i < n; i++) {
        if (buf[i] == '\n' && putc('\r', t->f) == EOF) return i ? (int64_t)i : -1;
        if (putc((unsigned char)buf[i], t->f) == EOF) return i ? (int64_t)i : -1;
    }
    // Sin memoria intermedia propia: cada escritura llega al fichero como en el DOS.
    if (fflush(t->f) != 0) return -1;
    return (int64_t)n;
}

int texto_busca(void* c, int64_t* pos, int desde) {
    FlujoTexto* t = static_cast<FlujoTexto*>(c);
    if (!sis_situa_flujo(t->f, *pos, desde)) return -1;
    int64_t p = sis_posicion_flujo(t->f);
    if (p < 0) return -1;
    t->fin = false;
    *pos = p;
    return 0;
}

int texto_cierra(void* c) {
    FlujoTexto* t = static_cast<FlujoTexto*>(c);
    int r = fclose(t->f);
    delete t;
    return r;
}

// ---- Busqueda en directorios ----

struct Busqueda {
    std::vector<ffblk> hallados;
    size_t siguiente;
};

std::mutex busquedas_cerrojo;
std::set<Busqueda*>& busquedas_vivas() {
    static std::set<Busqueda*> s;
    return s;
}

void termina_busqueda(ffblk* b) {
    std::lock_guard<std::mutex> g(busquedas_cerrojo);
    Busqueda* s = static_cast<Busqueda*>(b->ff_estado);
    // Solo se libera un estado nuestro: el bloque puede venir sin inicializar.
    if (s && busquedas_vivas().erase(s)) delete s;
    b->ff_estado = nullptr;
}

char mayuscula(char c) {
    return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
}

// Coincidencia de una parte (nombre o extension) con su patron del DOS: '?' vale por un caracter
// (o por nada al final) y '*' por el resto.
bool coincide_parte(const std::string& p, const std::string& n) {
    size_t i = 0;
    for (; i < p.size(); i++) {
        if (p[i] == '*') return true;
        if (i >= n.size()) {
            if (p[i] != '?') return false;
            continue;
        }
        if (p[i] != '?' && mayuscula(p[i]) != mayuscula(n[i])) return false;
    }
    return i >= n.size();
}

void separa(const std::string& s, std::string& nombre, std::string& ext) {
    size_t punto = s.rfind('.');
    if (punto == std::string::npos || punto == 0) {
        nombre = s;
        ext.clear();
    } else {
        nombre = s.substr(0, punto);
        ext = s.substr(punto + 1);
    }
}

bool coincide_patron(const std::string& patron, const std::string& nombre) {
    if (patron == "*.*" || patron == "*") return true;
    std::string pn, pe, nn, ne;
    separa(patron, pn, pe);
    separa(nombre, nn, ne);
    return coincide_parte(pn, nn) && coincide_parte(pe, ne);
}

bool cabe_en_8_3(const std::string& n) {
    if (n.empty() || n.size() > 12) return false;
    size_t punto = n.find('.');
    if (punto == std::string::npos) return n.size() <= 8;
    return punto >= 1 && punto <= 8 && n.size() - punto - 1 <= 3 &&
           n.find('.', punto + 1) == std::string::npos;
}

void fecha_hora_dos(int64_t t, unsigned short& fecha, unsigned short& hora) {
    struct tm tm;
    sis_hora_local(t, tm);
    int anio = tm.tm_year + 1900 - 1980;
    if (anio < 0) anio = 0;
    if (anio > 127) anio = 127;
    fecha = (unsigned short)((anio << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    hora = (unsigned short)((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

} // namespace

void dos_pon_directorios(const std::string& trabajo, const std::string& instalacion) {
    trabajo_global() = trabajo.empty() ? "." : trabajo;
    instalacion_global() = instalacion;
}

const std::string& dos_directorio_trabajo(void) {
    return trabajo_global();
}
const std::string& dos_directorio_instalacion(void) {
    return instalacion_global();
}

std::string dos_ruta(const char* ruta_dos, bool para_crear) {
    return para_crear ? ruta_para_crear(ruta_dos) : ruta_para_leer(ruta_dos);
}

FILE* dos_fopen(const char* ruta_dos, const char* modo) {
    if (!ruta_dos || !modo || !*modo) {
        errno = EINVAL;
        return nullptr;
    }
    bool binario = strchr(modo, 'b') != nullptr;
    bool mas = strchr(modo, '+') != nullptr;
    char base = modo[0];
    if (base != 'r' && base != 'w' && base != 'a') {
        errno = EINVAL;
        return nullptr;
    }
    // Solo lo que se abre para leer y nada mas se busca tambien en la instalacion: un fichero
    // que se va a cambiar ("r+") es siempre el del directorio de trabajo.
    std::string ruta = base == 'r' && !mas ? ruta_para_leer(ruta_dos) : ruta_para_crear(ruta_dos);

    // Donde la biblioteca de C ya escribe los textos como el DOS, su modo texto; si no, el
    // fichero en binario y la traduccion de FlujoTexto encima.
    bool traduce = !binario && !sis_modo_texto_crlf();
    char real[5] = {base, binario || traduce ? 'b' : 't', 0, 0, 0};
    size_t n = 2;
    if (mas) real[n++] = '+';
    if (base == 'w' && strchr(modo, 'x')) real[n++] = 'x';
    FILE* f = sis_abre_flujo(ruta, real);
    if (!f) {
        // El DOS no abre un directorio como fichero: acceso denegado.
        if (errno == EISDIR) errno = EACCES;
        return nullptr;
    }
    if (!traduce) return f;

    FlujoTexto* t = new FlujoTexto{f, false};
    FuncionesFlujo funciones = {texto_lee, texto_escribe, texto_busca, texto_cierra};
    const char* modo_cookie = base == 'r'   ? (mas ? "r+" : "r")
                              : base == 'w' ? (mas ? "w+" : "w")
                                            : (mas ? "a+" : "a");
    FILE* flujo = sis_flujo_propio(t, modo_cookie, funciones);
    if (!flujo) {
        fclose(f);
        delete t;
        return nullptr;
    }
    // Sin memoria intermedia en el flujo traducido: ftell da la posicion del fichero, como en el
    // DOS, y cada escritura ya esta en el disco al volver (la de debajo si la tiene).
    setvbuf(flujo, nullptr, _IONBF, 0);
    return flujo;
}

int dos_access(const char* ruta_dos, int modo) {
    bool hallada = false;
    std::string r = ruta_para_leer(ruta_dos, &hallada);
    if (!hallada) {
        errno = ENOENT;
        return -1;
    }
    return sis_permite(r, (modo & 4) != 0, (modo & 2) != 0) ? 0 : -1;
}

int chsize(int descriptor, long tamano) {
    if (tamano < 0) {
        errno = EINVAL;
        return -1;
    }
    return sis_trunca(descriptor, tamano) ? 0 : -1;
}

int dos_remove(const char* ruta_dos) {
    std::string r = ruta_para_crear(ruta_dos);
    // Un enlace se borra el mismo, lleve a donde lleve (o a nada).
    if (sis_es_enlace(r)) return sis_borra(r) ? 0 : -1;
    InfoFichero info;
    if (!sis_info(r, info)) return -1;
    if (info.directorio) {
        errno = EACCES;
        return -1;
    }
    return sis_borra(r) ? 0 : -1;
}

int dos_rename(const char* antigua, const char* nueva) {
    std::string a = ruta_para_crear(antigua), n = ruta_para_crear(nueva);
    // Como en el DOS, no se renombra encima de un fichero que ya existe.
    if (!sis_existe(a)) {
        errno = ENOENT;
        return -1;
    }
    if (sis_existe(n) && a != n) {
        errno = EACCES;
        return -1;
    }
    return sis_renombra(a, n) ? 0 : -1;
}

int dos_mkdir(const char* ruta_dos) {
    std::string r = ruta_para_crear(ruta_dos);
    return sis_crea_directorio(r) ? 0 : -1;
}

namespace {

// Lo que el DOS no admite en un nombre, y lo que Windows lee de otro modo: ':' (en NTFS, un
// flujo escondido de otro fichero), los caracteres reservados y un punto o un espacio al final
// (que Windows quita, y el nombre seria otro).
bool nombre_valido(const std::string& n) {
    if (n.empty()) return false;
    for (unsigned char c : n)
        if (c < 0x20 || std::strchr(":<>\"|?*", c)) return false;
    return n.back() != '.' && n.back() != ' ';
}

// Los nombres de los dispositivos del DOS y de Windows valen con cualquier extension.
bool es_dispositivo(const std::string& n) {
    std::string base = n.substr(0, n.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        c = mayuscula(c);
    static const char* const fijos[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char* f : fijos)
        if (base == f) return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '0' && base[3] <= '9';
}

} // namespace

std::string dos_ruta_relativa(const char* ruta_dos) {
    std::string ruta, base = trabajo_global();
    resuelve(base, componentes(ruta_dos), ruta);
    std::string prefijo = (base.empty() ? std::string(".") : base) + "/";
    return ruta.compare(0, prefijo.size(), prefijo) == 0 ? ruta.substr(prefijo.size()) : "";
}

int dos_destino(const char* ruta_dos) {
    const char* sin_unidad = ruta_dos;
    if (sin_unidad &&
        ((sin_unidad[0] >= 'A' && sin_unidad[0] <= 'Z') ||
         (sin_unidad[0] >= 'a' && sin_unidad[0] <= 'z')) &&
        sin_unidad[1] == ':')
        sin_unidad += 2;
    // Se mira lo escrito, antes de que "." y ".." se resuelvan.
    std::string nombre;
    for (const char* p = sin_unidad ? sin_unidad : "";; p++) {
        if (*p == '\\' || *p == '/' || *p == 0) {
            if (!nombre.empty() && nombre != "." && nombre != "..") {
                if (!nombre_valido(nombre)) return DOS_NO_VALIDO;
                if (es_dispositivo(nombre)) return DOS_DISPOSITIVO;
            }
            nombre.clear();
            if (*p == 0) break;
        } else {
            nombre += *p;
        }
    }
    std::vector<std::string> partes = componentes(ruta_dos);
    if (partes.empty()) return DOS_DIRECTORIO; // la raiz misma
    std::string ruta = resuelve_ruta(partes, true);
    // Lo que ya existe del camino, con los enlaces resueltos, debe quedar dentro del directorio
    // de trabajo; lo que falta son nombres sin "..", que no salen, salvo un enlace roto:
    // escribir crearia el fichero donde apunte.
    std::string existente = ruta;
    while (!sis_existe(existente)) {
        if (sis_es_enlace(existente)) return DOS_FUERA;
        size_t barra = existente.rfind('/');
        if (barra == std::string::npos || barra == 0) return DOS_FUERA;
        existente.resize(barra);
    }
    std::string real = sis_ruta_real(existente), raiz = sis_ruta_real(trabajo_global());
    if (real.empty() || raiz.empty()) return DOS_FUERA;
    bool dentro = real.compare(0, raiz.size(), raiz) == 0 &&
                  (real.size() == raiz.size() || real[raiz.size()] == '/' || raiz.back() == '/');
    if (!dentro) return DOS_FUERA;
    if (existente != ruta) return DOS_NUEVO;
    return sis_es_directorio(ruta) ? DOS_DIRECTORIO : DOS_FICHERO;
}

bool dos_mismo_fichero(const char* a, const char* b) {
    std::vector<std::string> pa = componentes(a), pb = componentes(b);
    if (pa.size() == pb.size() && std::equal(pa.begin(), pa.end(), pb.begin(),
                                             [](const std::string& x, const std::string& y) {
                                                 return iguales_sin_mayusculas(x, y.c_str());
                                             }))
        return true;
    for (bool crear_a : {false, true})
        for (bool crear_b : {false, true})
            if (sis_mismo_fichero(resuelve_ruta(pa, crear_a), resuelve_ruta(pb, crear_b)))
                return true;
    return false;
}

int findfirst(const char* patron_dos, struct ffblk* bloque, int atributo) {
    if (!bloque || !patron_dos) {
        errno = EINVAL;
        return -1;
    }
    termina_busqueda(bloque);

    std::vector<std::string> partes = componentes(patron_dos);
    if (partes.empty()) {
        errno = ENOENT;
        return -1;
    }
    std::string patron;
    if (!utf8_a_cp850(partes.back(), patron)) patron = partes.back();
    partes.pop_back();
    bool hallado = false;
    std::string directorio = resuelve_ruta(partes, false, &hallado);

    Busqueda* s = new Busqueda{{}, 0};
    if (hallado) {
        std::vector<std::string> nombres;
        if (sis_lista_directorio(directorio, nombres)) {
            for (const std::string& en_disco : nombres) {
                std::string nombre;
                if (!utf8_a_cp850(en_disco, nombre)) continue;
                if (!cabe_en_8_3(nombre) || !coincide_patron(patron, nombre)) continue;
                std::string completa = directorio + "/" + en_disco;
                InfoFichero info;
                if (!sis_info(completa, info)) continue;
                int attr = 0;
                if (info.directorio)
                    attr = FA_DIREC;
                else if (info.normal)
                    attr = FA_ARCH;
                else
                    attr = FA_SYSTEM; // dispositivos y demas: no son ficheros normales
                if (nombre[0] == '.') attr |= FA_HIDDEN;
                if (!sis_permite(completa, false, true)) attr |= FA_RDONLY;
                // Los ficheros normales (y los de solo lectura o archivo) salen siempre; los
                // directorios, ocultos y de sistema solo si el atributo los pide.
                if ((attr & (FA_DIREC | FA_HIDDEN | FA_SYSTEM)) & ~atributo) continue;
                ffblk b;
                memset(&b, 0, sizeof b);
                b.ff_attrib = (char)attr;
                fecha_hora_dos(info.modificado, b.ff_fdate, b.ff_ftime);
                b.ff_fsize = (long)info.longitud;
                for (size_t i = 0; i < nombre.size(); i++)
                    b.ff_name[i] = mayuscula(nombre[i]);
                s->hallados.push_back(b);
            }
        }
    }
    // Orden fijo, para que dos ejecuciones iguales vean lo mismo.
    std::sort(s->hallados.begin(), s->hallados.end(),
              [](const ffblk& a, const ffblk& b) { return strcmp(a.ff_name, b.ff_name) < 0; });
    if (s->hallados.empty()) {
        delete s;
        errno = ENOENT;
        return -1;
    }
    {
        std::lock_guard<std::mutex> g(busquedas_cerrojo);
        busquedas_vivas().insert(s);
    }
    bloque->ff_estado = s;
    return findnext(bloque);
}

int findnext(struct ffblk* bloque) {
    if (!bloque) return -1;
    Busqueda* s = nullptr;
    {
        std::lock_guard<std::mutex> g(busquedas_cerrojo);
        Busqueda* p = static_cast<Busqueda*>(bloque->ff_estado);
        if (p && busquedas_vivas().count(p)) s = p;
    }
    if (!s || s->siguiente >= s->hallados.size()) {
        termina_busqueda(bloque);
        errno = ENOENT;
        return -1;
    }
    const ffblk& h = s->hallados[s->siguiente++];
    memcpy(bloque->ff_reserved, h.ff_reserved, sizeof bloque->ff_reserved);
    bloque->ff_attrib = h.ff_attrib;
    bloque->ff_ftime = h.ff_ftime;
    bloque->ff_fdate = h.ff_fdate;
    bloque->ff_fsize = h.ff_fsize;
    memcpy(bloque->ff_name, h.ff_name, sizeof bloque->ff_name);
    return 0;
}

int getdisk(void) {
    return 2;
}

void getdfree(unsigned char unidad, struct dfree* libre) {
    if (!libre) return;
    if (unidad != 0 && unidad != 3) {
        // Unidad que no existe: el DOS lo dice con 0xFFFF sectores por grupo.
        libre->df_avail = libre->df_total = libre->df_bsec = 0;
        libre->df_sclus = 0xFFFF;
        return;
    }
    const unsigned long grupo = 64ul * 512ul;
    unsigned long long libres = 0, total = 0;
    int64_t bytes_libres, bytes_total;
    if (sis_espacio(trabajo_global(), bytes_libres, bytes_total)) {
        libres = (unsigned long long)bytes_libres / grupo;
        total = (unsigned long long)bytes_total / grupo;
    }
    libre->df_avail = (unsigned)std::min<unsigned long long>(libres, 65535);
    libre->df_total = (unsigned)std::min<unsigned long long>(total, 65535);
    libre->df_bsec = 512;
    libre->df_sclus = 64;
}

int64_t dos_espacio_libre(void) {
    int64_t libres, total;
    if (!sis_espacio(trabajo_global(), libres, total)) return -1;
    return libres;
}
