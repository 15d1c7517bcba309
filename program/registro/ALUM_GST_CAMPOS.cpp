// La tabla de los campos del registro de antiguos alumnos y las conversiones de sus valores.
#include "ALUM_GST_CAMPOS.h"

#include <cstdlib>
#include <cstring>

namespace {

// Byte offsets from the start of the record, which alum_texto, lee_numero and pon_numero add to
// its address. EN_CC adds the offset of CC to the one inside CuentaBancaria, so the account fields
// are addressed like the others.
#define EN(c) offsetof(AntiguosAlumnos, c)
#define EN_CC(c) (offsetof(AntiguosAlumnos, CC) + offsetof(CuentaBancaria, c))

// Los datos ampliados viven todos en el bloque, que ocupa la zona reservada entera.
const size_t ZONA = sizeof(AntiguosAlumnos::FuturaAmpliacion);

// The index -1 marks a field with no place in that screen. The remaining members are only filler,
// so the index has to be checked before the rectangle or the format is used.
const SitioCampo SIN_SITIO = {-1, {0, 0, 0, 0}, nullptr, 0, false, 0};
const ColumnaLista SIN_LISTA = {-1, 0, 0, nullptr, false};

const char AYUDA_NOMBRE[] = "Nombre del Antiguo alumno";
const char AYUDA_APELLIDOS[] = "1er y 2do Apellido del antiguo alumno";
const char AYUDA_DIRECCION[] = "Direcci\xA2n, calle, n\xA7...";
// The literal is split after \x82 because a hexadecimal escape takes every hexadecimal digit that
// follows, and the f of the next piece would become part of it. The pieces with \xA2 followed by d
// in the table are split for the same reason.
const char AYUDA_FAX[] = "Fax o segundo tel\x82"
                         "fono del antiguo Alumno";
const char AYUDA_TELEFONO[] = "N\xA3mero de tel\x82"
                              "fono del antiguo Alumno";
const char AYUDA_IBAN[] = "IBAN de la cuenta de los recibos, con o sin blancos";
const char AYUDA_BIC[] = "BIC del banco de esa cuenta: 8 u 11 caracteres";

} // namespace

// Cada campo en cuatro lineas: numero, nombre, desplazamiento, tamano, lineas y clase; su sitio
// en la ficha {columna, rectangulo, formato, lmax, letra pequena, pagina} y su ayuda; su columna
// de la lista {columna, x0, x1, formato, letra pequena}, su columna del CSV, su sitio en la
// busqueda, su formato impreso y, si vive fuera de un sitio fijo, sus funciones lee y pon.
// Las notas son cuatro lineas de 38 bytes que la ficha edita con el editor de notas (37
// columnas); la ficha (CAMPO_FICHA) es la posicion del registro, que se ve y se imprime.
// Los de la pagina 2 son campos del bloque de datos ampliados, con el nombre del bloque (que
// es tambien su columna del CSV) y detras el nombre de sus avisos; lo que dejan teclear es lo
// que admite el bloque, y el IBAN, que se teclea en grupos de cuatro, sus blancos tambien.
// clang-format off
const CampoAlum CAMPOS_ALUM[NUM_CAMPOS_ALUM] = {
    {CAMPO_CODIGOR, "CodigoR", EN(CodigoR), 0, 1, CAMPO_ENTERO32,
     SIN_SITIO, nullptr,
     SIN_LISTA, "CodigoR",
     SIN_SITIO, "%4ld", nullptr, nullptr},
    {CAMPO_NOMBRE, "Nombre", EN(Nombre), 16, 1, CAMPO_TEXTO,
     {5, {154, 42, 388, 63}, "%29s", 15, false, 1}, AYUDA_NOMBRE,
     {0, 9, 106, "%15s", true}, "Nombre",
     {0, {266, 201, 464, 219}, "%15s", 15, false, 1}, nullptr, nullptr, nullptr},
    {CAMPO_APELLIDOS, "Apellidos", EN(Apellidos), 31, 1, CAMPO_TEXTO,
     {6, {154, 67, 388, 88}, "%29s", 28, false, 1}, AYUDA_APELLIDOS,
     {1, 109, 296, "%30s", true}, "Apellidos",
     {1, {266, 226, 464, 244}, "%.25s", 25, false, 1}, nullptr, nullptr, nullptr},
    {CAMPO_DIRECCION, "Direccion", EN(Direccion), 29, 1, CAMPO_TEXTO,
     {7, {154, 112, 388, 133}, "%29s", 28, false, 1}, AYUDA_DIRECCION,
     {2, 309, 493, "%30s", true}, "Direccion",
     {2, {266, 251, 464, 274}, "%.25s", 25, false, 1}, nullptr, nullptr, nullptr},
    {CAMPO_LOCALIDAD, "Localidad", EN(Localidad), 16, 1, CAMPO_TEXTO,
     {8, {94, 137, 221, 158}, "%15s", 15, false, 1}, "Localidad",
     SIN_LISTA, "Localidad",
     SIN_SITIO, nullptr, nullptr, nullptr},
    {CAMPO_PROVINCIA, "Provincia", EN(Provincia), 16, 1, CAMPO_TEXTO,
     {9, {314, 137, 436, 158}, "%15s", 15, false, 1}, "Provincia",
     SIN_LISTA, "Provincia",
     SIN_SITIO, nullptr, nullptr, nullptr},
    {CAMPO_CODPOSTAL, "CodPostal", EN(CodPostal), 0, 1, CAMPO_NATURAL32,
     {10, {524, 137, 596, 158}, "%09lu", 5, false, 1}, "C\xA2" "digo Postal",
     SIN_LISTA, "CodPostal",
     SIN_SITIO, "%05lu", nullptr, nullptr},
    {CAMPO_TELEFONO1, "Telefono1", EN(Telefono1), 16, 1, CAMPO_TEXTO,
     {11, {94, 162, 243, 183}, "%15s", 15, false, 1}, AYUDA_TELEFONO,
     {3, 507, 631, "%15s", false}, "Telefono1",
     {3, {266, 281, 464, 304}, "%.15s", 15, false, 1}, nullptr, nullptr, nullptr},
    {CAMPO_FAX, "Fax", EN(Fax), 16, 1, CAMPO_TEXTO,
     {12, {257, 162, 386, 183}, "%15s", 15, false, 1}, AYUDA_FAX,
     SIN_LISTA, "Fax",
     SIN_SITIO, nullptr, nullptr, nullptr},
    {CAMPO_OFICINA, "Oficina", EN_CC(Oficina), 0, 1, CAMPO_ENTERO16,
     {13, {12, 209, 58, 220}, "   %04d", 4, true, 1}, "Oficina           4 dig.",
     SIN_LISTA, "Oficina",
     SIN_SITIO, "%04d", nullptr, nullptr},
    {CAMPO_SUCURSAL, "Sucursal", EN_CC(Sucursal), 0, 1, CAMPO_ENTERO16,
     {14, {67, 209, 113, 220}, "   %04d", 4, true, 1}, "Sucursal          4 dig.",
     SIN_LISTA, "Sucursal",
     SIN_SITIO, "%04d", nullptr, nullptr},
    {CAMPO_DIGCONTROL, "DigControl", EN_CC(DigControl), 0, 1, CAMPO_ENTERO8,
     {15, {122, 209, 143, 220}, " %02d", 2, true, 1}, "D\xA1gito control    2 dig.",
     SIN_LISTA, "DigControl",
     SIN_SITIO, "%02d", nullptr, nullptr},
    {CAMPO_NUMCUENTA, "NumCuenta", EN_CC(NumCuenta), 0, 1, CAMPO_DOBLE,
     {16, {152, 209, 248, 220}, "     %010.0f", 10, true, 1}, "N\xA3mero de cuenta 10 dig.",
     SIN_LISTA, "NumCuenta",
     SIN_SITIO, "%010.0f", nullptr, nullptr},
    {CAMPO_NOTAS_ALUM, "Notas", EN(Notas), 38, 4, CAMPO_NOTAS,
     {17, {404, 165, 631, 221}, nullptr, 37, true, 1}, "Breves notas sobre el antiguo alumno",
     SIN_LISTA, "Notas",
     SIN_SITIO, nullptr, nullptr, nullptr},
    {CAMPO_FICHA, "Ficha", 0, 0, 1, CAMPO_POSICION,
     {4, {69, 7, 146, 28}, " %08ld", 0, false, 1}, "Codigo secuencial. ( DATO PARA EL BANCO )",
     SIN_LISTA, nullptr,
     SIN_SITIO, "%05ld", nullptr, nullptr},
    {CAMPO_CORREO, "Correo", EN(FuturaAmpliacion), ZONA, 1, CAMPO_AMPLIADO,
     {4, {14, 152, 626, 173}, "%s", 60, false, 2}, "Correo electr\xA2nico del antiguo alumno",
     SIN_LISTA, "Correo",
     SIN_SITIO, nullptr, nullptr, nullptr, "El correo electr\xA2nico"},
    {CAMPO_MOVIL, "Movil", EN(FuturaAmpliacion), ZONA, 1, CAMPO_AMPLIADO,
     {5, {14, 199, 170, 220}, "%s", 16, false, 2}, "Tel\x82" "fono m\xA2vil del antiguo alumno",
     SIN_LISTA, "Movil",
     SIN_SITIO, nullptr, nullptr, nullptr, "El tel\x82" "fono m\xA2vil"},
    {CAMPO_IBAN, "IBAN", EN(FuturaAmpliacion), ZONA, 1, CAMPO_AMPLIADO,
     {6, {14, 277, 430, 298}, "%s", 42, false, 2}, AYUDA_IBAN,
     SIN_LISTA, "IBAN",
     SIN_SITIO, nullptr, nullptr, nullptr, "El IBAN"},
    {CAMPO_BIC, "BIC", EN(FuturaAmpliacion), ZONA, 1, CAMPO_AMPLIADO,
     {7, {450, 277, 576, 298}, "%s", 11, false, 2}, AYUDA_BIC,
     SIN_LISTA, "BIC",
     SIN_SITIO, nullptr, nullptr, nullptr, "El BIC"},
    {CAMPO_MANDATO, "Mandato", EN(FuturaAmpliacion), ZONA, 1, CAMPO_AMPLIADO,
     {8, {14, 324, 430, 345}, "%s", 35, false, 2}, "Referencia del mandato de la domiciliaci\xA2n",
     SIN_LISTA, "Mandato",
     SIN_SITIO, nullptr, nullptr, nullptr, "La referencia"},
    {CAMPO_FECHAMANDATO, "FechaMandato", EN(FuturaAmpliacion), ZONA, 1, CAMPO_AMPLIADO,
     {9, {450, 324, 555, 345}, "%s", 10, false, 2}, "Fecha de firma del mandato: DD-MM-AAAA",
     SIN_LISTA, "FechaMandato",
     SIN_SITIO, nullptr, nullptr, nullptr, "La fecha de firma"},
};
// clang-format on

#undef EN
#undef EN_CC

static_assert(sizeof CAMPOS_ALUM / sizeof CAMPOS_ALUM[0] == NUM_CAMPOS_ALUM, "una fila por campo");

// Finds the field under a column of the list and form screen. Columns 0 to 3 are list columns and
// exist on page 1 only; from 4 on they are form positions, whose numbers are reused on each page:
// column 5 is Nombre on page 1 and Movil on page 2. Returns null when no row matches. columna must
// not be negative, since -1 on page 1 would match the first field marked SIN_LISTA.
const CampoAlum* alum_campo_columna(int columna, int pagina) {
    for (const CampoAlum& c : CAMPOS_ALUM) {
        if (columna < 4 ? pagina == 1 && c.lista.indice == columna
                        : c.ficha.indice == columna && c.ficha.pagina == pagina)
            return &c;
    }
    return nullptr;
}

// Search rows 0 to 3 give Nombre, Apellidos, Direccion and Telefono1. The fila >= 0 test keeps a
// -1 from matching the fields marked SIN_SITIO; such a row gives null, as does one beyond the
// last.
const CampoAlum* alum_campo_busca(int fila) {
    for (const CampoAlum& c : CAMPOS_ALUM)
        if (c.busca.indice == fila && fila >= 0) return &c;
    return nullptr;
}

char* alum_texto(const CampoAlum& c, AntiguosAlumnos& a, int linea) {
    return reinterpret_cast<char*>(&a) + c.desplazamiento + (size_t)linea * c.tamano;
}

const char* alum_texto(const CampoAlum& c, const AntiguosAlumnos& a, int linea) {
    return reinterpret_cast<const char*>(&a) + c.desplazamiento + (size_t)linea * c.tamano;
}

namespace {

// Los numeros viven en un registro empaquetado: se leen y escriben byte a byte.
template <typename T> T lee_numero(const CampoAlum& c, const AntiguosAlumnos& a) {
    // T decides how many bytes are copied, because tamano is 0 in the numeric rows. It must
    // therefore match both the class and the member's real width. memcpy is used because a packed
    // member may be misaligned for T.
    T v;
    std::memcpy(&v, reinterpret_cast<const char*>(&a) + c.desplazamiento, sizeof v);
    return v;
}
template <typename T> void pon_numero(const CampoAlum& c, AntiguosAlumnos& a, T v) {
    // The same rule as for reading: a T wider than the member would overwrite the field next to
    // it.
    std::memcpy(reinterpret_cast<char*>(&a) + c.desplazamiento, &v, sizeof v);
}

const char* texto_de(const CampoAlum& c, const AntiguosAlumnos& a, TextoCampo& t) {
    if (c.lee) return c.lee(a, t);
    return TextoSeguroN(t, alum_texto(c, a), c.tamano);
}

} // namespace

// Writes the value with the given printf format, which must suit the class of the field: 1234 in
// CodPostal with "%05lu" gives "01234". posicion matters only for CAMPO_POSICION, whose value is
// not stored in the record. A null format or a CAMPO_AMPLIADO field leaves buf as an empty string.
void alum_formatea(const CampoAlum& c, const AntiguosAlumnos& a, long posicion, const char* formato,
                   char* buf, size_t n) {
    if (n == 0) return;
    buf[0] = 0;
    if (formato == nullptr) return;
    TextoCampo t;
    switch (c.clase) {
    case CAMPO_TEXTO:
    case CAMPO_NOTAS:
        snprintf(buf, n, formato, texto_de(c, a, t));
        break;
    case CAMPO_ENTERO32:
        // The casts here and below give each variadic argument the type its format reads: long for
        // %ld, unsigned long for %lu, int for %d. int32_t need not be the same size as long.
        snprintf(buf, n, formato, (long)lee_numero<int32_t>(c, a));
        break;
    case CAMPO_NATURAL32:
        snprintf(buf, n, formato, (unsigned long)lee_numero<uint32_t>(c, a));
        break;
    case CAMPO_ENTERO16:
        snprintf(buf, n, formato, (int)lee_numero<int16_t>(c, a));
        break;
    case CAMPO_ENTERO8:
        snprintf(buf, n, formato, (int)lee_numero<int8_t>(c, a));
        break;
    case CAMPO_DOBLE:
        snprintf(buf, n, formato, lee_numero<double>(c, a));
        break;
    case CAMPO_POSICION:
        snprintf(buf, n, formato, posicion);
        break;
    case CAMPO_AMPLIADO:
        break;
    }
}

// Gives the text an edit starts from, without the padding of the display formats: a CodPostal of
// 8001 is edited as "8001" though it prints as "08001". A numeric zero becomes an empty string, so
// a stored 0 and an unfilled field look alike. Position and extended fields also come out empty.
void alum_texto_edicion(const CampoAlum& c, const AntiguosAlumnos& a, char* buf, size_t n) {
    if (n == 0) return;
    buf[0] = 0;
    TextoCampo t;
    switch (c.clase) {
    case CAMPO_TEXTO:
    case CAMPO_NOTAS:
        snprintf(buf, n, "%s", texto_de(c, a, t));
        break;
    case CAMPO_ENTERO32:
        if (lee_numero<int32_t>(c, a) != 0)
            snprintf(buf, n, "%ld", (long)lee_numero<int32_t>(c, a));
        break;
    case CAMPO_NATURAL32:
        if (lee_numero<uint32_t>(c, a) != 0)
            snprintf(buf, n, "%lu", (unsigned long)lee_numero<uint32_t>(c, a));
        break;
    case CAMPO_ENTERO16:
        if (lee_numero<int16_t>(c, a) != 0) snprintf(buf, n, "%d", (int)lee_numero<int16_t>(c, a));
        break;
    case CAMPO_ENTERO8:
        if (lee_numero<int8_t>(c, a) != 0) snprintf(buf, n, "%d", (int)lee_numero<int8_t>(c, a));
        break;
    case CAMPO_DOBLE:
        if (lee_numero<double>(c, a) != 0.0) snprintf(buf, n, "%.0f", lee_numero<double>(c, a));
        break;
    case CAMPO_POSICION:
    case CAMPO_AMPLIADO:
        break;
    }
}

// Stores typed text in the record, the reverse of alum_texto_edicion. A field with its own pon
// function is handed over whole; otherwise the class decides the conversion. An empty text stores
// 0 in a numeric field, which alum_texto_edicion shows as empty again.
void alum_toma(const CampoAlum& c, AntiguosAlumnos& a, const char* texto) {
    if (c.pon) {
        c.pon(a, texto);
        return;
    }
    switch (c.clase) {
    case CAMPO_TEXTO:
    case CAMPO_NOTAS: {
        char* campo = alum_texto(c, a);
        size_t l = strnlen(texto, c.tamano - 1);
        std::memcpy(campo, texto, l);
        campo[l] = 0;
        break;
    }
    case CAMPO_ENTERO32:
        pon_numero<int32_t>(c, a, ConvierteEntero(texto));
        break;
    case CAMPO_NATURAL32:
        pon_numero<uint32_t>(c, a, (uint32_t)ConvierteEntero(texto));
        break;
    case CAMPO_ENTERO16:
        // Passing through the unsigned type keeps the low 16 bits, so 40000 would be stored as
        // -25536. The four digits the form accepts, up to 9999, fit unchanged; the 8-bit case
        // below works the same way with two digits.
        pon_numero<int16_t>(c, a, (int16_t)(uint16_t)ConvierteEntero(texto));
        break;
    case CAMPO_ENTERO8:
        pon_numero<int8_t>(c, a, (int8_t)(uint8_t)ConvierteEntero(texto));
        break;
    case CAMPO_DOBLE:
        pon_numero<double>(c, a, ConvierteReal(texto));
        break;
    // Without a pon function these classes leave the record as it was.
    case CAMPO_POSICION:
    case CAMPO_AMPLIADO:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Textos y numeros.

const char* TextoSeguroN(TextoCampo& t, const char* campo, size_t n) {
    // At most sizeof t.t - 1 bytes are taken, whatever n says, which leaves room for the
    // terminator. strnlen stops at n, so a field filled to its last byte with no NUL is read
    // without going into the next one. The result lasts until t is reused or destroyed.
    size_t l = strnlen(campo, n < sizeof t.t ? n : sizeof t.t - 1);
    std::memcpy(t.t, campo, l);
    t.t[l] = 0;
    return t.t;
}

static bool EsBlanco(char c) {
    // Comparing characters directly avoids isspace, which is undefined for negative values, and
    // accented page 850 letters are negative where char is signed.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
static bool EsCifra(char c) {
    return c >= '0' && c <= '9';
}

// Reads blanks, an optional sign and digits, and stops at the first other character: "12a" gives
// 12, and a text with no digits gives 0.
int32_t ConvierteEntero(const char* texto) {
    const char* p = texto;
    while (EsBlanco(*p))
        p++;
    bool negativo = false;
    // The increment skips either sign, while the comparison records only the minus.
    if (*p == '+' || *p == '-') negativo = *p++ == '-';
    // Unsigned arithmetic makes long inputs wrap modulo 2^32 instead of overflowing a signed type.
    // "4294967295" returns -1, and the cast to uint32_t in alum_toma turns it back into 4294967295
    // for CAMPO_NATURAL32.
    uint32_t v = 0;
    while (EsCifra(*p))
        v = v * 10u + (uint32_t)(*p++ - '0');
    if (negativo) v = 0u - v;
    return (int32_t)v;
}

// Copies the decimal part to num and lets strtod convert only that. Given the raw text, strtod
// would also accept forms such as "inf", "nan" or "0x10"; here "0x10" stops at the x and gives 0.
double ConvierteReal(const char* texto) {
    // Solo se toma lo que tiene forma de numero decimal: cifras, punto y exponente.
    const char* p = texto;
    while (EsBlanco(*p))
        p++;
    char num[96];
    size_t n = 0;
    auto pon = [&](char c) {
        // Holds num to 95 characters and its terminator; past that, characters are consumed but
        // not copied.
        if (n < sizeof num - 1) num[n++] = c;
    };
    if (*p == '+' || *p == '-') pon(*p++);
    bool cifras = false;
    while (EsCifra(*p))
        pon(*p++), cifras = true;
    if (*p == '.') {
        pon(*p++);
        while (EsCifra(*p))
            pon(*p++), cifras = true;
    }
    // Digits may stand on either side of the point, so ".5" and "5." are both numbers, but a lone
    // sign or point is 0.
    if (!cifras) return 0.0;
    if (*p == 'e' || *p == 'E') {
        // q looks ahead so that the exponent is copied only if a digit follows it: "12e+3" gives
        // 12000, while "12e" gives 12.
        const char* q = p + 1;
        if (*q == '+' || *q == '-') q++;
        if (EsCifra(*q)) {
            while (p < q)
                pon(*p++);
            while (EsCifra(*p))
                pon(*p++);
        }
    }
    num[n] = 0;
    return strtod(num, nullptr);
}
