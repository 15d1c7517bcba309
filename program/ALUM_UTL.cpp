// Rutinas pequenas del modulo de dialogos: numeros con separador de millares, el calendario de
// un mes, un grafico de barras.
#include <cstdio>
#include <cstring>

#include "ALUM_UTL.h"

// Digitos de Numero con un "." entre cada grupo de tres contando por la derecha.
static void PonMillares(uint32_t Numero, int negativo, char far* Inter_Chg) {
    char digitos[16];
    snprintf(digitos, sizeof digitos, "%lu", (unsigned long)Numero);
    int n = int(strlen(digitos));
    char* p = Inter_Chg;
    if (negativo) *p++ = '-';
    for (int i = 0; i < n; i++) {
        if (i > 0 && (n - i) % 3 == 0) *p++ = '.';
        *p++ = digitos[i];
    }
    *p = 0;
}

void formatea_long(int32_t Numero, char far* Inter_Chg) {
    // La magnitud sin signo: -2147483648 tambien tiene la suya.
    uint32_t magnitud = Numero < 0 ? 0u - uint32_t(Numero) : uint32_t(Numero);
    PonMillares(magnitud, Numero < 0, Inter_Chg);
}

void formatea_u_long(uint32_t Numero, char far* Inter_Chg) {
    PonMillares(Numero, 0, Inter_Chg);
}

int CalculaAjusteDias(char far* Ajuste, char far* DiasMes, char Mes, int Anyo) {
    // Bisiesto cada cuatro anyos, sin la regla de los siglos.
    int dias[12] = {31, Anyo % 4 == 0 ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Mes < 1 || Mes > 12) return 1;

    long antes = 0;
    for (int m = 1; m < Mes; m++)
        antes += dias[m - 1];

    // Dias desde el viernes 1 de enero de 1988 (lunes 0 ... domingo 6). La division por
    // defecto hacia abajo y el resto positivo dejan tambien bien los anyos anteriores.
    long y = long(Anyo) - 1988;
    long bisiestos = y + 3 >= 0 ? (y + 3) / 4 : -((-(y + 3) + 3) / 4);
    long dia = 4 + 365 * y + bisiestos + antes;
    *Ajuste = char(((dia % 7) + 7) % 7);
    *DiasMes = char(dias[Mes - 1]);
    return 0;
}

void MuestraGraficas(int PosX, int PosY, int xWidth, int yWidth, int NDatos,
                     const int32_t far* Datos, const char far (*Mensajes)[12]) {
    (void)Mensajes; // las etiquetas no se dibujan
    setfillstyle(SOLID_FILL, 63);
    bar(PosX, PosY, PosX + xWidth, PosY + yWidth);
    if (NDatos <= 0) return;

    int32_t maximo = 0;
    for (int i = 0; i < NDatos; i++)
        if (Datos[i] > maximo) maximo = Datos[i];

    int w = xWidth / NDatos;
    int base = PosY + yWidth - 1;
    int h = yWidth - w / 4;
    setfillstyle(SLASH_FILL, 1);
    setcolor(0);
    if (maximo == 0) return;
    for (int i = 0; i < NDatos; i++) {
        // En 64 bits: alto por valor no cabe en 32 con valores grandes.
        long long alto = (long long)h * Datos[i] / maximo;
        bar3d(PosX + w * i, int(base - alto), PosX + w * (i + 1), base, w / 4, 1);
    }
}

char PideClaveUsuario(void) {
    return 0;
}
