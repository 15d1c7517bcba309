// Dibujo de las paginas maquetadas en PDF con cairo, en DejaVu Sans Mono (buscada con
// fontconfig). Cada pagina se escribe en cuanto llega, asi que la memoria no crece con las paginas.
#pragma once
#include <cstddef>
#include <string>

#include "maqueta.h"

// Recibe los bytes del PDF segun salen; false si no se pudieron escribir.
typedef bool (*EscribePdf)(const unsigned char* p, size_t n, void* datos);

struct DibujoPdf;

// Medidas de la fuente que se usa; false con el motivo si no hay fuente de paso fijo.
bool pdf_metrica(MetricaFuente& m, std::string& motivo);
// Nulo si no hay fuente o cairo no puede empezar (el motivo dice por que).
DibujoPdf* pdf_abre(EscribePdf escribe, void* datos, std::string& motivo);
void pdf_pagina(DibujoPdf* d, const Pagina& p);
// Termina el PDF y libera d; false si algo no se pudo escribir.
bool pdf_cierra(DibujoPdf* d);
