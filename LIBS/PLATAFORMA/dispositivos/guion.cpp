// Lectura y comprobacion de los guiones del modo sin ventana.
#include "guion.h"

#include "dos_cp850.h"
#include "pantalla.h"
#include "sistema.h"
#include "teclas.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Turns the text of an input script into a flat list of orders that the windowless device later
// plays one by one. Loading reads the whole file into memory, parses it line by line, and then
// checks that the directory of each capture exists, so a bad script is rejected before any step
// runs. Key names go through a fixed table first, then numeric prefixes, then single characters of
// code page 850. Parsing stops at the first error, empties the order list and leaves a message
// starting with script name and line number.
struct NombreTecla {
    const char* nombre;
    int codigo, scan;
};

// Extended keys share one codigo and differ only in scan, so both values must travel together.
const NombreTecla TECLAS[] = {
    {"Enter", TECLA_INTRO, SCAN_INTRO},
    {"Esc", TECLA_ESC, SCAN_ESC},
    {"Tab", TECLA_TAB, SCAN_TAB},
    {"ShiftTab", TECLA_EXTENDIDA, EXT_MAYTAB},
    {"Backspace", TECLA_RETROCESO, SCAN_RETROCESO},
    {"Up", TECLA_EXTENDIDA, EXT_ARRIBA},
    {"Down", TECLA_EXTENDIDA, EXT_ABAJO},
    {"Left", TECLA_EXTENDIDA, EXT_IZQUIERDA},
    {"Right", TECLA_EXTENDIDA, EXT_DERECHA},
    {"Home", TECLA_EXTENDIDA, EXT_INICIO},
    {"End", TECLA_EXTENDIDA, EXT_FIN},
    {"PgUp", TECLA_EXTENDIDA, EXT_REPAG},
    {"PgDn", TECLA_EXTENDIDA, EXT_AVPAG},
    {"Ins", TECLA_EXTENDIDA, EXT_INSERTAR},
    {"Del", TECLA_EXTENDIDA, EXT_SUPRIMIR},
    {"F1", TECLA_EXTENDIDA, EXT_F1},
    {"F2", TECLA_EXTENDIDA, EXT_F2},
    {"F3", TECLA_EXTENDIDA, EXT_F3},
    {"F4", TECLA_EXTENDIDA, EXT_F4},
    {"F5", TECLA_EXTENDIDA, EXT_F5},
    {"F6", TECLA_EXTENDIDA, EXT_F6},
    {"F7", TECLA_EXTENDIDA, EXT_F7},
    {"F8", TECLA_EXTENDIDA, EXT_F8},
    {"F9", TECLA_EXTENDIDA, EXT_F9},
    {"F10", TECLA_EXTENDIDA, EXT_F10},
    {"F11", TECLA_EXTENDIDA, EXT_F11},
    {"F12", TECLA_EXTENDIDA, EXT_F12},
};

// Folds only ASCII letters, as in 'a' (97) - 32 = 'A' (65); other bytes must match exactly. The
// length test also keeps b[i] within its string.
bool iguales_sin_mayusculas(const std::string& a, const char* b) {
    if (a.size() != strlen(b)) return false;
    for (size_t i = 0; i < a.size(); i++) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return true;
}

// Entero decimal sin signo completo, entre minimo y maximo.
bool entero(const std::string& s, long minimo, long maximo, long& v) {
    // Nine digits at most, so the largest value, 999999999, fits a 32-bit long and strtol cannot
    // overflow. Leading zeros count as digits, and a sign is refused by the loop below.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    v = strtol(s.c_str(), nullptr, 10);
    return v >= minimo && v <= maximo;
}

// Palabras separadas por blancos.
std::vector<std::string> palabras(const std::string& s) {
    std::vector<std::string> r;
    std::istringstream in(s);
    std::string w;
    while (in >> w)
        r.push_back(w);
    return r;
}

// The order of the attempts matters: a table name wins, then the prefixes, and only then a single
// character. So "Up" is the arrow and "5" is the character with code 53. The prefixes, unlike the
// names, are case sensitive. por_que is set only on failure.
bool tecla(const std::string& nombre, int& codigo, int& scan, std::string& por_que) {
    for (const NombreTecla& t : TECLAS)
        if (iguales_sin_mayusculas(nombre, t.nombre)) {
            codigo = t.codigo;
            scan = t.scan;
            return true;
        }
    long v;
    // compare is limited to five characters and accepts shorter names, which simply do not match.
    // "scan:59" gives codigo 0 and scan 59; "code:65" gives the reverse arrangement, 65 and 0.
    if (nombre.compare(0, 5, "scan:") == 0) {
        if (!entero(nombre.substr(5), 0, 255, v)) {
            por_que = "c\u00f3digo de scan fuera de 0..255";
            return false;
        }
        codigo = 0;
        scan = int(v);
        return true;
    }
    if (nombre.compare(0, 5, "code:") == 0) {
        if (!entero(nombre.substr(5), 0, 255, v)) {
            por_que = "c\u00f3digo fuera de 0..255";
            return false;
        }
        codigo = int(v);
        scan = 0;
        return true;
    }
    std::string b;
    // The size is measured after conversion, so an accented letter that takes two bytes in UTF-8
    // still counts as one key.
    if (utf8_a_cp850(nombre, b) && b.size() == 1) {
        codigo = (unsigned char)b[0];
        scan = 0;
        return true;
    }
    por_que = "tecla desconocida \"" + nombre + "\"";
    return false;
}

} // namespace

bool guion_analiza(const std::string& texto, const std::string& nombre, const std::string& base,
                   std::vector<OrdenGuion>& ordenes, std::string& error) {
    ordenes.clear();
    std::istringstream in(texto);
    std::string linea;
    int n = 0;
    // Captures n by reference, so the message carries the line being read at the moment of the
    // failure. Returning false lets callers report and leave in one statement.
    auto falla = [&](const std::string& m) {
        error = nombre + ":" + std::to_string(n) + ": " + m;
        ordenes.clear();
        return false;
    };
    while (std::getline(in, linea)) {
        n++;
        // getline removes only the line feed; a carriage return left from a CRLF file would
        // otherwise become part of the text to type.
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        size_t i = linea.find_first_not_of(" \t");
        // A # starts a comment only as the first non-blank character, so "type #1" still types it.
        if (i == std::string::npos || linea[i] == '#') continue;
        size_t fin = linea.find_first_of(" \t", i);
        std::string orden = linea.substr(i, fin == std::string::npos ? std::string::npos : fin - i);
        // Lo que sigue a la orden y a un blanco (type toma el resto tal cual).
        std::string resto = fin == std::string::npos ? "" : linea.substr(fin + 1);
        std::vector<std::string> args = palabras(resto);
        // Starts as TECLA, which is why key and type never set tipo. The line number is kept for
        // errors found after parsing, such as a capture that cannot be written.
        OrdenGuion o{OrdenGuion::TECLA, n, 0, 0, ""};

        if (orden == "key") {
            if (args.empty() || args.size() > 2) return falla("uso: key NOMBRE [N]");
            std::string por_que;
            if (!tecla(args[0], o.a, o.b, por_que)) return falla(por_que);
            long veces = 1;
            if (args.size() == 2 && !entero(args[1], 1, 100000, veces))
                return falla("n\u00famero de veces no v\u00e1lido \"" + args[1] + "\"");
            // Repetition is expanded here: "key Down 3" becomes three equal orders, and the device
            // delivers each in a separate wait.
            for (long k = 0; k < veces; k++)
                ordenes.push_back(o);
        } else if (orden == "type") {
            // Uses resto instead of args, so inner and trailing blanks are typed too. Only the one
            // separator after the order is dropped: two blanks after type yield one typed space.
            std::string bytes;
            size_t mala = 0;
            if (!utf8_a_cp850(resto, bytes, &mala))
                return falla(
                    "car\u00e1cter fuera de la p\u00e1gina de c\u00f3digos 850 en la columna " +
                    std::to_string(fin + 2 + mala));
            // One order per converted byte, with no scan code; an empty text adds none.
            for (unsigned char c : bytes) {
                o.a = c;
                o.b = 0;
                ordenes.push_back(o);
            }
        } else if (orden == "click" || orden == "rclick" || orden == "move") {
            long x, y;
            if (args.size() != 2) return falla("uso: " + orden + " X Y");
            // The limits are the last valid pixel, and entero refuses negatives, so the
            // conversions to int below lose nothing.
            if (!entero(args[0], 0, ANCHO_VGA - 1, x) || !entero(args[1], 0, ALTO_VGA - 1, y))
                return falla("coordenadas fuera de la pantalla (0..639, 0..479): " + args[0] + " " +
                             args[1]);
            o.tipo = orden == "click"    ? OrdenGuion::CLIC
                     : orden == "rclick" ? OrdenGuion::CLIC_DERECHO
                                         : OrdenGuion::MUEVE;
            o.a = int(x);
            o.b = int(y);
            ordenes.push_back(o);
        } else if (orden == "wait") {
            long ms;
            if (args.size() != 1 || !entero(args[0], 0, 100000000, ms))
                return falla("uso: wait MILISEGUNDOS");
            o.tipo = OrdenGuion::ESPERA;
            o.a = int(ms);
            ordenes.push_back(o);
        } else if (orden == "shot") {
            // Trims only the ends, so a file name may contain blanks in the middle.
            size_t a = resto.find_first_not_of(" \t");
            size_t z = resto.find_last_not_of(" \t");
            if (a == std::string::npos) return falla("uso: shot FICHERO");
            std::string f = resto.substr(a, z - a + 1);
            // An absolute path ignores base; with base "out", "a.png" becomes "out/a.png".
            if (f[0] != '/' && !base.empty()) f = base + "/" + f;
            o.tipo = OrdenGuion::CAPTURA;
            o.fichero = f;
            ordenes.push_back(o);
        } else {
            return falla("orden desconocida \"" + orden + "\"");
        }
    }
    error.clear();
    return true;
}

bool guion_lee(const std::string& ruta, const std::string& base, std::vector<OrdenGuion>& ordenes,
               std::string& error) {
    // Solo un fichero normal (una tuberia o un dispositivo no se quedan esperando ni dan un
    // guion sin fin), y de un tamano que se pueda tener entero.
    const int64_t MAXIMO = 64ll << 20;
    int fd = sis_abre(ruta, SIS_SOLO_LEER);
    int64_t largo = fd >= 0 ? sis_longitud(fd) : -1;
    if (fd < 0 || largo < 0 || largo > MAXIMO) {
        // errno is copied before closing, which could change it. When the file did open, the cause
        // is its length, reported as EFBIG.
        int e = fd < 0 ? errno : EFBIG;
        if (fd >= 0) sis_cierra(fd);
        error = "no se puede leer el guion " + ruta + ": " + sis_texto_error(e);
        return false;
    }
    std::string texto(size_t(largo), '\0');
    // An empty file skips the read and is a valid script with no orders.
    bool leido = largo == 0 || sis_lee_en(fd, &texto[0], texto.size(), 0);
    // Saved before sis_cierra for the same reason; it is only used when the read failed.
    int e = errno;
    sis_cierra(fd);
    if (!leido) {
        error = "no se puede leer el guion " + ruta + ": " + sis_texto_error(e);
        return false;
    }
    if (!guion_analiza(texto, ruta, base, ordenes, error)) return false;
    // Una captura que no se podra escribir se dice ahora, antes de empezar.
    for (const OrdenGuion& o : ordenes) {
        if (o.tipo != OrdenGuion::CAPTURA) continue;
        // "/tmp/a.png" gives "/tmp", while "/a.png" gives an empty string that stands for the
        // root. Only the existence of the directory is checked here; the write itself can still
        // fail when the capture is taken.
        std::string dir = o.fichero.substr(0, o.fichero.rfind('/'));
        if (dir.empty()) dir = "/";
        if (!sis_es_directorio(dir)) {
            error =
                ruta + ":" + std::to_string(o.linea) + ": no existe el directorio de " + o.fichero;
            ordenes.clear();
            return false;
        }
    }
    return true;
}
