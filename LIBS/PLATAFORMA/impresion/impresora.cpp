// La impresora del DOS sobre una orden de impresion (--printer, o lp): los bytes impresos van a
// su entrada estandar, convertidos a UTF-8, tal cual (en bruto) o en paginas PDF (lp, o con
// --printer-pdf); el PDF de un trabajo sale pagina a pagina. Un trabajo termina (se cierra la
// entrada de la orden y se la espera) cuando el programa espera una entrada y lleva medio segundo
// sin imprimir: un listado que mira el teclado entre linea y linea (para dejar que lo
// interrumpan) sigue siendo un solo trabajo.
#include "bios.h"
#include "dispositivo.h"
#include "documento_pdf.h"
#include "dos_cp850.h"
#include "impresion.h"
#include "sistema.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int LISTA = 0x90;    // sin ocupar y seleccionada
constexpr int NO_LISTA = 0x28; // error de E/S y sin papel: el programa pregunta que hacer
constexpr int64_t PAUSA_FIN_TRABAJO =
    500; // ms sin bytes, esperando entrada, que cierran el trabajo

struct Impresora {
    bool configurada = false;
    std::string orden;
    bool en_bruto = false;
    bool pdf = false;
    Proceso trabajo;                 // trabajo en curso (id -1 sin trabajo)
    DocumentoPdf* doc = nullptr;     // su PDF, desde el primer byte
    bool tubo_roto = false;          // la orden dejo de leer el PDF
    bool escrito = false;            // el trabajo ya recibio bytes
    int64_t ultimo_byte = 0;         // milisegundos del dispositivo en la ultima escritura
    std::vector<Proceso> pendientes; // trabajos cerrados que aun no habian terminado
};

Impresora imp;

void termina_pdf(void);

void recoge_pendientes(void) {
    for (size_t i = 0; i < imp.pendientes.size();) {
        FinProceso fin;
        if (sis_espera(imp.pendientes[i], 0, fin))
            imp.pendientes.erase(imp.pendientes.begin() + long(i));
        else
            i++;
    }
}

bool trabajo_vivo(void) {
    if (imp.trabajo.id < 0) return false;
    FinProceso fin;
    if (!sis_espera(imp.trabajo, 0, fin)) return true;
    // Murio sin que se lo pidieramos: se descarta el trabajo.
    imp.tubo_roto = true;
    termina_pdf();
    sis_cierra_entrada(imp.trabajo);
    imp.escrito = false;
    return false;
}

// Arranca la orden con una tuberia a su entrada. Su salida va a la de errores para no mezclarse
// con la pantalla de texto.
bool arranca(void) {
    if (!sis_lanza(imp.orden, "", imp.trabajo)) return false;
    imp.escrito = false;
    return true;
}

bool escribe_tubo(const unsigned char* p, size_t n, void*) {
    if (imp.tubo_roto || !sis_escribe_todo(imp.trabajo.entrada, (const char*)p, n))
        imp.tubo_roto = true;
    return !imp.tubo_roto;
}

// Termina el PDF del trabajo, que sale entero por la tuberia antes de cerrarla.
void termina_pdf(void) {
    if (!imp.doc) return;
    long c = 0;
    documento_cierra(imp.doc, &c);
    imp.doc = nullptr;
    tirada_sigue_en(c);
}

void cierra_trabajo(bool matar) {
    if (imp.trabajo.id < 0) return;
    termina_pdf();
    sis_cierra_entrada(imp.trabajo);
    if (matar) sis_termina(imp.trabajo);
    // Las ordenes de impresion terminan en seguida; una que no, se recoge mas tarde.
    FinProceso fin;
    if (!sis_espera(imp.trabajo, 5000, fin)) imp.pendientes.push_back(imp.trabajo);
    imp.trabajo = Proceso();
    imp.escrito = false;
}

int64_t flujo_escribe(void*, const char* buf, size_t n) {
    if (!imp.configurada) return int64_t(n); // sin impresora: los bytes no van a ninguna parte
    if (!trabajo_vivo() && !arranca()) return int64_t(n);
    if (imp.pdf) {
        if (!imp.doc) {
            std::string motivo;
            imp.tubo_roto = false;
            imp.doc = documento_abre(ajustes_papel, tirada_en_curso(), tirada_celda(), escribe_tubo,
                                     nullptr, motivo);
            if (!imp.doc) {
                fprintf(stderr, "alumnos: no se puede hacer el PDF: %s\n", motivo.c_str());
                return int64_t(n);
            }
        }
        documento_bytes(imp.doc, buf, n);
        imp.escrito = true;
        imp.ultimo_byte = dispositivo_actual->milisegundos();
        // La orden murio: el trabajo se pierde, sin colgarse ni caerse.
        if (imp.tubo_roto) cierra_trabajo(false);
        return int64_t(n);
    }
    std::string bytes(buf, n);
    if (!imp.en_bruto) bytes = cp850_a_utf8(bytes);
    if (!sis_escribe_todo(imp.trabajo.entrada, bytes.data(), bytes.size())) {
        // La orden murio: el trabajo se pierde, sin colgarse ni caerse.
        cierra_trabajo(false);
        return int64_t(n);
    }
    imp.escrito = true;
    imp.ultimo_byte = dispositivo_actual->milisegundos();
    return int64_t(n);
}

} // namespace

void impresora_configura(const char* orden, bool en_bruto, bool pdf) {
    sis_errores_sin_senales();
    imp.en_bruto = en_bruto;
    imp.pdf = pdf && !en_bruto;
    if (orden) {
        imp.orden = orden;
    } else if (sis_hay_orden("lp")) {
        // lp recibe paginas PDF, que CUPS imprime en cualquier impresora.
        imp.orden = "lp";
        imp.pdf = !en_bruto;
    } else {
        imp.orden.clear();
    }
    imp.configurada = !imp.orden.empty();
}

FILE* flujo_impresora(void) {
    static FILE* f = [] {
        FuncionesFlujo fn = {nullptr, flujo_escribe, nullptr, nullptr};
        FILE* s = sis_flujo_propio(nullptr, "w", fn);
        if (s) setvbuf(s, nullptr, _IONBF, 0);
        return s;
    }();
    return f;
}

void impresora_termina_trabajo(void) {
    // Lo que el programa escribio y aun espera en el flujo llega antes de mirar el trabajo.
    sis_vacia_flujo(flujo_impresora());
    if (!imp.escrito) return;
    if (dispositivo_actual->milisegundos() - imp.ultimo_byte < PAUSA_FIN_TRABAJO) return;
    cierra_trabajo(false);
    recoge_pendientes();
}

void impresora_espera_todo(void) {
    sis_vacia_flujo(flujo_impresora());
    if (imp.trabajo.id >= 0) {
        // Un trabajo abierto sin bytes (se miro el estado y no se imprimio) no se manda.
        cierra_trabajo(!imp.escrito);
    }
    for (Proceso& p : imp.pendientes) {
        FinProceso fin;
        sis_espera(p, 2000, fin);
    }
    imp.pendientes.clear();
}

int biosprint(int cmd, int abyte, int port) {
    if (port != 0 || !imp.configurada) return NO_LISTA;
    if (cmd == 0) {
        char c = char(abyte);
        fwrite(&c, 1, 1, flujo_impresora());
    }
    if (trabajo_vivo()) return LISTA;
    if (!arranca()) return NO_LISTA;
    // Una orden que no puede ejecutarse (no existe, falla al empezar) muere en seguida.
    FinProceso fin;
    if (!sis_espera(imp.trabajo, 100, fin)) return LISTA;
    sis_cierra_entrada(imp.trabajo);
    return (!fin.por_senal && fin.estado == 0) ? LISTA : NO_LISTA;
}
