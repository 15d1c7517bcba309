// Dibujo de las paginas maquetadas en PDF sin cairo (la version de Windows): el PDF se escribe a
// mano, con la Courier que todo lector de PDF trae (no se incrusta ninguna fuente) y las letras
// en la codificacion WinAnsi. Cada pagina sale en cuanto llega.
#include "dibujo_pdf.h"

#include <cstdio>
#include <vector>

#include "dos_cp850.h"

struct DibujoPdf {
    EscribePdf escribe = nullptr;
    void* datos = nullptr;
    bool fallo = false;
    size_t escritos = 0;
    std::vector<size_t> objetos; // desplazamiento de cada objeto, desde el 1
    std::vector<int> paginas;    // numero de objeto de cada pagina
};

namespace {

// Objetos fijos: 1 el catalogo, 2 el arbol de paginas (se escribe al final), 3 la fuente.
const int CATALOGO = 1, ARBOL = 2, FUENTE = 3;

void escribe(DibujoPdf* d, const std::string& s) {
    if (d->fallo) return;
    if (!d->escribe((const unsigned char*)s.data(), s.size(), d->datos)) d->fallo = true;
    d->escritos += s.size();
}

void empieza_objeto(DibujoPdf* d, int n) {
    if (d->objetos.size() < size_t(n)) d->objetos.resize(size_t(n), 0);
    d->objetos[size_t(n - 1)] = d->escritos;
    escribe(d, std::to_string(n) + " 0 obj\n");
}

int objeto_nuevo(DibujoPdf* d) {
    d->objetos.push_back(0);
    return int(d->objetos.size());
}

std::string numero(double v) {
    char b[32];
    snprintf(b, sizeof b, "%.3f", v);
    return b;
}

// Los bytes de la pagina 850 en WinAnsi (Latin-1 para las letras del castellano), como cadena
// de PDF; lo que WinAnsi no tiene sale como '?'.
std::string cadena(const std::string& bytes) {
    std::string utf8 = cp850_a_utf8(bytes), r = "(";
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = (unsigned char)utf8[i];
        unsigned cp = c;
        size_t largo = 1;
        if (c >= 0xF0) {
            cp = 0x110000, largo = 4;
        } else if (c >= 0xE0) {
            cp = 0x110000, largo = 3;
        } else if (c >= 0xC0 && i + 1 < utf8.size()) {
            cp = ((c & 0x1Fu) << 6) | ((unsigned char)utf8[i + 1] & 0x3Fu), largo = 2;
        }
        i += largo;
        if (cp > 0xFF || (cp >= 0x80 && cp < 0xA0)) cp = '?';
        if (cp == '(' || cp == ')' || cp == '\\') r += '\\';
        if (cp < 0x20) cp = ' ';
        r += char(cp);
    }
    return r + ")";
}

} // namespace

bool pdf_metrica(MetricaFuente& m, std::string&) {
    m.avance = 0.6; // Courier: 600 de 1000 por caracter
    m.ascenso = 0.629;
    m.descenso = 0.157;
    return true;
}

DibujoPdf* pdf_abre(EscribePdf escribe_pdf, void* datos, std::string& motivo) {
    DibujoPdf* d = new DibujoPdf;
    d->escribe = escribe_pdf;
    d->datos = datos;
    d->objetos.resize(3, 0);
    escribe(d, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    empieza_objeto(d, FUENTE);
    escribe(d, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding "
               ">>\nendobj\n");
    if (d->fallo) {
        motivo = "no se puede escribir el PDF";
        delete d;
        return nullptr;
    }
    return d;
}

void pdf_pagina(DibujoPdf* d, const Pagina& p) {
    std::string c;
    for (const Raya& r : p.rayas)
        c += numero(r.grosor) + " w " + numero(r.x0) + " " + numero(p.alto - r.y0) + " m " +
             numero(r.x1) + " " + numero(p.alto - r.y1) + " l S\n";
    for (const TrozoTexto& t : p.textos) {
        // Cada caracter en su columna: el espacio entre letras completa el paso.
        double entre = t.paso - 0.6 * t.tamano;
        c += "BT /F1 " + numero(t.tamano) + " Tf " + numero(entre) + " Tc " + numero(t.x) + " " +
             numero(p.alto - t.y) + " Td " + cadena(t.bytes) + " Tj ET\n";
    }
    int contenido = objeto_nuevo(d);
    empieza_objeto(d, contenido);
    escribe(d,
            "<< /Length " + std::to_string(c.size()) + " >>\nstream\n" + c + "endstream\nendobj\n");
    int pagina = objeto_nuevo(d);
    empieza_objeto(d, pagina);
    escribe(d, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + numero(p.ancho) + " " +
                   numero(p.alto) + "] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                   std::to_string(contenido) + " 0 R >>\nendobj\n");
    d->paginas.push_back(pagina);
}

bool pdf_cierra(DibujoPdf* d) {
    std::string hijos;
    for (int p : d->paginas)
        hijos += std::to_string(p) + " 0 R ";
    empieza_objeto(d, ARBOL);
    escribe(d, "<< /Type /Pages /Kids [" + hijos + "] /Count " + std::to_string(d->paginas.size()) +
                   " >>\nendobj\n");
    empieza_objeto(d, CATALOGO);
    escribe(d, "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    size_t xref = d->escritos;
    std::string x = "xref\n0 " + std::to_string(d->objetos.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t o : d->objetos) {
        char b[32];
        snprintf(b, sizeof b, "%010zu 00000 n \n", o);
        x += b;
    }
    escribe(d, x + "trailer\n<< /Size " + std::to_string(d->objetos.size() + 1) +
                   " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
    bool bien = !d->fallo;
    delete d;
    return bien;
}
