// Registro de antiguos alumnos: el registro de 1337 bytes, la pantalla de fichas, la busqueda
// por ejemplo y los listados impresos (nombres, bancos y ficha).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#pragma pack(push, 1)
// Cuenta para las domiciliaciones: 13 bytes empaquetados.
struct CuentaBancaria {
    int16_t Oficina;   // cuatro digitos
    int16_t Sucursal;  // cuatro digitos
    int8_t DigControl; // dos digitos
    double NumCuenta;  // diez digitos, siempre entero
};

// Un registro de datos\alum.dbf tal como esta en el fichero: 1337 bytes, little-endian.
struct AntiguosAlumnos {
    int32_t CodigoR; // codigo numerico; solo lo imprimen las etiquetas
    char Nombre[16];
    char Apellidos[31];
    char Direccion[29];
    char Localidad[16];
    char Provincia[16];
    uint32_t CodPostal;
    char Telefono1[16];
    char Fax[16];
    CuentaBancaria CC;
    char Notas[4][38];
    unsigned char FuturaAmpliacion[1024]; // reservado, siempre a cero
};
#pragma pack(pop)

static_assert(sizeof(CuentaBancaria) == 13, "CuentaBancaria ocupa 13 bytes");
static_assert(offsetof(CuentaBancaria, Oficina) == 0, "desplazamiento de Oficina");
static_assert(offsetof(CuentaBancaria, Sucursal) == 2, "desplazamiento de Sucursal");
static_assert(offsetof(CuentaBancaria, DigControl) == 4, "desplazamiento de DigControl");
static_assert(offsetof(CuentaBancaria, NumCuenta) == 5, "desplazamiento de NumCuenta");

static_assert(sizeof(AntiguosAlumnos) == 1337, "AntiguosAlumnos ocupa 1337 bytes");
static_assert(offsetof(AntiguosAlumnos, CodigoR) == 0, "desplazamiento de CodigoR");
static_assert(offsetof(AntiguosAlumnos, Nombre) == 4, "desplazamiento de Nombre");
static_assert(offsetof(AntiguosAlumnos, Apellidos) == 20, "desplazamiento de Apellidos");
static_assert(offsetof(AntiguosAlumnos, Direccion) == 51, "desplazamiento de Direccion");
static_assert(offsetof(AntiguosAlumnos, Localidad) == 80, "desplazamiento de Localidad");
static_assert(offsetof(AntiguosAlumnos, Provincia) == 96, "desplazamiento de Provincia");
static_assert(offsetof(AntiguosAlumnos, CodPostal) == 112, "desplazamiento de CodPostal");
static_assert(offsetof(AntiguosAlumnos, Telefono1) == 116, "desplazamiento de Telefono1");
static_assert(offsetof(AntiguosAlumnos, Fax) == 132, "desplazamiento de Fax");
static_assert(offsetof(AntiguosAlumnos, CC) == 148, "desplazamiento de CC");
static_assert(offsetof(AntiguosAlumnos, Notas) == 161, "desplazamiento de Notas");
static_assert(offsetof(AntiguosAlumnos, FuturaAmpliacion) == 313,
              "desplazamiento de FuturaAmpliacion");

#define TAM_ANTIGUOS_ALUMNOS 1337

// Registro en curso de la pantalla de fichas (y de la busqueda y los listados).
extern AntiguosAlumnos SAlum;
// Patron de la busqueda por ejemplo; vive todo el programa y empieza a cero.
extern AntiguosAlumnos MAlum;

// Campos de la ficha: 0..3 en las filas de la lista, 4..17 en el detalle.
void MuestraAlum(char columna, int linea, char como);
void ObtenCoordenadasAlum(char columna, char linea, int* X0, int* Y0, int* X1, int* Y1);
void MuestraAyudaAlum(char columna);
void AlumNuevoRegistro(AntiguosAlumnos* NSAlum);

// Pantalla de fichas.
void GstAlumnos(void);
void MuestraDatosAlum(long RowStart);
void MuestraDatosVAlum(int linea);
void EditItemAlum(char columna, int linea);

// Busqueda por ejemplo: TipoBusqueda 0 nueva, 1 desde el siguiente, -1 desde el anterior.
void BuscaAlum(char TipoBusqueda, char* CurrRow, long* CurrAlum);
int ObtenMatchAlum(AntiguosAlumnos* MAlum); // 0 buscar, 1 cancelado
void EditMatchAlum(char Row, AntiguosAlumnos* MAlum);
void MatchDrawAlum(char Row, AntiguosAlumnos MAlum, char como);
void ObtenCoordenadasMatchAlum(char Row, int* X0, int* Y0, int* X1, int* Y1);
int Match_Alum(AntiguosAlumnos* A, AntiguosAlumnos* B); // 1 coincide, 0 no

// Listados: como 1 lista de nombres, 3 lista de bancos.
void ImprimeNombrees(char como);
void ImprimeCabeceraAlum(char como, FILE* file_out);
void ImprimeFichaAAlum(void);
int Comprueba_Impresora(void); // distinto de 0 si la impresora esta lista

// Ayudas propias del modulo.
// Un texto leido de un fichero puede venir sin su terminador: se trabaja con una copia
// terminada que nunca lee mas alla del campo.
struct TextoCampo {
    char t[64]; // el campo de texto mas largo del registro tiene 38 bytes
};
const char* TextoSeguroN(TextoCampo& t, const char* campo, size_t n);
template <size_t N> const char* TextoSeguro(TextoCampo& t, const char (&campo)[N]) {
    return TextoSeguroN(t, campo, N);
}
// Numeros tecleados: blancos delante, signo opcional y cifras hasta la primera que no lo sea;
// sin cifras da 0. El entero da la vuelta en 32 bits.
int32_t ConvierteEntero(const char* texto);
double ConvierteReal(const char* texto);
// Fichero de salida de los listados (Config.Impresora.PrintTo) en modo texto; nulo si el
// nombre no vale (con su aviso). Uno que luego no se puede crear o escribir se avisa como un
// trabajo que no llego a la impresora, con el listado guardado aparte.
FILE* AbreSalidaImpresion(void);
// Clase de un nombre de fichero de impresion. Vale un fichero nuevo o uno cualquiera del
// directorio de trabajo; PRN, LPT1, LPT2 y LPT3 son la impresora; no valen un nombre vacio, un
// fichero que el programa guarda o lee, un directorio, un enlace que lleve fuera, un nombre que
// el DOS no admite ni el de un dispositivo.
enum {
    SALIDA_FICHERO = 0,
    SALIDA_IMPRESORA,
    SALIDA_VACIA,
    SALIDA_DEL_PROGRAMA,
    SALIDA_DIRECTORIO,
    SALIDA_FUERA,
    SALIDA_NO_VALIDA,
    SALIDA_DISPOSITIVO
};
int ClaseSalidaImpresion(const char* nombre);
// Si los listados van a un fichero: la configuracion lo pide y el nombre no es la impresora.
bool SalidaAFichero(void);
// Los ficheros del programa, que un listado nunca escribe (llegue por el nombre que llegue).
void ProtegeFicherosPrograma(void);
// Aviso de que el nombre no se puede usar, por su clase.
void AvisoSalidaImpresion(int clase, const char* nombre);
// Aviso de un trabajo que no llego a la impresora: la capa lo llama en una espera de entrada.
void AvisoImpresion(void);
// Pregunta "¡ Prepare la impresora !" antes de imprimir en ella: 1 ACEPTAR, 0 CANCELAR.
int PreguntaPreparaImpresora(void);
