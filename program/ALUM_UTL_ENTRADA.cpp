// Campo de texto de una linea y el pitido de las teclas rechazadas.
#include <cstring>

#include "ALUM_UTL.h"
#include "dispositivos/cierre.h"

void BEEP(void) {
    sound(440);
    delay(50);
    nosound();
}

// Borra el campo y lo vuelve a dibujar entero: texto y, si cabe mas, la marca del cursor.
static void DibujaCampo(const char* s, int lon, int lmax, int cc, int cf, int X0, int Y0, int X1,
                        int Y1) {
    setfillstyle(SOLID_FILL, cf);
    bar(X0, Y0, X1, Y1);
    setcolor(cc);
    outtextxy(X0, Y0, s);
    if (lon < lmax) {
        setcolor(63);
        outtextxy(X0 + textwidth(s), Y0, "\xFE");
    }
}

int InputCadenaG(char far* s, int numalp, int lmax, int cc, int cf, int X0, int Y0, int X1,
                 int Y1) {
    int lon = int(strlen(s));
    int fin = 0, cancela = 0;

    DibujaCampo(s, lon, lmax, cc, cf, X0, Y0, X1, Y1);
    // Cerrar la ventana a medio teclear guarda el campo como Intro.
    int antes = tecla_al_cerrar(TECLA_INTRO);
    while (!fin) {
        int c = getch() & 0xFF;
        if (c == TECLA_ESC || c == TECLA_INTRO || c == TECLA_EXTENDIDA) fin = 1;
        if (c == TECLA_ESC) cancela = 1;

        if (c == TECLA_RETROCESO && lon > 0) {
            s[--lon] = 0;
            DibujaCampo(s, lon, lmax, cc, cf, X0, Y0, X1, Y1);
            setcolor(cc);
        } else if (numalp == 0 && c >= 32 && c <= 254 && lon < lmax) {
            s[lon++] = char(c);
            s[lon] = 0;
            DibujaCampo(s, lon, lmax, cc, cf, X0, Y0, X1, Y1);
        } else if (numalp != 0 && c >= '0' && c <= '9' && lon < lmax) {
            s[lon++] = char(c);
            s[lon] = 0;
            DibujaCampo(s, lon, lmax, cc, cf, X0, Y0, X1, Y1);
        } else if (c != TECLA_ESC) {
            BEEP();
        }
    }

    tecla_al_cerrar(antes);

    // Los blancos del final no cuentan; nunca se toca nada antes de s.
    while (lon > 0 && s[lon - 1] == ' ')
        s[--lon] = 0;

    // Lo que quede en el teclado (el segundo byte de una tecla extendida, lo tecleado de mas)
    // no debe llegar a la pantalla de debajo.
    vacia_teclado();
    return (cancela << 8) | ((lon - 1) & 0xFF);
}
