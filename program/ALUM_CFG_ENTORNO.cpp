// Editor del entorno: muestra de una pantalla con los colores del tema, controles del elemento
// en curso, selector de color y las dos paginas de ajustes. Al salir se guarda todo.
#include "ALUM_CFG.h"

#include <cstdio>
#include <cstring>

#include "ALUMMM.h"
#include "ALUM_UTL.h"
#include "KALUMA_BOT.h"
#include "dispositivos/cierre.h"

// Draws the configuration screen and runs its event loop. Each turn highlights the current
// settings row, waits in Comprueba_Secuencia and turns the returned code into a change of row,
// page, element, font, colour or size. Theme edits are written to Tema and followed by
// PreviewEntorno, which redraws the sample from it, while row edits go through EditCFG to Config.
// CargaTema has to run before the drawing routines read Tema, and GuardaTema closes the session,
// either after the loop or through the window-close hook.
static const char FicheroObjetos[] = "systm\\alum.img";

// Goes through unsigned char because plain char may be signed: a stored byte of 200 would
// otherwise reach the graphics calls as -56.
static int Color(char c) {
    return (unsigned char)c;
}

// Copia un nombre de 40 bytes, que puede venir sin NUL de un fichero, a un buffer terminado.
static void Nombre40(char (&destino)[41], const char* origen) {
    // The length stops at 40 at most, so the terminator lands at index 40 at the latest, the last
    // byte of the 41-byte buffer.
    size_t l = 0;
    while (l < 40 && origen[l])
        l++;
    std::memcpy(destino, origen, l);
    destino[l] = 0;
}

// Repaints the controls of one element from Tema. Each box is cleared even when the property does
// not apply, so nothing of the previously shown element remains.
void MuestraElemento(int CurrElemento) {
    if (CurrElemento < 0 || CurrElemento > 6) return;
    const ELEMENTOS& e = Tema.Elementos[CurrElemento];
    char texto[41];

    // PreviewEntorno leaves the small font at size 4, so size 5 has to be set again here.
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    setfillstyle(SOLID_FILL, Color(Config.TxtBgN));
    setcolor(Color(Config.TxtFgN));
    bar(7, 332, 178, 348);
    Nombre40(texto, e.Elementos);
    outtextxy(10, 332, texto);

    bar(7, 387, 178, 403);
    if (e.Propiedades & PROP_LISTA) {
        Nombre40(texto, e.Fuente);
        outtextxy(10, 387, texto);
    }

    // Without the property bit the swatch is painted in colour 7, whatever value the field holds.
    setfillstyle(SOLID_FILL, (e.Propiedades & PROP_COLOR) ? Color(e.Color) : 7);
    bar(292, 332, 308, 348);
    setfillstyle(SOLID_FILL, (e.Propiedades & PROP_FONDO) ? Color(e.Fondo) : 7);
    bar(292, 360, 308, 376);

    setfillstyle(SOLID_FILL, 7);
    bar(264, 387, 308, 403);
    if (e.Propiedades & PROP_TAMANO) {
        std::snprintf(texto, sizeof texto, "%3d", e.Tamano);
        setcolor(Color(Config.TxtFgN));
        outtextxy(264, 387, texto);
    }
}

// Does not open a list: each call moves one entry forward, wraps at the end, draws that entry and
// returns its index. With 7 entries, successive calls after a reset give 1, 2, up to 6, then 0.
int ListaDesplegable(char (*Texto)[40], int NumEtos, int DesX, int DesY, char POS) {
    // Una sola posicion para todas las listas, durante todo el programa.
    static int NumEl = -1;
    static int PorDonde = 0;
    (void)POS;
    // The position is shared, so a different count is what signals another list and restarts it.
    // An empty list also resets the position, then returns 0 without drawing.
    if (NumEtos != NumEl) {
        NumEl = NumEtos;
        PorDonde = 0;
    }
    if (NumEtos <= 0) return 0;
    if (++PorDonde >= NumEtos) PorDonde = 0;

    char texto[41];
    Nombre40(texto, Texto[PorDonde]);
    setfillstyle(SOLID_FILL, Color(Config.TxtBgN));
    setcolor(Color(Config.TxtFgN));
    // The offsets match the boxes of MuestraElemento: DesX 5 and DesY 330 put the text at 10, 332,
    // right where the element name is drawn.
    bar(DesX + 2, DesY + 2, DesX + 175, DesY + 18);
    outtextxy(DesX + 5, DesY + 2, texto);
    return PorDonde;
}

// Fila de la lista de muestra: texto y columna.
struct LineaMuestra {
    int x, y;
    const char* texto;
};

// Paints from back to front: pattern, fixed artwork, column backgrounds, selected row, then text.
// Changing the order would cover earlier layers.
void PreviewEntorno() {
    const ELEMENTOS* e = Tema.Elementos;
    // In element 0, Tamano is the fill pattern number, not a text size.
    setfillstyle(e[0].Tamano, Color(e[0].Color));
    bar(6, 36, 309, 239);
    Imprime_Estaticos(121, FicheroObjetos);

    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    static const int Barras[9][4] = {
        {51, 55, 179, 63},   {41, 67, 84, 75},     {121, 67, 179, 75},
        {51, 79, 99, 87},    {141, 79, 179, 87},   {12, 119, 68, 221},
        {74, 119, 214, 221}, {220, 119, 243, 221}, {249, 119, 303, 221},
    };
    setfillstyle(SOLID_FILL, Color(e[1].Fondo));
    for (const auto& b : Barras)
        bar(b[0], b[1], b[2], b[3]);

    setfillstyle(SOLID_FILL, Color(e[2].Fondo));
    setcolor(Color(e[2].Color));
    // This bar lies inside the sixth one of Barras, so it must come after the loop or the column
    // background would hide it.
    bar(15, 122, 67, 129);
    outtextxy(11, 120, "  000124 ");

    // Both groups share the same heights. The second starts with blanks to skip the columns
    // written by the first, and the very first string leaves a gap where 000124 was drawn in the
    // colour of element 2.
    static const LineaMuestra Lineas[8] = {
        {11, 120, "            Albaranes de compra "},
        {11, 130, "  000136    Aliados en el juego "},
        {11, 140, "  000250    Baticoco de mono    "},
        {11, 150, "  000045    Garganta profunda   "},
        {8, 120, "                                    003     1.500 "},
        {8, 130, "                                    045     9.999 "},
        {8, 140, "                                    009       415 "},
        {8, 150, "                                    010     2.250 "},
    };
    setcolor(Color(e[1].Color));
    for (const auto& l : Lineas)
        outtextxy(l.x, l.y, l.texto);

    setcolor(63);
    // The literal is split after the escape because d is a hexadecimal digit and would otherwise
    // be read as part of it.
    outtextxy(10, 224,
              " C\xA2"
              "digo de la descripci\xA2n.");
    Imprime_Estaticos(122, FicheroObjetos);
}

// Lo que hay debajo de las tres marcas de las escalas del selector de color. Con una imagen de
// un byte por pixel, 19 x 19 necesitan 365 bytes.
static const int LadoMarca = 19;
static unsigned char ColorR[LadoMarca * LadoMarca + 4];
static unsigned char ColorG[sizeof ColorR];
static unsigned char ColorB[sizeof ColorR];
static const int XMarcas[3] = {413, 428, 443};
static const int YMarcas = 277;

static bool CabeMarca() {
    // Both size functions must report an image that fits, since getimage writes as many bytes as
    // the image needs without knowing the buffer length.
    return ZQ_imagesize(0, 0, LadoMarca - 1, LadoMarca - 1) <= sizeof ColorR &&
           imagesize(0, 0, LadoMarca - 1, LadoMarca - 1) <= sizeof ColorR;
}

// Saves the background under the three marks and then draws them. Before a second call
// RestauraMarcas must run, or the saved background would already contain the marks.
void RecuadraRGB(int Color) {
    (void)Color;
    unsigned char* Bufs[3] = {ColorR, ColorG, ColorB};
    if (CabeMarca()) {
        for (int i = 0; i < 3; i++)
            getimage(XMarcas[i], YMarcas, XMarcas[i] + LadoMarca - 1, YMarcas + LadoMarca - 1,
                     Bufs[i]);
    }
    for (int i = 0; i < 3; i++)
        ponicono(XMarcas[i], YMarcas, led_off, 1);
}

static void RestauraMarcas() {
    // Same test as when saving, so buffers that were never filled are not drawn.
    if (!CabeMarca()) return;
    putimage(XMarcas[0], YMarcas, ColorR, COPY_PUT);
    putimage(XMarcas[1], YMarcas, ColorG, COPY_PUT);
    putimage(XMarcas[2], YMarcas, ColorB, COPY_PUT);
}

// Runs its own loop until button 1 or 2 is pressed and returns a colour from 0 to 15. Leaving
// without choosing returns 0.
int ObtenColor() {
    Optar(3, "Elija Color, o definal\xA2:", (char*)0);
    Imprime_Estaticos(123, FicheroObjetos);
    int Actual = 0;
    RecuadraRGB(Actual);
    for (int ok = 0; !ok;) {
        // The frame surrounds the chosen colour only while waiting; the second call, with -1, uses
        // the same control number, so it must come before Actual changes.
        Imprime_Bordes(4, Actual + 3, 11);
        int BPush = Comprueba_Secuencia(4, nullptr);
        Imprime_Bordes(4, Actual + 3, -1);
        switch (BPush) {
        case -2:
        case -1:
        case 0:
            vacia_teclado();
            break;
        case 1:
        case 2:
            // Aceptar y cancelar terminan igual: no hay color anterior al que volver.
            ok = 1;
            break;
        default:
            if (BPush >= 3 && BPush <= 18) {
                // Controls 3 to 18 stand for colours 0 to 15: control 10 gives colour 7.
                Actual = BPush - 3;
                RestauraMarcas();
                RecuadraRGB(Actual);
            }
            break;
        }
    }
    Optar(3, (char*)0);
    return Actual;
}

// Filas de cada pagina de ajustes.
static const char NumItems[2] = {7, 2};

static void MuestraPagina(int Pagina) {
    Imprime_Estaticos(125 + Pagina, FicheroObjetos);
    for (int r = 0; r < NumItems[Pagina]; r++)
        MuestraCFG(r, Pagina, 0);
}

// Every way out of the loop saves; there is no exit that discards the changes.
void ConfigurarEntorno() {
    int CurrElemento = 0;
    int CurrFuente = 0;
    int CurrCombinacion = 0; // el tema es siempre el registro 0
    char ItemActual = 0;
    int CurrRow = 0;
    (void)CurrCombinacion;

    setfillstyle(Color(Config.FillBgS), Color(Config.FillBgC));
    bar(0, 0, 640, 480);
    Imprime_Estaticos(120, FicheroObjetos);
    ponicono(184, 276, flecha, 2);
    ponicono(184, 331, flecha, 2);
    ponicono(184, 386, flecha, 2);

    CargaTema();
    CargaFuentesElemento(0);
    MuestraElemento(0);
    PreviewEntorno();
    MuestraPagina(0);

    // Lo cambiado se guarda al dejar la pantalla; tambien si se cierra la ventana en ella.
    FuncionCierre guarda_antes = guarda_al_cerrar(GuardaTema);
    for (int ok = 0; !ok;) {
        MuestraCFG(CurrRow, ItemActual, 1);
        int BPush = Comprueba_Secuencia(3, nullptr);
        MuestraCFG(CurrRow, ItemActual, 0);
        // Taken again on each turn so that it follows CurrElemento after a change of element.
        ELEMENTOS& e = Tema.Elementos[CurrElemento];
        const int Ultima = NumItems[(int)ItemActual] - 1;
        switch (BPush) {
        case -2: {
            int c = getch();
            // An ordinary key goes back to the keyboard so that it becomes the first character of
            // the field. Enter and Esc are consumed and just start the edit.
            if (c != TECLA_ESC && c != TECLA_INTRO) ungetch(c);
            EditCFG(CurrRow, ItemActual, 1);
            vacia_teclado();
            break;
        }
        case -1:
            switch (getch()) {
            case EXT_ARRIBA:
            case EXT_IZQUIERDA:
            case EXT_MAYTAB:
                // Movement wraps within the page: on page 1, where Ultima is 1, going up from row
                // 0 leads to row 1.
                CurrRow = CurrRow > 0 ? CurrRow - 1 : Ultima;
                break;
            case EXT_ABAJO:
            case EXT_DERECHA:
            case TECLA_TAB:
                CurrRow = CurrRow < Ultima ? CurrRow + 1 : 0;
                break;
            case EXT_INICIO:
                CurrRow = 0;
                break;
            case EXT_FIN:
                CurrRow = Ultima;
                break;
            }
            break;
        case 0:
            vacia_teclado();
            break;
        case 1:
            ok = 1;
            break;
        case 2:
        case 3:
        case 4:
            break;
        case 5: {
            int n = ListaDesplegable(Elementos, NumElementos, 5, 330, 0);
            if (n != CurrElemento) {
                CurrElemento = n;
                CargaFuentesElemento(n);
                MuestraElemento(n);
                PreviewEntorno();
            }
            break;
        }
        case 6:
            // The count check matters because an empty list would also return index 0, which is
            // not a usable entry.
            if ((e.Propiedades & PROP_LISTA) && NumFuentes > 0) {
                int f = ListaDesplegable(Fuentes, NumFuentes, 5, 385, 0);
                if (f != CurrFuente) {
                    CurrFuente = f;
                    // For element 0 the list index itself is the pattern number that
                    // PreviewEntorno passes to setfillstyle.
                    if (CurrElemento == 0) e.Tamano = (signed char)f;
                    std::memcpy(e.Fuente, Fuentes[f], sizeof e.Fuente);
                    PreviewEntorno();
                }
            }
            break;
        case 7:
            if (e.Propiedades & PROP_COLOR) {
                e.Color = (char)ObtenColor();
                PreviewEntorno();
                setfillstyle(SOLID_FILL, Color(e.Color));
                bar(292, 332, 308, 348);
            }
            break;
        case 8:
            if (e.Propiedades & PROP_FONDO) {
                e.Fondo = (char)ObtenColor();
                PreviewEntorno();
                setfillstyle(SOLID_FILL, Color(e.Fondo));
                bar(292, 360, 308, 376);
            }
            break;
        case 9:
            if (e.Propiedades & PROP_TAMANO) {
                // El tamano es un byte con signo: lo que no cabe se queda en el extremo.
                int t = ObtenTamano(e.Tamano);
                e.Tamano = (signed char)(t > 127 ? 127 : (t < -128 ? -128 : t));
                PreviewEntorno();
                setfillstyle(SOLID_FILL, 7);
                bar(264, 387, 308, 403);
                // Eight bytes are enough: the longest value, -128, takes four characters and the
                // terminator.
                char texto[8];
                std::snprintf(texto, sizeof texto, "%3d", e.Tamano);
                outtextxy(264, 387, texto);
            }
            break;
        case 10:
        case 11:
            ItemActual = (char)(BPush - 10);
            MuestraPagina(ItemActual);
            // Page 1 has two rows, so keeping row 6 from page 0 would leave the selection outside
            // its table.
            CurrRow = 0;
            break;
        default:
            // El 12 seria una tercera pagina que no existe.
            NoStandard(BPush);
            break;
        }
    }
    // Puts back the earlier hook before the final save, so a later window close does not run
    // GuardaTema again after it has closed the themes file.
    guarda_al_cerrar(guarda_antes);
    GuardaTema();
}
