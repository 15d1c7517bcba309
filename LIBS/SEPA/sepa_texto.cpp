// Textos de SEPA: juego de caracteres, transliteracion, identificadores y fechas.
#include "sepa_texto.h"

#include <cstdint>
#include <cstring>
#include <ctime>

namespace {

// La letra de cada caracter de U+00C0 a U+017F sin sus marcas ('?' si no tiene: Æ, Ø, ß, Đ...);
// es lo que deja la descomposicion NFKD quitando las marcas que se combinan.
const char* const LATINAS = "AAAAAA?CEEEEIIII?NOOOOO??UUUUY??"  // C0-DF
                            "aaaaaa?ceeeeiiii?nooooo??uuuuy?y"  // E0-FF
                            "AaAaAaCcCcCcCcDd??EeEeEeEeEeGgGg"  // 100-11F
                            "GgGgHh??IiIiIiIiI?JjJjKk?LlLlLlL"  // 120-13F (Ĳ, ĳ y Ŀ, aparte)
                            "l??NnNnNn???OoOoOo??RrRrRrSsSsSs"  // 140-15F
                            "SsTtTt??UuUuUuUuUuUuWwYyYZzZzZzs"; // 160-17F

// Lo que queda de un caracter Unicode: su letra, cifras, o "" (un blanco).
std::string base_de(uint32_t u) {
    if (u < 128) {
        char c = (char)u;
        return sepa_caracter(c) ? std::string(1, c) : "";
    }
    switch (u) {
    case 0xAA:
        return "a"; // ª
    case 0xBA:
        return "o"; // º
    case 0xB9:
        return "1";
    case 0xB2:
        return "2";
    case 0xB3:
        return "3";
    case 0xBC:
        return "1 4"; // ¼: 1, la barra de fraccion (un blanco) y 4
    case 0xBD:
        return "1 2";
    case 0xBE:
        return "3 4";
    case 0x132:
        return "IJ";
    case 0x133:
        return "ij";
    case 0x13F:
        return "L"; // Ŀ: L y el punto medio
    case 0x149:
        return "n"; // ŉ: el apostrofo de modificador (un blanco) y n
    }
    if (u >= 0xC0 && u <= 0x17F) {
        char c = LATINAS[u - 0xC0];
        return c == '?' ? "" : std::string(1, c);
    }
    return "";
}

// Anade la base de un caracter; lo que no tiene, un blanco.
void anade(std::string& r, uint32_t u) {
    std::string b = base_de(u);
    r += b.empty() ? " " : b;
}

// Blancos juntos en uno, sin blancos en los extremos, y cortado.
std::string ajusta(const std::string& s, size_t maximo) {
    std::string r;
    for (char c : s) {
        if (c == ' ' && (r.empty() || r.back() == ' ')) continue;
        r += c;
    }
    if (maximo && r.size() > maximo) r.resize(maximo);
    while (!r.empty() && r.back() == ' ')
        r.pop_back();
    return r;
}

long dias_desde_1970(int a, int m, int d) {
    // Dias civiles (calendario gregoriano proleptico).
    a -= m <= 2;
    long era = (a >= 0 ? a : a - 399) / 400;
    long ae = a - era * 400;
    long dia_ano = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long de_era = ae * 365 + ae / 4 - ae / 100 + dia_ano;
    return era * 146097 + de_era - 719468;
}

// Lo mismo para los bytes altos de la pagina 850 (cada uno, su caracter de Unicode y este).
const char* const ALTOS_850[128] = {
    "C", "u", "e", "a",   "a", "a", "a", "c", "e", "e", "e", "i",   "i",   "i", "A", "A", // 80
    "E", "",  "",  "o",   "o", "o", "u", "u", "y", "O", "U", "",    "",    "",  "",  "",  // 90
    "a", "i", "o", "u",   "n", "N", "a", "o", "",  "",  "",  "1 2", "1 4", "",  "",  "",  // A0
    "",  "",  "",  "",    "",  "A", "A", "A", "",  "",  "",  "",    "",    "",  "",  "",  // B0
    "",  "",  "",  "",    "",  "",  "a", "A", "",  "",  "",  "",    "",    "",  "",  "",  // C0
    "",  "",  "E", "E",   "E", "",  "I", "I", "I", "",  "",  "",    "",    "",  "I", "",  // D0
    "O", "",  "O", "O",   "o", "O", "",  "",  "",  "U", "U", "U",   "y",   "Y", "",  "",  // E0
    "",  "",  "",  "3 4", "",  "",  "",  "",  "",  "",  "",  "1",   "3",   "2", "",  "",  // F0
};

} // namespace

bool sepa_caracter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c && strchr("/-?:().,'+ ", c) != nullptr);
}

bool sepa_texto_valido(const std::string& s) {
    for (char c : s)
        if (!sepa_caracter(c)) return false;
    return true;
}

std::string translitera_utf8(const std::string& s, size_t maximo) {
    std::string r;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        uint32_t u;
        size_t n;
        if (c < 0x80) {
            u = c;
            n = 1;
        } else if ((c & 0xE0) == 0xC0) {
            u = c & 0x1F;
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            u = c & 0x0F;
            n = 3;
        } else if ((c & 0xF8) == 0xF0) {
            u = c & 0x07;
            n = 4;
        } else {
            r += ' ';
            i++;
            continue;
        }
        bool bien = i + n <= s.size();
        for (size_t k = 1; bien && k < n; k++) {
            unsigned char d = (unsigned char)s[i + k];
            if ((d & 0xC0) != 0x80) bien = false;
            u = u << 6 | (d & 0x3F);
        }
        if (!bien) {
            r += ' ';
            i++;
            continue;
        }
        anade(r, u);
        i += n;
    }
    return ajusta(r, maximo);
}

std::string translitera_cp850(const std::string& s, size_t maximo) {
    std::string r;
    for (char c : s) {
        unsigned char b = (unsigned char)c;
        if (b < 0x80) {
            anade(r, b);
        } else {
            const char* t = ALTOS_850[b - 0x80];
            r += *t ? t : " ";
        }
    }
    return ajusta(r, maximo);
}

std::string sepa_identificador_motivo(const std::string& id) {
    if (id.empty()) return "está vacío";
    if (id.size() > 35) return "tiene " + std::to_string(id.size()) + " caracteres y admite 35";
    for (char c : id)
        if (!sepa_caracter(c) || c == ' ')
            return "lleva caracteres que no son letras sin tilde, cifras ni / - ? : ( ) . , ' +";
    if (id.front() == '/' || id.back() == '/') return "empieza o acaba por «/»";
    if (id.find("//") != std::string::npos) return "lleva «//»";
    return "";
}

bool fecha_valida(const std::string& f, long* dias) {
    if (f.size() != 10 || f[4] != '-' || f[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (f[i] < '0' || f[i] > '9') return false;
    int a = std::stoi(f.substr(0, 4)), m = std::stoi(f.substr(5, 2)), d = std::stoi(f.substr(8, 2));
    static const int DIAS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool bisiesto = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
    if (a < 1900 || m < 1 || m > 12 || d < 1) return false;
    if (d > DIAS[m - 1] + (m == 2 && bisiesto ? 1 : 0)) return false;
    if (dias) *dias = dias_desde_1970(a, m, d);
    return true;
}
