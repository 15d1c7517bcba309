// Un documento PDF de lo impreso: maquetacion y dibujo juntos.
#include "documento_pdf.h"

namespace {

// Joins layout and PDF drawing: the bytes go into the layout, and each page it hands back through
// dibuja is drawn on the PDF that documento_abre opened and documento_cierra ends.
void dibuja(const Pagina& p, void* datos) {
    pdf_pagina(static_cast<DocumentoPdf*>(datos)->dibujo, p);
}

} // namespace

DocumentoPdf* documento_abre(const AjustesPapel& a, bool etiquetas, long celda, EscribePdf escribe,
                             void* datos, std::string& motivo) {
    MetricaFuente m;
    if (!pdf_metrica(m, motivo)) return nullptr;
    DocumentoPdf* d = new DocumentoPdf;
    d->dibujo = pdf_abre(escribe, datos, motivo);
    if (!d->dibujo) {
        delete d;
        return nullptr;
    }
    maqueta_empieza(d->maqueta, *a.papel, a.plantilla, etiquetas, celda, m, dibuja, d);
    return d;
}

void documento_bytes(DocumentoPdf* d, const char* p, size_t n) {
    maqueta_bytes(d->maqueta, p, n);
}

bool documento_cierra(DocumentoPdf* d, long* celda_siguiente) {
    // The layout ends before the PDF closes, so a page handed over by maqueta_termina still finds
    // it open.
    long c = maqueta_termina(d->maqueta);
    if (celda_siguiente) *celda_siguiente = c;
    bool bien = pdf_cierra(d->dibujo);
    delete d;
    return bien;
}
