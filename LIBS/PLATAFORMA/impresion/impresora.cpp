// La impresora del DOS sobre una orden de impresion (--printer, o lp): los bytes impresos van a
// su entrada estandar, convertidos a UTF-8 salvo en bruto. Un trabajo termina (se cierra la
// entrada de la orden y se la espera) cuando el programa espera una entrada y lleva medio segundo
// sin imprimir: un listado que mira el teclado entre linea y linea (para dejar que lo
// interrumpan) sigue siendo un solo trabajo.
#include "bios.h"
#include "dispositivo.h"
#include "dos_cp850.h"
#include "sistema.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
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
    pid_t pid = -1;                // trabajo en curso
    int tubo = -1;                 // su entrada estandar
    bool escrito = false;          // el trabajo ya recibio bytes
    int64_t ultimo_byte = 0;       // milisegundos del dispositivo en la ultima escritura
    std::vector<pid_t> pendientes; // trabajos cerrados que aun no habian terminado
};

Impresora imp;

void recoge_pendientes(void) {
    for (size_t i = 0; i < imp.pendientes.size();) {
        if (waitpid(imp.pendientes[i], nullptr, WNOHANG) != 0)
            imp.pendientes.erase(imp.pendientes.begin() + long(i));
        else
            i++;
    }
}

// Espera a que termine pid como mucho ms milisegundos; -1 si sigue vivo, si no su estado.
int espera_hijo(pid_t pid, int ms) {
    auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int st = 0;
        pid_t r = waitpid(pid, &st, WNOHANG);
        if (r == pid) return st;
        if (r < 0 && errno != EINTR) return 0;
        if (std::chrono::steady_clock::now() >= limite) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool trabajo_vivo(void) {
    if (imp.pid < 0) return false;
    int st;
    if (waitpid(imp.pid, &st, WNOHANG) == 0) return true;
    // Murio sin que se lo pidieramos: se descarta el trabajo.
    if (imp.tubo >= 0) close(imp.tubo);
    imp.tubo = -1;
    imp.pid = -1;
    imp.escrito = false;
    return false;
}

// Arranca la orden con /bin/sh -c y una tuberia a su entrada. Su salida va a la de errores
// para no mezclarse con la pantalla de texto.
bool arranca(void) {
    int t[2];
    if (pipe2(t, O_CLOEXEC) != 0) return false;
    pid_t pid = fork();
    if (pid < 0) {
        close(t[0]);
        close(t[1]);
        return false;
    }
    if (pid == 0) {
        dup2(t[0], STDIN_FILENO);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        closefrom(3);
        signal(SIGPIPE, SIG_DFL);
        execl("/bin/sh", "sh", "-c", imp.orden.c_str(), (char*)nullptr);
        _exit(127);
    }
    close(t[0]);
    imp.pid = pid;
    imp.tubo = t[1];
    imp.escrito = false;
    return true;
}

void cierra_trabajo(bool matar) {
    if (imp.pid < 0) return;
    if (imp.tubo >= 0) close(imp.tubo);
    imp.tubo = -1;
    if (matar) kill(imp.pid, SIGTERM);
    // Las ordenes de impresion terminan en seguida; una que no, se recoge mas tarde.
    if (espera_hijo(imp.pid, 5000) < 0) imp.pendientes.push_back(imp.pid);
    imp.pid = -1;
    imp.escrito = false;
}

ssize_t flujo_escribe(void*, const char* buf, size_t n) {
    if (!imp.configurada) return ssize_t(n); // sin impresora: los bytes no van a ninguna parte
    if (!trabajo_vivo() && !arranca()) return ssize_t(n);
    std::string bytes(buf, n);
    if (!imp.en_bruto) bytes = cp850_a_utf8(bytes);
    if (!sis_escribe_todo(imp.tubo, bytes.data(), bytes.size())) {
        // La orden murio: el trabajo se pierde, sin colgarse ni caerse.
        cierra_trabajo(false);
        return ssize_t(n);
    }
    imp.escrito = true;
    imp.ultimo_byte = dispositivo_actual->milisegundos();
    return ssize_t(n);
}

// lp en el PATH.
bool hay_lp(void) {
    const char* path = getenv("PATH");
    if (!path) return false;
    std::string p = path;
    size_t i = 0;
    while (i <= p.size()) {
        size_t j = p.find(':', i);
        if (j == std::string::npos) j = p.size();
        std::string d = p.substr(i, j - i);
        if (d.empty()) d = ".";
        if (access((d + "/lp").c_str(), X_OK) == 0) return true;
        i = j + 1;
    }
    return false;
}

} // namespace

void impresora_configura(const char* orden, bool en_bruto) {
    signal(SIGPIPE, SIG_IGN);
    imp.en_bruto = en_bruto;
    if (orden) {
        imp.orden = orden;
    } else if (hay_lp()) {
        imp.orden = "lp";
    } else {
        imp.orden.clear();
    }
    imp.configurada = !imp.orden.empty();
}

FILE* flujo_impresora(void) {
    static FILE* f = [] {
        cookie_io_functions_t fn = {nullptr, flujo_escribe, nullptr, nullptr};
        FILE* s = fopencookie(nullptr, "w", fn);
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
    if (imp.pid >= 0) {
        fflush(flujo_impresora());
        // Un trabajo abierto sin bytes (se miro el estado y no se imprimio) no se manda.
        cierra_trabajo(!imp.escrito);
    }
    for (pid_t p : imp.pendientes)
        espera_hijo(p, 2000);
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
    int st = espera_hijo(imp.pid, 100);
    if (st < 0) return LISTA;
    imp.pid = -1;
    if (imp.tubo >= 0) close(imp.tubo);
    imp.tubo = -1;
    return (WIFEXITED(st) && WEXITSTATUS(st) == 0) ? LISTA : NO_LISTA;
}
