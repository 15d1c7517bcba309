// Panel de estado del menu principal y rutina de espera que mueve el mensaje de puntos.
#include <cstdio>
#include <cstring>

#include "ALUMMM.h"
#include "KALUMA_BOT.h"

DatosInformativos DatosInf;
char Buffer[180];
p_Ampliada MensajesLn;

void RecopilaDatos(void) {
    DatosInf.NumAlum = 0;
    if (dos_access("datos\\alum.dbf", 0) == 0 && BAlum.AbrirReg("datos\\alum.dbf", 1337) == 0) {
        DatosInf.NumAlum = int32_t(BAlum.Registros());
        BAlum.CerrarReg();
    }
    // El espacio libre de verdad: el servicio del DOS no pasa de 2047 Mb.
    int64_t libres = dos_espacio_libre();
    DatosInf.EspacioLib = libres < 0 ? 0 : libres;

    DatosInf.EspacioCon = 0;
    struct ffblk ff;
    int hay = findfirst("datos\\*.*", &ff, 0);
    while (hay == 0) {
        DatosInf.EspacioCon += ff.ff_fsize;
        hay = findnext(&ff);
    }
}

void MuestraDatos(void) {
    p_Ampliada InfoDatos = {};
    InfoDatos.x = 30;
    InfoDatos.ndigitos = 32;
    InfoDatos.AX = 1;
    InfoDatos.AY = 1;
    InfoDatos.C1 = 0;
    InfoDatos.C2 = Config.TxtFgI;
    InfoDatos.C3 = 0;
    char linea[80];
    for (int i = 0; i < 3; i++) {
        switch (i) {
        case 0:
            std::snprintf(linea, sizeof linea, "Existen %ld antiguos alumnos      ",
                          long(DatosInf.NumAlum));
            break;
        case 1:
            std::strcpy(linea, " ");
            break;
        default:
            std::snprintf(linea, sizeof linea, "Espacio ocup: %ld Kb de %lld Mb     ",
                          DatosInf.EspacioCon / 1024, (long long)(DatosInf.EspacioLib / 1048576));
            break;
        }
        InfoDatos.y = 330 + 8 * i;
        InfoDatos.Flen = unsigned(std::strlen(linea));
        InfoDatos.BitByte = 0;
        InfoDatos.currByte = 0;
        Fuente_Amplia(linea, &InfoDatos);
    }
}

// Fecha y hora de ahora, de un mismo dia aunque la medianoche caiga entre las dos lecturas.
static void LeeFechaHora(struct date* d, struct time* t) {
    getdate(d);
    gettime(t);
    struct date despues;
    getdate(&despues);
    if (despues.da_day != d->da_day || despues.da_mon != d->da_mon ||
        despues.da_year != d->da_year) {
        *d = despues;
        gettime(t);
    }
}

// Texto con la fecha y la hora de ahora.
static void MensajeFechaHora(const struct date& d, const struct time& t) {
    std::snprintf(Buffer, sizeof Buffer,
                  "Hoy es %02d-%02d-%02d y son las %02d:%02d   (Cualquier consulta en: "
                  "www.example.org/antiguos-alumnos)     ",
                  int(d.da_day), int(d.da_mon), d.da_year, int(t.ti_hour), int(t.ti_min));
}

int RatonVentas(void) {
    long ultimo = reloj_dos();
    // Sin hora anterior: el primer paso de cada espera ya pone la fecha y la hora.
    int hora_anterior = -1, minuto_anterior = -1;
    int botones = 0;
    activa_raton();
    for (;;) {
        long ahora = reloj_dos();
        if ((ahora - ultimo) / RELOJ_TCK >= 0.001) {
            ultimo = ahora;
            struct time t;
            gettime(&t);
            if (t.ti_hour != hora_anterior || t.ti_min != minuto_anterior) {
                // Con el minuto se toma tambien la fecha: pasada la medianoche es otro dia.
                struct date d;
                LeeFechaHora(&d, &t);
                hora_anterior = t.ti_hour;
                minuto_anterior = t.ti_min;
                MensajeFechaHora(d, t);
            }
            Fuente_Amplia(Buffer, &MensajesLn);
        }
        botones = 0;
        if (raton) {
            union REGS r;
            r.x.ax = 3;
            int86(0x33, &r, &r);
            x_raton = r.x.cx;
            y_raton = r.x.dx;
            botones = r.x.bx & 3;
        }
        if (botones != 0 || kbhit()) break;
    }
    int resultado = ((botones & 1) ? 2 : 0) | ((botones & 2) ? 1 : 0);
    desactiva_raton();
    return resultado;
}
