// Reloj, vector del tic, retardo, fecha y hora y altavoz, sobre el dispositivo en uso. Aqui esta
// tambien el dispositivo por omision (en memoria, con la hora real), el de las pruebas que no
// pasan por el main de la capa.
#include "bios.h"
#include "dispositivo.h"
#include "pantalla.h"
#include "sistema.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Steady clock, so changing the system date or time never makes the millisecond count jump or run
// backwards.
std::chrono::steady_clock::time_point arranque = std::chrono::steady_clock::now();

int64_t memoria_milisegundos(void) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 arranque)
        .count();
}

int memoria_abre(const char**) {
    return 0;
}
void memoria_espera(void) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
void memoria_duerme(unsigned ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
// Sleeps a millisecond before reporting no buttons, so a loop that polls the mouse does not spin
// at full speed.
int memoria_botones(void) {
    memoria_espera();
    return 0;
}
void memoria_tono(int) {}
void memoria_cierra(void) {}

// The hundredths go through a local because the caller may pass null, as getdate does.
void hora_real(struct tm* tm, int* centesimas) {
    int c;
    sis_ahora(*tm, c);
    if (centesimas) *centesimas = c;
}

const Dispositivo en_memoria = {"memoria",       memoria_abre,         memoria_espera,
                                memoria_duerme,  memoria_milisegundos, hora_real,
                                memoria_botones, memoria_tono,         memoria_cierra};

void manejador_nulo(void) {}

// Null means no handler is set. The entries are atomic so that one thread can change a vector
// while another runs it.
std::atomic<manejador_interrupcion> vectores[256];

} // namespace

const Dispositivo* dispositivo_actual = &en_memoria;
bool tiempo_virtual = false;

namespace {
// initgraph pregunta aqui si hay donde mostrar; sin pantalla se dice por que antes de fallar.
bool abre_pantalla_del_dispositivo(void) {
    const char* motivo = nullptr;
    if (dispositivo_actual->abre_pantalla(&motivo) == 0) return true;
    fprintf(stderr, "alumnos: no hay pantalla gr\u00e1fica%s%s\n", motivo ? ": " : "",
            motivo ? motivo : "");
    return false;
}
} // namespace

// Keeps the pointer, not a copy, so the device must outlive its use. Null goes back to the
// in-memory device and removes the screen-opening hook.
void pon_dispositivo(const Dispositivo* d) {
    dispositivo_actual = d ? d : &en_memoria;
    pantalla_disponible = d ? abre_pantalla_del_dispositivo : nullptr;
}

void (*al_esperar)(void) = nullptr;

// The hook runs before the flush, so anything it prints to stdout is also out before the wait
// begins.
void espera_entrada(void) {
    if (al_esperar) al_esperar();
    sis_vacia_flujo(stdout);
    dispositivo_actual->espera();
}

// An empty vector yields a do-nothing handler instead of null, so code that saves the old handler
// and chains to it can call it unchecked.
manejador_interrupcion getvect(int intno) {
    manejador_interrupcion m = vectores[intno & 0xFF].load();
    return m ? m : manejador_nulo;
}

void setvect(int intno, manejador_interrupcion isr) {
    vectores[intno & 0xFF].store(isr);
}

// Loads the vector once: a setvect(0x1C, nullptr) between the test and the call cannot lead to
// calling null.
void tic_llama(void) {
    manejador_interrupcion m = vectores[0x1C].load();
    if (m) m();
}

// Derived from the device's milliseconds, not from counting tic_llama calls, so it advances even
// if no handler runs.
long reloj_dos(void) {
    return long(tics_en(dispositivo_actual->milisegundos()));
}

void delay(unsigned milisegundos) {
    dispositivo_actual->duerme(milisegundos);
}

void gettime(struct time* t) {
    struct tm tm {};
    int cent = 0;
    dispositivo_actual->hora_local(&tm, &cent);
    t->ti_hour = (unsigned char)tm.tm_hour;
    t->ti_min = (unsigned char)tm.tm_min;
    t->ti_sec = (unsigned char)tm.tm_sec;
    t->ti_hund = (unsigned char)cent;
}

void getdate(struct date* d) {
    // tm counts years from 1900 and months from 0: 124 and 2 become 2024 and 3.
    struct tm tm {};
    dispositivo_actual->hora_local(&tm, nullptr);
    d->da_year = tm.tm_year + 1900;
    d->da_mon = (char)(tm.tm_mon + 1);
    d->da_day = (char)tm.tm_mday;
}

// Keeping the low 16 bits means the tone is never negative, which leaves -1 free for nosound;
// 65976 becomes 440.
void sound(unsigned frecuencia) {
    dispositivo_actual->tono(int(frecuencia & 0xFFFF));
}

void nosound(void) {
    dispositivo_actual->tono(-1);
}
