// Ajustes del papel: el fichero de configuracion (con inih) y los valores de las opciones.
#include "papel.h"

#include <ini.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sistema.h"

AjustesPapel ajustes_papel;

namespace {

std::string minusculas(std::string s) {
    for (char& c : s)
        c = char(std::tolower((unsigned char)c));
    return s;
}

// Lectura del fichero linea a linea, contando las lineas para decir donde esta un error.
struct Lectura {
    FILE* f;
    int linea = 0;
    AjustesPapel* ajustes;
    std::string ruta;
    int linea_error = 0;
    std::string motivo;
};

char* lee_linea(char* s, int n, void* datos) {
    Lectura* l = static_cast<Lectura*>(datos);
    char* r = fgets(s, n, l->f);
    if (r) l->linea++;
    return r;
}

int clave(void* datos, const char* seccion, const char* nombre, const char* valor) {
    Lectura* l = static_cast<Lectura*>(datos);
    std::string s = minusculas(seccion), k = minusculas(nombre), motivo;
    std::string origen = l->ruta + ", l\u00ednea " + std::to_string(l->linea);
    bool bien;
    if (s == "papel" && k == "tamano")
        bien = papel_pon_tamano(valor, *l->ajustes, motivo);
    else if (s == "etiquetas" && k == "plantilla")
        bien = papel_pon_plantilla(valor, origen, *l->ajustes, motivo);
    else if (s == "etiquetas" && k == "inicial")
        bien = papel_pon_inicial(valor, origen, *l->ajustes, motivo);
    else if (s == "copias" && k == "dias")
        bien = papel_pon_dias_copias(valor, *l->ajustes, motivo);
    else if (s == "copias") {
        bien = false;
        motivo = "en [copias] solo hay la clave dias, no \u00ab" + std::string(nombre) + "\u00bb";
    } else {
        bien = false;
        if (s == "papel")
            motivo =
                "en [papel] solo hay la clave tamano, no \u00ab" + std::string(nombre) + "\u00bb";
        else if (s == "etiquetas")
            motivo = "en [etiquetas] solo hay las claves plantilla e inicial, no \u00ab" +
                     std::string(nombre) + "\u00bb";
        else if (s.empty())
            motivo = "la clave \u00ab" + std::string(nombre) +
                     "\u00bb va fuera de las secciones [papel] y [etiquetas]";
        else
            motivo = "no hay ninguna secci\u00f3n [" + std::string(seccion) +
                     "]: las hay [papel] y [etiquetas]";
    }
    if (!bien && l->linea_error == 0) {
        l->linea_error = l->linea;
        l->motivo = motivo;
    }
    return bien ? 1 : 0;
}

bool entero(const std::string& v, long& n) {
    if (v.empty()) return false;
    for (char c : v)
        if (!std::isdigit((unsigned char)c)) return false;
    if (v.size() > 6) return false;
    n = strtol(v.c_str(), nullptr, 10);
    return true;
}

} // namespace

std::string papel_fichero_configuracion(void) {
    return sis_directorio_configuracion() + "/alumnos/alumnos.conf";
}

bool papel_pon_tamano(const std::string& v, AjustesPapel& a, std::string& motivo) {
    std::string t = minusculas(v);
    if (t == "a4")
        a.papel = &PAPEL_A4;
    else if (t == "carta")
        a.papel = &PAPEL_CARTA;
    else {
        motivo = "no hay ning\u00fan tama\u00f1o de papel \u00ab" + v + "\u00bb: A4 o carta";
        return false;
    }
    return true;
}

bool papel_pon_plantilla(const std::string& v, const std::string& origen, AjustesPapel& a,
                         std::string& motivo) {
    // Aqui solo la forma: si cabe en el papel se ve con el papel ya decidido.
    static const Papel sin_limite = {"", 1e9, 1e9};
    Plantilla p;
    if (!plantilla_lee(v, sin_limite, p, motivo)) return false;
    a.texto_plantilla = v;
    a.origen_plantilla = origen;
    return true;
}

bool papel_pon_inicial(const std::string& v, const std::string& origen, AjustesPapel& a,
                       std::string& motivo) {
    long n = 0;
    if (!entero(v, n) || n < 1) {
        motivo = "la etiqueta inicial es un n\u00famero entero desde 1, no \u00ab" + v + "\u00bb";
        return false;
    }
    a.inicial = int(n);
    a.origen_inicial = origen;
    return true;
}

bool papel_pon_dias_copias(const std::string& v, AjustesPapel& a, std::string& motivo) {
    long n = 0;
    if (!entero(v, n) || n > 36500) {
        motivo = "los d\u00edas de las copias son un n\u00famero entero desde 0 (0: sin copias), ";
        motivo += "no \u00ab" + v + "\u00bb";
        return false;
    }
    a.dias_copias = int(n);
    return true;
}

bool papel_lee_configuracion(const std::string& ruta, AjustesPapel& a, std::string& error) {
    // Sin fichero, los valores de siempre.
    if (!sis_existe(ruta)) return true;
    FILE* f = sis_abre_flujo(ruta, "r");
    if (!f) {
        error = ruta + ": " + sis_texto_error(errno);
        return false;
    }
    Lectura l;
    l.f = f;
    l.ajustes = &a;
    l.ruta = ruta;
    int r = ini_parse_stream(lee_linea, &l, clave, &l);
    fclose(f);
    if (r == 0) return true;
    if (r < 0) {
        error = ruta + ": no se puede leer";
        return false;
    }
    if (l.linea_error == r)
        error = ruta + ", l\u00ednea " + std::to_string(r) + ": " + l.motivo;
    else
        error = ruta + ", l\u00ednea " + std::to_string(r) +
                ": no se entiende; cada l\u00ednea es una [secci\u00f3n], clave = valor o un "
                "comentario que empieza por ; o #";
    return false;
}

bool papel_comprueba(AjustesPapel& a, std::string& error) {
    std::string motivo;
    if (!plantilla_lee(a.texto_plantilla, *a.papel, a.plantilla, motivo)) {
        error = (a.origen_plantilla.empty() ? "plantilla" : a.origen_plantilla) + ": " + motivo;
        return false;
    }
    int n = plantilla_celdas(a.plantilla);
    if (!a.plantilla.continua && a.inicial > n) {
        error = (a.origen_inicial.empty() ? "etiqueta inicial" : a.origen_inicial) +
                ": la etiqueta inicial " + std::to_string(a.inicial) + " no est\u00e1 en la hoja " +
                a.plantilla.nombre + ", que tiene " + std::to_string(n) + " etiquetas";
        return false;
    }
    return true;
}
