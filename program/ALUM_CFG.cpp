// Temas de colores: el tema de trabajo, la tabla de elementos, la lista de tramas y el paso de
// valores entre el tema y el registro de configuracion; carga y guarda de datos\themes.cfg.
#include "ALUM_CFG.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ALUMMM.h"
#include "ALUM_UTL.h"
#include "BDatos.h"

// Nombres de los siete elementos, en bytes de la pagina 850.
#define NOMBRE_ELEMENTO_0 "Fondo de pantalla"
#define NOMBRE_ELEMENTO_1 "Texto normal"
#define NOMBRE_ELEMENTO_2                                                                          \
    "Texto se\xA4"                                                                                 \
    "alado"
#define NOMBRE_ELEMENTO_3 "Digitos (numeros grandes)"
#define NOMBRE_ELEMENTO_4 "Digitos (borde del n\xA3mero)"
#define NOMBRE_ELEMENTO_5 "Fuente del Protector"
#define NOMBRE_ELEMENTO_6 "Letrero digital"

THEMES Tema = {
    "Combinaci\xA2n standard",
    {
        {NOMBRE_ELEMENTO_0, PROP_COLOR | PROP_FONDO | PROP_LISTA, 0, 0, 0, ""},
        {NOMBRE_ELEMENTO_1, PROP_COLOR | PROP_FONDO, 0, 0, 0, ""},
        {NOMBRE_ELEMENTO_2, PROP_COLOR | PROP_FONDO, 0, 0, 0, ""},
        {NOMBRE_ELEMENTO_3, PROP_COLOR | PROP_FONDO, 0, 0, 0, ""},
        {NOMBRE_ELEMENTO_4, PROP_COLOR, 0, 0, 0, ""},
        {NOMBRE_ELEMENTO_5, PROP_LISTA, 0, 0, 0, ""},
        {NOMBRE_ELEMENTO_6, PROP_COLOR | PROP_FONDO | PROP_LISTA, 0, 0, 0, ""},
    },
};

char Elementos[7][40] = {NOMBRE_ELEMENTO_0, NOMBRE_ELEMENTO_1, NOMBRE_ELEMENTO_2, NOMBRE_ELEMENTO_3,
                         NOMBRE_ELEMENTO_4, NOMBRE_ELEMENTO_5, NOMBRE_ELEMENTO_6};
int NumElementos = 7;

char Fuentes[50][40];
int NumFuentes = 0;

char Combinaciones[50][40];
int NumCombinaciones = 0;

const char NombresProtector[3][11] = {"FUTURA", "AMPLIACION", "F.A."};

// Las doce tramas de relleno; el indice es el numero de trama de la biblioteca grafica.
static const char Tramas[12][40] = {
    "Sin Fondo",
    "Fondo Solido",
    "Lineas Horizontales",
    "Lineas Inclinadas ////",
    "Lineas Inclinadas2 ////",
    "Lineas Inclinadas3 \\\\\\\\",
    "Lineas Inclinadas4 \\\\\\\\",
    "Crusado suave",
    "Crusado Grueso",
    "Lineas intercaladas",
    "Punteado",
    "Lineas semi-juntas",
};

void CargaFuentesElemento(int NumElemento) {
    switch (NumElemento) {
    case 0:
        for (int i = 0; i < 12; i++)
            std::memcpy(Fuentes[i], Tramas[i], sizeof Fuentes[i]);
        NumFuentes = 12;
        break;
    default:
        // Los tipos de letra del protector y del letrero no tienen lista que ofrecer.
        NumFuentes = 0;
        break;
    }
}

int ObtenTamano(int TOld) {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%d", TOld);
    int r = InputCadenaG(buffer, 1, 4, (unsigned char)Config.TxtBgN, (unsigned char)Config.TxtFgN,
                         264, 387, 308, 403);
    if (r >> 8) std::snprintf(buffer, sizeof buffer, "%d", TOld);
    return std::atoi(buffer);
}

void NoStandard(int BPush) {
    (void)BPush;
}

// Copia una ruta de n bytes, que puede no tener NUL, a un campo de m bytes que siempre
// queda terminado (se corta si no cabe).
static void CopiaRuta(char* destino, size_t m, const char* origen, size_t n) {
    size_t l = 0;
    while (l < n && l + 1 < m && origen[l])
        l++;
    std::memcpy(destino, origen, l);
    std::memset(destino + l, 0, m - l);
}

// Devuelve una ruta del tema a su campo de la configuracion. El campo del tema es mas corto: si
// trae lo mismo que se copio de la configuracion (la ruta cortada), el usuario no la cambio y la
// configuracion se queda con su ruta entera.
static void DevuelveRuta(char* destino, size_t m, const char* origen, size_t n) {
    char copiada[sizeof(ELEMENTOS::Fuente)];
    CopiaRuta(copiada, sizeof copiada, destino, m);
    if (std::strncmp(copiada, origen, n) == 0) return;
    CopiaRuta(destino, m, origen, n);
}

void TemaDesdeConfig() {
    ELEMENTOS* e = Tema.Elementos;
    e[0].Color = Config.FillBgC;
    e[0].Fondo = Config.FillBgF;
    e[0].Tamano = (signed char)Config.FillBgS;
    e[1].Color = Config.TxtFgN;
    e[1].Fondo = Config.TxtBgN;
    e[2].Color = Config.TxtFgI;
    e[2].Fondo = Config.TxtBgI;
    e[3].Color = Config.NumFg;
    e[3].Fondo = Config.NumBg;
    e[4].Color = Config.NumLn;
    CopiaRuta(e[5].Fuente, sizeof e[5].Fuente, Config.Prot_fnt, sizeof Config.Prot_fnt);
    e[6].Color = Config.DigFg;
    e[6].Fondo = Config.DigBg;
    CopiaRuta(e[6].Fuente, sizeof e[6].Fuente, Config.Vent_msg, sizeof Config.Vent_msg);
}

void ConfigDesdeTema() {
    const ELEMENTOS* e = Tema.Elementos;
    Config.FillBgC = e[0].Color;
    Config.FillBgF = e[0].Fondo;
    Config.FillBgS = (char)e[0].Tamano;
    Config.TxtFgN = e[1].Color;
    Config.TxtBgN = e[1].Fondo;
    Config.TxtFgI = e[2].Color;
    Config.TxtBgI = e[2].Fondo;
    Config.NumFg = e[3].Color;
    Config.NumBg = e[3].Fondo;
    Config.NumLn = e[4].Color;
    DevuelveRuta(Config.Prot_fnt, sizeof Config.Prot_fnt, e[5].Fuente, sizeof e[5].Fuente);
    Config.DigFg = e[6].Color;
    Config.DigBg = e[6].Fondo;
    DevuelveRuta(Config.Vent_msg, sizeof Config.Vent_msg, e[6].Fuente, sizeof e[6].Fuente);
}

void CargaTema() {
    if (BThemes.AbrirReg("datos\\themes.cfg", SIZE_THEMES)) Error(1, BThemes.cError);
    if (BThemes.Registros() == 0) {
        // Primera vez: el tema sale de la configuracion en uso.
        TemaDesdeConfig();
        if (BThemes.InsReg(&Tema, 0, 1)) Error(1, BThemes.cError);
    } else if (BThemes.LeeReg(&Tema, 0)) {
        Error(1, BThemes.cError);
    }
}

void GuardaTema() {
    // Primero la configuracion y despues el tema.
    ConfigDesdeTema();
    if (BConfig.EscribeReg(&Config, 0)) Error(1, BConfig.cError);
    if (BThemes.EscribeReg(&Tema, 0)) Error(1, BThemes.cError);
    BThemes.CerrarReg();
}
