// Los datos ampliados de la segunda pagina de la ficha: comprobacion y forma guardada.
#include "sepa_ampliados.h"

#include <cstring>

#include "sepa_cuentas.h"

namespace {

// Checks and normalises the extra contact and bank data of a card, and decides which account its
// receipts are charged to. The functions ending in _motivo return an empty string for a good value
// and a readable reason otherwise; they judge the value as it comes, so callers normalise first.
// The IBAN check takes the control digits from iban_normaliza and adds the length from the country
// table, and that same table decides whether an IBAN belongs to the SEPA zone.
bool letra(char c) {
    return c >= 'A' && c <= 'Z';
}
bool cifra(char c) {
    return c >= '0' && c <= '9';
}

// Trims spaces and tabs; a value made up of blanks ends with a equal to b and gives an empty
// string.
std::string sin_extremos(const std::string& v) {
    size_t a = 0, b = v.size();
    while (a < b && (v[a] == ' ' || v[a] == '\t'))
        a++;
    while (b > a && (v[b - 1] == ' ' || v[b - 1] == '\t'))
        b--;
    return v.substr(a, b - a);
}

// Sin blancos y en mayusculas.
std::string compacto(const std::string& v) {
    std::string s;
    for (char c : v) {
        if (c == ' ' || c == '\t') continue;
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
        s += c;
    }
    return s;
}

// Paises de la zona SEPA y la longitud de sus IBAN (los territorios que usan el IBAN de otro
// pais, como Jersey o las Azores, van con el de ese pais).
struct PaisSepa {
    char codigo[3];
    int largo;
};
const PaisSepa PAISES[] = {
    {"AD", 24}, {"AL", 28}, {"AT", 20}, {"BE", 16}, {"BG", 22}, {"CH", 21}, {"CY", 28},
    {"CZ", 24}, {"DE", 22}, {"DK", 18}, {"EE", 20}, {"ES", 24}, {"FI", 18}, {"FR", 27},
    {"GB", 22}, {"GI", 23}, {"GR", 27}, {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IS", 26},
    {"IT", 27}, {"LI", 21}, {"LT", 20}, {"LU", 20}, {"LV", 21}, {"MC", 27}, {"MD", 24},
    {"ME", 22}, {"MK", 19}, {"MT", 31}, {"NL", 18}, {"NO", 15}, {"PL", 28}, {"PT", 25},
    {"RO", 24}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"VA", 22},
};

} // namespace

int iban_largo_sepa(const std::string& pais) {
    // The match is exact, so the code must come as two capitals: "ES" gives 24, while "es" gives 0
    // like a country outside the table.
    for (const PaisSepa& p : PAISES)
        if (pais == p.codigo) return p.largo;
    return 0;
}

CuentaComprobada cuenta_de_cobro(const CuentaFicha& c, const std::string& iban_guardado,
                                 OrdenCcc orden) {
    // Without a saved IBAN the card's own fields decide; the order of the groups matters in this
    // case alone.
    if (iban_guardado.empty()) return cuenta_comprueba(c, orden);
    CuentaComprobada r;
    r.iban = iban_guardado;
    r.guardado = true;
    // Just the country is looked at here. The control digits must have been checked beforehand, as
    // bloque_lee does by running iban_motivo on the stored value.
    r.estado = iban_de_pais_sepa(iban_guardado) ? CUENTA_VALIDA : CUENTA_NO_SEPA;
    return r;
}

bool iban_de_pais_sepa(const std::string& iban) {
    return iban.size() >= 2 && iban_largo_sepa(iban.substr(0, 2)) > 0;
}

std::string correo_motivo(const std::string& v) {
    size_t arroba = v.find('@');
    if (arroba == std::string::npos) return "a un correo le falta la arroba (@)";
    if (v.find('@', arroba + 1) != std::string::npos) return "un correo lleva una sola arroba";
    for (char c : v) {
        unsigned char u = (unsigned char)c;
        if (u == ' ' || u == '\t') return "un correo no lleva blancos";
        // strchr would also match the closing NUL of its list, but control characters are caught
        // first by the test below 32. Bytes of 128 and above pass.
        if (u < 32 || u == 127 || strchr("<>,;:\"()[]\\", c))
            return std::string("un correo no lleva el signo «") + c + "»";
    }
    if (arroba == 0) return "falta lo que va delante de la arroba";
    std::string dominio = v.substr(arroba + 1);
    size_t punto = dominio.find('.');
    // An address such as "ana@" leaves an empty domain and gets this same reason.
    if (dominio.empty() || punto == std::string::npos)
        return "tras la arroba va un dominio con un punto (example.org)";
    if (dominio.front() == '.' || dominio.back() == '.' || dominio.find("..") != std::string::npos)
        return "el dominio tiene un punto de más o mal puesto";
    return "";
}

std::string movil_motivo(const std::string& v) {
    int cifras = 0;
    for (size_t i = 0; i < v.size(); i++) {
        char c = v[i];
        if (cifra(c))
            cifras++;
        else if (c == '+' && i == 0)
            continue;
        else if (!strchr(" -.()", c))
            return "un teléfono solo lleva cifras, blancos, + delante y - . ( )";
    }
    // Digits are counted, not characters: "+34 600" has seven characters but five digits, so it is
    // refused.
    if (cifras < 6) return "un teléfono tiene al menos seis cifras";
    return "";
}

std::string iban_motivo(const std::string& v) {
    std::string motivo;
    // A value that is not yet compact is refused instead of being fixed silently, so what gets
    // stored has a single form.
    if (v != compacto(v)) return "el IBAN se guarda sin blancos y en mayúsculas";
    if (iban_normaliza(v, motivo).empty()) return motivo;
    // A length of 0 means a country outside the zone. Such an IBAN is accepted here, and
    // cuenta_de_cobro later reports it as CUENTA_NO_SEPA.
    int largo = iban_largo_sepa(v.substr(0, 2));
    if (largo > 0 && (int)v.size() != largo)
        return "un IBAN de " + v.substr(0, 2) + " tiene " + std::to_string(largo) +
               " caracteres, y este " + std::to_string(v.size());
    return "";
}

std::string bic_motivo(const std::string& v) {
    if (v.size() != 8 && v.size() != 11)
        return "un BIC tiene 8 u 11 caracteres, y este " + std::to_string(v.size());
    for (size_t i = 0; i < v.size(); i++) {
        char c = v[i];
        bool vale = i < 6 ? letra(c) : letra(c) || cifra(c);
        if (!vale)
            return i < 6 ? "un BIC empieza por seis letras (banco y país)"
                         : "tras las seis letras, un BIC solo lleva letras y cifras";
    }
    // El lugar: su primer caracter no es 0 ni 1, el segundo no es la O.
    if (v[6] == '0' || v[6] == '1' || v[7] == 'O') return "el código del lugar no es de un BIC";
    return "";
}

std::string iban_normalizado(const std::string& v) {
    return compacto(v);
}

std::string bic_normalizado(const std::string& v) {
    return compacto(sin_extremos(v));
}
