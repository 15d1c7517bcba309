// Filas de ajustes del editor del entorno: la impresora (pagina 0) y los ajustes generales
// (pagina 1). Los cambios van directos a Config; se guardan al salir del editor.
#include "ALUM_CFG.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ALUMMM.h"
#include "ALUM_GST.h"
#include "ALUM_UTL.h"

namespace {

struct Caja {
    int x0, y0, x1, y1;
};

// Cajas de los valores de cada fila.
const Caja CajasPagina0[7] = {
    {350, 95, 370, 115},  {541, 99, 629, 116},  {541, 124, 629, 141}, {466, 176, 629, 193},
    {466, 201, 631, 218}, {421, 250, 629, 310}, {421, 321, 629, 381},
};
const Caja CajasPagina1[2] = {{541, 39, 629, 56}, {541, 64, 629, 81}};

int Color(char c) {
    return (unsigned char)c;
}

// Copia un campo de n bytes, que puede venir sin NUL, a un buffer que queda terminado.
void CopiaCampo(char* buffer, const char* campo, size_t n) {
    size_t l = 0;
    while (l < n && campo[l])
        l++;
    std::memcpy(buffer, campo, l);
    buffer[l] = 0;
}

// Devuelve el texto editado a su campo de n bytes; solo queda sin NUL si lo llena entero.
void DevuelveCampo(char* campo, size_t n, const char* buffer) {
    size_t l = std::strlen(buffer);
    if (l > n) l = n;
    std::memcpy(campo, buffer, l);
    if (l < n) std::memset(campo + l, 0, n - l);
}

// Parte entera del retardo del protector, truncada hacia cero; un valor que no cabe en un int
// (o que no es un numero) se muestra acotado en vez de dar un resultado indefinido.
int ParteEntera(double v) {
    if (std::isnan(v)) return 0;
    if (v >= (double)INT_MAX) return INT_MAX;
    if (v <= (double)INT_MIN) return INT_MIN;
    return (int)v;
}

void VaciaTeclado() {
    vacia_teclado();
}

char* CampoTexto(int Campo) {
    switch (Campo) {
    case 1:
        return Config.Impresora.PrintTo;
    case 3:
        return Config.Impresora.Normal;
    case 4:
        return Config.Impresora.Condensado;
    default:
        return nullptr;
    }
}

char (*LineasTicket(int Campo))[26] {
    if (Campo == 5) return Config.Impresora.PrincipioTickets;
    if (Campo == 6) return Config.Impresora.FinTickets;
    return nullptr;
}

} // namespace

// Las filas se escriben siempre con la letra pequena de trazos a tamano 5, la misma que el
// campo de entrada y el selector de listas, para que no dependan de lo ultimo dibujado.
static void EstiloFilas() {
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
}

void MuestraCFG(int Campo, int Item, char como) {
    const Caja* c;
    if (Item == 0 && Campo >= 0 && Campo < 7)
        c = &CajasPagina0[Campo];
    else if (Item == 1 && Campo >= 0 && Campo < 2)
        c = &CajasPagina1[Campo];
    else
        return;
    EstiloFilas();
    int fondo = como ? Color(Config.TxtBgI) : Color(Config.TxtBgN);
    int texto = como ? Color(Config.TxtFgI) : Color(Config.TxtFgN);

    if (Item == 0 && Campo == 0) {
        // El piloto se enciende mientras la salida va al fichero.
        setfillstyle(SOLID_FILL, como ? 4 : 7);
        bar(c->x0, c->y0, c->x1, c->y1);
        ponicono(355, 100, Config.Impresora.Printer == 0 ? led_on : led_off, 1);
        return;
    }
    if (Item == 0 && (Campo == 5 || Campo == 6)) {
        char(*lineas)[26] = LineasTicket(Campo);
        setfillstyle(SOLID_FILL, fondo);
        bar(c->x0, c->y0, c->x1, c->y1);
        setcolor(texto);
        for (int k = 0; k < 4; k++) {
            char linea[27];
            CopiaCampo(linea, lineas[k], sizeof lineas[k]);
            outtextxy(c->x0 + 3, c->y0 + 15 * k, linea);
        }
        return;
    }

    // Un campo de 80 bytes puede venir sin NUL: hace falta uno mas.
    char buffer[81];
    if (Item == 0 && Campo == 2) {
        std::snprintf(buffer, sizeof buffer, "%d", Config.Impresora.Lineas);
    } else if (Item == 0) {
        CopiaCampo(buffer, CampoTexto(Campo), 80);
    } else if (Campo == 0) {
        unsigned t = (unsigned char)Config.TProtector;
        // Un tipo fuera de la tabla no tiene nombre que mostrar.
        std::snprintf(buffer, sizeof buffer, "%s", t < 3 ? NombresProtector[t] : "");
    } else {
        std::snprintf(buffer, sizeof buffer, "       %04d", ParteEntera(Config.Protector));
    }
    setfillstyle(SOLID_FILL, fondo);
    bar(c->x0, c->y0, c->x1, c->y1);
    setcolor(texto);
    outtextxy(c->x0 + 2, c->y0, buffer);
}

void EditCFG(int Campo, int Item, char como) {
    (void)como;
    const int cc = Color(Config.TxtBgN), cf = Color(Config.TxtFgN);
    char buffer[81];
    EstiloFilas();
    if (Item == 0 && Campo >= 0 && Campo < 7) {
        const Caja& c = CajasPagina0[Campo];
        switch (Campo) {
        case 0:
            Config.Impresora.Printer = Config.Impresora.Printer == 0 ? 1 : 0;
            break;
        case 1:
        case 3:
        case 4: {
            char* campo = CampoTexto(Campo);
            CopiaCampo(buffer, campo, 80);
            if (!(InputCadenaG(buffer, 0, 20, cc, cf, c.x0, c.y0, c.x1, c.y1) >> 8)) {
                // Un fichero de impresion que no vale no se guarda: pita como una tecla
                // rechazada y queda el de antes.
                int clase = Campo == 1 ? ClaseSalidaImpresion(buffer) : SALIDA_FICHERO;
                if (clase == SALIDA_FICHERO || clase == SALIDA_IMPRESORA)
                    DevuelveCampo(campo, 80, buffer);
                else
                    BEEP();
            }
            break;
        }
        case 2: {
            // A 0 empieza vacio, para que quepan las tres cifras que se tecleen.
            std::snprintf(buffer, sizeof buffer, "%d", Config.Impresora.Lineas);
            if (Config.Impresora.Lineas == 0) buffer[0] = 0;
            if (!(InputCadenaG(buffer, 1, 3, cc, cf, c.x0, c.y0, c.x1, c.y1) >> 8)) {
                // Tres cifras no caben siempre en el byte con signo: se queda en el mayor.
                int v = std::atoi(buffer);
                Config.Impresora.Lineas = (signed char)(v > 127 ? 127 : v);
            }
            if (Config.Impresora.Lineas < 30) Config.Impresora.Lineas = 30;
            break;
        }
        case 5:
        case 6:
            EditComentario(&LineasTicket(Campo)[0][0], 3, 25, cc, cf, c.x0 + 3, c.y0, c.x1, c.y1,
                           15);
            break;
        }
    } else if (Item == 1 && Campo >= 0 && Campo < 2) {
        const Caja& c = CajasPagina1[Campo];
        if (Campo == 0) {
            Config.TProtector = (char)(((unsigned char)Config.TProtector + 1) % 3);
        } else {
            std::snprintf(buffer, sizeof buffer, "%d", ParteEntera(Config.Protector));
            if (ParteEntera(Config.Protector) == 0) buffer[0] = 0;
            if (!(InputCadenaG(buffer, 1, 4, cc, cf, c.x0, c.y0, c.x1, c.y1) >> 8))
                Config.Protector = std::atof(buffer);
        }
    }
    VaciaTeclado();
}
