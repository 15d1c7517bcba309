// Lector del fichero de ajustes: las lineas una a una, con su numero de verdad.
#include "ajustes.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <map>

#include "sistema.h"

namespace {

std::string minusculas(std::string s) {
    for (char& c : s)
        c = char(std::tolower((unsigned char)c));
    return s;
}

bool blanco(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string recorta(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && blanco(s[a]))
        a++;
    while (b > a && blanco(s[b - 1]))
        b--;
    return s.substr(a, b - a);
}

// Quita un comentario ";" que va tras un blanco.
std::string sin_comentario(const std::string& s) {
    for (size_t i = 1; i < s.size(); i++)
        if (s[i] == ';' && blanco(s[i - 1])) return s.substr(0, i);
    return s;
}

// "a", "a y b", "a, b y c" ("e" delante de un sonido i).
std::string enumera(const std::vector<std::string>& v) {
    std::string r;
    for (size_t i = 0; i < v.size(); i++) {
        if (i > 0 && i + 1 < v.size()) r += ", ";
        if (i > 0 && i + 1 == v.size()) {
            const std::string& u = v[i];
            bool i_ =
                (!u.empty() && (u[0] == 'i' || u[0] == 'I')) || minusculas(u.substr(0, 2)) == "hi";
            r += i_ ? " e " : " y ";
        }
        r += v[i];
    }
    return r;
}

std::string lista_secciones(const std::vector<SeccionAjustes>& s) {
    std::vector<std::string> v;
    for (const SeccionAjustes& x : s)
        v.push_back(std::string("[") + x.nombre + "]");
    return enumera(v);
}

struct Estado {
    const std::vector<SeccionAjustes>* secciones;
    const SeccionAjustes* actual = nullptr;
    // Una seccion que no se conoce se dice en su primera clave (donde se ve que se queria poner
    // algo en ella); sin claves, en su linea, al acabarla.
    std::string desconocida;
    int linea_desconocida = 0;
    std::map<std::string, int> secciones_vistas, claves_vistas; // y en que linea
};

std::string desconocida(const Estado& e, const std::vector<SeccionAjustes>& secciones) {
    return "no hay ninguna secci\u00f3n [" + e.desconocida + "]: las hay " +
           lista_secciones(secciones);
}

// Una linea ya sin su fin; "" si vale, si no el motivo y en donde la linea de la que es (la de
// una seccion desconocida y vacia, si acaba en esta).
std::string linea_de(Estado& e, const std::string& ruta, int n, std::string s, int& donde) {
    const std::vector<SeccionAjustes>& secciones = *e.secciones;
    if (n == 1 && s.compare(0, 3, "\xEF\xBB\xBF") == 0) s = s.substr(3);
    s = recorta(s);
    if (s.empty() || s[0] == ';' || s[0] == '#') return "";
    const std::string no_se_entiende =
        "no se entiende; cada l\u00ednea es una [secci\u00f3n], clave = valor o un comentario que "
        "empieza por ; o #";
    if (s[0] == '[') {
        if (!e.desconocida.empty()) {
            donde = e.linea_desconocida;
            return desconocida(e, secciones);
        }
        std::string resto = recorta(sin_comentario(s));
        if (resto.size() < 2 || resto.back() != ']') return no_se_entiende;
        std::string nombre = recorta(resto.substr(1, resto.size() - 2));
        std::string clave = minusculas(nombre);
        e.actual = nullptr;
        for (const SeccionAjustes& x : secciones)
            if (clave == x.nombre) e.actual = &x;
        if (!e.actual) {
            e.desconocida = nombre;
            e.linea_desconocida = n;
            return "";
        }
        auto vista = e.secciones_vistas.find(clave);
        if (vista != e.secciones_vistas.end())
            return "la secci\u00f3n [" + nombre +
                   "] est\u00e1 repetida: ya estaba en la l\u00ednea " +
                   std::to_string(vista->second);
        e.secciones_vistas[clave] = n;
        return "";
    }
    size_t igual = s.find_first_of("=:");
    if (igual == std::string::npos) return no_se_entiende;
    std::string nombre = recorta(s.substr(0, igual));
    std::string valor = recorta(sin_comentario(s.substr(igual + 1)));
    if (nombre.empty()) return no_se_entiende;
    std::string clave = minusculas(nombre);
    if (!e.desconocida.empty()) return desconocida(e, secciones);
    if (!e.actual)
        return "la clave \u00ab" + nombre + "\u00bb va fuera de las secciones " +
               lista_secciones(secciones);
    const SeccionAjustes& sec = *e.actual;
    const ClaveAjustes* c = nullptr;
    for (size_t i = 0; i < sec.n; i++)
        if (clave == sec.claves[i].nombre) c = &sec.claves[i];
    if (!c) {
        std::vector<std::string> nombres;
        for (size_t i = 0; i < sec.n; i++)
            nombres.push_back(sec.claves[i].nombre);
        return std::string("en [") + sec.nombre + "] solo hay " +
               (sec.n == 1 ? "la clave " : "las claves ") + enumera(nombres) + ", no \u00ab" +
               nombre + "\u00bb";
    }
    std::string cual = std::string(sec.nombre) + "." + c->nombre;
    auto vista = e.claves_vistas.find(cual);
    if (vista != e.claves_vistas.end())
        return "la clave \u00ab" + nombre + "\u00bb de [" + sec.nombre +
               "] est\u00e1 repetida: ya estaba en la l\u00ednea " + std::to_string(vista->second);
    e.claves_vistas[cual] = n;
    std::string motivo;
    if (!c->pon(valor, ruta + ", l\u00ednea " + std::to_string(n), sec.destino, motivo))
        return motivo.empty() ? no_se_entiende : motivo;
    return "";
}

} // namespace

bool ajustes_lee_texto(const std::string& texto, const std::string& ruta,
                       const std::vector<SeccionAjustes>& secciones, std::string& error) {
    Estado e;
    e.secciones = &secciones;
    size_t i = 0;
    for (int n = 1; i < texto.size(); n++) {
        size_t fin = texto.find('\n', i);
        if (fin == std::string::npos) fin = texto.size();
        std::string l = texto.substr(i, fin - i);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        i = fin + 1;
        std::string motivo;
        int donde = n;
        if (l.size() > AJUSTES_LINEA_MAXIMA)
            motivo = "la l\u00ednea pasa de " + std::to_string(AJUSTES_LINEA_MAXIMA) + " bytes";
        else
            motivo = linea_de(e, ruta, n, l, donde);
        if (!motivo.empty()) {
            error = ruta + ", l\u00ednea " + std::to_string(donde) + ": " + motivo;
            return false;
        }
    }
    if (!e.desconocida.empty()) {
        error = ruta + ", l\u00ednea " + std::to_string(e.linea_desconocida) + ": " +
                desconocida(e, secciones);
        return false;
    }
    return true;
}

bool ajustes_lee_fichero(const std::string& ruta, const std::vector<SeccionAjustes>& secciones,
                         std::string& error) {
    if (!sis_existe(ruta)) return true;
    FILE* f = sis_abre_flujo(ruta, "rb");
    if (!f) {
        error = ruta + ": " + sis_texto_error(errno);
        return false;
    }
    // Un fichero de ajustes es pequeno; uno enorme no se lee entero: basta con ver que una de
    // sus lineas pasa del limite (o que no cabe en lo que se admite).
    const size_t MAXIMO = 1 << 20;
    std::string texto;
    char buf[8192];
    size_t n;
    bool leido = true;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) {
        texto.append(buf, n);
        if (texto.size() > MAXIMO) break;
    }
    if (ferror(f)) leido = false;
    int causa = errno;
    fclose(f);
    if (!leido) {
        error = ruta + ": no se puede leer: " + sis_texto_error(causa);
        return false;
    }
    if (texto.size() > MAXIMO) {
        // Se dice la primera linea que no vale de las enteras leidas; si todas valen, que el
        // fichero es demasiado grande.
        size_t hasta = texto.rfind('\n', MAXIMO);
        texto.resize(hasta == std::string::npos ? MAXIMO + 1 : hasta + 1);
        if (ajustes_lee_texto(texto, ruta, secciones, error))
            error = ruta + ": pasa de " + std::to_string(MAXIMO / 1024) + " KiB";
        return false;
    }
    return ajustes_lee_texto(texto, ruta, secciones, error);
}

bool ajustes_entero(const std::string& v, long maximo, long& n) {
    if (v.empty() || v.size() > 9) return false;
    long r = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        r = r * 10 + (c - '0');
    }
    if (r > maximo) return false;
    n = r;
    return true;
}
