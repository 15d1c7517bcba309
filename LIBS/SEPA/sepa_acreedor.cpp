// NIF e identificador del acreedor.
#include "sepa_acreedor.h"

#include <cstdio>

#include "sepa_cuentas.h"

namespace {

// Checks and builds the identifiers of a Spanish creditor, working on text alone and keeping no
// state. A NIF is first cleaned and then checked by the rule its first character selects; the
// creditor identifier is built from a NIF and a suffix, and checked by building it again and
// comparing. Functions that can explain a rejection give a Spanish message for the user. Apart
// from nif_normaliza, which cleans its input, they expect capitals without blanks.
bool cifras(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool letra(char c) {
    return c >= 'A' && c <= 'Z';
}

bool alfanumerico(char c) {
    return letra(c) || (c >= '0' && c <= '9');
}

// Changes ASCII letters only. Other bytes pass through untouched and are left for the later checks
// to reject.
std::string mayusculas(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (c == ' ' || c == '-') continue;
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
        r += c;
    }
    return r;
}

const char* const LETRAS_DNI = "TRWAGMYFPDXBNJZSQVHLCKE";

} // namespace

// The reason is written only on failure; on success "motivo" keeps whatever it held.
std::string nif_normaliza(const std::string& nif, std::string& motivo) {
    std::string s = mayusculas(nif);
    auto mal = [&](const std::string& m) {
        motivo = m;
        return std::string();
    };
    if (s.size() != 9)
        return mal("un NIF tiene 9 caracteres, y «" + nif + "» " + std::to_string(s.size()));
    // DNI y NIE: el numero modulo 23 da la letra.
    if (cifras(s.substr(0, 8)) ||
        ((s[0] == 'X' || s[0] == 'Y' || s[0] == 'Z') && cifras(s.substr(1, 7)))) {
        std::string n = s.substr(0, 8);
        // X, Y and Z count as 0, 1 and 2 in front of the seven digits: X1234567 becomes 01234567,
        // whose remainder by 23 is 19, the letter L.
        if (!cifras(n)) n[0] = (char)('0' + (s[0] - 'X'));
        if (!letra(s[8])) return mal("el NIF «" + nif + "» acaba en una letra");
        char debe = LETRAS_DNI[std::stol(n) % 23];
        if (s[8] != debe)
            return mal("la letra del NIF «" + nif + "» no cuadra (debería ser " +
                       std::string(1, debe) + ")");
        return s;
    }
    // Entidades: la suma de las cifras pares y del doble de las impares da el control.
    static const std::string TIPOS = "ABCDEFGHJNPQRSUVW";
    if (TIPOS.find(s[0]) == std::string::npos || !cifras(s.substr(1, 7)))
        return mal("«" + nif + "» no es un NIF: ni un DNI, ni un NIE, ni el de una entidad");
    int suma = 0;
    for (int i = 0; i < 7; i++) {
        int d = s[(size_t)i + 1] - '0';
        // Index 0 is the first digit, so even indexes are the odd positions. A doubled digit above
        // 9 adds its two figures: 7 gives 14, then 5.
        if (i % 2 == 0) {
            d *= 2;
            d = d / 10 + d % 10;
        }
        suma += d;
    }
    // For G12345674 the sum is 14 + 12 = 26, so the control is 4, or D as a letter. The outer
    // modulo turns 10 into 0 when the sum ends in 0.
    int control = (10 - suma % 10) % 10;
    char cifra = (char)('0' + control), letra_control = "JABCDEFGHI"[control];
    bool con_letra = std::string("NPQRSW").find(s[0]) != std::string::npos;
    bool con_cifra = std::string("ABEH").find(s[0]) != std::string::npos;
    // N, P, Q, R, S and W require the letter, A, B, E and H the digit, and the remaining types
    // accept either.
    if ((s[8] == cifra && !con_letra) || (s[8] == letra_control && !con_cifra)) return s;
    return mal("el control del NIF «" + nif + "» no cuadra (debería ser " +
               std::string(1, con_letra ? letra_control : cifra) + ")");
}

std::string identificador_acreedor(const std::string& nif, const std::string& sufijo) {
    int r = iban_resto("ES00" + nif); // el resto de NIF + "ES00", como un IBAN
    char b[16];
    // Two digits with a leading zero: a remainder of 61 gives 37, and one of 96 gives 02.
    snprintf(b, sizeof b, "%02d", 98 - r);
    return "ES" + std::string(b) + sufijo + nif;
}

std::string identificador_acreedor_motivo(const std::string& id) {
    if (id.size() < 8 || id.size() > 35 || id.compare(0, 2, "ES") != 0 || !cifras(id.substr(2, 2)))
        return "un identificador de acreedor de España es ES, dos cifras de control, el sufijo "
               "y el NIF";
    for (char c : id)
        if (!alfanumerico(c)) return "un identificador de acreedor solo lleva letras y cifras";
    // Positions 0-1 are the country, 2-3 the control, 4-6 the suffix and the rest the NIF; the
    // minimum length of 8 leaves at least one character for it.
    std::string nif = id.substr(7);
    if (identificador_acreedor(nif, id.substr(4, 3)) != id)
        return "las cifras de control del identificador no cuadran (deberían ser " +
               identificador_acreedor(nif, id.substr(4, 3)).substr(2, 2) + ")";
    return "";
}

bool bic_valido(const std::string& bic) {
    if (bic.size() != 8 && bic.size() != 11) return false;
    // The first six must be letters; the rest may also be digits. Lower case fails, so callers
    // convert first.
    for (size_t i = 0; i < bic.size(); i++)
        if (i < 6 ? !letra(bic[i]) : !alfanumerico(bic[i])) return false;
    return true;
}
