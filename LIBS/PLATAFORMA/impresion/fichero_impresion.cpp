// El fichero de salida de lo impreso: en modo texto del DOS, o en PDF si se llama *.pdf; y el
// estado de la tirada de etiquetas, que comparte con la impresora.
//
// El fichero se abre dentro del directorio de trabajo por su descriptor (ningun enlace ni cambio
// de nombres lo lleva fuera) y nunca es uno del programa. Lo que no se puede escribir (no se
// crea, el disco se llena, un limite de tamano...) no se pierde sin decirlo: se anota como un
// trabajo que no llego a la impresora, con los bytes del listado guardados aparte. Un PDF se
// escribe con otro nombre y solo entero toma el suyo.
#include "impresion.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "documento_pdf.h"
#include "dos_cp850.h"
#include "dos_ficheros.h"
#include "sistema.h"

namespace {

struct Tirada {
    bool en_curso = false;
    long celda = 0;
};
Tirada tirada;

// Errores que no son del sistema: el fichero es uno del programa (por otro nombre), o no se
// pudo hacer el PDF.
constexpr int ES_DEL_PROGRAMA = -1, SIN_PDF = -2;

struct Listado {
    std::string nombre_dos; // como esta en la configuracion
    std::string real;       // relativo al directorio de trabajo, al que se llego
    std::string temporal;   // PDF: el que se escribe, hasta que este entero
    int fd = -1;            // -1: no se pudo abrir, los bytes solo se guardan
    bool pdf = false;
    DocumentoPdf* doc = nullptr;
    bool doc_fallo = false; // no se pudo empezar el PDF
    std::string bytes;      // lo que el fichero tendria entero, por si hay que guardarlo
    int error = 0;          // la causa del primer fallo (0: ninguno)
};

std::vector<std::string>& protegidos() {
    static std::vector<std::string> p;
    return p;
}

void falla(Listado* l, int e) {
    if (l->error == 0) l->error = e ? e : EIO;
}

// Lo que va al fichero: se guarda tambien, y se escribe mientras no haya fallado nada.
void al_fichero(Listado* l, const char* p, size_t n) {
    l->bytes.append(p, n);
    if (l->fd >= 0 && l->error == 0 && !sis_escribe_todo(l->fd, p, n)) falla(l, errno);
}

bool escribe_pdf(const unsigned char* p, size_t n, void* datos) {
    al_fichero(static_cast<Listado*>(datos), reinterpret_cast<const char*>(p), n);
    return true;
}

bool empieza_pdf(Listado* l) {
    if (l->doc || l->doc_fallo) return l->doc != nullptr;
    std::string motivo;
    l->doc = documento_abre(ajustes_papel, tirada.en_curso, tirada.celda, escribe_pdf, l, motivo);
    if (!l->doc) {
        l->doc_fallo = true;
        fprintf(stderr, "alumnos: no se puede hacer el PDF: %s\n", motivo.c_str());
    }
    return l->doc != nullptr;
}

int64_t listado_escribe(void* dato, const char* buf, size_t n) {
    Listado* l = static_cast<Listado*>(dato);
    if (l->pdf) {
        if (!empieza_pdf(l)) return -1;
        documento_bytes(l->doc, buf, n);
        return int64_t(n);
    }
    // El modo texto del DOS: cada salto de linea es CR LF en el fichero.
    std::string t;
    t.reserve(n + 16);
    for (size_t i = 0; i < n; i++) {
        if (buf[i] == '\n') t += '\r';
        t += buf[i];
    }
    al_fichero(l, t.data(), t.size());
    return int64_t(n);
}

// La causa de un fallo, en la pagina 850, para el aviso.
std::string causa(int error) {
    if (error == ES_DEL_PROGRAMA) return "es un fichero del programa";
    if (error == SIN_PDF) return "no se pudo hacer el PDF";
    // Un fichero que falta se crea: lo que no existe es su carpeta.
    if (error == ENOENT) return "no existe su carpeta";
    std::string cp850;
    if (!utf8_a_cp850(sis_texto_error(error), cp850)) cp850 = "error del sistema";
    return cp850;
}

int listado_cierra(void* dato) {
    Listado* l = static_cast<Listado*>(dato);
    if (l->pdf) {
        bool bien = empieza_pdf(l);
        if (l->doc) {
            long c = 0;
            bien = documento_cierra(l->doc, &c) && bien;
            tirada_sigue_en(c);
        }
        if (!bien) falla(l, SIN_PDF);
    }
    const std::string& trabajo = dos_directorio_trabajo();
    if (l->fd >= 0) {
        if (l->error == 0 && !sis_sincroniza(l->fd)) falla(l, errno);
        if (!sis_cierra(l->fd)) falla(l, errno);
        l->fd = -1;
        if (l->pdf) {
            // Solo un PDF entero toma su nombre; uno a medias no se deja.
            if (l->error == 0 && !sis_renombra_dentro(trabajo, l->temporal, l->real))
                falla(l, errno);
            if (l->error == 0)
                sis_sincroniza_directorio(trabajo);
            else
                sis_borra_dentro(trabajo, l->temporal);
        }
    }
    bool bien = l->error == 0;
    if (l->error != 0)
        impresion_anota_fallo_fichero(l->nombre_dos, causa(l->error), l->bytes, l->pdf);
    delete l;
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

// El descriptor es uno de los ficheros del programa, llamado de otro modo (un enlace duro, o un
// nombre cambiado mientras tanto).
bool es_del_programa(int fd) {
    IdFichero id, otro;
    if (!sis_id_fd(fd, id)) return false;
    for (const std::string& p : protegidos())
        if (sis_id(dos_ruta(p.c_str(), false), otro) && otro == id) return true;
    return false;
}

// Abre el fichero del listado: el de texto tal cual (se vacia ya comprobado); el PDF, uno nuevo
// junto al suyo. Lo que falla queda en l->error.
void abre(Listado* l) {
    const std::string& trabajo = dos_directorio_trabajo();
    std::string relativa = dos_ruta_relativa(l->nombre_dos.c_str());
    bool creado = false;
    int fd = sis_abre_dentro(trabajo, relativa, !l->pdf, &creado, &l->real);
    if (fd < 0 && !(l->pdf && errno == ENOENT)) {
        falla(l, errno);
        return;
    }
    if (fd >= 0 && es_del_programa(fd)) {
        sis_cierra(fd);
        falla(l, ES_DEL_PROGRAMA);
        return;
    }
    if (!l->pdf) {
        if (!sis_trunca(fd, 0)) {
            falla(l, errno);
            sis_cierra(fd);
            return;
        }
        l->fd = fd;
        return;
    }
    if (fd >= 0) sis_cierra(fd);
    l->fd = sis_crea_junto(trabajo, l->real, "nuevo", l->temporal);
    if (l->fd < 0) falla(l, errno);
}

} // namespace

void fichero_impresion_protege(const char* nombre_dos) {
    if (nombre_dos)
        protegidos().push_back(nombre_dos);
    else
        protegidos().clear();
}

FILE* fichero_impresion(const char* nombre) {
    Listado* l = new Listado;
    l->nombre_dos = nombre;
    l->pdf = acaba_en_pdf(nombre);
    abre(l);
    FuncionesFlujo fn = {nullptr, listado_escribe, nullptr, listado_cierra};
    FILE* s = sis_flujo_propio(l, "w", fn);
    // Sin memoria intermedia: cada escritura llega al fichero al volver, como en el DOS.
    if (s) setvbuf(s, nullptr, _IONBF, 0);
    if (!s) {
        if (l->fd >= 0) sis_cierra(l->fd);
        if (!l->temporal.empty()) sis_borra_dentro(dos_directorio_trabajo(), l->temporal);
        delete l;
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
