// Dibujo de las paginas maquetadas en PDF con cairo y fontconfig.
#include "dibujo_pdf.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "dos_cp850.h"

// Writes laid-out pages as a PDF stream through cairo. pdf_abre ties a PDF surface to the caller's
// writer, pdf_pagina sizes and draws one page at a time, and pdf_cierra finishes the stream and
// frees the drawing. The font face found by cara is shared by pdf_metrica and the drawing, so the
// layout measures the same letters that the pages show. A refused write is remembered in the
// DibujoPdf until pdf_cierra reports it.
struct DibujoPdf {
    cairo_surface_t* superficie = nullptr;
    cairo_t* cr = nullptr;
    EscribePdf escribe = nullptr;
    void* datos = nullptr;
    bool fallo = false;
    bool alguna = false;
};

namespace {

const char* const FAMILIA = "DejaVu Sans Mono";

// La cara de la fuente, buscada una vez: DejaVu Sans Mono, o si falta la de paso fijo que
// fontconfig prefiera.
cairo_font_face_t* cara(std::string& motivo) {
    static cairo_font_face_t* c = nullptr;
    static std::string error;
    static bool buscada = false;
    if (!buscada) {
        // Set before the search, so a failure is not retried and later calls get the same error.
        buscada = true;
        FcInit();
        for (const char* nombre : {FAMILIA, "monospace"}) {
            FcPattern* pat = FcNameParse((const FcChar8*)nombre);
            FcConfigSubstitute(nullptr, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult r;
            // fontconfig returns the nearest font it has, even of another family, which is why the
            // result is checked before use.
            FcPattern* hallada = FcFontMatch(nullptr, pat, &r);
            FcPatternDestroy(pat);
            if (!hallada) continue;
            int espacio = 0;
            FcChar8* familia = nullptr;
            FcPatternGetInteger(hallada, FC_SPACING, 0, &espacio);
            FcPatternGetString(hallada, FC_FAMILY, 0, &familia);
            bool vale =
                espacio == FC_MONO || (familia && std::string((const char*)familia) == FAMILIA);
            if (vale) {
                c = cairo_ft_font_face_create_for_pattern(hallada);
                FcPatternDestroy(hallada);
                if (cairo_font_face_status(c) == CAIRO_STATUS_SUCCESS) break;
                cairo_font_face_destroy(c);
                c = nullptr;
            } else {
                FcPatternDestroy(hallada);
            }
        }
        if (!c)
            error = "no se encuentra la fuente DejaVu Sans Mono (paquete fonts-dejavu-core) "
                    "ni otra de paso fijo";
    }
    // Empty when the face was found. The static variable keeps the face, so callers must not
    // destroy it.
    motivo = error;
    return c;
}

// Hinting would round the advances to the device grid; pdf_metrica and pdf_abre both turn it off
// so that measures and drawing agree.
void opciones_sin_ajuste(cairo_font_options_t* o) {
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
}

cairo_status_t escribe(void* datos, const unsigned char* p, unsigned int n) {
    DibujoPdf* d = static_cast<DibujoPdf*>(datos);
    // After one refused write nothing more reaches the writer, and pdf_cierra returns false.
    if (d->fallo || !d->escribe(p, n, d->datos)) {
        d->fallo = true;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

void dibuja_texto(cairo_t* cr, const TrozoTexto& t) {
    cairo_set_font_size(cr, t.tamano);
    std::string utf8 = cp850_a_utf8(t.bytes);
    cairo_glyph_t* glifos = nullptr;
    int n = 0;
    cairo_text_cluster_t* grupos = nullptr;
    int ngrupos = 0;
    cairo_text_cluster_flags_t banderas;
    cairo_scaled_font_t* f = cairo_get_scaled_font(cr);
    if (cairo_scaled_font_text_to_glyphs(f, t.x, t.y, utf8.data(), int(utf8.size()), &glifos, &n,
                                         &grupos, &ngrupos, &banderas) != CAIRO_STATUS_SUCCESS)
        return;
    // Cada caracter en su columna, sea cual sea el avance de la fuente.
    if (size_t(n) == t.bytes.size())
        for (int i = 0; i < n; i++) {
            // With t.x = 50 and a step of 6, the third character goes at 50 + 2 * 6 = 62. If the
            // glyph count differs from the byte count, cairo's own positions stay.
            glifos[i].x = t.x + i * t.paso;
            glifos[i].y = t.y;
        }
    // The clusters tie the glyphs to the UTF-8 text, so the text in the PDF can be searched and
    // copied.
    cairo_show_text_glyphs(cr, utf8.data(), int(utf8.size()), glifos, n, grupos, ngrupos, banderas);
    cairo_glyph_free(glifos);
    cairo_text_cluster_free(grupos);
}

} // namespace

bool pdf_metrica(MetricaFuente& m, std::string& motivo) {
    cairo_font_face_t* c = cara(motivo);
    if (!c) return false;
    cairo_matrix_t tam, id;
    // Measured at size 1000 and divided by it, so the results are per unit of letter size: an
    // advance of 602 becomes 0.602.
    cairo_matrix_init_scale(&tam, 1000, 1000);
    cairo_matrix_init_identity(&id);
    cairo_font_options_t* o = cairo_font_options_create();
    opciones_sin_ajuste(o);
    cairo_scaled_font_t* f = cairo_scaled_font_create(c, &tam, &id, o);
    cairo_font_extents_t fe;
    cairo_text_extents_t te;
    cairo_scaled_font_extents(f, &fe);
    cairo_scaled_font_text_extents(f, "M", &te);
    m.avance = te.x_advance / 1000;
    m.ascenso = fe.ascent / 1000;
    m.descenso = fe.descent / 1000;
    cairo_scaled_font_destroy(f);
    cairo_font_options_destroy(o);
    return m.avance > 0;
}

DibujoPdf* pdf_abre(EscribePdf escribe_pdf, void* datos, std::string& motivo) {
    cairo_font_face_t* c = cara(motivo);
    if (!c) return nullptr;
    DibujoPdf* d = new DibujoPdf;
    d->escribe = escribe_pdf;
    d->datos = datos;
    // El tamano de cada pagina se pone al dibujarla.
    d->superficie = cairo_pdf_surface_create_for_stream(escribe, d, 595, 842);
    cairo_pdf_surface_set_metadata(d->superficie, CAIRO_PDF_METADATA_CREATOR,
                                   "alumnos, registro de antiguos alumnos");
    d->cr = cairo_create(d->superficie);
    if (cairo_status(d->cr) != CAIRO_STATUS_SUCCESS) {
        // El texto de cairo va en ingles.
        cairo_status_t e = cairo_status(d->cr);
        motivo = e == CAIRO_STATUS_NO_MEMORY
                     ? std::string("no queda memoria")
                     : "error " + std::to_string(int(e)) + " de la biblioteca de PDF";
        pdf_cierra(d);
        return nullptr;
    }
    cairo_set_font_face(d->cr, c);
    cairo_font_options_t* o = cairo_font_options_create();
    opciones_sin_ajuste(o);
    cairo_set_font_options(d->cr, o);
    cairo_font_options_destroy(o);
    return d;
}

void pdf_pagina(DibujoPdf* d, const Pagina& p) {
    cairo_t* cr = d->cr;
    // The size has to be set before anything is drawn on the page.
    cairo_pdf_surface_set_size(d->superficie, p.ancho, p.alto);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const TrozoTexto& t : p.textos)
        dibuja_texto(cr, t);
    // Square ends reach half the line width past each end, so lines that meet at a corner leave no
    // notch.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    for (const Raya& r : p.rayas) {
        cairo_set_line_width(cr, r.grosor);
        cairo_move_to(cr, r.x0, r.y0);
        cairo_line_to(cr, r.x1, r.y1);
        cairo_stroke(cr);
    }
    cairo_show_page(cr);
    d->alguna = true;
}

bool pdf_cierra(DibujoPdf* d) {
    if (d->cr) cairo_destroy(d->cr);
    // Finishing writes the rest of the PDF through escribe, so fallo is read only afterwards and d
    // is freed last.
    cairo_surface_finish(d->superficie);
    bool bien = !d->fallo && cairo_surface_status(d->superficie) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(d->superficie);
    delete d;
    return bien;
}
