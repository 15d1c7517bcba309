// alumnos-datos etiquetas y plantillas.
#include "datos_etiquetas.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ALUMMM_ETQ.h"
#include "datos_salida.h"
#include "dibujo_pdf.h"
#include "documento_pdf.h"
#include "sistema.h"

namespace {

// Returns the exit status so that a caller can report and leave in a single return.
int mal(const std::string& m) {
    fprintf(stderr, "alumnos-datos: %s\nPruebe «alumnos-datos --help».\n", m.c_str());
    return USO;
}

// Un numero de ficha como los de la ventana del rango: un entero de 32 bits, con signo si se
// quiere.
bool ficha(const std::string* v, const char* opcion, long& n, std::string& error) {
    // Without the option, n keeps the default that the caller put in it.
    if (!v) return true;
    char* fin = nullptr;
    errno = 0;
    long long x = strtoll(v->c_str(), &fin, 10);
    // strtoll stops at the first character it cannot use, so "12a" leaves fin on the "a". The
    // empty text needs its own test, because there fin already points at the terminator.
    if (v->empty() || *fin) {
        error = std::string(opcion) + " necesita un número de ficha, no «" + *v + "»";
        return false;
    }
    // ERANGE covers what does not fit in a long long, and the two limits cover the rest, such as
    // 3000000000. After them the conversion to long loses nothing, even where long has 32 bits.
    if (errno == ERANGE || x < INT32_MIN || x > INT32_MAX) {
        error = std::string(opcion) + ": «" + *v + "» está fuera de -2147483648..2147483647";
        return false;
    }
    n = (long)x;
    return true;
}

bool acaba_en_pdf(const std::string& s) {
    // Without this test size() - 4 would wrap around on a short name and substr would throw.
    if (s.size() < 4) return false;
    std::string fin = s.substr(s.size() - 4);
    for (char& c : fin)
        c = char(std::tolower((unsigned char)c));
    return fin == ".pdf";
}

// Los bytes que la etiqueta escribiria en la impresora, en memoria.
int64_t a_texto(void* dato, const char* p, size_t n) {
    // Write function of the stream in memory: it takes all the bytes and returns n, so the stream
    // sees a complete write.
    static_cast<std::string*>(dato)->append(p, n);
    return int64_t(n);
}

bool a_fichero(const unsigned char* p, size_t n, void* datos) {
    return fwrite(p, 1, n, static_cast<FILE*>(datos)) == n;
}

std::string mm(double v) {
    // %g drops useless zeros: 70.0 gives "70" and 37.5 keeps its decimal.
    char b[32];
    snprintf(b, sizeof b, "%g", v);
    return b;
}

} // namespace

int orden_etiquetas(const Analisis& a, const PeticionEtiquetas& p) {
    AjustesPapel aj;
    std::string error, motivo;
    if (!papel_lee_configuracion(papel_fichero_configuracion(), aj, error)) {
        fprintf(stderr, "alumnos-datos: %s\n", error.c_str());
        return USO;
    }
    // The options are laid over the configured settings first, and papel_comprueba then judges the
    // combination, since an initial label can only be checked against the template finally chosen.
    if (p.plantilla && !papel_pon_plantilla(*p.plantilla, "--plantilla", aj, motivo))
        return mal("--plantilla: " + motivo);
    if (p.inicial && !papel_pon_inicial(*p.inicial, "--inicial", aj, motivo))
        return mal("--inicial: " + motivo);
    if (!papel_comprueba(aj, error)) return mal(error);
    // Only an --inicial given in the command is refused here; a value that comes from the settings
    // does not stop a continuous template.
    if (p.inicial && aj.plantilla.continua)
        return mal("--inicial no vale con la plantilla continuo: sus etiquetas van una debajo de "
                   "otra, sin hoja");
    long n = a.h.NRegistros, desde = 1, hasta = n;
    if (!ficha(p.desde, "--desde", desde, error) || !ficha(p.hasta, "--hasta", hasta, error))
        return mal(error);
    // Como en la ventana del rango: antes de la primera es la primera, tras la ultima la ultima.
    if (desde < 1) desde = 1;
    // With 120 records, -5 to 500 becomes 1 to 120. From 130 on, hasta drops to 120 and the range
    // is empty, as it also is for a register without records (1 to 0). The test below then leaves
    // before the output is opened.
    if (hasta > n) hasta = n;
    if (desde > hasta) {
        fprintf(stderr,
                "alumnos-datos: ninguna ficha en ese rango (%s tiene %ld); no se ha escrito %s\n",
                a.ruta.c_str(), n, p.salida.c_str());
        return PROBLEMAS;
    }
    // Una plantilla propia con etiquetas pequenas deja la letra tan pequena que no se lee.
    MetricaFuente metrica;
    // If the font metrics cannot be obtained, only this warning is lost; the labels are still
    // attempted.
    if (aj.plantilla.propia && !aj.plantilla.continua && pdf_metrica(metrica, motivo)) {
        double t = maqueta_tamano_etiqueta(aj.plantilla, metrica, COLUMNAS_ETIQUETA);
        if (t < 6) {
            char b[16];
            snprintf(b, sizeof b, "%.1f", t);
            fprintf(stderr,
                    "alumnos-datos: aviso: con la plantilla «%s» la letra de las etiquetas es de "
                    "%s puntos, menos de 6: puede no leerse bien\n",
                    aj.plantilla.nombre.c_str(), b);
        }
    }
    if (sis_mismo_fichero(p.salida, a.ruta))
        return mal("la salida no puede ser el mismo fichero de registros");

    // Las etiquetas solo aparecen enteras: un fallo deja el fichero que hubiera.
    sis_errores_sin_senales();
    // This must be asked before opening the output, as it describes what was there earlier. A link
    // counts even if it leads nowhere.
    bool existia = sis_existe(p.salida) || sis_es_enlace(p.salida);
    const char* queda = existia ? "el fichero que había queda como estaba" : "no se ha creado";
    SalidaSegura s;
    if (!salida_abre(s, p.salida)) {
        fprintf(stderr, "alumnos-datos: no se puede escribir %s: %s; %s\n", p.salida.c_str(),
                s.error.c_str(), queda);
        return USO;
    }
    FILE* f = s.f;
    bool pdf = acaba_en_pdf(p.salida);
    DocumentoPdf* doc = nullptr;
    if (pdf) {
        // The third argument is the number of cells to leave blank on the first sheet: starting at
        // label 5 skips 4.
        doc = documento_abre(aj, true, aj.inicial - 1, a_fichero, f, motivo);
        if (!doc) {
            salida_cierra(s, false);
            fprintf(stderr, "alumnos-datos: no se puede hacer el PDF: %s\n", motivo.c_str());
            return USO;
        }
    }
    int fd = sis_abre(a.ruta, SIS_SOLO_LEER);
    // A failed open does not return at once: it skips the loop and goes through the same closing
    // steps as a failed read.
    bool bien = fd >= 0;
    std::string bytes;
    // ImprimeEtiquetaAlum writes to a FILE*, so it is given one whose bytes land in the string.
    // The PDF and the text output thus start from the same printer bytes.
    FILE* texto = sis_flujo_propio(&bytes, "w", {nullptr, a_texto, nullptr, nullptr});
    std::vector<char> reg;
    long hechas = 0;
    // Record numbers start at 1 and the entries at 0, hence k - 1. A failed read leaves by break,
    // which skips the increment of hechas.
    for (long k = desde; bien && texto && k <= hasta; k++, hechas++) {
        bien = lee_registro(fd, a, a.entradas[size_t(k - 1)].pos, reg);
        if (!bien) break;
        AntiguosAlumnos al;
        memcpy(&al, reg.data(), sizeof al);
        bytes.clear();
        ImprimeEtiquetaAlum(texto, al);
        // The stream may still hold part of the label in its buffer. Without this flush those
        // bytes would arrive late and be mixed into the next label.
        sis_vacia_flujo(texto);
        if (pdf) {
            documento_bytes(doc, bytes.data(), bytes.size());
        } else {
            // Como el fichero de impresion del programa: en modo texto, LF como CR LF.
            std::string t;
            for (char c : bytes)
                t += c == '\n' ? std::string("\r\n") : std::string(1, c);
            bien = fwrite(t.data(), 1, t.size(), f) == t.size();
        }
    }
    if (texto) sis_cierra_flujo(texto);
    // Without the stream in memory the loop did not run at all, and that has to count as a failure
    // instead of leaving an output without labels.
    bien = bien && texto;
    if (fd >= 0) sis_cierra(fd);
    // The call stands first in the && so that the document is closed even after a failure. It must
    // come before salida_cierra, because the document writes to the file that salida_cierra
    // closes.
    if (doc) bien = documento_cierra(doc, nullptr) && bien;
    // Passing bien as false is how the new output is discarded after any earlier failure.
    if (!salida_cierra(s, bien)) {
        if (s.fallo)
            fprintf(stderr, "alumnos-datos: no se pudo escribir %s: %s; %s\n", p.salida.c_str(),
                    s.error.c_str(), queda);
        else
            fprintf(stderr, "alumnos-datos: fallo al leer %s; no se ha escrito %s (%s)\n",
                    a.ruta.c_str(), p.salida.c_str(), queda);
        return USO;
    }
    if (!s.aviso.empty()) fprintf(stderr, "alumnos-datos: aviso: %s\n", s.aviso.c_str());
    std::string como = "en texto de impresora";
    if (pdf && aj.plantilla.continua) {
        como = "en PDF, una debajo de otra";
    } else if (pdf) {
        long celdas = plantilla_celdas(aj.plantilla);
        // Division rounded up, counting the cells skipped at the start: from label 5, 30 labels on
        // sheets of 24 give (4 + 30 + 23) / 24 = 2 sheets.
        long hojas = (aj.inicial - 1 + hechas + celdas - 1) / celdas;
        como = "en PDF, " + std::to_string(hojas < 1 ? 1 : hojas) + " hoja" +
               (hojas == 1 ? "" : "s") + " " + aj.plantilla.nombre + " desde la etiqueta " +
               std::to_string(aj.inicial);
    }
    printf("%ld etiquetas en %s (%s).\n", hechas, p.salida.c_str(), como.c_str());
    return BIEN;
}

int orden_plantillas(void) {
    printf("Plantillas de hojas de etiquetas, en milímetros sobre A4:\n\n");
    printf("nombre     etiquetas  tamaño         izquierda, arriba  paso\n");
    for (const Plantilla& t : plantillas_con_nombre()) {
        // A continuous template has no grid to show, so it gets a sentence instead of
        // measurements.
        if (t.continua) {
            printf("%-10s las etiquetas una debajo de otra, como líneas de texto\n",
                   t.nombre.c_str());
            continue;
        }
        // The temporary strings live until the end of the whole printf call, so their c_str()
        // pointers are valid while it prints.
        printf("%-10s %-10s %-14s %-18s %s\n", t.nombre.c_str(),
               (std::to_string(t.columnas) + " x " + std::to_string(t.filas)).c_str(),
               (mm(t.ancho) + " x " + mm(t.alto)).c_str(),
               (mm(t.izquierda) + ", " + mm(t.arriba)).c_str(),
               (mm(t.paso_x) + ", " + mm(t.paso_y)).c_str());
    }
    printf("\nUna plantilla propia se da con sus ocho números, entre comillas:\n"
           "columnas filas ancho alto izquierda arriba paso_horizontal paso_vertical\n"
           "(por ejemplo \"3 8 70 37 0 0,5 70 37\"); va en el papel de los ajustes.\n");
    return BIEN;
}
