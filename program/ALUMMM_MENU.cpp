// Menu principal: la pantalla de entrada, su bucle, los submenus y las ordenes que cuelgan de
// ellos.
#include <cstdlib>
#include <cstring>

#include "ALUMMM.h"
#include "ALUMMM_ETQ.h"
#include "ALUM_CFG.h"
#include "ALUM_GST.h"
#include "ALUM_GST_REMESA.h"
#include "ALUM_UTL.h"
#include "KALUMA_BOT.h"

// Shows the main menu and loops until the exit entry is chosen. MenuPrincipal turns a key or a
// click into an entry number and dispatches it, while SubItem does the same inside a submenu box,
// which PantallaGrafica saves beforehand and restores afterwards. Commands with dialogs load the
// modules' buttons first and the menu's again before returning, since the loop goes on with the
// menu's set. Sorting, listings and modules are followed by a recount of the panel figures.
const char NombreMenu[8][80] = {
    "Gesti\xA2n Ant. Alumnos",
    "Ordenar por...",
    "---",
    "Listados",
    "---",
    "Ayuda",
    "Miscelanea",
    "Salir",
};

static const char* const FicheroMenu = "systm\\alumMP.img";
static const char* const FicheroModulos = "systm\\alum.img";

static void CargaBotones(const char* fichero) {
    if (carga_botones(fichero) != 0) Error(3, "Kaluma Boton, no pudo cargar los botones");
}

// Opens with a fixed record size of 1337 bytes; the caller closes BAlum when it has finished.
static void AbreRegistro(void) {
    if (BAlum.AbrirReg("datos\\alum.dbf", 1337) != 0) Error(1, BAlum.cError);
}

// Works as a toggle: the first call saves the rectangle, the next one paints it back and frees the
// memory. The state is static and holds a single image, so calls must come in pairs with the same
// corners and cannot be nested.
void PantallaGrafica(int X0, int Y0, int X1, int Y1) {
    static int Memoria = 0;
    static void far* ImagenFondo = nullptr;
    if (Memoria == 1) {
        putimage(X0, Y0, ImagenFondo, COPY_PUT);
        farfree(ImagenFondo);
        ImagenFondo = nullptr;
        Memoria = 0;
        return;
    }
    // The buffer takes the larger of the two measures, so getimage has room whichever one is
    // greater.
    unsigned long tamano = ZQ_imagesize(X0, Y0, X1, Y1);
    unsigned long propio = imagesize(X0, Y0, X1, Y1);
    if (propio > tamano) tamano = propio;
    ImagenFondo = farmalloc(tamano);
    if (ImagenFondo == nullptr) Error(4, "Memoria insuficiente");
    Memoria = 1;
    getimage(X0, Y0, X1, Y1, ImagenFondo);
}

void MarcaItemSeleccionado(int Columna, char como) {
    // Columns count from 0 and buttons from 1, hence the +1; -1 in place of colour 11 removes the
    // mark.
    Imprime_Bordes(1, Columna + 1, como ? 11 : -1);
}

void MarcaSubItemSeleccionado(int Sec, int Columna, char como) {
    Imprime_Bordes(Sec, Columna + 1, como ? 11 : -1);
}

void DibujaMenuPrincipal(void) {
    // Colours are read from Config on each redraw, so a change made in ConfigurarEntorno shows on
    // return to the menu.
    setfillstyle(Config.FillBgS, Config.FillBgC);
    bar(0, 0, 640, 480);
    Imprime_Estaticos(90, FicheroMenu);
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    for (int i = 0; i < 8; i++) {
        // Centres the name in a 200-pixel strip: a text 80 pixels wide gives 60, so the dark copy
        // goes at x 482 and the light one at 483, one pixel lower, leaving a shadow.
        int Center = (200 - textwidth(NombreMenu[i])) / 2;
        setcolor(0);
        outtextxy(422 + Center, 164 + 40 * i, NombreMenu[i]);
        setcolor(63);
        outtextxy(423 + Center, 165 + 40 * i, NombreMenu[i]);
    }
    DibujaLogotipo("systm\\alum.pcx", 25, 5);
    std::strcpy(Buffer, "Dirija cualquier consulta a: e-mail: antiguos.alumnos@example.org   "
                        "Vis\xA1tenos en www.example.org/antiguos-alumnos     ");
    MensajesLn.x = 117;
    MensajesLn.y = 291;
    MensajesLn.ndigitos = 11;
    MensajesLn.AX = 2;
    MensajesLn.AY = 2;
    MensajesLn.C1 = Config.DigBg;
    MensajesLn.C2 = Config.DigFg;
    MuestraDatos();
}

// Las cifras del panel se toman otra vez al volver de cada orden: pueden haber cambiado.
void EjecutaModulo(void (*FuncionModulo)(void)) {
    CargaBotones(FicheroModulos);
    FuncionModulo();
    CargaBotones(FicheroMenu);
    // The figures must be gathered before drawing, because DibujaMenuPrincipal ends by showing
    // them.
    RecopilaDatos();
    DibujaMenuPrincipal();
}

// Enough for commands that leave the menu on screen; EjecutaModulo redraws everything instead.
static void ActualizaPanel(void) {
    RecopilaDatos();
    MuestraDatos();
}

// Returns the chosen option, from 1 to NItem, or -1 if the submenu is closed without choosing.
int SubItem(int Sec, int NItem) {
    int dev = -1, ok = 0, PulsoIntro = 0, CurrSubCol = 0, BPush;
    while (ok == 0) {
        if (PulsoIntro == 0) {
            MarcaSubItemSeleccionado(Sec, CurrSubCol, 1);
            BPush = Comprueba_Secuencia(Sec, nullptr);
            MarcaSubItemSeleccionado(Sec, CurrSubCol, 0);
        } else {
            PulsoIntro = 0;
            // Enter only sets a flag; this next pass turns the highlighted row into a button
            // number without waiting, so row 2 gives 3.
            BPush = CurrSubCol + 1;
        }
        if (BPush == -2) {
            int c = getch();
            if (c == TECLA_INTRO) PulsoIntro = 1;
            if (c == TECLA_ESC) {
                dev = -1;
                ok = 1;
            }
            vacia_teclado();
        } else if (BPush == -1) {
            switch (getch()) {
            case EXT_ARRIBA:
            case EXT_IZQUIERDA:
            case EXT_MAYTAB:
                // Wraps round: with five options, going up from row 0 leads to row 4.
                CurrSubCol = CurrSubCol == 0 ? NItem - 1 : CurrSubCol - 1;
                break;
            case EXT_ABAJO:
                CurrSubCol = CurrSubCol >= NItem - 1 ? 0 : CurrSubCol + 1;
                break;
            case EXT_INICIO:
                CurrSubCol = 0;
                break;
            case EXT_FIN:
                CurrSubCol = NItem - 1;
                break;
            case EXT_DERECHA:
            case TECLA_TAB:
                dev = -1;
                ok = 1;
                break;
            default:
                vacia_teclado();
                break;
            }
        } else if (BPush == 0) {
            // Here 0 closes the submenu, whereas the main menu ignores it.
            vacia_teclado();
            dev = -1;
            ok = 1;
        } else if (BPush >= 1 && BPush <= NItem) {
            dev = BPush;
            ok = 1;
        }
    }
    return dev;
}

// Listado de nombres (como 1) o de bancos (como 3), si hay registro.
static void ListaNombres(void) {
    // Leaves before touching the buttons, so there is nothing to put back.
    if (dos_access("datos\\alum.dbf", 0) != 0) return;
    CargaBotones(FicheroModulos);
    AbreRegistro();
    ImprimeNombrees(1);
    BAlum.CerrarReg();
    CargaBotones(FicheroMenu);
}

static void ListaBancos(void) {
    if (dos_access("datos\\alum.dbf", 0) != 0) return;
    CargaBotones(FicheroModulos);
    AbreRegistro();
    if (Optar(1, "Escoja formato salida:", "Presione aceptar para imprimir",
              "los datos de salida, o canclar", "para grabarlos en soporte A:\\", nullptr))
        ImprimeNombrees(3);
    else
        Optar(0, "ATENCION!!!", "Funci\xA2n no implementada.", nullptr);
    BAlum.CerrarReg();
    CargaBotones(FicheroMenu);
}

// La remesa de recibos, con los dialogos de los modulos.
static void Remesa(void) {
    CargaBotones(FicheroModulos);
    RemesaRecibos();
    CargaBotones(FicheroMenu);
}

static void Ayuda(void) {
    CargaBotones(FicheroModulos);
    Optar(0, "\xAD Ayuda !", "Para cualquier consulta", "dirijase a:", "---",
          "www.example.org/antiguos-alumnos", nullptr);
    CargaBotones(FicheroMenu);
}

int MenuPrincipal(void) {
    int ok = 0, CurrCol = 0, PulsoIntro = 0, BPush;
    RecopilaDatos();
    DibujaMenuPrincipal();
    CargaBotones(FicheroMenu);
    while (ok == 0) {
        if (PulsoIntro == 0) {
            MarcaItemSeleccionado(CurrCol, 1);
            BPush = Comprueba_Secuencia(1, RatonVentas);
            MarcaItemSeleccionado(CurrCol, 0);
            // A pressed button moves the highlight to its own entry and keeps it marked while the
            // command runs: button 4 sets column 3. Number 11 is left out and runs nothing.
            if (BPush > 0 && BPush != 11) {
                CurrCol = BPush - 1;
                MarcaItemSeleccionado(CurrCol, 1);
            }
        } else {
            vacia_teclado();
            PulsoIntro = 0;
            BPush = CurrCol + 1;
        }
        int k;
        switch (BPush) {
        case -2:
            if (getch() == TECLA_INTRO) PulsoIntro = 1;
            vacia_teclado();
            break;
        case -1:
            switch (getch()) {
            case EXT_IZQUIERDA:
            case EXT_MAYTAB:
                // Left and right go through ten columns, 0 to 9, while up and down wrap within the
                // eight listed names, 0 to 7. Column 9 with Enter becomes entry 10, the credits.
                CurrCol = CurrCol <= 0 ? 9 : CurrCol - 1;
                break;
            case EXT_DERECHA:
            case TECLA_TAB:
                CurrCol = CurrCol >= 9 ? 0 : CurrCol + 1;
                break;
            case EXT_ARRIBA:
                CurrCol = CurrCol <= 0 ? 7 : CurrCol - 1;
                break;
            case EXT_ABAJO:
                CurrCol = CurrCol + 1 > 7 ? 0 : CurrCol + 1;
                break;
            case EXT_INICIO:
                CurrCol = 0;
                break;
            case EXT_FIN:
                CurrCol = 9;
                break;
            default:
                break;
            }
            break;
        case 0:
            vacia_teclado();
            break;
        case 1:
            EjecutaModulo(GstAlumnos);
            break;
        case 2:
            PantallaGrafica(215, 50, 415, 230);
            Imprime_Estaticos(92, FicheroMenu);
            k = SubItem(3, 5);
            // The background returns before the command runs, which also leaves PantallaGrafica
            // ready to save the next box.
            PantallaGrafica(215, 50, 415, 230);
            if (k >= 1 && k <= 5) {
                // OrdenaRegistro subtracts one: option 1 sorts with criterion 0, first name then
                // surnames, and option 5 with criterion 4, the bank account.
                OrdenaRegistro(k);
                ActualizaPanel();
            }
            break;
        case 4:
            PantallaGrafica(215, 200, 415, 335);
            Imprime_Estaticos(93, FicheroMenu);
            k = SubItem(4, 4);
            PantallaGrafica(215, 200, 415, 335);
            if (k == 1) ListaNombres();
            if (k == 2) EjecutaModulo(ImprimeEtiquetas);
            if (k == 3) ListaBancos();
            if (k == 4) Remesa();
            // Option 2 is missing because EjecutaModulo has already recounted and redrawn.
            if (k == 1 || k == 3 || k == 4) ActualizaPanel();
            break;
        case 6:
            Ayuda();
            break;
        case 7:
            PantallaGrafica(215, 215, 415, 430);
            Imprime_Estaticos(96, FicheroMenu);
            k = SubItem(7, 6);
            PantallaGrafica(215, 215, 415, 430);
            if (k == 6) EjecutaModulo(ConfigurarEntorno);
            break;
        case 8:
            ok = 1;
            break;
        case 10:
            Creditos();
            // Creditos switches video mode, so the whole menu has to be painted again.
            DibujaMenuPrincipal();
            break;
        default:
            break;
        }
    }
    return 0;
}
