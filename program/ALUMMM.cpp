// Estado global del programa: configuracion de fabrica, banderas del tic y los tres ficheros.
#include "ALUMMM.h"

#include <cstring>

// Valores de fabrica del registro de configuracion; lo no nombrado queda a 0.
static CONFIG ConfigFabrica(void) {
    CONFIG c{};
    c.FillBgS = 6;
    c.FillBgC = 1;
    c.FillBgF = 0;
    c.NumFg = 4;
    c.NumBg = 0;
    c.NumLn = 56;
    c.DigFg = 60;
    c.DigBg = 56;
    c.TxtBgN = 63;
    c.TxtBgI = 4;
    c.TxtFgN = 0;
    c.TxtFgI = 63;
    c.Impresora.Printer = 0;
    std::strcpy(c.Impresora.PrintTo, "PrnFile.out");
    c.Impresora.Lineas = 66;
    c.VProductos.CambioHorario = 5;
    c.VProductos.CambioPC = 0;
    c.VProductos.ProcentajeMesa = 0;
    c.OpcionesCaja.PorcentajeMesa = 6;
    c.TProtector = 0;
    c.Protector = 120.0;
    std::strcpy(c.Prot_fnt, "fonts\\prot_ptl.fnt");
    std::strcpy(c.Vent_msg, "fonts\\vent_msg.fnt");
    const char horas[6] = {8, 12, 16, 20, 24, 4};
    std::memcpy(c.HorasMedicion, horas, sizeof horas);
    c.UltimaEmpresa = 1;
    c.Intentos = 2;
    return c;
}

const CONFIG ConfigPorOmision = ConfigFabrica();
CONFIG Config = ConfigFabrica();

char intvect = 0;
std::atomic<char> IntVect{0};
std::atomic<char> count{0};
manejador_interrupcion oldhandler = nullptr;
struct date FechaGestionActual;

// Se construyen en este orden y se destruyen al reves.
BDatos BAlum;
BDatos BConfig;
BDatos BThemes;
