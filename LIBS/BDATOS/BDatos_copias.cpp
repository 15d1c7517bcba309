// Copias del dia de los ficheros del registro, en copias/AAAA-MM-DD/ del directorio de trabajo.
//
// Los ficheros se leen y escriben por la tabla de acceso del motor (una prueba puede quedarse
// sin sitio); con la del sistema, donde el sistema de ficheros lo sabe hacer, la copia comparte
// los bloques del original (reflink) y no ocupa nada hasta que uno de los dos cambia.
#include "BDatos_copias.h"
#include "BDatos_es.h"
#include "sistema.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

bool strncasecmp_ascii(const std::string& a, const std::string& b) {
    for (size_t i = 0; i < a.size(); i++) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

struct Activas {
    bool activas = false;
    std::string trabajo;
    std::vector<std::string> ficheros;
    int dias = 30;
    std::string (*fecha)(void) = nullptr;
    std::string hecha; // el dia de la ultima copia hecha (o intentada y dicha)
};

Activas& activas() {
    static Activas* a = new Activas;
    return *a;
}

std::string nombre_de(const std::string& ruta) {
    size_t b = ruta.rfind('/');
    return b == std::string::npos ? ruta : ruta.substr(b + 1);
}

// La ruta de dir/relativa que existe, sin distinguir mayusculas en cada nombre (los ficheros
// del DOS pueden venir como DATOS/ALUM.DBF); "" si no hay.
std::string busca(const std::string& dir, const std::string& relativa) {
    std::string ruta = dir;
    size_t desde = 0;
    while (desde <= relativa.size()) {
        size_t barra = relativa.find('/', desde);
        std::string nombre =
            relativa.substr(desde, barra == std::string::npos ? std::string::npos : barra - desde);
        std::string exacta = ruta + "/" + nombre;
        if (sis_existe(exacta)) {
            ruta = exacta;
        } else {
            std::vector<std::string> nombres;
            std::string hallada;
            if (sis_lista_directorio(ruta, nombres))
                for (const std::string& n : nombres)
                    if (n.size() == nombre.size() && strncasecmp_ascii(n, nombre)) hallada = n;
            if (hallada.empty()) return "";
            ruta += "/" + hallada;
        }
        if (barra == std::string::npos) break;
        desde = barra + 1;
    }
    return ruta;
}

// Dias desde 1970-01-01 de una fecha del calendario gregoriano.
int64_t dias_desde_1970(int a, int m, int d) {
    a -= m <= 2;
    int64_t era = (a >= 0 ? a : a - 399) / 400;
    int64_t ae = a - era * 400;
    int64_t da = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t de = ae * 365 + ae / 4 - ae / 100 + da;
    return era * 146097 + de - 719468;
}

bool fecha_de(const std::string& n, int64_t& dias) {
    if (n.size() < 10 || n[4] != '-' || n[7] != '-') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (n[(size_t)i] < '0' || n[(size_t)i] > '9') return false;
    int a = atoi(n.substr(0, 4).c_str()), m = atoi(n.substr(5, 2).c_str()),
        d = atoi(n.substr(8, 2).c_str());
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    dias = dias_desde_1970(a, m, d);
    return true;
}

// Una carpeta y lo que tiene dentro (solo ficheros).
void borra_carpeta(const std::string& carpeta) {
    std::vector<std::string> nombres;
    if (sis_lista_directorio(carpeta, nombres))
        for (const std::string& n : nombres)
            sis_borra(carpeta + "/" + n);
    sis_borra_directorio(carpeta);
}

} // namespace

bool copias_copia_fichero(const std::string& a, const std::string& b, std::string& motivo) {
    int o = bd_acceso.abre(a.c_str(), SIS_SOLO_LEER);
    if (o < 0) {
        motivo = a + ": " + sis_texto_error(errno);
        return false;
    }
    int d = bd_acceso.abre(b.c_str(), SIS_CREAR_NUEVO);
    if (d < 0) {
        motivo = b + ": " + sis_texto_error(errno);
        bd_acceso.cierra(o);
        return false;
    }
    bool bien = true;
    bool clonado = bd_acceso.escribe == bd_acceso_sistema.escribe && sis_clona(o, d);
    if (!clonado) {
        int64_t l = bd_acceso.longitud(o);
        std::vector<char> buf((size_t)std::min<int64_t>(l > 0 ? l : 1, 4 << 20));
        for (int64_t p = 0; bien && p < l; p += (int64_t)buf.size()) {
            size_t n = (size_t)std::min<int64_t>(l - p, (int64_t)buf.size());
            bien = bd_acceso.lee(o, buf.data(), n, p) && bd_acceso.escribe(d, buf.data(), n, p);
        }
        bien = bien && l >= 0;
    }
    bien = bien && bd_acceso.sincroniza(d);
    if (!bien) motivo = b + ": " + sis_texto_error(errno);
    bd_acceso.cierra(o);
    bd_acceso.cierra(d);
    return bien;
}

namespace {

// Antes del primer cambio de cada operacion: la copia de hoy, si falta.
void antes_de_cambiar(void) {
    Activas& a = activas();
    if (!a.activas || a.dias <= 0) return;
    std::string hoy = a.fecha ? a.fecha() : copias_hoy();
    if (hoy == a.hecha) return;
    a.hecha = hoy;
    if (sis_es_directorio(a.trabajo + "/copias/" + hoy)) return;
    std::string motivo;
    if (!copias_haz(a.trabajo, a.ficheros, hoy, motivo))
        // Se dice una vez y se sigue: el cambio importa mas que la copia.
        fprintf(stderr,
                "aviso: no se pudo hacer la copia del día en %s/copias/%s (%s); se sigue sin "
                "ella.\n",
                a.trabajo.c_str(), hoy.c_str(), motivo.c_str());
    copias_poda(a.trabajo, a.dias, hoy);
}

} // namespace

void copias_activa(const std::string& trabajo, const std::vector<std::string>& ficheros, int dias,
                   std::string (*fecha)(void)) {
    Activas& a = activas();
    a.activas = true;
    a.trabajo = trabajo;
    a.ficheros = ficheros;
    a.dias = dias;
    a.fecha = fecha;
    a.hecha.clear();
    bd_antes_de_cambiar = antes_de_cambiar;
}

void copias_desactiva(void) {
    activas() = Activas();
    bd_antes_de_cambiar = nullptr;
}

std::string copias_hoy(void) {
    return copias_ahora().substr(0, 10);
}

std::string copias_ahora(void) {
    struct tm tm {};
    int cent = 0;
    sis_ahora(tm, cent);
    char b[80];
    snprintf(b, sizeof b, "%04d-%02d-%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1,
             tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return b;
}

std::string copias_busca(const std::string& trabajo, const std::string& relativa) {
    return busca(trabajo, relativa);
}

bool copias_haz(const std::string& trabajo, const std::vector<std::string>& ficheros,
                const std::string& nombre, std::string& motivo) {
    std::string copias = trabajo + "/copias";
    // Las copias se quedan en el directorio de trabajo: no a traves de un enlace.
    if (sis_es_enlace(copias)) {
        motivo = copias + " es un enlace; las copias no se hacen a través de él";
        return false;
    }
    if (!sis_es_directorio(copias) && !sis_crea_directorio(copias) && !sis_es_directorio(copias)) {
        motivo = copias + ": " + sis_texto_error(errno);
        return false;
    }
    std::string final = copias + "/" + nombre;
    if (sis_existe(final)) {
        motivo = final + " ya existe";
        return false;
    }
    // La carpeta de paso es siempre nueva: una que quedo de un corte se quita.
    std::string paso = copias + "/." + nombre + ".nuevo";
    if (sis_es_enlace(paso))
        sis_borra(paso);
    else if (sis_es_directorio(paso))
        borra_carpeta(paso);
    if (!sis_crea_directorio(paso)) {
        motivo = paso + ": " + sis_texto_error(errno);
        return false;
    }
    bool bien = true;
    for (const std::string& f : ficheros) {
        std::string origen = busca(trabajo, f);
        if (origen.empty()) continue;
        bien = copias_copia_fichero(origen, paso + "/" + nombre_de(f), motivo);
        if (!bien) break;
    }
    // Todo en el disco antes del nombre bueno; y el nombre bueno, en el disco.
    if (bien && !bd_acceso.sincroniza_directorio((paso + "/x").c_str())) {
        motivo = paso + ": " + sis_texto_error(errno);
        bien = false;
    }
    if (bien && !bd_acceso.renombra(paso.c_str(), final.c_str())) {
        motivo = final + ": " + sis_texto_error(errno);
        bien = false;
    }
    if (!bien) {
        borra_carpeta(paso);
        return false;
    }
    bd_acceso.sincroniza_directorio((final).c_str());
    return true;
}

void copias_poda(const std::string& trabajo, int dias, const std::string& hoy) {
    int64_t h;
    if (dias <= 0 || !fecha_de(hoy, h)) return;
    for (const CopiaGuardada& c : copias_lista(trabajo)) {
        int64_t d;
        if (fecha_de(c.nombre, d) && h - d > dias) borra_carpeta(c.carpeta);
    }
}

bool copias_nombre_valido(const std::string& n) {
    int64_t d;
    if (!fecha_de(n, d)) return false;
    if (n.size() == 10) return true;
    if (n.size() != 17 || n[10] != '-') return false;
    for (size_t i = 11; i < 17; i++)
        if (n[i] < '0' || n[i] > '9') return false;
    return true;
}

std::vector<CopiaGuardada> copias_lista(const std::string& trabajo) {
    std::vector<CopiaGuardada> v;
    std::vector<std::string> nombres;
    // Por un enlace, lo de otro sitio: ni se lista ni se poda.
    if (sis_es_enlace(trabajo + "/copias") || !sis_lista_directorio(trabajo + "/copias", nombres))
        return v;
    std::sort(nombres.begin(), nombres.end());
    for (const std::string& n : nombres) {
        CopiaGuardada c;
        c.nombre = n;
        c.carpeta = trabajo + "/copias/" + n;
        // Un enlace con nombre de copia no es una copia (ni se borra lo que hay detras).
        if (!copias_nombre_valido(n) || sis_es_enlace(c.carpeta) || !sis_es_directorio(c.carpeta))
            continue;
        std::vector<std::string> dentro;
        sis_lista_directorio(c.carpeta, dentro);
        std::sort(dentro.begin(), dentro.end());
        for (const std::string& f : dentro) {
            InfoFichero info;
            if (!sis_info(c.carpeta + "/" + f, info) || !info.normal) continue;
            c.ficheros.push_back(f);
            c.bytes += info.longitud;
            if (f.size() == 8 && strncasecmp_ascii(f, "alum.dbf")) {
                int fd = sis_abre(c.carpeta + "/" + f, SIS_SOLO_LEER);
                Header h;
                if (fd >= 0 && sis_lee_en(fd, &h, sizeof h, 0)) c.registros = h.NRegistros;
                if (fd >= 0) sis_cierra(fd);
            }
        }
        v.push_back(c);
    }
    return v;
}
