// Papel y plantillas de hojas de etiquetas.
#include "plantillas.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

// Describes label sheets in millimetres and reads a template either by name or from eight numbers.
// Named templates are copied from a fixed table; custom ones are split, converted and checked step
// by step, and reach the caller only if every check passes. The paper passed in limits custom
// templates alone, which agrees with plantilla_papel: named sheets go on A4, custom and continuous
// ones on the paper of the settings.
const Papel PAPEL_A4 = {"A4", 210.0, 297.0};
const Papel PAPEL_CARTA = {"carta", 215.9, 279.4};

namespace {

Plantilla hoja(const char* nombre, int columnas, int filas, double ancho, double alto,
               double izquierda, double arriba, double paso_x, double paso_y) {
    Plantilla p;
    p.nombre = nombre;
    p.columnas = columnas;
    p.filas = filas;
    p.ancho = ancho;
    p.alto = alto;
    p.izquierda = izquierda;
    p.arriba = arriba;
    p.paso_x = paso_x;
    p.paso_y = paso_y;
    return p;
}

Plantilla continua(void) {
    Plantilla p;
    p.nombre = "continuo";
    p.continua = true;
    return p;
}

std::string minusculas(std::string s) {
    for (char& c : s)
        c = char(std::tolower((unsigned char)c));
    return s;
}

// Un numero en decimal, con punto o coma decimal; false si sobra algo (tambien un exponente o
// un numero en hexadecimal, que strtod tomaria).
bool numero(std::string t, double& v) {
    // Works on its own copy of the text, so the comma can become a point: "63,5" gives 63.5.
    for (char& c : t)
        if (c == ',') c = '.';
    size_t cifras = 0, puntos = 0;
    for (size_t i = 0; i < t.size(); i++) {
        if (t[i] >= '0' && t[i] <= '9')
            cifras++;
        else if (t[i] == '.')
            puntos++;
        else if (!(i == 0 && t[i] == '-'))
            return false;
    }
    // Rejects "-", "." and "1.2.3", which the character filter lets through. A minus sign is
    // accepted so that a negative margin gets its own message later.
    if (cifras == 0 || puntos > 1) return false;
    char* fin = nullptr;
    v = strtod(t.c_str(), &fin);
    // A very long run of digits overflows to infinity in strtod, hence the isfinite test.
    return *fin == 0 && std::isfinite(v);
}

std::string mm(double v) {
    char b[32];
    // %g drops trailing zeros: 210.0 is written "210" and 215.9 stays "215.9".
    snprintf(b, sizeof b, "%g", v);
    return b;
}

// Margen para los decimales de los milimetros.
constexpr double HOLGURA = 1e-6;

} // namespace

const std::vector<Plantilla>& plantillas_con_nombre(void) {
    // Being local to the function, the table is built on first use. The global ajustes_papel needs
    // it before main starts, when the order of globals across source files isn't fixed. The first
    // entry must stay 3x8, because AjustesPapel takes element 0 as the match for its default text.
    static const std::vector<Plantilla> tabla = {
        hoja("3x8", 3, 8, 70, 37, 0, 0.5, 70, 37),
        hoja("3x7", 3, 7, 63.5, 38.1, 7.25, 15.15, 66, 38.1),
        hoja("2x7", 2, 7, 99.1, 38.1, 4.65, 15.15, 101.6, 38.1),
        hoja("2x8", 2, 8, 105, 37, 0, 0.5, 105, 37),
        continua(),
    };
    return tabla;
}

const Papel& plantilla_papel(const Plantilla& p, const Papel& ajustes) {
    return p.propia || p.continua ? ajustes : PAPEL_A4;
}

bool plantilla_lee(const std::string& texto, const Papel& papel, Plantilla& p,
                   std::string& motivo) {
    std::string nombre = minusculas(texto);
    for (const Plantilla& t : plantillas_con_nombre())
        if (nombre == t.nombre) {
            // A named template returns here without looking at the paper, as its sheet is A4
            // whatever the settings say.
            p = t;
            return true;
        }
    std::vector<std::string> partes;
    std::string actual;
    // The added space closes the last piece, so no extra step is needed after the loop. Separators
    // in a row yield no empty pieces.
    for (char c : texto + " ") {
        if (c == ' ' || c == '\t' || c == ';') {
            if (!actual.empty()) partes.push_back(actual);
            actual.clear();
        } else {
            actual += c;
        }
    }
    std::string nombres;
    for (const Plantilla& t : plantillas_con_nombre())
        nombres += (nombres.empty() ? "" : ", ") + t.nombre;
    if (partes.size() != 8) {
        motivo = "no hay ninguna plantilla \u00ab" + texto + "\u00bb: las hay " + nombres +
                 ", o se dan sus ocho n\u00fameros (columnas filas ancho alto izquierda arriba "
                 "paso_horizontal paso_vertical, en mil\u00edmetros)";
        return false;
    }
    double v[8];
    for (int i = 0; i < 8; i++)
        if (!numero(partes[size_t(i)], v[i])) {
            motivo = "\u00ab" + partes[size_t(i)] + "\u00bb no es un n\u00famero";
            return false;
        }
    Plantilla q;
    q.nombre = texto;
    q.propia = true;
    // Range is checked before the conversion below, since turning a double too big for int into
    // one is undefined.
    if (v[0] != std::floor(v[0]) || v[1] != std::floor(v[1]) || v[0] < 1 || v[1] < 1 || v[0] > 20 ||
        v[1] > 40) {
        motivo = "las columnas (de 1 a 20) y las filas (de 1 a 40) son n\u00fameros enteros";
        return false;
    }
    q.columnas = int(v[0]);
    q.filas = int(v[1]);
    q.ancho = v[2];
    q.alto = v[3];
    q.izquierda = v[4];
    q.arriba = v[5];
    q.paso_x = v[6];
    q.paso_y = v[7];
    // Ninguna hoja llega a un metro: asi una medida que no es de verdad no se toma por buena.
    for (int i = 2; i < 8; i++)
        if (v[i] > 1000) {
            motivo = "\u00ab" + partes[size_t(i)] + "\u00bb pasa de 1000 mm";
            return false;
        }
    if (q.ancho < 10 || q.alto < 10) {
        motivo = "una etiqueta mide al menos 10 mm de ancho y de alto";
        return false;
    }
    if (q.izquierda < 0 || q.arriba < 0) {
        motivo = "los m\u00e1rgenes no pueden ser negativos";
        return false;
    }
    // The step counts only when there is a next label: with one column paso_x may be 0. HOLGURA
    // absorbs the rounding of decimals that binary can't hold exactly.
    if ((q.columnas > 1 && q.paso_x + HOLGURA < q.ancho) ||
        (q.filas > 1 && q.paso_y + HOLGURA < q.alto)) {
        motivo =
            "el paso de una etiqueta a la siguiente es menor que la etiqueta: se pisar\u00edan";
        return false;
    }
    // Steps lead to the start of the last label, then its own size is added. For "3 7 63,5 38,1
    // 7,25 15,15 66 38,1" the right edge is 7.25 + 2 x 66 + 63.5 = 202.75 and the bottom 15.15 + 6
    // x 38.1 + 38.1 = 281.85: it fits A4 but not carta, which is 279.4 high.
    double derecha = q.izquierda + (q.columnas - 1) * q.paso_x + q.ancho;
    double abajo = q.arriba + (q.filas - 1) * q.paso_y + q.alto;
    if (derecha > papel.ancho + HOLGURA || abajo > papel.alto + HOLGURA) {
        motivo = "la hoja de etiquetas mide " + mm(derecha) + " x " + mm(abajo) +
                 " mm y no cabe en el papel " + papel.nombre + " (" + mm(papel.ancho) + " x " +
                 mm(papel.alto) + " mm) con la plantilla \u00ab" + texto + "\u00bb";
        return false;
    }
    // p is written only now, so a refused text leaves the caller's template as it was.
    p = q;
    return true;
}
