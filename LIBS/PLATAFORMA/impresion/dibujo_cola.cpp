// Dibujo de las paginas maquetadas en una impresora de la cola del sistema: cada pagina de la
// maqueta, con sus rayas y sus trozos de texto pasados a UTF-8, por las llamadas de la cola de
// sistema.h. El trabajo se abre con el papel de la primera pagina.
#include "dibujo_cola.h"

#include "dibujo_pdf.h"
#include "dos_cp850.h"
#include "maqueta.h"
#include "sistema.h"

namespace {

struct DibujoCola {
    std::string impresora;
    TrabajoCola* trabajo = nullptr;
};

void dibuja_pagina(const Pagina& p, void* datos) {
    DibujoCola& d = *static_cast<DibujoCola*>(datos);
    if (!d.trabajo) d.trabajo = sis_cola_abre(d.impresora, TITULO_TRABAJO, p.ancho, p.alto);
    sis_cola_empieza_pagina(d.trabajo);
    for (const Raya& r : p.rayas)
        sis_cola_raya(d.trabajo, r.x0, r.y0, r.x1, r.y1, r.grosor);
    for (const TrozoTexto& t : p.textos)
        sis_cola_texto(d.trabajo, t.x, t.y, t.tamano, t.paso, cp850_a_utf8(t.bytes));
    sis_cola_acaba_pagina(d.trabajo);
}

} // namespace

bool cola_en_paginas(const std::string& impresora, const AjustesPapel& a, bool etiquetas,
                     long celda, const std::string& bytes, long* celda_siguiente,
                     std::string& motivo) {
    DibujoCola d;
    d.impresora = impresora;
    // La fuente de la impresora tiene la caja de la de los PDF de esta version (Courier New y
    // la Courier del PDF en Windows): salen las mismas paginas.
    MetricaFuente m;
    std::string sin_motivo;
    pdf_metrica(m, sin_motivo);
    Maqueta maq;
    maqueta_empieza(maq, *a.papel, a.plantilla, etiquetas, celda, m, dibuja_pagina, &d);
    maqueta_bytes(maq, bytes.data(), bytes.size());
    long c = maqueta_termina(maq);
    if (celda_siguiente) *celda_siguiente = c;
    if (!d.trabajo) return true; // nada que dibujar
    return sis_cola_cierra(d.trabajo, false, motivo);
}
