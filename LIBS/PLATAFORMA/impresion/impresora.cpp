// La impresora del DOS sobre una orden de impresion (--printer, o lp): los bytes impresos van a
// su entrada estandar, convertidos a UTF-8 salvo en bruto. Un trabajo termina (se cierra la
// entrada de la orden y se la espera) cuando el programa espera una entrada y lleva medio segundo
// sin imprimir: un listado que mira el teclado entre linea y linea (para dejar que lo
// interrumpan) sigue siendo un solo trabajo.
#include "bios.h"
#include "dispositivo.h"
#include "dos_cp850.h"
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
    Proceso trabajo;                 // trabajo en curso (id -1 sin trabajo)
    bool escrito = false;            // el trabajo ya recibio bytes
    int64_t ultimo_byte = 0;         // milisegundos del dispositivo en la ultima escritura
    std::vector<Proceso> pendientes; // trabajos cerrados que aun no habian terminado
};

Impresora imp;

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

void cierra_trabajo(bool matar) {
    if (imp.trabajo.id < 0) return;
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

void impresora_configura(const char* orden, bool en_bruto) {
    sis_errores_sin_senales();
    imp.en_bruto = en_bruto;
    if (orden) {
        imp.orden = orden;
    } else if (sis_hay_orden("lp")) {
        imp.orden = "lp";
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
    if (!imp.escrito) return;
    if (dispositivo_actual->milisegundos() - imp.ultimo_byte < PAUSA_FIN_TRABAJO) return;
    fflush(flujo_impresora());
    cierra_trabajo(false);
    recoge_pendientes();
}

void impresora_espera_todo(void) {
    if (imp.trabajo.id >= 0) {
        fflush(flujo_impresora());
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
