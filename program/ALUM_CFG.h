// Configuracion del entorno: temas de colores, editor del entorno con su
// muestra y su selector de color, y las filas de ajustes de impresora y generales.
#pragma once
#include <cstddef>

#pragma pack(push, 1)
// Un elemento de pantalla de un tema (84 bytes).
struct ELEMENTOS {
    char Elementos[40]; // nombre del elemento, terminado en NUL
    char Propiedades;   // bits: 1 color, 2 fondo, 4 tamano, 8 fuente o trama de una lista
    char Color;         // color de primer plano
    char Fondo;         // color de fondo
    signed char Tamano; // tamano; en el elemento 0, numero de trama
    char Fuente[40];    // fichero de fuente; en el elemento 0, nombre de la trama
};

// Un tema: el registro de datos\themes.cfg (628 bytes).
struct THEMES {
    char Tema[40];          // nombre del tema, terminado en NUL
    ELEMENTOS Elementos[7]; // en el orden de la tabla de elementos
};
#pragma pack(pop)

static_assert(sizeof(ELEMENTOS) == 84, "ELEMENTOS ocupa 84 bytes");
static_assert(offsetof(ELEMENTOS, Elementos) == 0, "ELEMENTOS.Elementos");
static_assert(offsetof(ELEMENTOS, Propiedades) == 40, "ELEMENTOS.Propiedades");
static_assert(offsetof(ELEMENTOS, Color) == 41, "ELEMENTOS.Color");
static_assert(offsetof(ELEMENTOS, Fondo) == 42, "ELEMENTOS.Fondo");
static_assert(offsetof(ELEMENTOS, Tamano) == 43, "ELEMENTOS.Tamano");
static_assert(offsetof(ELEMENTOS, Fuente) == 44, "ELEMENTOS.Fuente");
static_assert(sizeof(THEMES) == 628, "THEMES ocupa 628 bytes");
static_assert(offsetof(THEMES, Tema) == 0, "THEMES.Tema");
static_assert(offsetof(THEMES, Elementos) == 40, "THEMES.Elementos");

// Bits de Propiedades.
enum {
    PROP_COLOR = 1,
    PROP_FONDO = 2,
    PROP_TAMANO = 4,
    PROP_LISTA = 8,
};

// Tamano del registro de datos\themes.cfg.
const int SIZE_THEMES = 628;

// El tema de trabajo; al arrancar, el tema por defecto "Combinacion standard".
extern THEMES Tema;

// Nombres de los elementos, para el selector de elemento del editor.
extern char Elementos[7][40];
extern int NumElementos;

// Lista de opciones del selector de fuente o trama del elemento en curso.
extern char Fuentes[50][40];
extern int NumFuentes;

// Nombres de temas reservados; nada los llena, el editor trabaja siempre con el registro 0.
extern char Combinaciones[50][40];
extern int NumCombinaciones;

// Nombres de los tres tipos de protector de pantalla (pagina 1 de ajustes).
extern const char NombresProtector[3][11];

// Tabla de elementos y temas.
void CargaFuentesElemento(int NumElemento);
int ObtenTamano(int TOld);
void NoStandard(int BPush);

// Carga el tema de trabajo: abre datos\themes.cfg; si no tiene registros lo siembra
// desde Config y lo inserta; si no, lee el registro 0. Un fallo termina con Error(1, ...).
void CargaTema();
// Copia el tema en Config, escribe Config (registro 0 de BConfig), escribe el tema
// como registro 0 y cierra BThemes. Un fallo termina con Error(1, ...).
void GuardaTema();
// Traspasos entre el tema de trabajo y Config, sin tocar ficheros.
void TemaDesdeConfig();
void ConfigDesdeTema();

// Editor del entorno.
void ConfigurarEntorno();
void PreviewEntorno();
void MuestraElemento(int CurrElemento);
int ObtenColor();
void RecuadraRGB(int Color);
int ListaDesplegable(char (*Texto)[40], int NumEtos, int DesX, int DesY, char POS);

// Filas de ajustes de impresora (pagina 0) y generales (pagina 1).
void MuestraCFG(int Campo, int Item, char como);
void EditCFG(int Campo, int Item, char como);
