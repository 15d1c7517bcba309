// Lo que el programa pide a la impresion aparte de la impresora del DOS: el fichero de los
// listados (en PDF si su nombre acaba en .pdf) y el aviso de que empieza y acaba una tirada de
// etiquetas, lo unico que la capa no puede saber mirando los bytes.
#pragma once
#include <cstdio>
#include <string>

// Fichero de salida de lo impreso, como un fichero del DOS abierto en modo texto ("w"); si el
// nombre acaba en .pdf (en cualquier mezcla de mayusculas) recibe las paginas en PDF, que se
// terminan al cerrarlo (y solo entonces tiene su nombre). Un fichero que no se puede crear o
// escribir se cuenta como un trabajo que no llego a la impresora (impresora_fallo), con los
// bytes del listado guardados en el directorio de trabajo; fclose da EOF.
FILE* fichero_impresion(const char* nombre_dos);
// Un fichero del programa (ruta del DOS): un listado nunca se escribe encima, llegue por el
// nombre que llegue. Nulo: ninguno.
void fichero_impresion_protege(const char* nombre_dos);

// Empieza (true) o acaba (false) una tirada de etiquetas: lo que se imprima mientras tanto, en
// PDF, va a las celdas de la hoja de etiquetas, desde la etiqueta inicial de los ajustes.
void tirada_etiquetas(bool en_curso);

// ---- Para la capa ----
// Si hay una tirada en curso, y la celda (desde 0) en que sigue.
bool tirada_en_curso(void);
long tirada_celda(void);
// Un documento de la tirada acabo; la siguiente etiqueta va a la celda c.
void tirada_sigue_en(long c);
// Un fichero de impresion que no se pudo escribir: se guardan sus bytes y se anota el fallo
// (nombre y causa en la pagina 850).
void impresion_anota_fallo_fichero(const std::string& nombre, const std::string& causa,
                                   const std::string& bytes, bool pdf);
