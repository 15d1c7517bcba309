// Lo que el programa pide a la impresion aparte de la impresora del DOS: el fichero de los
// listados (en PDF si su nombre acaba en .pdf) y el aviso de que empieza y acaba una tirada de
// etiquetas, lo unico que la capa no puede saber mirando los bytes.
#pragma once
#include <cstdio>

// Fichero de salida de lo impreso, como un fichero del DOS abierto en modo texto ("w"); si el
// nombre acaba en .pdf (en cualquier mezcla de mayusculas) recibe las paginas en PDF, que se
// terminan al cerrarlo. Nulo si no se puede crear.
FILE* fichero_impresion(const char* nombre_dos);

// Empieza (true) o acaba (false) una tirada de etiquetas: lo que se imprima mientras tanto, en
// PDF, va a las celdas de la hoja de etiquetas, desde la etiqueta inicial de los ajustes.
void tirada_etiquetas(bool en_curso);

// ---- Para la capa ----
// Si hay una tirada en curso, y la celda (desde 0) en que sigue.
bool tirada_en_curso(void);
long tirada_celda(void);
// Un documento de la tirada acabo; la siguiente etiqueta va a la celda c.
void tirada_sigue_en(long c);
