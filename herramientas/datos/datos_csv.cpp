// CSV de registros de antiguos alumnos.
#include "datos_csv.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "ALUM_GST_CAMPOS.h"
#include "dos_cp850.h"
#include "sepa_bloque.h"

namespace {

enum Tipo { TEXTO, ENTERO32, NATURAL32, ENTERO16, ENTERO8, DOBLE, AMPLIADO };

// Cada columna: donde vive en el registro y lo que cabe en ella. Se admite todo lo que el
// fichero guarda, aunque la ficha deje teclear menos: asi lo exportado siempre se importa.
struct Campo {
    const char* nombre;
    Tipo tipo;
    size_t desplazamiento;
    size_t tamano;                // del arreglo de texto: un texto que lo llena va sin NUL
    int64_t min, max;             // de los enteros: el rango de su tipo
    const char* bloque = nullptr; // de un dato ampliado, su nombre en el bloque (sepa_bloque.h)
};

// Las columnas salen de la tabla de campos del registro, en su orden; las notas, una columna
// por linea (Notas1..Notas4). Las de los datos ampliados van con la zona reservada entera, y el
// bloque las convierte por su nombre.
std::vector<Campo> columnas_de_la_tabla() {
    static std::deque<std::string> nombres; // los de las notas, que viven lo que el programa
    std::vector<Campo> v;
    for (const CampoAlum& c : CAMPOS_ALUM) {
        // Un campo sin sitio fijo en el registro (con lee y pon) trae su columna con su propia
        // conversion: aqui solo los que se leen y escriben en su sitio.
        if (c.csv == nullptr || c.lee || c.pon) continue;
        switch (c.clase) {
        case CAMPO_TEXTO:
            v.push_back({c.csv, TEXTO, c.desplazamiento, c.tamano, 0, 0});
            break;
        case CAMPO_NOTAS: {
            for (int i = 0; i < c.lineas; i++) {
                nombres.push_back(std::string(c.csv) + std::to_string(i + 1));
                v.push_back({nombres.back().c_str(), TEXTO, c.desplazamiento + (size_t)i * c.tamano,
                             c.tamano, 0, 0});
            }
            break;
        }
        case CAMPO_ENTERO32:
            v.push_back({c.csv, ENTERO32, c.desplazamiento, 0, INT32_MIN, INT32_MAX});
            break;
        case CAMPO_NATURAL32:
            // La ficha lo convierte como un entero con signo y guarda su patron de bits: valen
            // los dos.
            v.push_back({c.csv, NATURAL32, c.desplazamiento, 0, INT32_MIN, UINT32_MAX});
            break;
        case CAMPO_ENTERO16:
            v.push_back({c.csv, ENTERO16, c.desplazamiento, 0, INT16_MIN, INT16_MAX});
            break;
        case CAMPO_ENTERO8:
            v.push_back({c.csv, ENTERO8, c.desplazamiento, 0, INT8_MIN, INT8_MAX});
            break;
        case CAMPO_DOBLE:
            v.push_back({c.csv, DOBLE, c.desplazamiento, 0, 0, 0});
            break;
        case CAMPO_AMPLIADO:
            v.push_back({c.csv, AMPLIADO, c.desplazamiento, c.tamano, 0, 0, c.nombre});
            break;
        case CAMPO_POSICION:
            break;
        }
    }
    return v;
}
const std::vector<Campo> CAMPOS = columnas_de_la_tabla();
const size_t NCAMPOS = CAMPOS.size();

// El texto de un arreglo hasta su NUL, sin pasar nunca del arreglo.
std::string texto_de(const unsigned char* p, size_t tamano) {
    // The bound is tested before the byte is read: a 16-byte name with no NUL stops at n = 16 and
    // comes out whole.
    size_t n = 0;
    while (n < tamano && p[n])
        n++;
    return std::string(reinterpret_cast<const char*>(p), n);
}

std::string valor_csv(const AntiguosAlumnos& r, const Campo& c, char separador) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&r) + c.desplazamiento;
    char b[64];
    switch (c.tipo) {
    case TEXTO:
        return campo_csv(celda_de_texto(cp850_a_utf8(texto_de(p, c.tamano))), separador);
    case AMPLIADO: // un movil "+34 ..." tambien seria una formula
        return campo_csv(celda_de_texto(cp850_a_utf8(bloque_valor(p, c.tamano, c.bloque))),
                         separador);
    case ENTERO32: {
        int32_t v;
        memcpy(&v, p, sizeof v);
        snprintf(b, sizeof b, "%d", (int)v);
        return b;
    }
    case NATURAL32: {
        uint32_t v;
        memcpy(&v, p, sizeof v);
        snprintf(b, sizeof b, "%u", (unsigned)v);
        return b;
    }
    case ENTERO16: {
        int16_t v;
        memcpy(&v, p, sizeof v);
        snprintf(b, sizeof b, "%d", (int)v);
        return b;
    }
    case ENTERO8:
        return std::to_string((int)(int8_t)*p);
    case DOBLE: {
        double v;
        memcpy(&v, p, sizeof v);
        // Siempre un numero entero; si el fichero guarda otra cosa, se ve tal cual.
        if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e18)
            snprintf(b, sizeof b, "%.0f", v);
        else
            snprintf(b, sizeof b, "%.17g", v);
        return b;
    }
    }
    return "";
}

// Trims spaces and tabs at both ends; a text made only of them gives "". It serves header names
// and numeric values. Text values are stored untrimmed, which is why campo_csv protects their
// outer spaces with quotes.
std::string recorta(const std::string& s) {
    size_t a = 0, z = s.size();
    while (a < z && (s[a] == ' ' || s[a] == '\t'))
        a++;
    while (z > a && (s[z - 1] == ' ' || s[z - 1] == '\t'))
        z--;
    return s.substr(a, z - a);
}

// Folds only the letters A to Z, which is enough for the names in CAMPOS and does not depend on
// the locale.
bool iguales_sin_mayusculas(const std::string& a, const char* b) {
    if (a.size() != strlen(b)) return false;
    for (size_t i = 0; i < a.size(); i++) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = (char)(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = (char)(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The line is the one where the row begins, even if the field sits further down because an earlier
// quoted field contains line breaks.
std::string donde(int linea, const Campo& c) {
    return "línea " + std::to_string(linea) + ", columna " + c.nombre + ": ";
}

// El numero de cuenta: un numero entero que quepa en el double, escrito como lo exporta la
// herramienta (cifras, o con exponente si es muy grande). "-0" da el cero con signo.
std::string pon_cuenta(unsigned char* p, const std::string& valor, const std::string& v) {
    size_t i = v[0] == '-' ? 1 : 0;
    auto cuenta_cifras = [&]() {
        size_t k = 0;
        for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; i++)
            k++;
        return k;
    };
    size_t cifras = cuenta_cifras();
    if (i < v.size() && v[i] == '.') {
        i++;
        cifras += cuenta_cifras();
    }
    if (cifras > 0 && i < v.size() && (v[i] == 'e' || v[i] == 'E')) {
        i++;
        if (i < v.size() && (v[i] == '+' || v[i] == '-')) i++;
        if (cuenta_cifras() == 0) cifras = 0;
    }
    if (cifras == 0 || i < v.size()) return "«" + cita(valor) + "» no es un número";
    double x = std::strtod(v.c_str(), nullptr);
    if (!std::isfinite(x)) return "«" + cita(valor) + "» no cabe en el campo";
    if (x != std::floor(x)) return "«" + cita(valor) + "» no es un número entero";
    memcpy(p, &x, sizeof x);
    return "";
}

// Un valor del CSV en su campo; "" si es bueno, si no el motivo.
std::string pon_valor(AntiguosAlumnos& r, const Campo& c, const std::string& valor) {
    unsigned char* p = reinterpret_cast<unsigned char*>(&r) + c.desplazamiento;
    if (c.tipo == TEXTO) {
        std::string bytes;
        size_t mala = 0;
        if (!utf8_a_cp850(texto_de_celda(valor), bytes, &mala))
            return "el carácter en el byte " + std::to_string(mala + 1) +
                   " no existe en la página de códigos 850 (o el UTF-8 está mal formado)";
        // Todo byte de la pagina cabe en un campo, menos el 0, que lo acaba.
        size_t nulo = bytes.find('\0');
        if (nulo != std::string::npos)
            return "el carácter " + std::to_string(nulo + 1) +
                   " es el nulo, que no se puede guardar en un campo";
        if (bytes.size() > c.tamano)
            return "el texto tiene " + std::to_string(bytes.size()) +
                   " caracteres y el campo admite " + std::to_string(c.tamano);
        memset(p, 0, c.tamano);
        memcpy(p, bytes.data(), bytes.size());
        return "";
    }
    std::string v = recorta(valor);
    if (c.tipo == AMPLIADO) {
        std::string bytes, motivo;
        if (!utf8_a_cp850(texto_de_celda(v), bytes) ||
            !bloque_pon_valor(p, c.tamano, c.bloque, bytes, motivo))
            return motivo.empty() ? "«" + cita(valor) + "» no vale" : motivo;
        return "";
    }
    if (v.empty()) return ""; // en blanco: 0, como en una ficha nueva
    if (c.tipo == DOBLE) return pon_cuenta(p, valor, v);
    size_t i = 0;
    bool negativo = false;
    if (c.min < 0 && v[0] == '-') {
        negativo = true;
        i = 1;
    }
    if (i >= v.size()) return "«" + cita(valor) + "» no es un número entero";
    int64_t n = 0;
    for (; i < v.size(); i++) {
        if (v[i] < '0' || v[i] > '9') return "«" + cita(valor) + "» no es un número entero";
        n = n * 10 + (v[i] - '0');
        if (n > (int64_t)1 << 40) break; // ya fuera de cualquier limite
    }
    if (negativo) n = -n;
    if (i < v.size() || n < c.min || n > c.max)
        return "«" + cita(valor) + "» está fuera de " + std::to_string(c.min) + ".." +
               std::to_string(c.max);
    switch (c.tipo) {
    case ENTERO32: {
        int32_t x = (int32_t)n;
        memcpy(p, &x, sizeof x);
        break;
    }
    case NATURAL32: {
        uint32_t x = (uint32_t)n;
        memcpy(p, &x, sizeof x);
        break;
    }
    case ENTERO16: {
        int16_t x = (int16_t)n;
        memcpy(p, &x, sizeof x);
        break;
    }
    case ENTERO8:
        *p = (unsigned char)(int8_t)n;
        break;
    case DOBLE:
    case TEXTO:
    case AMPLIADO:
        break;
    }
    return "";
}

} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<std::string>& columnas_csv() {
    static std::vector<std::string> v = [] {
        std::vector<std::string> n;
        for (const Campo& c : CAMPOS)
            n.push_back(c.nombre);
        return n;
    }();
    return v;
}

// Lo que una hoja de calculo tomaria por una formula (o por algo que no es texto) empieza por
// uno de estos; un apostrofo delante lo deja como texto. Un texto que ya empieza por apostrofos
// seguidos de uno de ellos lleva uno mas, para que al quitarlo se lea el de antes.
namespace {
bool pide_apostrofo(const std::string& t) {
    size_t i = t.find_first_not_of('\'');
    return i < t.size() && strchr("=+-@\t\r", t[i]) != nullptr;
}
} // namespace

std::string celda_de_texto(const std::string& texto) {
    return pide_apostrofo(texto) ? "'" + texto : texto;
}

std::string texto_de_celda(const std::string& celda) {
    if (!celda.empty() && celda[0] == '\'' && pide_apostrofo(celda.substr(1)))
        return celda.substr(1);
    return celda;
}

// Quotes are added only when the text contains a quote, a line break or the separator, or has a
// space at either end. Inner quotes are doubled: a"b becomes "a""b".
std::string campo_csv(const std::string& texto, char separador) {
    bool comillas = texto.find_first_of(std::string("\"\r\n") + separador) != std::string::npos;
    if (!texto.empty() && (texto.front() == ' ' || texto.back() == ' ')) comillas = true;
    if (!comillas) return texto;
    std::string r = "\"";
    for (char ch : texto) {
        if (ch == '"') r += '"';
        r += ch;
    }
    return r + "\"";
}

// The row carries no line ending; the caller has to add it.
std::string fila_csv(const AntiguosAlumnos& r, char separador) {
    std::string f;
    for (size_t i = 0; i < NCAMPOS; i++) {
        if (i) f += separador;
        f += valor_csv(r, CAMPOS[i], separador);
    }
    return f;
}

void anota_error(ErroresCsv& errores, int linea, const std::string& m) {
    const size_t MAXIMO = 50;
    if (errores.size() < MAXIMO)
        errores.push_back({linea, m});
    else if (errores.size() == MAXIMO)
        errores.push_back({INT_MAX, "... y más errores"});
}

std::string cita(const std::string& valor) {
    const size_t MAXIMO = 60;
    size_t caracteres = 0, i = 0;
    // Por caracteres de UTF-8: nunca se corta uno por la mitad.
    for (; i < valor.size(); i++) {
        if (((unsigned char)valor[i] & 0xC0) == 0x80) continue;
        if (caracteres++ == MAXIMO) break;
    }
    if (i >= valor.size()) return valor;
    return valor.substr(0, i) + "\xE2\x80\xA6";
}

namespace {

// El separador 0 se deduce: el primero de los tres que aparezca fuera de comillas en la
// cabecera (la primera linea del tramo).
void deduce_separador(const std::string& t, char& separador) {
    if (separador) return;
    separador = ',';
    bool dentro = false;
    for (size_t k = 0; k < t.size() && (dentro || (t[k] != '\n' && t[k] != '\r')); k++) {
        if (t[k] == '"') dentro = !dentro;
        if (!dentro && (t[k] == ',' || t[k] == ';' || t[k] == '\t')) {
            separador = t[k];
            return;
        }
    }
}

// Una fila del tramo t (hasta n) desde i. FIN si no queda nada; CSV_CORTADO si unas comillas no
// se cierran antes de n.
ResultadoFila trocea_fila(const std::string& t, size_t n, size_t& i, int& linea, char separador,
                          FilaCsv& f, ErroresCsv& errores) {
    auto error = [&](int l, const std::string& m) {
        anota_error(errores, l, "línea " + std::to_string(l) + ": " + m);
    };
    auto fin_de_linea = [&](size_t k) {
        return k >= n || t[k] == '\n' || (t[k] == '\r' && k + 1 < n && t[k + 1] == '\n');
    };
    auto salta_fin = [&]() {
        if (i < n && t[i] == '\r') i++;
        if (i < n && t[i] == '\n') i++;
        linea++;
    };
    f.campos.clear();
    // Las lineas vacias se saltan.
    while (i < n && fin_de_linea(i))
        salta_fin();
    if (i >= n) return FIN;
    f.linea = linea;
    bool mala = false;
    for (;;) {
        std::string campo;
        if (i < n && t[i] == '"') {
            int empieza = linea;
            i++;
            bool cerrado = false;
            while (i < n) {
                if (t[i] == '"') {
                    if (i + 1 < n && t[i + 1] == '"') {
                        campo += '"';
                        i += 2;
                        continue;
                    }
                    i++;
                    cerrado = true;
                    break;
                }
                if (t[i] == '\n') linea++;
                campo += t[i++];
            }
            if (!cerrado) {
                error(empieza, "unas comillas abiertas no se cierran hasta el final");
                return CSV_CORTADO;
            }
            if (!fin_de_linea(i) && t[i] != separador) {
                error(linea, "hay texto tras las comillas que cierran un campo");
                mala = true;
            }
        } else {
            while (!fin_de_linea(i) && t[i] != separador) {
                if (t[i] == '"' && !mala) {
                    error(linea, "comillas dentro de un campo que no va entre comillas");
                    mala = true;
                }
                campo += t[i++];
            }
        }
        if (mala) {
            while (!fin_de_linea(i))
                i++;
            break;
        }
        f.campos.push_back(campo);
        if (fin_de_linea(i)) break;
        i++; // el separador
    }
    salta_fin();
    return mala ? FILA_MALA : FILA;
}

} // namespace

ResultadoFila lee_fila(LectorCsv& l, FilaCsv& f, ErroresCsv& errores) {
    // Lo que queda del tramo tiene siempre dos filas de las mas largas, o hasta el final: una
    // fila que llega a su final sin haber acabado es demasiado larga. Lo ya troceado se quita
    // de delante solo de vez en cuando, no en cada fila.
    const size_t TRAMO = 2 * CSV_FILA_MAXIMA, LECTURA = 64 * 1024;
    for (;;) {
        if (!l.fin && l.t.size() - l.i < TRAMO) {
            l.t.erase(0, l.i);
            l.i = 0;
        }
        while (!l.fin && l.t.size() < TRAMO) {
            size_t antes = l.t.size();
            l.t.resize(antes + LECTURA);
            int64_t n = l.lee(l.dato, &l.t[antes], LECTURA);
            l.t.resize(antes + (n > 0 ? (size_t)n : 0));
            if (n < 0) return CSV_ILEGIBLE;
            if (n == 0) {
                l.fin = true;
                break;
            }
            l.leidos += n;
            if (l.leidos > CSV_MAXIMO) return CSV_ENORME;
            if (l.copia && !l.copia(l.dato_copia, &l.t[antes], (size_t)n)) return CSV_SIN_COPIA;
        }
        if (l.primera) {
            l.primera = false;
            if (l.t.compare(0, 3, "\xEF\xBB\xBF") == 0) l.t.erase(0, 3);
            deduce_separador(l.t, l.separador);
        }
        int linea = l.linea;
        size_t i = l.i, previos = errores.size();
        ResultadoFila r = trocea_fila(l.t, l.t.size(), i, linea, l.separador, f, errores);
        if (!l.fin && i - l.i > CSV_FILA_MAXIMA && r != FIN) {
            errores.resize(previos); // los errores de una fila a medias no son suyos
            return FILA_ENORME;
        }
        l.i = i;
        l.linea = linea;
        // Solo lineas vacias hasta el final del tramo: se sigue con el siguiente.
        if (r != FIN || l.fin) return r;
    }
}

bool lee_cabecera(const FilaCsv& cab, CabeceraCsv& c, ErroresCsv& errores) {
    size_t previos = errores.size();
    c.campo_de.assign(cab.campos.size(), -1);
    c.columnas = cab.campos.size();
    std::vector<bool> visto(NCAMPOS, false);
    for (size_t k = 0; k < cab.campos.size(); k++) {
        std::string nombre = recorta(cab.campos[k]);
        for (size_t i = 0; i < NCAMPOS; i++)
            if (iguales_sin_mayusculas(nombre, CAMPOS[i].nombre)) c.campo_de[k] = (int)i;
        if (c.campo_de[k] < 0) {
            anota_error(errores, cab.linea,
                        "línea " + std::to_string(cab.linea) + ": la columna «" + cita(nombre) +
                            "» no es un campo del registro");
        } else if (visto[(size_t)c.campo_de[k]]) {
            anota_error(errores, cab.linea,
                        "línea " + std::to_string(cab.linea) + ": la columna «" + cita(nombre) +
                            "» está repetida");
        } else {
            visto[(size_t)c.campo_de[k]] = true;
        }
    }
    return errores.size() == previos;
}

bool fila_a_registro(const CabeceraCsv& c, const FilaCsv& fila, AntiguosAlumnos& r,
                     ErroresCsv& errores) {
    if (fila.campos.size() != c.columnas) {
        anota_error(errores, fila.linea,
                    "línea " + std::to_string(fila.linea) + ": tiene " +
                        std::to_string(fila.campos.size()) + " campos y la cabecera " +
                        std::to_string(c.columnas));
        return false;
    }
    memset(&r, 0, sizeof r); // una ficha en blanco
    bool bien = true;
    for (size_t k = 0; k < fila.campos.size(); k++) {
        const Campo& campo = CAMPOS[c.campo_de[k]];
        std::string motivo = pon_valor(r, campo, fila.campos[k]);
        if (!motivo.empty()) {
            anota_error(errores, fila.linea, donde(fila.linea, campo) + motivo);
            bien = false;
        }
    }
    return bien;
}
