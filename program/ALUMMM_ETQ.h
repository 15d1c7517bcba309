// Etiquetas de direcciones para un rango de fichas.
#pragma once
#include <cstdio>

#include "ALUM_GST.h"

void ImprimeEtiquetas(void);
// Pide la ficha inicial y la final (contadas desde 1) con NRegistros como limite.
void OptenPaginasIniFin(int* Inicio, int* Fin, int NRegistros);
// Las nueve lineas de la etiqueta de un alumno (ImprimeEtiquetaAlum), en ALUM_GST_CAMPOS.h.
