// La cola de impresion de Windows: las paginas maquetadas se dibujan con GDI en la impresora
// (Courier New al tamano de la maqueta, cada caracter en su columna, las rayas de los
// recuadros con lineas), y los trabajos en bruto van por el tipo de datos RAW de la cola.
#include "cola_impresion.h"

#include <windows.h>
#include <winspool.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "dibujo_pdf.h"
#include "dos_cp850.h"
#include "maqueta.h"

namespace {

// Prints a job on a Windows printer queue, either as pages drawn with GDI or as raw bytes. For
// pages, cola_en_paginas feeds the bytes to the layout, which hands each page back to
// dibuja_pagina with a DibujoGdi that holds the device context, scale, font and failure. The first
// page opens the context and the queue document, since the paper size comes from it, and
// cola_en_paginas closes both after the layout ends.
const wchar_t* const TITULO = L"Antiguos alumnos";

std::wstring ancho(const std::string& s) {
    if (s.empty()) return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), &w[0], n);
    return w;
}

std::string estrecho(const wchar_t* w) {
    // The length -1 makes Windows count the terminator too, so a two-letter name gives n = 3 and
    // the result is cut to 2; n is 0 on failure and 1 for an empty string.
    int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return "";
    std::string s(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w, -1, &s[0], n, nullptr, nullptr);
    s.resize(size_t(n - 1));
    return s;
}

// Call it right after the failing function, before another Windows call replaces the last error.
std::string fallo(const char* que) {
    char b[64];
    std::snprintf(b, sizeof b, "%s: error %lu", que, (unsigned long)GetLastError());
    return b;
}

struct DibujoGdi {
    std::wstring impresora;
    HDC dc = nullptr;
    bool empezado = false; // StartDoc hecho
    bool mal = false;
    std::string motivo;
    double px_x = 0, px_y = 0;         // pixels por punto
    double origen_x = 0, origen_y = 0; // lo que la impresora no alcanza, en pixels
    HFONT fuente = nullptr;
    double tamano_fuente = 0;
};

// El papel que pide la maqueta, si el controlador lo acepta (Microsoft Print to PDF, si).
std::vector<char> modo_con_papel(const std::wstring& impresora, double ancho_pt, double alto_pt) {
    std::vector<char> modo;
    HANDLE h = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(impresora.c_str()), &h, nullptr)) return modo;
    wchar_t* nombre = const_cast<wchar_t*>(impresora.c_str());
    // With no buffer the call returns the size needed, which includes the driver's private data,
    // so a plain DEVMODEW could be too small.
    LONG n = DocumentPropertiesW(nullptr, h, nombre, nullptr, nullptr, 0);
    if (n > 0) {
        modo.resize(size_t(n));
        DEVMODEW* dm = reinterpret_cast<DEVMODEW*>(modo.data());
        if (DocumentPropertiesW(nullptr, h, nombre, dm, nullptr, DM_OUT_BUFFER) == IDOK) {
            dm->dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_ORIENTATION;
            // Zero leaves the size to the width and length below.
            dm->dmPaperSize = 0;
            dm->dmOrientation = DMORIENT_PORTRAIT;
            // Decimas de milimetro.
            dm->dmPaperWidth = short(std::lround(ancho_pt / 72 * 254));
            // For 842 points, 842 / 72 * 254 is 2970.4, stored as 2970, or 297 mm.
            dm->dmPaperLength = short(std::lround(alto_pt / 72 * 254));
            // The driver merges the request into its own settings; if it refuses, the empty result
            // makes empieza open the printer with its defaults.
            if (DocumentPropertiesW(nullptr, h, nombre, dm, dm, DM_IN_BUFFER | DM_OUT_BUFFER) !=
                IDOK)
                modo.clear();
        } else {
            modo.clear();
        }
    }
    ClosePrinter(h);
    return modo;
}

bool empieza(DibujoGdi& d, const Pagina& p) {
    std::vector<char> modo = modo_con_papel(d.impresora, p.ancho, p.alto);
    const DEVMODEW* dm = modo.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(modo.data());
    d.dc = CreateDCW(L"WINSPOOL", d.impresora.c_str(), nullptr, dm);
    if (!d.dc) {
        d.motivo = fallo("CreateDC");
        return false;
    }
    DOCINFOW di;
    ZeroMemory(&di, sizeof di);
    di.cbSize = sizeof di;
    di.lpszDocName = TITULO;
    // On failure empezado stays false, so the document is neither ended nor aborted, but
    // cola_en_paginas still deletes the context.
    if (StartDocW(d.dc, &di) <= 0) {
        d.motivo = fallo("StartDoc");
        return false;
    }
    d.empezado = true;
    d.px_x = GetDeviceCaps(d.dc, LOGPIXELSX) / 72.0;
    d.px_y = GetDeviceCaps(d.dc, LOGPIXELSY) / 72.0;
    // GDI counts from the corner of the printable area, the layout from the corner of the sheet;
    // en_x and en_y subtract this margin.
    d.origen_x = GetDeviceCaps(d.dc, PHYSICALOFFSETX);
    d.origen_y = GetDeviceCaps(d.dc, PHYSICALOFFSETY);
    SetTextAlign(d.dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    SetBkMode(d.dc, TRANSPARENT);
    SetTextColor(d.dc, RGB(0, 0, 0));
    return true;
}

// At 600 dots per inch px_x is 8.33, so x = 72 with an unreachable margin of 100 pixels gives 600
// - 100 = 500.
int en_x(const DibujoGdi& d, double x) {
    return int(std::lround(x * d.px_x - d.origen_x));
}

int en_y(const DibujoGdi& d, double y) {
    return int(std::lround(y * d.px_y - d.origen_y));
}

void pon_fuente(DibujoGdi& d, double tamano) {
    if (d.fuente && tamano == d.tamano_fuente) return;
    // A negative height asks for the letter size without the internal leading: 10 points at 600
    // dots per inch give -83.
    HFONT f = CreateFontW(-int(std::lround(tamano * d.px_y)), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                          FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
    if (!f) return;
    // The new font is selected before the old one is deleted, because a font still selected in a
    // context must not be deleted.
    SelectObject(d.dc, f);
    if (d.fuente) DeleteObject(d.fuente);
    d.fuente = f;
    d.tamano_fuente = tamano;
}

void dibuja_pagina(const Pagina& p, void* datos) {
    DibujoGdi& d = *static_cast<DibujoGdi*>(datos);
    if (d.mal) return;
    if (!d.dc && !empieza(d, p)) {
        d.mal = true;
        return;
    }
    if (StartPage(d.dc) <= 0) {
        d.motivo = fallo("StartPage");
        d.mal = true;
        return;
    }
    for (const Raya& r : p.rayas) {
        int grosor = int(std::lround(r.grosor * d.px_x));
        HPEN pluma = CreatePen(PS_SOLID, grosor < 1 ? 1 : grosor, RGB(0, 0, 0));
        HGDIOBJ antes = SelectObject(d.dc, pluma);
        MoveToEx(d.dc, en_x(d, r.x0), en_y(d, r.y0), nullptr);
        LineTo(d.dc, en_x(d, r.x1), en_y(d, r.y1));
        SelectObject(d.dc, antes);
        DeleteObject(pluma);
    }
    for (const TrozoTexto& t : p.textos) {
        pon_fuente(d, t.tamano);
        std::wstring w = ancho(cp850_a_utf8(t.bytes));
        // Cada caracter en su columna: el avance de cada uno, sin que se acumule el redondeo.
        std::vector<INT> avances(w.size());
        // With a step of 5 points at 600 dots per inch, columns starting at pixel 0 fall on 0, 42,
        // 83 and 125, so the advances are 42, 41 and 42.
        for (size_t i = 0; i < w.size(); i++)
            avances[i] = en_x(d, t.x + double(i + 1) * t.paso) - en_x(d, t.x + double(i) * t.paso);
        ExtTextOutW(d.dc, en_x(d, t.x), en_y(d, t.y), 0, nullptr, w.c_str(), UINT(w.size()),
                    avances.data());
    }
    if (EndPage(d.dc) <= 0) {
        d.motivo = fallo("EndPage");
        d.mal = true;
    }
}

} // namespace

bool cola_disponible(void) {
    return true;
}

std::string cola_predeterminada(void) {
    DWORD n = 0;
    // This call only asks for the length, terminator included; n stays 0 when there is no default
    // printer.
    GetDefaultPrinterW(nullptr, &n);
    if (n == 0) return "";
    std::vector<wchar_t> b(n + 1, L'\0');
    if (!GetDefaultPrinterW(b.data(), &n)) return "";
    return estrecho(b.data());
}

bool cola_existe(const std::string& impresora) {
    if (impresora.empty()) return false;
    std::wstring w = ancho(impresora);
    HANDLE h = nullptr;
    if (!OpenPrinterW(&w[0], &h, nullptr)) return false;
    ClosePrinter(h);
    return true;
}

bool cola_en_bruto(const std::string& impresora, const std::string& bytes, std::string& motivo) {
    std::wstring w = ancho(impresora);
    HANDLE h = nullptr;
    if (!OpenPrinterW(&w[0], &h, nullptr)) {
        motivo = fallo("OpenPrinter");
        return false;
    }
    DOC_INFO_1W di;
    di.pDocName = const_cast<wchar_t*>(TITULO);
    di.pOutputFile = nullptr;
    di.pDatatype = const_cast<wchar_t*>(L"RAW");
    bool bien = false;
    if (StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&di)) == 0) {
        motivo = fallo("StartDocPrinter");
    } else {
        if (!StartPagePrinter(h)) {
            motivo = fallo("StartPagePrinter");
        } else {
            bien = true;
            size_t hecho = 0;
            while (bien && hecho < bytes.size()) {
                DWORD escritos = 0;
                // Blocks of at most 65536 bytes: 150000 bytes go as 65536, 65536 and 18928 if each
                // is taken whole.
                DWORD n = DWORD(bytes.size() - hecho > 65536 ? 65536 : bytes.size() - hecho);
                // Zero bytes written counts as a failure too, since the loop would otherwise never
                // advance.
                if (!WritePrinter(h, const_cast<char*>(bytes.data() + hecho), n, &escritos) ||
                    escritos == 0) {
                    motivo = fallo("WritePrinter");
                    bien = false;
                }
                hecho += escritos;
            }
            // The page and the document are ended even after a failed write, but the first reason
            // is the one kept.
            if (!EndPagePrinter(h) && bien) {
                motivo = fallo("EndPagePrinter");
                bien = false;
            }
        }
        if (!EndDocPrinter(h) && bien) {
            motivo = fallo("EndDocPrinter");
            bien = false;
        }
    }
    ClosePrinter(h);
    return bien;
}

bool cola_en_paginas(const std::string& impresora, const AjustesPapel& a, bool etiquetas,
                     long celda, const std::string& bytes, long* celda_siguiente,
                     std::string& motivo) {
    DibujoGdi d;
    d.impresora = ancho(impresora);
    // Courier New tiene la caja de la Courier de los PDF de Windows: las mismas paginas.
    MetricaFuente m;
    std::string sin_motivo;
    pdf_metrica(m, sin_motivo);
    Maqueta maq;
    maqueta_empieza(maq, *a.papel, a.plantilla, etiquetas, celda, m, dibuja_pagina, &d);
    maqueta_bytes(maq, bytes.data(), bytes.size());
    long c = maqueta_termina(maq);
    if (celda_siguiente) *celda_siguiente = c;
    // If no page arrived, nothing was opened and the result is true.
    if (d.empezado) {
        if (d.mal)
            AbortDoc(d.dc);
        else if (EndDoc(d.dc) <= 0) {
            d.motivo = fallo("EndDoc");
            d.mal = true;
        }
    }
    // The context goes first, so the font is no longer selected when it is deleted.
    if (d.dc) DeleteDC(d.dc);
    if (d.fuente) DeleteObject(d.fuente);
    if (d.mal) motivo = d.motivo;
    return !d.mal;
}
