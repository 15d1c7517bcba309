// Etiquetas de direcciones para un rango de fichas.
#pragma once
#include <cstdio>

#include "ALUM_GST.h"

void ImprimeEtiquetas(void);
// Pide la ficha inicial y la final (contadas desde 1) con NRegistros como limite.
void OptenPaginasIniFin(int* Inicio, int* Fin, int NRegistros);
// Escribe las nueve lineas de la etiqueta de a.
void ImprimeEtiquetaAlum(FILE* f, const AntiguosAlumnos& a);
