// Un documento PDF de lo impreso: los bytes del programa pasan por la maquetacion y cada pagina
// terminada se dibuja con cairo y sale por quien escribe el PDF.
#pragma once
#include <cstddef>
#include <string>

#include "dibujo_pdf.h"
#include "maqueta.h"
#include "papel.h"

struct DocumentoPdf {
    Maqueta maqueta;
    DibujoPdf* dibujo = nullptr;
};

// Empieza el documento con los ajustes dados; una tirada de etiquetas empieza en la celda dada
// (desde 0). Nulo, con el motivo, si no se puede dibujar.
DocumentoPdf* documento_abre(const AjustesPapel& a, bool etiquetas, long celda, EscribePdf escribe,
                             void* datos, std::string& motivo);
void documento_bytes(DocumentoPdf* d, const char* p, size_t n);
// Termina el PDF y libera d. celda_siguiente (si no es nulo): donde seguiria la tirada.
bool documento_cierra(DocumentoPdf* d, long* celda_siguiente);
