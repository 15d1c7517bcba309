// Motor de ficheros de registros de tamano fijo: una cabecera de 245 bytes y, por cada hueco,
// una entrada de indice de 5 bytes seguida de los bytes del registro. Insertar, borrar y ordenar
// solo reescriben entradas de indice; los bytes de los registros no se mueven salvo al compactar.
// Cada operacion que escribe es entera o nada, con un diario de deshacer junto al fichero
// (BDatos_diario.cpp).
//
// Solo usa la biblioteca estandar y los servicios de ficheros del DOS y del sistema de la
// plataforma, de modo que la herramienta de datos lo enlaza sin SDL2 ni libpng.
#pragma once
#include <cstdint>
#include <cstdio>

// Codigos de error (lError) y su texto en cError.
#define BD_SIN_ERROR 0     // "No hay errores"
#define BD_NO_INICIALIZA 1 // "Imposible inicializar base de datos"
#define BD_NO_ABRE 2       // "No se puede abrir el fichero"
#define BD_VERSION 3       // "Version de fich. incompatible"
#define BD_POSICION 4      // "No se pudo acceder a esa posicion."
#define BD_SIN_FICHERO 5   // "No hay base de datos en uso..."
#define BD_TAMANOS 6       // "Tamanos de estructuras no coinciden"
#define BD_MEMORIA 7       // "Memoria insuficiente. Operacion cancelada"
#define BD_NO_PERMITIDA 8  // "Acceso de operacion no permitida."

// Los textos de los nueve codigos, en bytes de la pagina 850.
extern const char* const MensajesBDatos[9];

// Tamanos fijos del formato.
#define BD_TAM_CABECERA 245
#define BD_TAM_ENTRADA 5
#define BD_ENTRADA_VIVA 0x20
#define BD_ENTRADA_LIBRE 0x2A

#pragma pack(push, 1)
// Bloque del llamador dentro de la cabecera (217 bytes).
struct YourHeader {
    char ProgName[15]; // sin NUL por obligacion
    char VerHi;
    char VerLow;
    char Other[200]; // bloque libre de SalvaDatosUsuario / CargaDatosUsuario
};

// Cabecera del fichero (245 bytes en el desplazamiento 0); enteros de 32 bits little-endian.
struct Header {
    char NBD[13];  // "BDatos::ZQ::" y un NUL
    char Eof_Code; // 0x1A
    char VerHi;    // 1
    char VerLow;   // 0
    YourHeader MyHeader;
    int32_t NRegistros; // registros vivos
    int32_t NRegTotal;  // huecos del fichero, vivos y libres
    int32_t SizeReg;    // tamano del registro
};

// Entrada de indice (5 bytes al principio de cada hueco).
struct BTree {
    char code;   // 0x20 viva, 0x2A libre
    int32_t pos; // hueco cuyos bytes designa
};
#pragma pack(pop)

static_assert(sizeof(YourHeader) == 217, "YourHeader debe ocupar 217 bytes");
static_assert(sizeof(Header) == BD_TAM_CABECERA, "Header debe ocupar 245 bytes");
static_assert(sizeof(BTree) == BD_TAM_ENTRADA, "BTree debe ocupar 5 bytes");

// Funcion de comparacion de la ordenacion: negativo si el primero va antes.
typedef int (*FuncionComparaReg)(const void* a, const void* b);

// Fuente de los registros de AnadeLote: 1 con el siguiente en registro, 0 si no quedan, -1 para
// dejarlo sin anadir ninguno.
typedef int (*FuenteLote)(void* dato, void* registro);

class BDatos {
  public:
    char lError;         // codigo del ultimo error; no se borra en las operaciones buenas
    char cError[80];     // su texto, terminado en NUL
    YourHeader MyHeader; // lo copia AbrirReg en la cabecera antes de abrir
    char filename[80];   // nombre del fichero; ninguna operacion lo usa (lo muestra un error)
    int eSistema;        // causa del ultimo error en el sistema (errno); 0 si no la hubo
    char cCausa[80];     // su texto en castellano (pagina 850); vacio si no la hubo

    BDatos();
    ~BDatos();

    int AbrirReg(const char* file, long sizereg);
    void CerrarReg();
    int LeeReg(void* dato, long pos);
    int EscribeReg(const void* dato, long pos);
    long Registros();
    long NRegTotal();
    long RegActual();
    void ObtenError(int code);
    void SalvaDatosUsuario(const void* Datos);
    void CargaDatosUsuario(void* Datos, unsigned char size);
    int InsReg(const void* dato, long pos, char ab);
    int DelReg(long pos);
    int ShortReg();
    int SortReg(FuncionComparaReg fcmp);
    int SortRegi(FuncionComparaReg fcmp, long izquierda, long derecha);
    // Anade al final los cuantos registros de siguiente en una sola operacion: al volver con 0
    // estan todos en el disco; si falla o se deja, el fichero queda con los registros de antes.
    int AnadeLote(FuenteLote siguiente, void* dato, long cuantos);
    // Varias escrituras como una sola operacion, entera o nada: lo que se haga entre
    // EmpiezaOperacion y AcabaOperacion(true) llega al disco de una vez (un diario, no uno por
    // escritura); AcabaOperacion(false), o un fallo dentro, deja el fichero como estaba.
    int EmpiezaOperacion();
    int AcabaOperacion(bool confirma);

  private:
    int handle_BDatos;   // descriptor del fichero abierto, -1 sin el
    Header BDatosHeader; // copia en memoria de la cabecera; se escribe siempre entera
    long NRegActual;     // ultima posicion leida, escrita o insertada
    char rError;         // 1 = sin fichero abierto, 0 = abierto
    char* A;             // registro pivote, solo mientras ordena
    char* B;             // registro explorado, solo mientras ordena

    int Falla(int code);
    void Empieza();
    // Una operacion que no se acaba: se descarta lo escrito y la cabecera vuelve a la de antes.
    int Anula(const Header& antes, int code);

    // La costura de las pruebas del motor (tests/comun/bdatos_prueba.h): mira y pone el estado
    // de dentro que ninguna operacion deja ver.
    friend struct BDatosPrueba;
};
