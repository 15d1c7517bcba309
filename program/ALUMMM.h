// Armazon del programa: arranque y cierre, errores fatales, registro de configuracion, menu
// principal, panel de estado, imagenes, creditos y orden del registro de antiguos alumnos.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "ALUMNUM.h"
#include "plataforma.h"

#include "BDatos.h"

// ---------------------------------------------------------------------------------------------
// Registro de configuracion: 669 bytes empaquetados, registro 0 de datos\config.cfg.
#pragma pack(push, 1)

struct IMPRESORA {
    char Printer;        // 0: a fichero (PrintTo); otro valor: a la impresora
    char PrintTo[80];    // fichero de salida
    signed char Lineas;  // lineas por pagina de los listados
    char Normal[80];     // cadena de control de letra normal
    char Condensado[80]; // cadena de control de letra condensada
    char PrincipioTickets[4][26];
    char FinTickets[4][26];
};

struct hora {
    char min;
    char hora;
};

struct VentaProductos {
    struct hora HoraIni[5];
    struct hora HoraFin[5];
    char CambioHorario;
    char CambioPC;
    char ProcentajeMesa;
};

struct CajaDia {
    char ImprimirTickets;
    char CobroCompleto;
    char PorcentajeMesa;
    char SaltarInicio;
};

struct CONFIG {
    char FillBgS; // trama del fondo de pantalla
    char FillBgC; // color del fondo de pantalla
    char FillBgF;
    char NumFg;
    char NumBg;
    char NumLn;
    char DigFg;  // punto encendido del mensaje movil
    char DigBg;  // punto apagado del mensaje movil
    char TxtBgN; // fondo de un campo normal
    char TxtBgI; // fondo del campo actual
    char TxtFgN; // texto de un campo normal
    char TxtFgI; // texto del campo actual y puntos del panel de estado
    struct IMPRESORA Impresora;
    struct VentaProductos VProductos;
    struct CajaDia OpcionesCaja;
    char TProtector;
    double Protector;
    char Prot_fnt[80];
    char Vent_msg[80]; // fuente del mensaje movil
    char HorasMedicion[6];
    int32_t UltimaEmpresa; // el long de 32 bits del fichero
    char Intentos;
};

#pragma pack(pop)

static_assert(sizeof(IMPRESORA) == 450, "IMPRESORA ocupa 450 bytes");
static_assert(sizeof(hora) == 2, "hora ocupa 2 bytes");
static_assert(sizeof(VentaProductos) == 23, "VentaProductos ocupa 23 bytes");
static_assert(sizeof(CajaDia) == 4, "CajaDia ocupa 4 bytes");
static_assert(sizeof(CONFIG) == 669, "CONFIG ocupa 669 bytes");
static_assert(offsetof(CONFIG, FillBgS) == 0, "");
static_assert(offsetof(CONFIG, FillBgC) == 1, "");
static_assert(offsetof(CONFIG, FillBgF) == 2, "");
static_assert(offsetof(CONFIG, NumFg) == 3, "");
static_assert(offsetof(CONFIG, NumBg) == 4, "");
static_assert(offsetof(CONFIG, NumLn) == 5, "");
static_assert(offsetof(CONFIG, DigFg) == 6, "");
static_assert(offsetof(CONFIG, DigBg) == 7, "");
static_assert(offsetof(CONFIG, TxtBgN) == 8, "");
static_assert(offsetof(CONFIG, TxtBgI) == 9, "");
static_assert(offsetof(CONFIG, TxtFgN) == 10, "");
static_assert(offsetof(CONFIG, TxtFgI) == 11, "");
static_assert(offsetof(CONFIG, Impresora) == 12, "");
static_assert(offsetof(CONFIG, Impresora.Printer) == 12, "");
static_assert(offsetof(CONFIG, Impresora.PrintTo) == 13, "");
static_assert(offsetof(CONFIG, Impresora.Lineas) == 93, "");
static_assert(offsetof(CONFIG, Impresora.Normal) == 94, "");
static_assert(offsetof(CONFIG, Impresora.Condensado) == 174, "");
static_assert(offsetof(CONFIG, Impresora.PrincipioTickets) == 254, "");
static_assert(offsetof(CONFIG, Impresora.FinTickets) == 358, "");
static_assert(offsetof(CONFIG, VProductos) == 462, "");
static_assert(offsetof(CONFIG, VProductos.HoraIni) == 462, "");
static_assert(offsetof(CONFIG, VProductos.HoraFin) == 472, "");
static_assert(offsetof(CONFIG, VProductos.CambioHorario) == 482, "");
static_assert(offsetof(CONFIG, VProductos.CambioPC) == 483, "");
static_assert(offsetof(CONFIG, VProductos.ProcentajeMesa) == 484, "");
static_assert(offsetof(CONFIG, OpcionesCaja) == 485, "");
static_assert(offsetof(CONFIG, OpcionesCaja.ImprimirTickets) == 485, "");
static_assert(offsetof(CONFIG, OpcionesCaja.CobroCompleto) == 486, "");
static_assert(offsetof(CONFIG, OpcionesCaja.PorcentajeMesa) == 487, "");
static_assert(offsetof(CONFIG, OpcionesCaja.SaltarInicio) == 488, "");
static_assert(offsetof(CONFIG, TProtector) == 489, "");
static_assert(offsetof(CONFIG, Protector) == 490, "");
static_assert(offsetof(CONFIG, Prot_fnt) == 498, "");
static_assert(offsetof(CONFIG, Vent_msg) == 578, "");
static_assert(offsetof(CONFIG, HorasMedicion) == 658, "");
static_assert(offsetof(CONFIG, UltimaEmpresa) == 664, "");
static_assert(offsetof(CONFIG, Intentos) == 668, "");
static_assert(sizeof(double) == 8, "el double del fichero es de 8 bytes");

// La configuracion en uso; al cargar el programa, los valores de fabrica.
extern CONFIG Config;
// Los valores de fabrica, tal como se compilan (para comparar y para las pruebas).
extern const CONFIG ConfigPorOmision;

// ---------------------------------------------------------------------------------------------
// Arranque, cierre y errores fatales.

extern char intvect;                      // 1 mientras el manejador del tic esta instalado
extern std::atomic<char> IntVect;         // 1: el manejador anima la paleta
extern std::atomic<char> count;           // contador del tic, 1 a 16
extern manejador_interrupcion oldhandler; // el vector 1Ch anterior
extern struct date FechaGestionActual;    // la fecha del arranque

// Los tres ficheros de registros, construidos en este orden antes del main.
extern BDatos BAlum;
extern BDatos BConfig;
extern BDatos BThemes;

// Las cuatro lineas de creditos que se imprimen al salir (53 caracteres de texto).
extern const char LineasCreditos[4][80];

// Salida por error fatal: termina con el codigo como estado de salida, salvo el 0 (y los que no
// caben en un estado, 1 a 255), que terminan con ESTADO_ERROR_SIN_CODIGO: un error fatal nunca
// acaba como una ejecucion buena.
const int ESTADO_ERROR_SIN_CODIGO = 10;
[[noreturn]] void Error(int code, const char far* MensajeError);
void AnulaInterrupcion(void);
void handler(void);

// Los pasos del arranque y del cierre que rodean al menu principal.
int ArrancaPrograma(int argc, char* argv[]);
// Los registros de color 63, 7 y 56 como los quiere el programa (arranque y tras los creditos).
void AjustaPaleta(void);
void CierraPrograma(void);

// ---------------------------------------------------------------------------------------------
// Menu principal.

int MenuPrincipal(void);
void DibujaMenuPrincipal(void);
void EjecutaModulo(void (*FuncionModulo)(void));
int SubItem(int Sec, int NItem);
void MarcaItemSeleccionado(int Columna, char como);
void MarcaSubItemSeleccionado(int Sec, int Columna, char como);
void PantallaGrafica(int X0, int Y0, int X1, int Y1);

// Textos de las ocho entradas del menu.
extern const char NombreMenu[8][80];

// ---------------------------------------------------------------------------------------------
// Panel de estado y rutina de espera.

struct DatosInformativos {
    // Registros de datos\alum.dbf. En 32 bits: un registro de mas de 32767 antiguos alumnos no
    // debe salir en el panel con una cuenta negativa.
    int32_t NumAlum;
    long EspacioCon;    // bytes de los ficheros de datos\ ...
    int64_t EspacioLib; // bytes libres de verdad del disco del directorio de trabajo
};
extern DatosInformativos DatosInf;

extern char Buffer[180];      // texto del mensaje movil
extern p_Ampliada MensajesLn; // su posicion, ventana y desplazamiento

void RecopilaDatos(void);
void MuestraDatos(void);
int RatonVentas(void);

// ---------------------------------------------------------------------------------------------
// Logotipo, imagenes PCX y creditos.

extern unsigned char Palette256[256][3]; // registros de 6 bits de la imagen de creditos
extern unsigned char far* VGARam;        // memoria del modo 13h, 320x200

void DibujaLogotipo(const char far* File, int X, int Y);
void Creditos(void);
int MuestraImagen(const char far* file);
int CargaPaleta(const char far* file);
void setvgapalette256(unsigned char PalBuf[256][3]);

// ---------------------------------------------------------------------------------------------
// Orden del registro.

extern char TIPO_ORDENACION; // clave 0 a 4
int Ordenar(const void far* A, const void far* B);
// La orden "Ordenar por...": entrada 1 a 5 del submenu.
void OrdenaRegistro(int Entrada);
