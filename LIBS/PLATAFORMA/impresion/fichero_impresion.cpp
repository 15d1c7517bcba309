// El fichero de salida de lo impreso: en modo texto del DOS, o en PDF si se llama *.pdf; y el
// estado de la tirada de etiquetas, que comparte con la impresora.
#include "impresion.h"

#include <cctype>
#include <cstring>
#include <string>

#include "documento_pdf.h"
#include "dos_ficheros.h"
#include "sistema.h"

namespace {

struct Tirada {
    bool en_curso = false;
    long celda = 0;
};
Tirada tirada;

// Un fichero PDF: el documento se empieza con el primer byte (la tirada de etiquetas ya se ha
// anunciado para entonces) y se termina al cerrar.
struct FicheroPdf {
    FILE* real = nullptr;
    DocumentoPdf* doc = nullptr;
    bool fallo = false;
};

bool escribe_real(const unsigned char* p, size_t n, void* datos) {
    return fwrite(p, 1, n, static_cast<FicheroPdf*>(datos)->real) == n;
}

bool empieza(FicheroPdf* f) {
    if (f->doc || f->fallo) return f->doc != nullptr;
    std::string motivo;
    f->doc = documento_abre(ajustes_papel, tirada.en_curso, tirada.celda, escribe_real, f, motivo);
    if (!f->doc) {
        f->fallo = true;
        fprintf(stderr, "alumnos: no se puede hacer el PDF: %s\n", motivo.c_str());
    }
    return f->doc != nullptr;
}

int64_t pdf_escribe(void* dato, const char* buf, size_t n) {
    FicheroPdf* f = static_cast<FicheroPdf*>(dato);
    if (!empieza(f)) return -1;
    documento_bytes(f->doc, buf, n);
    return int64_t(n);
}

int pdf_cierra(void* dato) {
    FicheroPdf* f = static_cast<FicheroPdf*>(dato);
    bool bien = empieza(f);
    if (f->doc) {
        long c = 0;
        bien = documento_cierra(f->doc, &c) && bien;
        tirada_sigue_en(c);
    }
    bien = fclose(f->real) == 0 && bien;
    delete f;
    return bien ? 0 : -1;
}

bool acaba_en_pdf(const char* nombre) {
    size_t n = strlen(nombre);
    if (n < 4) return false;
    std::string fin(nombre + n - 4);
    for (char& c : fin)
        c = char(std::tolower((unsigned char)c));
    return fin == ".pdf";
}

} // namespace

FILE* fichero_impresion(const char* nombre) {
    if (!acaba_en_pdf(nombre)) return dos_fopen(nombre, "w");
    FILE* real = dos_fopen(nombre, "wb");
    if (!real) return nullptr;
    FicheroPdf* f = new FicheroPdf;
    f->real = real;
    FuncionesFlujo fn = {nullptr, pdf_escribe, nullptr, pdf_cierra};
    FILE* s = sis_flujo_propio(f, "w", fn);
    if (!s) {
        fclose(real);
        delete f;
    }
    return s;
}

void tirada_etiquetas(bool en_curso) {
    tirada.en_curso = en_curso;
    tirada.celda = ajustes_papel.inicial - 1;
}

bool tirada_en_curso(void) {
    return tirada.en_curso;
}

long tirada_celda(void) {
    return tirada.celda;
}

void tirada_sigue_en(long c) {
    if (tirada.en_curso) tirada.celda = c;
}
