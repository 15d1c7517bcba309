// Dispositivo sin ventana. El tiempo es virtual: solo avanza cuando el programa espera (1 ms en
// cada sondeo vacio del teclado o del raton) o llama a delay, de modo que un mismo guion da
// siempre las mismas imagenes. Cada paso del guion se da en una espera con el teclado vacio.
#include "sin_ventana.h"

#include "captura.h"
#include "dispositivo.h"
#include "sistema.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum FaseBoton { SUELTO, PULSADO, PULSADO_LEIDO };

struct Estado {
    std::vector<OrdenGuion> ordenes;
    size_t siguiente = 0;
    int64_t ms = 0;            // reloj virtual
    time_t inicio = 946684800; // 2000-01-01 00:00:00
    FaseBoton fase = SUELTO;
    int mascara = 0;
    int64_t pulsado_en = 0;
    int64_t espera_hasta = -1; // orden wait en curso
};

Estado estado;

// El tiempo virtual pasa: el manejador del tic corre por cada tic que se cruza.
void avanza(int64_t ms) {
    int64_t antes = tics_en(estado.ms);
    estado.ms += ms;
    int64_t despues = tics_en(estado.ms);
    for (int64_t t = antes; t < despues; t++)
        tic_llama();
}

void termina_guion(void) {
    sis_vacia_flujo(stdout);
    fputs("script ended\n", stderr);
    exit(124);
}

// Da pasos del guion hasta uno que espere respuesta del programa.
void da_pasos(void) {
    while (estado.siguiente < estado.ordenes.size()) {
        const OrdenGuion& o = estado.ordenes[estado.siguiente++];
        switch (o.tipo) {
        case OrdenGuion::TECLA:
            teclado_mete(uint8_t(o.a), uint8_t(o.b));
            return;
        case OrdenGuion::CLIC:
        case OrdenGuion::CLIC_DERECHO:
            raton_pon_posicion(o.a, o.b);
            estado.fase = PULSADO;
            estado.mascara = o.tipo == OrdenGuion::CLIC ? 1 : 2;
            estado.pulsado_en = estado.ms;
            return;
        case OrdenGuion::MUEVE:
            raton_pon_posicion(o.a, o.b);
            break;
        case OrdenGuion::ESPERA:
            estado.espera_hasta = estado.ms + o.a;
            return;
        case OrdenGuion::CAPTURA:
            if (!captura_pantalla(o.fichero)) {
                sis_vacia_flujo(stdout);
                fprintf(stderr, "alumnos: guion, l\u00ednea %d: no se puede escribir %s\n", o.linea,
                        o.fichero.c_str());
                exit(2);
            }
            break;
        }
    }
    termina_guion();
}

void espera(void) {
    avanza(1);
    // Si el programa no lee el raton en un segundo, el boton se suelta y el guion sigue.
    if (estado.fase != SUELTO && estado.ms - estado.pulsado_en >= 1000) estado.fase = SUELTO;
    if (estado.espera_hasta >= 0) {
        if (estado.ms < estado.espera_hasta) return;
        estado.espera_hasta = -1;
    }
    if (estado.fase != SUELTO || teclado_hay_tecla()) return;
    da_pasos();
}

// El boton baja y sigue abajo hasta que el programa lo ha leido una vez; en la lectura
// siguiente ya esta arriba.
int lee_botones(void) {
    if (estado.fase == PULSADO) {
        estado.fase = PULSADO_LEIDO;
        return estado.mascara;
    }
    if (estado.fase == PULSADO_LEIDO) {
        estado.fase = SUELTO;
        return 0;
    }
    espera_entrada();
    if (estado.fase == PULSADO) {
        estado.fase = PULSADO_LEIDO;
        return estado.mascara;
    }
    return 0;
}

int abre_pantalla(const char**) {
    return 0;
}
void duerme(unsigned ms) {
    avanza(ms);
}
int64_t milisegundos(void) {
    return estado.ms;
}

void hora_local(struct tm* tm, int* centesimas) {
    sis_hora_utc(int64_t(estado.inicio) + estado.ms / 1000, *tm);
    if (centesimas) *centesimas = int((estado.ms % 1000) / 10);
}

void tono(int f) {
    if (f < 0)
        fputs("sin sonido\n", stderr);
    else
        fprintf(stderr, "sonido %d\n", f);
}

void cierra(void) {}

const Dispositivo sin_ventana = {"sin ventana", abre_pantalla, espera, duerme, milisegundos,
                                 hora_local,    lee_botones,   tono,   cierra};

} // namespace

void sin_ventana_usa(const std::vector<OrdenGuion>& ordenes, time_t inicio) {
    estado = Estado();
    estado.ordenes = ordenes;
    estado.inicio = inicio;
    tiempo_virtual = true;
    pon_dispositivo(&sin_ventana);
}

bool sin_ventana_hora(const char* texto, time_t* inicio) {
    int a, me, d, h, mi, s;
    char sobra;
    if (!texto || sscanf(texto, "%4d-%2d-%2d %2d:%2d:%2d%c", &a, &me, &d, &h, &mi, &s, &sobra) != 6)
        return false;
    if (a < 1980 || a > 2099 || me < 1 || me > 12 || d < 1 || h > 23 || mi > 59 || s > 59 ||
        h < 0 || mi < 0 || s < 0)
        return false;
    static const int dias[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool bisiesto = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
    if (d > dias[me - 1] || (me == 2 && d == 29 && !bisiesto)) return false;
    struct tm tm {};
    tm.tm_year = a - 1900;
    tm.tm_mon = me - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    *inicio = time_t(sis_segundos_utc(tm));
    return true;
}
