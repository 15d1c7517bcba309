// Cuentas bancarias: CCC, IBAN y el estado de la cuenta de una ficha.
#include "sepa_cuentas.h"

#include <cmath>
#include <cstdio>

namespace {

// Computes and checks the control digits of Spanish accounts and of IBANs, and classifies the
// account stored on a card. Card fields are first checked for range, then arranged as bank and
// branch in the chosen order and padded with zeros to form the CCC, from which the IBAN is derived
// when the digits agree. The order is a setting because the two card fields can be read either
// way; orden_ccc_elige settles it by counting valid accounts over the whole list.
bool cifras(const std::string& s, size_t n) {
    if (s.size() != n) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The width is a minimum: a longer number is not cut. Callers check the range first so that the
// groups keep their exact length.
std::string con_ceros(long long v, int ancho) {
    char b[32];
    snprintf(b, sizeof b, "%0*lld", ancho, v);
    return b;
}

// Entidad y oficina de la ficha en el orden dado.
void grupos(const CuentaFicha& c, OrdenCcc orden, int& entidad, int& oficina) {
    if (orden == ORDEN_OFICINA_SUCURSAL) {
        entidad = c.oficina;
        oficina = c.sucursal;
    } else {
        entidad = c.sucursal;
        oficina = c.oficina;
    }
}

// The number is a double, so it must be finite and whole before it is converted to long long. Ten
// digits fit a double exactly.
bool en_rango(const CuentaFicha& c) {
    return c.oficina >= 0 && c.oficina <= 9999 && c.sucursal >= 0 && c.sucursal <= 9999 &&
           c.dc >= 0 && c.dc <= 99 && std::isfinite(c.numero) && c.numero == std::floor(c.numero) &&
           c.numero >= 0 && c.numero <= 9999999999.0;
}

} // namespace

int ccc_digito(const std::string& diez) {
    static const int PESOS[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    if (!cifras(diez, 10)) return -1;
    int s = 0;
    for (int i = 0; i < 10; i++)
        s += (diez[(size_t)i] - '0') * PESOS[i];
    // For "0021000418" the weighted sum is 95, the remainder by 11 is 7 and the digit is 4.
    // Remainders 0 and 1 give 11 and 10, which are not single digits and become 0 and 1.
    int d = 11 - s % 11;
    return d == 11 ? 0 : d == 10 ? 1 : d;
}

int ccc_dc(const std::string& entidad, const std::string& oficina, const std::string& cuenta) {
    // Bank and branch make eight digits, so two zeros complete the ten that the weights need. With
    // 2100, 0418 and 0200051332 the digits are 4 and 5, giving 45.
    int a = ccc_digito("00" + entidad + oficina), b = ccc_digito(cuenta);
    if (a < 0 || b < 0) return -1;
    return a * 10 + b;
}

int iban_resto(const std::string& iban) {
    std::string s;
    for (char c : iban) {
        if (c == ' ') continue;
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return -1;
        s += c;
    }
    if (s.size() < 4) return -1;
    // Los cuatro primeros al final; cada letra, su numero (A=10 ... Z=35).
    s = s.substr(4) + s.substr(0, 4);
    int r = 0;
    for (char c : s) {
        // A letter stands for two digits, hence the factor 100: E adds 14. Reducing at each step
        // keeps the value below 9636, whereas the full number would overflow any integer type.
        if (c >= 'A') {
            int v = c - 'A' + 10;
            r = (r * 100 + v) % 97;
        } else {
            r = (r * 10 + (c - '0')) % 97;
        }
    }
    return r;
}

std::string iban_de_ccc(const std::string& ccc) {
    // With 00 in place of the control digits the remainder r runs from 0 to 96, and 98 - r brings
    // the finished IBAN to remainder 1. For the CCC 21000418450200051332 r is 7, so the control is
    // 91. The CCC must already be 20 digits.
    int r = iban_resto("ES00" + ccc);
    return "ES" + con_ceros(98 - r, 2) + ccc;
}

std::string iban_normaliza(const std::string& iban, std::string& motivo) {
    std::string s;
    for (char c : iban) {
        if (c == ' ') continue;
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
        s += c;
    }
    auto mal = [&](const std::string& m) {
        motivo = m;
        return std::string();
    };
    // The length goes first because the next checks index into the string.
    if (s.size() < 15 || s.size() > 34)
        return mal("un IBAN tiene de 15 a 34 caracteres, y este " + std::to_string(s.size()));
    if (!(s[0] >= 'A' && s[0] <= 'Z' && s[1] >= 'A' && s[1] <= 'Z') || !cifras(s.substr(2, 2), 2))
        return mal("un IBAN empieza por las dos letras del país y dos cifras de control");
    if (iban_resto(s) < 0) return mal("un IBAN solo lleva letras y cifras");
    if (s.compare(0, 2, "ES") == 0) {
        if (s.size() != 24) return mal("un IBAN de España tiene 24 caracteres");
        if (!cifras(s.substr(4), 20)) return mal("tras «ES» y el control van 20 cifras");
        // After "ES" and the control come the bank at 4, the branch at 8, the two account digits
        // at 12 and the account number at 14. Checking them before the modulo 97 gives a more
        // precise reason, with the digits expected.
        int dc = ccc_dc(s.substr(4, 4), s.substr(8, 4), s.substr(14, 10));
        if (dc != std::stoi(s.substr(12, 2)))
            return mal("los dígitos de control de la cuenta no cuadran (deberían ser " +
                       con_ceros(dc, 2) + ")");
    }
    if (iban_resto(s) != 1) return mal("las cifras de control del IBAN no cuadran");
    return s;
}

std::string iban_en_grupos(const std::string& iban) {
    std::string r;
    for (size_t i = 0; i < iban.size(); i++) {
        if (i && i % 4 == 0) r += ' ';
        r += iban[i];
    }
    return r;
}

bool orden_ccc_de(const std::string& texto, OrdenCcc& o) {
    // Accepts the same names that orden_ccc_nombre prints, matched exactly; o is left alone when
    // none fits.
    for (OrdenCcc x : {ORDEN_SUCURSAL_OFICINA, ORDEN_OFICINA_SUCURSAL, ORDEN_AUTO})
        if (texto == orden_ccc_nombre(x)) {
            o = x;
            return true;
        }
    return false;
}

const char* orden_ccc_nombre(OrdenCcc o) {
    switch (o) {
    case ORDEN_SUCURSAL_OFICINA:
        return "sucursal-oficina";
    case ORDEN_OFICINA_SUCURSAL:
        return "oficina-sucursal";
    case ORDEN_AUTO:
        return "auto";
    }
    return "";
}

bool cuenta_valida_en(const CuentaFicha& c, OrdenCcc orden) {
    if (!en_rango(c)) return false;
    int entidad, oficina;
    grupos(c, orden, entidad, oficina);
    // A blank card has to be turned away here: with all zeros the weighted sums are 0, the
    // computed digits are 00, and they would match a stored DC of 0.
    if (entidad == 0 || c.numero == 0) return false;
    return ccc_dc(con_ceros(entidad, 4), con_ceros(oficina, 4),
                  con_ceros((long long)c.numero, 10)) == c.dc;
}

CuentaComprobada cuenta_comprueba(const CuentaFicha& c, OrdenCcc orden) {
    CuentaComprobada r;
    // A single account cannot settle the automatic order, so it falls back to the default;
    // orden_ccc_elige is what resolves it over a list.
    if (orden == ORDEN_AUTO) orden = ORDEN_SUCURSAL_OFICINA;
    if (!en_rango(c)) {
        r.estado = CUENTA_FUERA_RANGO;
        return r;
    }
    int entidad, oficina;
    grupos(c, orden, entidad, oficina);
    std::string e = con_ceros(entidad, 4), o = con_ceros(oficina, 4);
    std::string n = con_ceros((long long)c.numero, 10);
    // Filled in for any account within range, even one with wrong digits; the IBAN is set just for
    // valid ones.
    r.ccc = e + o + con_ceros(c.dc, 2) + n;
    OrdenCcc otro =
        orden == ORDEN_SUCURSAL_OFICINA ? ORDEN_OFICINA_SUCURSAL : ORDEN_SUCURSAL_OFICINA;
    if (cuenta_valida_en(c, orden)) {
        r.estado = CUENTA_VALIDA;
        r.iban = iban_de_ccc(r.ccc);
    } else if (cuenta_valida_en(c, otro)) {
        // Comes before the empty test on purpose of order: with Sucursal 0 and Oficina 2100 the
        // bank is 0 in the default order, yet the reverse may be valid, and the card is then
        // reported as swapped and not as empty.
        r.estado = CUENTA_CAMBIADA;
    } else if (entidad == 0 || c.numero == 0) {
        // Todo a cero pasa la cuenta de los digitos: se niega antes.
        r.estado = CUENTA_VACIA;
    } else {
        r.estado = CUENTA_DC_MAL;
        // Kept for the message alone; the stored DC and the CCC above stay as they were.
        r.dc_bueno = ccc_dc(e, o, n);
    }
    return r;
}

std::string cuenta_estado_texto(const CuentaComprobada& c) {
    switch (c.estado) {
    case CUENTA_VALIDA:
        return "válida";
    case CUENTA_VACIA:
        return "sin cuenta";
    case CUENTA_DC_MAL:
        return "DC incorrecto (debería ser " + con_ceros(c.dc_bueno, 2) + ")";
    case CUENTA_CAMBIADA:
        return "entidad y oficina cambiadas";
    case CUENTA_FUERA_RANGO:
        return "fuera de rango";
    case CUENTA_NO_SEPA:
        return "IBAN de " + c.iban.substr(0, 2) + ", fuera de la zona SEPA";
    }
    return "";
}

EleccionOrden orden_ccc_elige(const std::vector<CuentaFicha>& cuentas, OrdenCcc pedido) {
    EleccionOrden e;
    // Both orders are counted even when one was requested, so the caller can compare. An account
    // can count in both, for instance when the two groups are equal.
    for (const CuentaFicha& c : cuentas) {
        if (cuenta_valida_en(c, ORDEN_SUCURSAL_OFICINA)) e.validas_sucursal_oficina++;
        if (cuenta_valida_en(c, ORDEN_OFICINA_SUCURSAL)) e.validas_oficina_sucursal++;
    }
    if (pedido != ORDEN_AUTO) {
        e.orden = pedido;
        e.porque = std::string("orden_ccc = ") + orden_ccc_nombre(pedido);
        return e;
    }
    // The comparison is strict, so a tie, including an empty list with 0 and 0, keeps
    // sucursal-oficina.
    e.orden = e.validas_oficina_sucursal > e.validas_sucursal_oficina ? ORDEN_OFICINA_SUCURSAL
                                                                      : ORDEN_SUCURSAL_OFICINA;
    // The text puts the winner's count first: with 3 and 120 it reads "oficina-sucursal (120
    // cuentas válidas, frente a 3 en sucursal-oficina)".
    std::string cuentas_so = std::to_string(e.validas_sucursal_oficina);
    std::string cuentas_os = std::to_string(e.validas_oficina_sucursal);
    if (e.validas_oficina_sucursal == e.validas_sucursal_oficina)
        e.porque = "orden_ccc = auto: " + cuentas_so +
                   " cuentas válidas en cada orden; empate, se queda sucursal-oficina";
    else
        e.porque = std::string("orden_ccc = auto: ") + orden_ccc_nombre(e.orden) + " (" +
                   (e.orden == ORDEN_OFICINA_SUCURSAL ? cuentas_os : cuentas_so) +
                   " cuentas válidas, frente a " +
                   (e.orden == ORDEN_OFICINA_SUCURSAL ? cuentas_so : cuentas_os) + " en " +
                   orden_ccc_nombre(e.orden == ORDEN_OFICINA_SUCURSAL ? ORDEN_SUCURSAL_OFICINA
                                                                      : ORDEN_OFICINA_SUCURSAL) +
                   ")";
    return e;
}
