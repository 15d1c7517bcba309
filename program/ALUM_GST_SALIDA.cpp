// A donde van los listados: que nombres de fichero de impresion valen, cuales nombran la
// impresora del DOS y el aviso de un nombre que no se puede usar; y el aviso de un trabajo que no
// llego a la impresora.
#include <cstdio>
#include <cstring>

#include "ALUMMM.h"
#include "ALUM_GST.h"
#include "ALUM_UTL.h"

namespace {

// Los ficheros que el programa guarda o lee (ademas de las fuentes que nombra la
// configuracion), y el cerrojo de datos\: un listado escrito encima los destruiria.
const char* const FicherosPrograma[] = {
    "datos\\alum.dbf",   "datos\\config.cfg",   "datos\\themes.cfg",
    "systm\\alumMP.img", "systm\\alum.img",     "systm\\alum.pcx",
    "SYSTM\\alumc.PCX",  "fonts\\vent_msg.fnt", ("datos\\" DOS_FICHERO_CERROJO),
};

bool EnBlanco(const char* s) {
    for (; *s; s++)
        if (*s != ' ') return false;
    return true;
}

// PRN, LPT1, LPT2 o LPT3, en mayusculas o minusculas, con los dos puntos o sin ellos.
bool EsImpresoraDos(const char* s) {
    char n[6] = {};
    size_t l = strnlen(s, sizeof n);
    if (l >= sizeof n) return false;
    for (size_t i = 0; i < l; i++)
        n[i] = (s[i] >= 'a' && s[i] <= 'z') ? char(s[i] - 'a' + 'A') : s[i];
    if (l > 0 && n[l - 1] == ':') n[--l] = 0;
    return std::strcmp(n, "PRN") == 0 || std::strcmp(n, "LPT1") == 0 ||
           std::strcmp(n, "LPT2") == 0 || std::strcmp(n, "LPT3") == 0;
}

// Copia un texto en una linea de la caja, cortado con puntos si no cabe.
void Corta(char* linea, size_t n, const char* texto) {
    size_t l = std::strlen(texto);
    if (l < n) {
        std::memcpy(linea, texto, l + 1);
    } else {
        std::memcpy(linea, texto, n - 4);
        std::strcpy(linea + n - 4, "...");
    }
}

// Una ruta de la configuracion (80 bytes, quiza sin NUL) es la del nombre dado.
bool EsLaRuta(const char* nombre, const char (&ruta)[80]) {
    char r[81];
    size_t l = strnlen(ruta, sizeof ruta);
    std::memcpy(r, ruta, l);
    r[l] = 0;
    return l > 0 && dos_mismo_fichero(nombre, r);
}

} // namespace

int ClaseSalidaImpresion(const char* nombre) {
    if (EnBlanco(nombre)) return SALIDA_VACIA;
    if (EsImpresoraDos(nombre)) return SALIDA_IMPRESORA;
    switch (dos_destino(nombre)) {
    case DOS_FUERA:
        return SALIDA_FUERA;
    case DOS_DIRECTORIO:
        return SALIDA_DIRECTORIO;
    case DOS_NO_VALIDO:
        return SALIDA_NO_VALIDA;
    case DOS_DISPOSITIVO:
        return SALIDA_DISPOSITIVO;
    }
    for (const char* f : FicherosPrograma)
        if (dos_mismo_fichero(nombre, f)) return SALIDA_DEL_PROGRAMA;
    if (EsLaRuta(nombre, Config.Vent_msg) || EsLaRuta(nombre, Config.Prot_fnt))
        return SALIDA_DEL_PROGRAMA;
    return SALIDA_FICHERO;
}

bool SalidaAFichero(void) {
    char nombre[sizeof Config.Impresora.PrintTo + 1];
    size_t l = strnlen(Config.Impresora.PrintTo, sizeof Config.Impresora.PrintTo);
    std::memcpy(nombre, Config.Impresora.PrintTo, l);
    nombre[l] = 0;
    return Config.Impresora.Printer == 0 && ClaseSalidaImpresion(nombre) != SALIDA_IMPRESORA;
}

void ProtegeFicherosPrograma(void) {
    fichero_impresion_protege(nullptr);
    for (const char* f : FicherosPrograma)
        fichero_impresion_protege(f);
    for (const char(*ruta)[80] : {&Config.Vent_msg, &Config.Prot_fnt}) {
        char r[81];
        size_t l = strnlen(*ruta, sizeof *ruta);
        std::memcpy(r, *ruta, l);
        r[l] = 0;
        if (l > 0) fichero_impresion_protege(r);
    }
}

void AvisoSalidaImpresion(int clase, const char* nombre) {
    const char* motivo = clase == SALIDA_DEL_PROGRAMA  ? "es un fichero del programa."
                         : clase == SALIDA_DIRECTORIO  ? "es un directorio."
                         : clase == SALIDA_NO_VALIDA   ? "no es un nombre de fichero v\xA0lido."
                         : clase == SALIDA_DISPOSITIVO ? "es el nombre de un dispositivo."
                                                       : "sale del directorio de trabajo.";
    if (clase == SALIDA_VACIA) {
        Optar(0, "FICHERO DE IMPRESION", "El fichero de impresi\xA2n", "no tiene nombre.",
              "Escr\xA1"
              "balo en la configuraci\xA2n.",
              (char*)0);
        return;
    }
    char visible[36];
    Corta(visible, sizeof visible, nombre);
    Optar(0, "FICHERO DE IMPRESION", "No se puede imprimir en", visible, motivo,
          "C\xA0mbielo en la configuraci\xA2n.", (char*)0);
}

void AvisoImpresion(void) {
    // Con otra caja en pantalla, en la siguiente espera: una caja a la vez.
    if (CajaPuesta()) return;
    FalloImpresion f;
    if (!impresora_fallo(&f)) return;
    char causa[48], error[36], guardado[40], fichero[36];
    Corta(error, sizeof error, f.error);
    Corta(fichero, sizeof fichero, f.fichero);
    if (f.guardado[0])
        std::snprintf(guardado, sizeof guardado, "Queda guardado en %s.", f.guardado);
    else
        std::snprintf(guardado, sizeof guardado, "No se pudo guardar.");
    // El fichero de impresion y la cola del sistema dicen su motivo en error; la orden, aqui.
    if (f.senal != 0)
        std::snprintf(causa, sizeof causa,
                      "la orden acab\xA2 por la se\xA4"
                      "al %d.",
                      f.senal);
    else if (f.estado < 0)
        std::snprintf(causa, sizeof causa, "la orden no se pudo ejecutar.");
    else if (f.estado != 0)
        std::snprintf(causa, sizeof causa, "la orden acab\xA2 con el estado %d.", f.estado);
    else
        std::snprintf(causa, sizeof causa, "la orden no lo ley\xA2 entero.");

    // La caja sale en medio de otra espera: quien esperaba sigue dibujando como lo dejo.
    int color = getcolor();
    fillsettingstype relleno;
    getfillsettings(&relleno);
    char trama[8];
    getfillpattern(trama);
    linesettingstype linea;
    getlinesettings(&linea);
    textsettingstype texto;
    gettextsettings(&texto);
    if (f.fichero[0])
        Optar(0, "ERROR DE IMPRESION", "No se pudo escribir el listado en", fichero, error,
              guardado, (char*)0);
    else if (f.cola)
        Optar(0, "ERROR DE IMPRESION", "La impresora rechaz\xA2 el trabajo:", error, guardado,
              (char*)0);
    else if (error[0])
        Optar(0, "ERROR DE IMPRESION", "El listado no lleg\xA2 a la impresora:", causa, error,
              guardado, (char*)0);
    else
        Optar(0, "ERROR DE IMPRESION", "El listado no lleg\xA2 a la impresora:", causa, guardado,
              (char*)0);
    settextstyle(texto.font, texto.direction, texto.charsize);
    settextjustify(texto.horiz, texto.vert);
    setlinestyle(linea.linestyle, linea.upattern, linea.thickness);
    if (relleno.pattern == USER_FILL)
        setfillpattern(trama, relleno.color);
    else
        setfillstyle(relleno.pattern, relleno.color);
    setcolor(color);
}
