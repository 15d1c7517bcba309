// Etiquetas de direcciones para un rango de fichas.
#pragma once

void ImprimeEtiquetas(void);
// Pide la ficha inicial y la final (contadas desde 1) con NRegistros como limite.
void OptenPaginasIniFin(int* Inicio, int* Fin, int NRegistros);
