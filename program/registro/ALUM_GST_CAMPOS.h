// El registro de antiguos alumnos y la tabla de sus campos: donde vive cada uno en el registro,
// de que clase es, donde y como sale en la ficha, en la lista y en la busqueda, su ayuda, como
// se imprime y su columna del CSV. Lo usan la pantalla de fichas, la busqueda, los listados,
// las etiquetas y la herramienta de datos, que no compila nada de pantalla.
//
// Un campo nuevo es una fila de la tabla (ALUM_GST_CAMPOS.cpp) y su sitio en la pantalla. Uno
// que no esta en un sitio fijo del registro da sus funciones lee y pon, que se usan en vez del
// desplazamiento; uno del bloque de datos ampliados (CAMPO_AMPLIADO) da solo su nombre en el
// bloque, y lo convierte quien conoce el bloque, que esta encima de este cuarto.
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

// Un texto leido de un fichero puede venir sin su terminador: se trabaja con una copia
// terminada que nunca lee mas alla del campo.
struct TextoCampo {
    char t[64]; // el campo de texto mas largo del registro tiene 38 bytes; el correo, 60
};
const char* TextoSeguroN(TextoCampo& t, const char* campo, size_t n);
template <size_t N> const char* TextoSeguro(TextoCampo& t, const char (&campo)[N]) {
    return TextoSeguroN(t, campo, N);
}
// Numeros tecleados: blancos delante, signo opcional y cifras hasta la primera que no lo sea;
// sin cifras da 0. El entero da la vuelta en 32 bits.
int32_t ConvierteEntero(const char* texto);
double ConvierteReal(const char* texto);

// Clase de un campo: como se guarda en el registro.
enum ClaseCampo {
    CAMPO_TEXTO,     // arreglo de texto; uno que lo llena va sin terminador
    CAMPO_ENTERO32,  // int32_t
    CAMPO_NATURAL32, // uint32_t
    CAMPO_ENTERO16,  // int16_t
    CAMPO_ENTERO8,   // int8_t
    CAMPO_DOBLE,     // double con un numero entero
    CAMPO_NOTAS,     // lineas de texto de tamano fijo, una detras de otra
    CAMPO_POSICION,  // no se guarda: la posicion del registro en el fichero
    // Un dato del bloque de datos ampliados de FuturaAmpliacion, por el nombre de su fila (el del
    // campo del bloque). Las conversiones de aqui no lo tocan: lo leen y lo guardan la pagina
    // "Mas datos" y el CSV, que conocen el bloque.
    CAMPO_AMPLIADO,
};

// Rectangulo de la pantalla, esquinas incluidas.
struct Rectangulo {
    int x0, y0, x1, y1;
};

// Sitio del campo en la ficha (el detalle) o en la busqueda.
struct SitioCampo {
    int indice; // columna de la ficha (4..17) o fila de la busqueda (0..3); -1 sin sitio
    Rectangulo r;
    const char* formato; // como se muestra (printf con el valor de su clase)
    int lmax;            // lo que se deja teclear; 0 si no se edita
    bool pequena;        // con la letra pequena a tamano 4
    int pagina;          // pagina de la ficha: 1 la de siempre
};

// Columna del campo en la lista de nueve filas de arriba (las filas las pone la lista).
struct ColumnaLista {
    int indice; // 0..3; -1 si no sale en la lista
    int x0, x1;
    const char* formato;
    bool pequena;
};

struct CampoAlum {
    int numero;         // numero del campo, su fila en la tabla
    const char* nombre; // el del registro
    size_t desplazamiento;
    size_t tamano; // de un texto o de cada linea de las notas; 0 los numeros
    int lineas;    // de las notas; 1 los demas
    ClaseCampo clase;
    SitioCampo ficha;
    const char* ayuda; // la linea de ayuda de abajo
    ColumnaLista lista;
    const char* csv; // columna del CSV (de las notas, con el numero de la linea detras); nulo si
                     // no se exporta
    SitioCampo busca;
    const char* impreso; // como lo escriben los listados y la ficha impresa; nulo los textos
    // Un campo que no vive en un sitio fijo del registro: su texto y como se guarda.
    const char* (*lee)(const AntiguosAlumnos& a, TextoCampo& t);
    void (*pon)(AntiguosAlumnos& a, const char* texto);
    // Como lo nombra un aviso de su pagina ("El IBAN no se ha guardado"); nulo si ninguno.
    const char* aviso = nullptr;
};

// Los campos, por su numero.
enum {
    CAMPO_CODIGOR,
    CAMPO_NOMBRE,
    CAMPO_APELLIDOS,
    CAMPO_DIRECCION,
    CAMPO_LOCALIDAD,
    CAMPO_PROVINCIA,
    CAMPO_CODPOSTAL,
    CAMPO_TELEFONO1,
    CAMPO_FAX,
    CAMPO_OFICINA,
    CAMPO_SUCURSAL,
    CAMPO_DIGCONTROL,
    CAMPO_NUMCUENTA,
    CAMPO_NOTAS_ALUM,
    CAMPO_FICHA,
    // Los de la segunda pagina ("Mas datos"), en el bloque de datos ampliados.
    CAMPO_CORREO,
    CAMPO_MOVIL,
    CAMPO_IBAN,
    CAMPO_BIC,
    CAMPO_MANDATO,
    CAMPO_FECHAMANDATO,
    NUM_CAMPOS_ALUM
};
extern const CampoAlum CAMPOS_ALUM[NUM_CAMPOS_ALUM];

// Columnas de la pantalla de fichas: 0..3 las de la lista, 4..17 las del detalle. Las de la
// segunda pagina empiezan tambien en la 4, en el orden del cursor.
const int COLUMNAS_ALUM = 18;
// El campo de una columna de la pantalla de fichas (las del detalle, de la pagina dada; la
// lista solo esta en la primera), de una fila de la busqueda; nulo si no hay.
const CampoAlum* alum_campo_columna(int columna, int pagina = 1);
const CampoAlum* alum_campo_busca(int fila);

// El valor de un campo con un formato de printf (el de su sitio o el impreso); posicion es el
// valor de CAMPO_POSICION. De las notas, la linea 0. De un CAMPO_AMPLIADO, ni este ni las dos
// siguientes: dejan el texto vacio y no guardan nada.
void alum_formatea(const CampoAlum& c, const AntiguosAlumnos& a, long posicion, const char* formato,
                   char* buf, size_t n);
// El texto con que empieza la edicion del campo: el texto, o el numero en cifras sin ceros
// delante; un numero que vale 0 empieza vacio (lo tecleado sigue al final del texto).
void alum_texto_edicion(const CampoAlum& c, const AntiguosAlumnos& a, char* buf, size_t n);
// Guarda en el campo lo tecleado: un texto sin pasar nunca de su tamano, un numero convertido
// como la ficha lo convierte (los enteros pequenos se quedan con sus bits bajos).
void alum_toma(const CampoAlum& c, AntiguosAlumnos& a, const char* texto);
// Los bytes de un campo de texto (o de la linea de las notas) dentro del registro; solo de los
// que tienen sitio fijo (sin lee ni pon, y no de los ampliados).
char* alum_texto(const CampoAlum& c, AntiguosAlumnos& a, int linea = 0);
const char* alum_texto(const CampoAlum& c, const AntiguosAlumnos& a, int linea = 0);

// Las nueve lineas de la etiqueta de un alumno, tal como se imprimen (la tirada de etiquetas
// del programa y la herramienta de datos).
void ImprimeEtiquetaAlum(FILE* f, const AntiguosAlumnos& a);
