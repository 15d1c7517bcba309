// Lo que el programa pide a la impresion aparte de la impresora del DOS: los trabajos, con su
// principio y su final; el fichero de los listados (en PDF si su nombre acaba en .pdf); y el
// aviso de que empieza y acaba una tirada de etiquetas, lo unico que la capa no puede saber
// mirando los bytes.
#pragma once
#include <cstdio>
#include <string>

// Un trabajo: lo que el programa escribe en su salida (stdprn, o un fichero de impresion) entre
// impresion_empieza e impresion_acaba. En la impresora es un trabajo de la orden (o de la cola),
// que sale entero al acabar; un fichero de impresion se cierra al acabar (EOF si no se pudo
// escribir). Una tirada que se para a preguntar (realinear el papel, cancelar) acaba su trabajo
// con impresion_pausa antes de la pregunta, para que la impresora imprima lo que tiene mientras
// la persona contesta, y empieza otro con impresion_sigue; un fichero sigue abierto. Lo que
// llega a stdprn fuera de un trabajo es uno que acaba en el siguiente final o al salir.
void impresion_empieza(FILE* salida);
void impresion_pausa(FILE* salida);
void impresion_sigue(FILE* salida);
int impresion_acaba(FILE* salida);

// Fichero de salida de lo impreso, como un fichero del DOS abierto en modo texto ("w"); si el
// nombre acaba en .pdf (en cualquier mezcla de mayusculas) recibe las paginas en PDF, que se
// terminan al cerrarlo (y solo entonces tiene su nombre). Se cierra con impresion_acaba. Un
// fichero que no se puede crear o escribir se cuenta como un trabajo que no llego a la impresora
// (impresora_fallo), con los bytes del listado guardados en el directorio de trabajo.
FILE* fichero_impresion(const char* nombre_dos);
// Un fichero del programa (ruta del DOS): un listado nunca se escribe encima, llegue por el
// nombre que llegue. Nulo: ninguno.
void fichero_impresion_protege(const char* nombre_dos);

// Empieza (true) o acaba (false) una tirada de etiquetas: lo que se imprima mientras tanto, en
// PDF, va a las celdas de la hoja de etiquetas, desde la etiqueta inicial de los ajustes.
void tirada_etiquetas(bool en_curso);

// ---- Para la capa ----
// La impresora del DOS. Orden nula: lp si lo hay (en PDF salvo en bruto), si no sin impresora;
// donde el sistema tiene cola de impresion, la impresora de la cola con ese nombre (nula: la
// predeterminada).
void impresora_configura(const char* orden, bool en_bruto, bool pdf);
// Al salir: acaba el trabajo que quede, espera a las ordenes y dice en la salida de errores los
// fallos sin contar.
void impresora_espera_todo(void);
// Si hay una tirada en curso, y la celda (desde 0) en que sigue.
bool tirada_en_curso(void);
long tirada_celda(void);
// Un documento de la tirada acabo; la siguiente etiqueta va a la celda c.
void tirada_sigue_en(long c);
// Un fichero de impresion que no se pudo escribir: se guardan sus bytes y se anota el fallo
// (nombre y causa en la pagina 850).
void impresion_anota_fallo_fichero(const std::string& nombre, const std::string& causa,
                                   const std::string& bytes, bool pdf);
