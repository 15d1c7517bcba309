// Ajustes del papel: sus secciones del fichero de ajustes y los valores de las opciones.
#include "papel.h"

#include <cctype>
#include <cstdlib>

#include "ajustes.h"
#include "sepa_ajustes.h"
#include "sistema.h"

// Holds the session's paper and label settings and turns text from the configuration file or the
// options into them. Key tables tie each file section to small adapters, which hand the value to
// the same papel_pon_* setters that options can call directly. Setters judge a value by itself and
// leave the settings untouched when they refuse it. Because paper, template and first label may
// arrive in any order, papel_comprueba must run last to fit them together. Direct debit sections
// take the same road but fill the global ajustes_sepa.
AjustesPapel ajustes_papel;

namespace {

std::string minusculas(std::string s) {
    // The cast to unsigned char matters: tolower is undefined for negative values, and UTF-8 bytes
    // above 127 are negative where char is signed.
    for (char& c : s)
        c = char(std::tolower((unsigned char)c));
    return s;
}

// Las claves de [papel] y [etiquetas]; el destino es el AjustesPapel que se llena.
bool pon_tamano(const std::string& v, const std::string&, void* a, std::string& motivo) {
    // The void pointer must really be an AjustesPapel; nothing checks it here, so the pairing of
    // table and destination in papel_lee_configuracion is what keeps this cast valid.
    return papel_pon_tamano(v, *static_cast<AjustesPapel*>(a), motivo);
}
bool pon_plantilla(const std::string& v, const std::string& origen, void* a, std::string& motivo) {
    return papel_pon_plantilla(v, origen, *static_cast<AjustesPapel*>(a), motivo);
}
bool pon_inicial(const std::string& v, const std::string& origen, void* a, std::string& motivo) {
    return papel_pon_inicial(v, origen, *static_cast<AjustesPapel*>(a), motivo);
}
const ClaveAjustes CLAVES_PAPEL[] = {{"tamano", pon_tamano}};
const ClaveAjustes CLAVES_ETIQUETAS[] = {{"plantilla", pon_plantilla}, {"inicial", pon_inicial}};
bool pon_dias_copias(const std::string& v, const std::string&, void* a, std::string& motivo) {
    return papel_pon_dias_copias(v, *static_cast<AjustesPapel*>(a), motivo);
}
const ClaveAjustes CLAVES_COPIAS[] = {{"dias", pon_dias_copias}};

// Builds one adapter per section and key, because a table entry has room for a function but not
// for extra arguments. pon_sepa<ACREEDOR, NIF> ends up calling sepa_pon_clave with "acreedor" and
// "nif".
template <const char* SECCION, const char* CLAVE>
bool pon_sepa(const std::string& v, const std::string&, void* a, std::string& motivo) {
    return sepa_pon_clave(*static_cast<AjustesSepa*>(a), SECCION, CLAVE, v, motivo);
}
// Named arrays rather than literals: a string literal can't be a template argument, while an array
// with static storage can.
constexpr char ACREEDOR[] = "acreedor", REMESA[] = "remesa";
constexpr char NOMBRE[] = "nombre", NIF[] = "nif", SUFIJO[] = "sufijo",
               IDENTIFICADOR[] = "identificador", IBAN[] = "iban", BIC[] = "bic";
constexpr char CONCEPTO[] = "concepto", IMPORTE[] = "importe", SECUENCIA[] = "secuencia",
               FECHA_FIRMA[] = "fecha_firma", ORDEN_CCC[] = "orden_ccc";
const ClaveAjustes CLAVES_ACREEDOR[] = {
    {NOMBRE, pon_sepa<ACREEDOR, NOMBRE>}, {NIF, pon_sepa<ACREEDOR, NIF>},
    {SUFIJO, pon_sepa<ACREEDOR, SUFIJO>}, {IDENTIFICADOR, pon_sepa<ACREEDOR, IDENTIFICADOR>},
    {IBAN, pon_sepa<ACREEDOR, IBAN>},     {BIC, pon_sepa<ACREEDOR, BIC>}};
const ClaveAjustes CLAVES_REMESA[] = {{CONCEPTO, pon_sepa<REMESA, CONCEPTO>},
                                      {IMPORTE, pon_sepa<REMESA, IMPORTE>},
                                      {SECUENCIA, pon_sepa<REMESA, SECUENCIA>},
                                      {FECHA_FIRMA, pon_sepa<REMESA, FECHA_FIRMA>},
                                      {ORDEN_CCC, pon_sepa<REMESA, ORDEN_CCC>}};

} // namespace

std::string papel_fichero_configuracion(void) {
    return sis_directorio_configuracion() + "/alumnos/alumnos.conf";
}

bool papel_pon_tamano(const std::string& v, AjustesPapel& a, std::string& motivo) {
    std::string t = minusculas(v);
    if (t == "a4")
        a.papel = &PAPEL_A4;
    else if (t == "carta")
        a.papel = &PAPEL_CARTA;
    else {
        motivo = "no hay ning\u00fan tama\u00f1o de papel \u00ab" + v + "\u00bb: A4 o carta";
        return false;
    }
    return true;
}

bool papel_pon_plantilla(const std::string& v, const std::string& origen, AjustesPapel& a,
                         std::string& motivo) {
    // Aqui solo la forma: si cabe en el papel se ve con el papel ya decidido.
    static const Papel sin_limite = {"", 1e9, 1e9};
    Plantilla p;
    // The parsed template is thrown away and only the text is kept. With a limit of 1e9 mm the fit
    // test can't fail: the largest sheet the other checks allow is 1000 + 39 x 1000 + 1000 = 41000
    // mm high.
    if (!plantilla_lee(v, sin_limite, p, motivo)) return false;
    a.texto_plantilla = v;
    a.origen_plantilla = origen;
    return true;
}

bool papel_pon_inicial(const std::string& v, const std::string& origen, AjustesPapel& a,
                       std::string& motivo) {
    long n = 0;
    // Zero is refused because labels count from 1. Whether the number exists on the sheet depends
    // on the template, so that waits for papel_comprueba.
    if (!ajustes_entero(v, 999999, n) || n < 1) {
        motivo = "la etiqueta inicial es un n\u00famero entero desde 1, no \u00ab" + v + "\u00bb";
        return false;
    }
    a.inicial = int(n);
    a.origen_inicial = origen;
    return true;
}

bool papel_pon_dias_copias(const std::string& v, AjustesPapel& a, std::string& motivo) {
    long n = 0;
    if (!ajustes_entero(v, 36500, n)) {
        motivo = "los d\u00edas de las copias son un n\u00famero entero desde 0 (0: sin copias), ";
        motivo += "no \u00ab" + v + "\u00bb";
        return false;
    }
    a.dias_copias = int(n);
    return true;
}

bool papel_lee_configuracion(const std::string& ruta, AjustesPapel& a, std::string& error) {
    // Las domiciliaciones: sus claves las comprueba LIBS/SEPA; lo que cuadra entre ellas, al
    // acabar el fichero.
    ajustes_sepa = AjustesSepa();
    // Each table goes with the object its adapters cast to: &a for paper, labels and copies,
    // &ajustes_sepa for the other two. Swapping a destination would compile and write over the
    // wrong type.
    const std::vector<SeccionAjustes> secciones = {
        {"papel", CLAVES_PAPEL, sizeof CLAVES_PAPEL / sizeof CLAVES_PAPEL[0], &a},
        {"etiquetas", CLAVES_ETIQUETAS, sizeof CLAVES_ETIQUETAS / sizeof CLAVES_ETIQUETAS[0], &a},
        {"acreedor", CLAVES_ACREEDOR, sizeof CLAVES_ACREEDOR / sizeof CLAVES_ACREEDOR[0],
         &ajustes_sepa},
        {"remesa", CLAVES_REMESA, sizeof CLAVES_REMESA / sizeof CLAVES_REMESA[0], &ajustes_sepa},
        {"copias", CLAVES_COPIAS, sizeof CLAVES_COPIAS / sizeof CLAVES_COPIAS[0], &a},
    };
    if (!ajustes_lee_fichero(ruta, secciones, error)) return false;
    std::string motivo;
    // Runs after the whole file has been read, since keys that depend on one another may come in
    // any order. The message therefore carries the file but no line.
    if (!sepa_comprueba_lectura(ajustes_sepa, motivo)) {
        error = ruta + ": " + motivo;
        return false;
    }
    return true;
}

bool papel_comprueba(AjustesPapel& a, std::string& error) {
    std::string motivo;
    // Second reading of the same text, now against the chosen paper; this is what fills
    // a.plantilla.
    if (!plantilla_lee(a.texto_plantilla, *a.papel, a.plantilla, motivo)) {
        error = (a.origen_plantilla.empty() ? "plantilla" : a.origen_plantilla) + ": " + motivo;
        return false;
    }
    int n = plantilla_celdas(a.plantilla);
    // For 3x8 there are 24 cells, so 24 passes and 25 fails. Continuous labels have no sheet to
    // run out of, so any first label is accepted.
    if (!a.plantilla.continua && a.inicial > n) {
        error = (a.origen_inicial.empty() ? "etiqueta inicial" : a.origen_inicial) +
                ": la etiqueta inicial " + std::to_string(a.inicial) + " no est\u00e1 en la hoja " +
                a.plantilla.nombre + ", que tiene " + std::to_string(n) + " etiquetas";
        return false;
    }
    return true;
}
