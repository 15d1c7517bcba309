// Despachador: una tecla o una pulsacion del raton se convierte en el numero de un boton.
#include "KALUMA_BOT.h"

namespace {

// Estado del raton (funcion 3): botones en BX, posicion en CX y DX.
int estado_raton(bool guarda_posicion) {
    union REGS r;
    r.x.ax = 3;
    r.x.bx = r.x.cx = r.x.dx = 0;
    int86(0x33, &r, &r);
    if (guarda_posicion) {
        x_raton = static_cast<short>(r.x.cx);
        y_raton = static_cast<short>(r.x.dx);
    }
    return r.x.bx & 3;
}

// Primeros botones de la secuencia y cuantos son; una secuencia que no existe no tiene ninguno.
void secuencia(int Sec_num, int* base, int* cuantos) {
    *base = 0;
    *cuantos = 0;
    if (memoria_asignada && n_Botones_Secuencia != nullptr && Sec_num >= 1 &&
        Sec_num <= Secuencias) {
        *base = P_Sec(Sec_num - 1);
        *cuantos = n_Botones_Secuencia[Sec_num - 1];
    }
}

// El primero de la lista que contiene el punto del raton. Un boton circular nunca lo contiene:
// su Down es negativo.
int busca_pulsado(int base, int cuantos) {
    for (int i = 0; i < cuantos; i++) {
        const Kaluma_Boton& b = Botones[base + i];
        if (b.Left <= x_raton && x_raton <= b.Right && b.Up <= y_raton && y_raton <= b.Down)
            return i;
    }
    return -1;
}

// La pulsacion de un boton: aspecto hundido, espera, y vuelta al relieve.
void pulsa(const Kaluma_Boton& b, bool por_raton) {
    Push = 1;
    Imprime_Boton_i(b);
    if (por_raton)
        Anclar_Raton();
    else
        delay(50);
    if (Push == 1 && True_Push == 1) Deprime_Image(b);
    Push = 0;
    Imprime_Boton(0, b);
}

} // namespace

int Espera_TeclaRaton(void) {
    activa_raton();
    int botones = 0;
    for (;;) {
        if (raton) {
            botones = estado_raton(true);
            if (botones) break;
        }
        if (kbhit()) break;
    }
    desactiva_raton();
    // Bit 0 el izquierdo (2), bit 1 el derecho (1).
    switch (botones) {
    case 1:
        return 2;
    case 2:
        return 1;
    case 3:
        return 3;
    default:
        return 0;
    }
}

void Anclar_Raton(void) {
    if (!raton) return;
    while (estado_raton(false) != 0) {
    }
}

int Comprueba_Secuencia(int Sec_num, int(far* UserPointer)(void)) {
    int base, cuantos;
    secuencia(Sec_num, &base, &cuantos);
    int r = UserPointer != nullptr ? UserPointer() : Espera_TeclaRaton();
    if (r == 0) {
        int tecla = getch() & 0xFF;
        int codigo = 0;
        if (tecla == TECLA_EXTENDIDA) codigo = getch() & 0xFF;
        if (tecla >= 'a' && tecla <= 'z') tecla -= 'a' - 'A';
        for (int i = 0; i < cuantos; i++) {
            const Kaluma_Boton& b = Botones[base + i];
            if (b.Isc == tecla && b.Sc == codigo) {
                pulsa(b, false);
                return i + 1;
            }
        }
        if (tecla == TECLA_EXTENDIDA) {
            ungetch(codigo);
            return -1;
        }
        ungetch(tecla);
        return -2;
    }
    int i = busca_pulsado(base, cuantos);
    if (i < 0) return 0;
    pulsa(Botones[base + i], true);
    return i + 1;
}

int ReComprueba_Secuencia(int Sec_num) {
    int base, cuantos;
    secuencia(Sec_num, &base, &cuantos);
    int i = busca_pulsado(base, cuantos);
    if (i < 0) return 0;
    pulsa(Botones[base + i], false);
    return i + 1;
}
