// La cola de impresion de Windows: las impresoras de la cola por su nombre, paginas dibujadas
// con GDI (Courier New, cada caracter en su columna, las rayas como lineas) en el papel que se
// pide si el controlador lo acepta, y trabajos en bruto por el tipo de datos RAW.
#include "sistema.h"
#include "windows_texto.h"

#include <winspool.h>

#include <cmath>
#include <cstdio>
#include <vector>

// Prints through two separate paths. The raw path opens the printer, pushes bytes to the spooler
// in one call and reports any failure at once. The drawn path keeps its state in this structure
// between calls: sis_cola_abre creates it, pages are opened, drawn on and ended, and
// sis_cola_cierra ends or aborts the job and frees it. Drawing calls return nothing, so the first
// error is stored here and comes out when the job is closed. Positions arrive in points and become
// device pixels just before each GDI call.
struct TrabajoCola {
    HDC dc = nullptr;
    bool empezado = false; // StartDoc hecho
    // Once set, page and drawing calls do nothing and closing aborts the document instead of
    // ending it.
    bool mal = false;
    std::string motivo;
    double px_x = 0, px_y = 0;         // pixels por punto
    double origen_x = 0, origen_y = 0; // lo que la impresora no alcanza, en pixels
    HFONT fuente = nullptr;
    // Size in points of the font now selected, so text of the same size reuses it.
    double tamano_fuente = 0;
};

namespace {

// El motivo en palabras del sistema, con la llamada que fallo detras.
std::string fallo(const char* que) {
    // Call it straight after the failing call: another Win32 call in between, even a cleanup such
    // as ClosePrinter, may replace the thread's last error.
    return texto_de_windows(GetLastError()) + " (" + que + ")";
}

// Keeps only the first failure, because later ones tend to be consequences of it and would hide
// the real cause.
void falla(TrabajoCola* t, const char* que) {
    if (t->mal) return;
    t->motivo = fallo(que);
    t->mal = true;
}

// El modo del controlador con el papel pedido (en decimas de milimetro), o vacio si no lo acepta.
std::vector<char> modo_con_papel(std::wstring impresora, double ancho_pt, double alto_pt) {
    std::vector<char> modo;
    HANDLE h = nullptr;
    if (!OpenPrinterW(&impresora[0], &h, nullptr)) return modo;
    // With no buffer and mode 0 the call returns the bytes needed. That can exceed
    // sizeof(DEVMODEW), since drivers append private data, hence a vector of char rather than a
    // plain structure.
    LONG n = DocumentPropertiesW(nullptr, h, &impresora[0], nullptr, nullptr, 0);
    if (n > 0) {
        modo.resize(size_t(n));
        DEVMODEW* dm = reinterpret_cast<DEVMODEW*>(modo.data());
        if (DocumentPropertiesW(nullptr, h, &impresora[0], dm, nullptr, DM_OUT_BUFFER) == IDOK) {
            dm->dmFields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH | DM_ORIENTATION;
            // Zero hands the choice of paper to the width and length below. These are tenths of a
            // millimetre: an A4 width of 595.28 points / 72 * 254 gives 2100, that is 210 mm.
            dm->dmPaperSize = 0;
            dm->dmOrientation = DMORIENT_PORTRAIT;
            dm->dmPaperWidth = short(std::lround(ancho_pt / 72 * 254));
            dm->dmPaperLength = short(std::lround(alto_pt / 72 * 254));
            // Passes the edited mode back through the driver, which merges it with its own
            // settings in the same buffer. If it refuses, the empty result makes the caller use
            // the printer's defaults.
            if (DocumentPropertiesW(nullptr, h, &impresora[0], dm, dm,
                                    DM_IN_BUFFER | DM_OUT_BUFFER) != IDOK)
                modo.clear();
        } else {
            modo.clear();
        }
    }
    ClosePrinter(h);
    return modo;
}

int en_x(const TrabajoCola* t, double x) {
    // Device coordinates start at the printable area, not at the paper's edge, so the unreachable
    // margin is subtracted. At 600 dpi with an offset of 100 pixels, x = 72 points gives 600 - 100
    // = 500.
    return int(std::lround(x * t->px_x - t->origen_x));
}

int en_y(const TrabajoCola* t, double y) {
    return int(std::lround(y * t->px_y - t->origen_y));
}

void pon_fuente(TrabajoCola* t, double tamano) {
    if (t->fuente && tamano == t->tamano_fuente) return;
    // A negative height asks for the character height without internal leading, which is what a
    // point size means; a positive one would give smaller letters.
    HFONT f = CreateFontW(-int(std::lround(tamano * t->px_y)), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                          FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Courier New");
    if (!f) return;
    // The new font goes into the DC before the old one is deleted, because a GDI object must not
    // be deleted while it is selected.
    SelectObject(t->dc, f);
    if (t->fuente) DeleteObject(t->fuente);
    t->fuente = f;
    t->tamano_fuente = tamano;
}

} // namespace

bool sis_hay_cola(void) {
    return true;
}

std::string sis_impresora_predeterminada(void) {
    DWORD n = 0;
    // The first call only fetches the length, terminator included; it stays 0 when there is no
    // default printer.
    GetDefaultPrinterW(nullptr, &n);
    if (n == 0) return "";
    std::vector<wchar_t> b(n + 1, L'\0');
    if (!GetDefaultPrinterW(b.data(), &n)) return "";
    return utf8(std::wstring(b.data()));
}

bool sis_impresora_existe(const std::string& impresora) {
    if (impresora.empty()) return false;
    std::wstring w = ancho(impresora);
    HANDLE h = nullptr;
    if (!OpenPrinterW(&w[0], &h, nullptr)) return false;
    ClosePrinter(h);
    return true;
}

bool sis_imprime_en_bruto(const std::string& impresora, const std::string& titulo,
                          const std::string& bytes, std::string& motivo) {
    std::wstring w = ancho(impresora), tw = ancho(titulo);
    HANDLE h = nullptr;
    if (!OpenPrinterW(&w[0], &h, nullptr)) {
        motivo = fallo("OpenPrinter");
        return false;
    }
    DOC_INFO_1W di;
    di.pDocName = &tw[0];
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
                // Blocks of at most 64 KB: 150000 bytes go out as 65536, 65536 and 18928. The loop
                // advances by what was really written, so a partial write continues from where it
                // stopped.
                DWORD n = DWORD(bytes.size() - hecho > 65536 ? 65536 : bytes.size() - hecho);
                if (!WritePrinter(h, const_cast<char*>(bytes.data() + hecho), n, &escritos) ||
                    escritos == 0) {
                    // A successful call that writes nothing also ends here; otherwise the loop
                    // would never finish.
                    motivo = fallo("WritePrinter");
                    bien = false;
                }
                hecho += escritos;
            }
            // The page and the document are ended even after a failed write, but "bien" keeps
            // their errors from replacing the first reason.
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

TrabajoCola* sis_cola_abre(const std::string& impresora, const std::string& titulo, double ancho_pt,
                           double alto_pt) {
    // The job is returned even when opening fails, with its error stored, so the caller must pass
    // it to sis_cola_cierra in every case to learn the reason and free it.
    TrabajoCola* t = new TrabajoCola;
    std::wstring w = ancho(impresora), tw = ancho(titulo);
    std::vector<char> modo = modo_con_papel(w, ancho_pt, alto_pt);
    // Points inside "modo", which must therefore outlive the CreateDCW call. Null means the
    // printer's default settings.
    const DEVMODEW* dm = modo.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(modo.data());
    t->dc = CreateDCW(L"WINSPOOL", w.c_str(), nullptr, dm);
    if (!t->dc) {
        falla(t, "CreateDC");
        return t;
    }
    DOCINFOW di;
    ZeroMemory(&di, sizeof di);
    di.cbSize = sizeof di;
    di.lpszDocName = tw.c_str();
    if (StartDocW(t->dc, &di) <= 0) {
        falla(t, "StartDoc");
        return t;
    }
    t->empezado = true;
    t->px_x = GetDeviceCaps(t->dc, LOGPIXELSX) / 72.0;
    t->px_y = GetDeviceCaps(t->dc, LOGPIXELSY) / 72.0;
    t->origen_x = GetDeviceCaps(t->dc, PHYSICALOFFSETX);
    t->origen_y = GetDeviceCaps(t->dc, PHYSICALOFFSETY);
    // With baseline alignment, the y given to sis_cola_texto is the line the letters rest on, not
    // their top.
    SetTextAlign(t->dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    SetBkMode(t->dc, TRANSPARENT);
    SetTextColor(t->dc, RGB(0, 0, 0));
    return t;
}

void sis_cola_empieza_pagina(TrabajoCola* t) {
    if (!t->mal && StartPage(t->dc) <= 0) falla(t, "StartPage");
}

void sis_cola_raya(TrabajoCola* t, double x0, double y0, double x1, double y1, double grosor) {
    if (t->mal) return;
    int g = int(std::lround(grosor * t->px_x));
    // At least one pixel, so a very thin line still shows: 0.5 points at 600 dpi gives 4 pixels,
    // and 0.05 rounds to 0 and becomes 1.
    HPEN pluma = CreatePen(PS_SOLID, g < 1 ? 1 : g, RGB(0, 0, 0));
    HGDIOBJ antes = SelectObject(t->dc, pluma);
    MoveToEx(t->dc, en_x(t, x0), en_y(t, y0), nullptr);
    LineTo(t->dc, en_x(t, x1), en_y(t, y1));
    // The previous pen goes back first, so that ours is no longer selected when it is deleted.
    SelectObject(t->dc, antes);
    DeleteObject(pluma);
}

void sis_cola_texto(TrabajoCola* t, double x, double y, double tamano, double paso,
                    const std::string& texto) {
    if (t->mal || texto.empty()) return;
    pon_fuente(t, tamano);
    std::wstring w = ancho(texto);
    // Cada caracter en su columna: el avance de cada uno, sin que se acumule el redondeo.
    std::vector<INT> avances(w.size());
    // Each advance is the difference between two rounded column positions. With x = 0, no offset,
    // a step of 6 points and 200 dpi, columns fall at 0, 17, 33 and 50, so the advances are 17, 16
    // and 17; a fixed 17 would drift to 51.
    for (size_t i = 0; i < w.size(); i++)
        avances[i] = en_x(t, x + double(i + 1) * paso) - en_x(t, x + double(i) * paso);
    ExtTextOutW(t->dc, en_x(t, x), en_y(t, y), 0, nullptr, w.c_str(), UINT(w.size()),
                avances.data());
}

void sis_cola_acaba_pagina(TrabajoCola* t) {
    if (!t->mal && EndPage(t->dc) <= 0) falla(t, "EndPage");
}

// Frees the job whatever happens, so the pointer is dead afterwards. Cancelling returns false too,
// with an empty reason if nothing had failed before.
bool sis_cola_cierra(TrabajoCola* t, bool anula, std::string& motivo) {
    if (t->empezado) {
        if (t->mal || anula)
            AbortDoc(t->dc);
        else if (EndDoc(t->dc) <= 0)
            falla(t, "EndDoc");
    }
    // The DC goes first because the font is still selected in it.
    if (t->dc) DeleteDC(t->dc);
    if (t->fuente) DeleteObject(t->fuente);
    bool bien = !t->mal && !anula;
    motivo = t->motivo;
    delete t;
    return bien;
}
