// Ajustes [acreedor] y [remesa] de alumnos.conf.
#include "sepa_ajustes.h"

#include <cstdio>

#include "sepa_acreedor.h"
#include "sepa_texto.h"

// Holds the direct debit settings and turns the text of each configuration key into a checked
// value. sepa_pon_clave takes one key at a time, trims it, picks the check by section and key, and
// stores the normalised form or returns false with a message. Keys can arrive in any order, so
// rules that link several of them live apart: sepa_comprueba_lectura compares those present, and
// sepa_comprueba_acreedor also demands the required ones and fills in a missing identifier. The
// functions work on the structure they are given, not on this global.
AjustesSepa ajustes_sepa;

namespace {

// Text made only of blanks gives "", since the second loop stops where the first one ended.
std::string recorta(const std::string& s) {
    size_t a = 0, z = s.size();
    while (a < z && (s[a] == ' ' || s[a] == '\t'))
        a++;
    while (z > a && (s[z - 1] == ' ' || s[z - 1] == '\t'))
        z--;
    return s.substr(a, z - a);
}

// Unlike the function of the same name used for the NIF, this one keeps spaces and hyphens.
// Accented UTF-8 letters stay as they are.
std::string mayusculas(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    return s;
}

// Un texto que va al mensaje: no vacio tras la transliteracion y que quepa.
bool texto_mensaje(const std::string& v, size_t maximo, const char* que, std::string& motivo) {
    // The limit applies to the transliterated text, whose length may differ from what the user
    // typed. Callers still store the original, so it has to be transliterated again when used.
    std::string t = translitera_utf8(v);
    if (t.empty()) {
        motivo = std::string(que) + " queda vacío con las letras que admite SEPA";
        return false;
    }
    if (t.size() > maximo) {
        motivo = std::string(que) + " tiene " + std::to_string(t.size()) +
                 " caracteres con las letras de SEPA («" + t + "») y admite " +
                 std::to_string(maximo);
        return false;
    }
    return true;
}

} // namespace

// Reads euros as whole cents without floating point, so no rounding can creep in: "25,5" gives 25
// euros and 50 cents, 2550. Comma and point both mean decimals and there is no thousands
// separator, so "1.250" is refused for having three decimals.
bool importe_de(const std::string& texto, int64_t& centimos) {
    std::string t = recorta(texto);
    int64_t euros = 0, cent = 0;
    size_t i = 0, enteras = 0, decimales = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; i++, enteras++) {
        euros = euros * 10 + (t[i] - '0');
        // Stops at the eleventh whole digit, long before the 64-bit total could overflow; the
        // exact upper limit is applied at the end.
        if (enteras > 9) return false;
    }
    if (i < t.size() && (t[i] == ',' || t[i] == '.')) {
        for (i++; i < t.size() && t[i] >= '0' && t[i] <= '9'; i++, decimales++)
            cent = cent * 10 + (t[i] - '0');
        if (decimales == 0 || decimales > 2) return false;
        // A single decimal is tenths: the 5 of "25,5" means 50 cents.
        if (decimales == 1) cent *= 10;
    }
    // Refuses text without whole digits, such as "" or ",50", and anything left after the number,
    // such as "25 EUR".
    if (enteras == 0 || i != t.size()) return false;
    centimos = euros * 100 + cent;
    // Zero is not a valid charge, and the top is 999999999,99 euros.
    return centimos > 0 && centimos <= 99999999999LL;
}

std::string importe_texto(int64_t centimos, char separador) {
    char b[32];
    // The cents are padded to two figures: 5 with a comma gives "0,05", and 2550 gives "25,50".
    snprintf(b, sizeof b, "%lld%c%02lld", (long long)(centimos / 100), separador,
             (long long)(centimos % 100));
    return b;
}

// Compares exact capitals; sepa_pon_clave converts the value before asking.
bool secuencia_valida(const std::string& s) {
    return s == "RCUR" || s == "FRST" || s == "OOFF";
}

bool sepa_pon_clave(AjustesSepa& a, const std::string& seccion, const std::string& clave,
                    const std::string& valor, std::string& motivo) {
    std::string v = recorta(valor);
    if (seccion == "acreedor") {
        if (clave == "nombre") {
            if (!texto_mensaje(v, 70, "el nombre del acreedor", motivo)) return false;
            // Stores what the user wrote, not the transliterated form that was measured.
            a.nombre = v;
        } else if (clave == "nif") {
            // nif_normaliza has already written the reason when it returns "", so it is passed on
            // as it is.
            std::string n = nif_normaliza(v, motivo);
            if (n.empty()) return false;
            a.nif = n;
        } else if (clave == "sufijo") {
            std::string s = mayusculas(v);
            bool bien = s.size() == 3;
            for (char c : s)
                if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) bien = false;
            if (!bien) {
                motivo = "el sufijo son tres letras o cifras (casi siempre 000), no «" + v + "»";
                return false;
            }
            a.sufijo = s;
        } else if (clave == "identificador") {
            std::string s;
            // Identifiers are often written in groups, so inner spaces are dropped here. Hyphens
            // stay and make the check fail.
            for (char c : mayusculas(v))
                if (c != ' ') s += c;
            // The check returns its reason, and "" means valid, so a good identifier also clears
            // "motivo".
            motivo = identificador_acreedor_motivo(s);
            if (!motivo.empty()) return false;
            a.identificador = s;
        } else if (clave == "iban") {
            std::string s = iban_normaliza(v, motivo);
            if (s.empty()) {
                // The right side is built before the assignment, so the reason from iban_normaliza
                // ends up inside the longer message.
                motivo = "el IBAN «" + v + "» no vale: " + motivo;
                return false;
            }
            a.iban = s;
        } else if (clave == "bic") {
            std::string s = mayusculas(v);
            if (!bic_valido(s)) {
                motivo = "un BIC tiene 8 u 11 letras y cifras (como CAIXESBB), no «" + v + "»";
                return false;
            }
            a.bic = s;
        } else {
            motivo = "en [acreedor] solo hay las claves nombre, nif, sufijo, identificador, iban "
                     "y bic, no «" +
                     clave + "»";
            return false;
        }
        return true;
    }
    if (seccion == "remesa") {
        if (clave == "concepto") {
            if (!texto_mensaje(v, 140, "el concepto", motivo)) return false;
            a.concepto = v;
        } else if (clave == "importe") {
            if (!importe_de(v, a.importe)) {
                motivo = "el importe es una cantidad de euros positiva con dos decimales como "
                         "mucho (25,00), no «" +
                         v + "»";
                return false;
            }
        } else if (clave == "secuencia") {
            std::string s = mayusculas(v);
            if (!secuencia_valida(s)) {
                motivo = "la secuencia es RCUR, FRST u OOFF, no «" + v + "»";
                return false;
            }
            a.secuencia = s;
        } else if (clave == "fecha_firma") {
            if (!fecha_valida(v)) {
                motivo = "la fecha de firma «" + v + "» no es una fecha AAAA-MM-DD";
                return false;
            }
            a.fecha_firma = v;
        } else if (clave == "orden_ccc") {
            if (!orden_ccc_de(v, a.orden)) {
                motivo = "orden_ccc es sucursal-oficina, oficina-sucursal o auto, no «" + v + "»";
                return false;
            }
        } else {
            motivo = "en [remesa] solo hay las claves concepto, importe, secuencia, fecha_firma y "
                     "orden_ccc, no «" +
                     clave + "»";
            return false;
        }
        return true;
    }
    // Reached only with an unknown section, since both known ones return inside their blocks.
    motivo = "no hay ninguna sección [" + seccion + "] de las domiciliaciones";
    return false;
}

// Compares only when both the identifier and the NIF are present; with either missing there is
// nothing to contradict. ES37000G12345674 agrees with G12345674 and suffix 000, but with suffix
// 001 the expected one is ES37001G12345674 and it fails. Run it once all the keys are read, as the
// suffix may come after the identifier.
bool sepa_comprueba_lectura(const AjustesSepa& a, std::string& motivo) {
    if (!a.identificador.empty() && !a.nif.empty() &&
        identificador_acreedor(a.nif, a.sufijo) != a.identificador) {
        motivo = "[acreedor]: el identificador " + a.identificador + " no es el del NIF " + a.nif +
                 " con el sufijo " + a.sufijo + ", que es " +
                 identificador_acreedor(a.nif, a.sufijo);
        return false;
    }
    return true;
}

bool sepa_comprueba_acreedor(AjustesSepa& a, std::string& motivo) {
    // Gathers every missing key before failing, so the user can fix them in one go. The BIC is not
    // required.
    std::string faltan;
    if (a.nombre.empty()) faltan += " nombre";
    if (a.nif.empty()) faltan += " nif";
    if (a.iban.empty()) faltan += " iban";
    if (!faltan.empty()) {
        motivo = "faltan en la sección [acreedor] de alumnos.conf las claves:" + faltan;
        return false;
    }
    if (!sepa_comprueba_lectura(a, motivo)) return false;
    // Changes the caller's settings: after a true result the identifier is filled in, either as
    // configured or derived from the NIF and suffix.
    if (a.identificador.empty()) a.identificador = identificador_acreedor(a.nif, a.sufijo);
    return true;
}
