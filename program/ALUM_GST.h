// Registro de antiguos alumnos: la pantalla de fichas, la busqueda por ejemplo y los listados
// impresos (nombres, bancos y ficha). El registro y sus campos, en ALUM_GST_CAMPOS.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "ALUM_GST_CAMPOS.h"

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
void MatchDrawAlum(char Row, AntiguosAlumnos patron, char como);
void ObtenCoordenadasMatchAlum(char Row, int* X0, int* Y0, int* X1, int* Y1);
int Match_Alum(AntiguosAlumnos* A, AntiguosAlumnos* B); // 1 coincide, 0 no

// Listados: como 1 lista de nombres, 3 lista de bancos.
void ImprimeNombrees(char como);
void ImprimeCabeceraAlum(char como, FILE* file_out);
void ImprimeFichaAAlum(void);
int Comprueba_Impresora(void); // distinto de 0 si la impresora esta lista

// Ayudas propias del modulo.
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
