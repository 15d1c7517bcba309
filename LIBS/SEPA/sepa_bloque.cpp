// Bloque de datos ampliados de una ficha (el formato, en sepa_bloque.h).
#include "sepa_bloque.h"

#include <cstring>

#include "sepa_ampliados.h"
#include "sepa_texto.h"

namespace {

// Packs the extra data of a record into its reserved zone and unpacks it again, guarded by a
// CRC-32. The table in campos_bloque drives both directions: it ties a tag to its struct member,
// limit, version and validator, so reading and writing apply the same rules. Tags outside the
// table travel untouched in the list of other fields. Changing one value means reading the whole
// block, replacing the member and writing everything back, which is refused when the block is
// damaged.
const unsigned char MARCA[2] = {'D', 'A'};
const size_t CABECERA = 5, CRC = 4;
// 1024 less 5 of header and 4 of CRC; a longer run of fields would push the CRC out of the zone.
const size_t CAMPOS_MAXIMO = BLOQUE_ZONA - CABECERA - CRC; // 1015

std::string valida_mandato(const std::string& v) {
    return sepa_identificador_motivo(v);
}

std::string valida_fecha(const std::string& v) {
    if (fecha_valida(v)) return "";
    return "«" + v + "» no es una fecha AAAA-MM-DD";
}

// Trims spaces but not tabs. A value with nothing but spaces must be caught through npos, since
// substr would throw with that position.
std::string sin_extremos(const std::string& v) {
    size_t a = v.find_first_not_of(' '), b = v.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : v.substr(a, b - a + 1);
}

bool todo_cero(const unsigned char* p, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (p[i]) return false;
    return true;
}

} // namespace

const std::vector<CampoBloque>& campos_bloque() {
    // Built once and kept for the whole run, so the pointers that campo_bloque hands out stay
    // valid. Rows without a last function keep nullptr there, and their values are stored as they
    // arrive.
    static const std::vector<CampoBloque> campos = {
        {1, "Mandato", 35, 1, &BloqueAmpliacion::mandato, valida_mandato},
        {2, "FechaMandato", 10, 1, &BloqueAmpliacion::fecha_firma, valida_fecha},
        {3, "Correo", 60, 2, &BloqueAmpliacion::correo, correo_motivo, sin_extremos},
        {4, "Movil", 16, 2, &BloqueAmpliacion::movil, movil_motivo, sin_extremos},
        {5, "IBAN", 34, 2, &BloqueAmpliacion::iban, iban_motivo, iban_normalizado},
        {6, "BIC", 11, 2, &BloqueAmpliacion::bic, bic_motivo, bic_normalizado},
    };
    return campos;
}

const CampoBloque* campo_bloque(const std::string& nombre) {
    for (const CampoBloque& c : campos_bloque())
        if (nombre == c.nombre) return &c;
    return nullptr;
}

uint32_t crc32_de(const unsigned char* p, size_t n) {
    static uint32_t tabla[256];
    static bool hecha = false;
    if (!hecha) {
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t c = i;
            // Eight steps, one for each bit of the index: when the bit shifted out is 1, the
            // polynomial is mixed in.
            for (int k = 0; k < 8; k++)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            tabla[i] = c;
        }
        hecha = true;
    }
    uint32_t c = 0xFFFFFFFFu;
    // The low byte of the running value, combined with the data byte, picks the table entry; the
    // other three bytes move down.
    for (size_t i = 0; i < n; i++)
        c = tabla[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

EstadoBloque bloque_lee(const unsigned char* zona, size_t n, BloqueAmpliacion& b,
                        std::string* motivo) {
    b = BloqueAmpliacion();
    std::string por;
    // Clears b again because a fault may appear halfway through the fields, when some members are
    // already filled. A damaged block thus leaves no partial data.
    auto danado = [&](const std::string& m) {
        b = BloqueAmpliacion();
        if (motivo) *motivo = m;
        return BLOQUE_DANADO;
    };
    // Tested before the mark, because a zone of zeros is the normal state of a card without a
    // block and not damage.
    if (todo_cero(zona, n)) return BLOQUE_NINGUNO;
    if (n < CABECERA + CRC || memcmp(zona, MARCA, 2) != 0)
        return danado("la zona reservada no está a cero y no empieza por un bloque");
    // Low byte first: the bytes 0x2C and 0x01 give 44 + 256 = 300.
    size_t L = zona[3] | (size_t)zona[4] << 8;
    if (zona[2] == 0) return danado("versión 0");
    // The length is checked before it is used to locate the CRC, so a false length cannot lead to
    // reads beyond n.
    if (L > CAMPOS_MAXIMO || CABECERA + L + CRC > n)
        return danado("dice " + std::to_string(L) + " bytes de campos, que no caben");
    const unsigned char* c = zona + CABECERA + L;
    uint32_t guardado = c[0] | (uint32_t)c[1] << 8 | (uint32_t)c[2] << 16 | (uint32_t)c[3] << 24;
    // The sum covers the mark, version and length as well as the fields.
    if (crc32_de(zona, CABECERA + L) != guardado)
        return danado("la suma de comprobación no cuadra");
    if (!todo_cero(c + CRC, n - CABECERA - L - CRC))
        return danado("hay bytes distintos de cero tras el bloque");
    // Versions above BLOQUE_VERSION are accepted too; their unknown tags are kept below.
    b.version = zona[2];
    bool vistas[256] = {false};
    for (size_t i = CABECERA; i < CABECERA + L;) {
        if (i + 2 > CABECERA + L) return danado("un campo cortado");
        uint8_t etiqueta = zona[i], largo = zona[i + 1];
        // The value must end inside the declared fields. A field at byte 5 with length 35 takes
        // bytes 5 to 41, and the next starts at 42.
        if (etiqueta == 0 || largo == 0 || i + 2 + largo > CABECERA + L)
            return danado("un campo mal formado en el byte " + std::to_string(i));
        if (vistas[etiqueta])
            return danado("la etiqueta " + std::to_string(etiqueta) + " está repetida");
        vistas[etiqueta] = true;
        std::string valor(reinterpret_cast<const char*>(zona + i + 2), largo);
        bool conocida = false;
        for (const CampoBloque& cb : campos_bloque()) {
            if (cb.etiqueta != etiqueta) continue;
            conocida = true;
            // One stored value that breaks its field's rule makes the whole block count as
            // damaged, so tightening a validator affects cards already saved.
            std::string m = largo > cb.maximo ? "demasiado largo" : cb.valida(valor);
            if (!m.empty()) return danado(std::string("el campo ") + cb.nombre + ": " + m);
            b.*cb.miembro = valor;
        }
        // Kept with its tag and length bytes in front, the form in which bloque_escribe puts it
        // back.
        if (!conocida)
            b.otros.push_back(std::string(reinterpret_cast<const char*>(zona + i), 2 + largo));
        i += 2 + largo;
    }
    return BLOQUE_BUENO;
}

bool bloque_escribe(const BloqueAmpliacion& b, unsigned char* zona, size_t n, std::string* motivo) {
    auto mal = [&](const std::string& m) {
        if (motivo) *motivo = m;
        return false;
    };
    // Los campos, por etiqueta creciente: los conocidos y los que se conservan.
    std::string campos[256];
    // La version de lo que lleva: un bloque solo con el mandato sigue siendo de la 1.
    uint8_t version = b.version > 1 ? b.version : 1;
    for (const std::string& o : b.otros) {
        // The smallest field is three bytes: tag, length and one of value. The casts matter
        // because char may be signed, and a tag above 127 would turn into a negative index.
        if (o.size() < 3 || (uint8_t)o[0] == 0 || (size_t)(uint8_t)o[1] + 2 != o.size())
            return mal("un campo conservado está mal formado");
        campos[(uint8_t)o[0]] = o;
    }
    for (const CampoBloque& cb : campos_bloque()) {
        const std::string& v = b.*cb.miembro;
        if (v.empty()) continue;
        if (v.size() > cb.maximo)
            return mal(std::string(cb.nombre) + ": tiene " + std::to_string(v.size()) +
                       " caracteres y admite " + std::to_string(cb.maximo));
        std::string m = cb.valida(v);
        if (!m.empty()) return mal(std::string(cb.nombre) + ": " + m);
        // A date is stored as tag 2, length 10 and its ten characters: 12 bytes in all. The limit
        // checked above keeps the length within one byte.
        campos[cb.etiqueta] = std::string(1, (char)cb.etiqueta) + (char)v.size() + v;
        if (version < cb.version) version = cb.version;
    }
    std::string todo;
    for (const std::string& c : campos)
        todo += c;
    if (n < BLOQUE_ZONA) return mal("la zona es demasiado pequeña");
    if (todo.size() > CAMPOS_MAXIMO) return mal("los datos ampliados no caben en la ficha");
    // All the checks come before this point, so a failure leaves the zone as it was.
    memset(zona, 0, n);
    // With no fields the zone stays at zero, which bloque_lee reports as no block; the version is
    // not kept then.
    if (todo.empty()) return true;
    zona[0] = MARCA[0];
    zona[1] = MARCA[1];
    zona[2] = version;
    zona[3] = (unsigned char)(todo.size() & 0xFF);
    zona[4] = (unsigned char)(todo.size() >> 8);
    memcpy(zona + CABECERA, todo.data(), todo.size());
    // Computed once the header and fields are in place, since it covers both.
    uint32_t crc = crc32_de(zona, CABECERA + todo.size());
    for (int k = 0; k < 4; k++)
        zona[CABECERA + todo.size() + k] = (unsigned char)(crc >> (8 * k));
    return true;
}

std::string bloque_valor(const unsigned char* zona, size_t n, const std::string& nombre) {
    const CampoBloque* c = campo_bloque(nombre);
    BloqueAmpliacion b;
    if (!c || bloque_lee(zona, n, b) != BLOQUE_BUENO) return "";
    return b.*c->miembro;
}

bool bloque_pon_valor(unsigned char* zona, size_t n, const std::string& nombre,
                      const std::string& valor, std::string& motivo) {
    const CampoBloque* c = campo_bloque(nombre);
    if (!c) {
        motivo = "no hay ningún dato ampliado «" + nombre + "»";
        return false;
    }
    BloqueAmpliacion b;
    std::string por;
    if (bloque_lee(zona, n, b, &por) == BLOQUE_DANADO) {
        motivo = "los datos ampliados de la ficha están dañados: " + por;
        return false;
    }
    std::string v = c->normaliza ? c->normaliza(valor) : valor;
    // An empty value deletes the field and skips the validator, which expects a non-empty one.
    if (!v.empty()) {
        motivo = v.size() > c->maximo ? "tiene " + std::to_string(v.size()) +
                                            " caracteres y admite " + std::to_string(c->maximo)
                                      : c->valida(v);
        if (!motivo.empty()) return false;
    }
    b.*c->miembro = v;
    return bloque_escribe(b, zona, n, &motivo);
}
