// Busqueda por ejemplo: el principio del nombre, de los apellidos, de la direccion o del
// telefono, tecleado en una pequena ficha dentro de la caja de dialogo.
#include <cstdio>
#include <cstring>

#include "ALUMMM.h"
#include "ALUM_GST.h"
#include "ALUM_UTL.h"
#include "KALUMA_BOT.h"
#include "plataforma.h"

// Searches the alumni records for a typed prefix. BuscaAlum starts the search: ObtenMatchAlum lets
// the user fill the pattern, then Match_Alum tests records one by one, reading them into SAlum.
// The pattern stays in the global MAlum, so a later call with a nonzero TipoBusqueda reuses it
// without asking. The four rows of the dialog correspond to entries of the field table, which
// supplies their positions and formats.
static const char FICHERO_OBJETOS[] = "systm\\alum.img";

// El campo del patron de cada fila (una fila fuera de 0..3 es la 3, el telefono).
static const CampoAlum& CampoMatch(int Row) {
    const CampoAlum* c = alum_campo_busca(Row < 0 || Row > 3 ? 3 : Row);
    return *c;
}

// Folds ASCII a to z only; an accented letter must match byte for byte.
static char Mayuscula(char c) {
    return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
}

// Prefix comparison, ignoring ASCII case: pattern "gar" accepts "Garcia" but not "Ga". strnlen
// keeps both reads within the field when a full one has no terminator.
int Match_Alum(AntiguosAlumnos* A, AntiguosAlumnos* B) {
    for (int Row = 0; Row < 4; Row++) {
        const CampoAlum& c = CampoMatch(Row);
        const char* patron = alum_texto(c, *B);
        size_t lp = strnlen(patron, c.tamano);
        if (lp == 0) continue;
        // Solo cuenta el primer campo del patron que no este vacio.
        const char* campo = alum_texto(c, *A);
        if (strnlen(campo, c.tamano) < lp) return 0;
        for (size_t i = 0; i < lp; i++)
            if (Mayuscula(campo[i]) != Mayuscula(patron[i])) return 0;
        return 1;
    }
    // A wholly empty pattern matches no record.
    return 0;
}

void ObtenCoordenadasMatchAlum(char Row, int* X0, int* Y0, int* X1, int* Y1) {
    const Rectangulo& r = CampoMatch((Row < 0 || Row > 3) ? 0 : Row).busca.r;
    *X0 = r.x0;
    *Y0 = r.y0;
    *X1 = r.x1;
    *Y1 = r.y1;
}

void MatchDrawAlum(char Row, AntiguosAlumnos patron, char como) {
    int X0, Y0, X1, Y1;
    ObtenCoordenadasMatchAlum(Row, &X0, &Y0, &X1, &Y1);
    const CampoAlum& c = CampoMatch(Row);
    char buf[80];
    alum_formatea(c, patron, 0, c.busca.formato, buf, sizeof buf);
    setfillstyle(SOLID_FILL, como ? Config.TxtBgI : Config.TxtBgN);
    bar(X0, Y0, X1, Y1);
    setcolor(como ? Config.TxtFgI : Config.TxtFgN);
    outtextxy(X0 + 2, Y0, buf);
}

void EditMatchAlum(char Row, AntiguosAlumnos* MAlum) {
    int r = (Row < 0 || Row > 3) ? 0 : Row;
    int X0, Y0, X1, Y1;
    ObtenCoordenadasMatchAlum((char)r, &X0, &Y0, &X1, &Y1);
    const CampoAlum& c = CampoMatch(r);
    char buf[80];
    alum_texto_edicion(c, *MAlum, buf, sizeof buf);
    int res = InputCadenaG(buf, 0, c.busca.lmax, Config.TxtBgN, Config.TxtFgN, X0, Y0, X1, Y1);
    // A nonzero high byte means the edit was abandoned, so the pattern keeps its earlier text.
    if ((res >> 8) != 0) return;
    // Solo un campo del patron tiene texto a la vez.
    AlumNuevoRegistro(MAlum);
    alum_toma(c, *MAlum, buf);
}

int ObtenMatchAlum(AntiguosAlumnos* MAlum) {
    struct textsettingstype texto;
    gettextsettings(&texto);
    Optar(3, "Comando: Buscar", (char*)0);
    Imprime_Estaticos(31, FICHERO_OBJETOS);
    char Row = 0;
    // The old pattern is cleared before any button is read, so cancelling does not bring it back.
    AlumNuevoRegistro(MAlum);
    int resultado = -1;
    while (resultado < 0) {
        MatchDrawAlum(Row, *MAlum, 1);
        int BPush = Comprueba_Secuencia(2, nullptr);
        MatchDrawAlum(Row, *MAlum, 0);
        int tecla = -1;
        switch (BPush) {
        case 1:
            resultado = 0;
            break;
        case 2:
            resultado = 1;
            break;
        case -1:
            // Movement keys leave tecla at -1, so the loop only redraws the highlight on the new
            // row, wrapping between 3 and 0.
            switch (getch()) {
            case TECLA_TAB:
            case EXT_DERECHA:
            case EXT_ABAJO:
                Row = Row == 3 ? 0 : Row + 1;
                break;
            case EXT_MAYTAB:
            case EXT_ARRIBA:
            case EXT_IZQUIERDA:
                Row = Row == 0 ? 3 : Row - 1;
                break;
            }
            break;
        case -2:
            tecla = getch();
            break;
        case 0:
            // Pulsacion fuera de los botones: se espera una tecla.
            vacia_teclado();
            tecla = getch();
            break;
        }
        if (tecla >= 0) {
            // The typed character goes back to the keyboard so that it becomes the first one the
            // field reads. Enter and Esc only open the field.
            if (tecla != TECLA_INTRO && tecla != TECLA_ESC) ungetch(tecla);
            EditMatchAlum(Row, MAlum);
            // All four rows are redrawn because accepting an edit blanks the other three.
            for (int r = 0; r < 4; r++)
                MatchDrawAlum((char)r, *MAlum, 0);
        }
    }
    Optar(3, (char*)0);
    settextstyle(texto.font, texto.direction, texto.charsize);
    return resultado;
}

void BuscaAlum(char TipoBusqueda, char* CurrRow, long* CurrAlum) {
    long pos;
    if (TipoBusqueda == 0) {
        if (ObtenMatchAlum(&MAlum) == 1) return;
        pos = 0;
    } else {
        // The current record is the first one listed plus the cursor row: with 10, 3 and
        // TipoBusqueda 1, the scan begins at 14.
        pos = *CurrAlum + *CurrRow + TipoBusqueda;
        // Stepping back from record 0 would give -1, so the scan starts at 0.
        if (pos < 0) pos = 0;
    }
    Optar(3, "Comando: Buscar", "Ahora se inica", "la busqueda elegida", (char*)0);
    bool encontrado = false;
    while (pos < BAlum.Registros() && !encontrado) {
        if (BAlum.LeeReg(&SAlum, pos) != 0) Error(1, BAlum.cError);
        if (Match_Alum(&SAlum, &MAlum))
            encontrado = true;
        else
            pos++;
    }
    Optar(3, (char*)0);
    if (encontrado) {
        *CurrRow = 0;
        *CurrAlum = pos;
        MuestraDatosAlum(pos);
        // Reads the match again so the detail does not depend on what drawing the list leaves in
        // SAlum.
        if (BAlum.LeeReg(&SAlum, pos) != 0) Error(1, BAlum.cError);
        MuestraDatosVAlum(0);
    } else {
        Optar(0, "Comando: Buscar", "No se encontr\xA2", "ninguna coincidencia", (char*)0);
    }
    // El recorrido ha dejado otro registro en SAlum.
    if (BAlum.LeeReg(&SAlum, *CurrAlum + *CurrRow) != 0) Error(1, BAlum.cError);
}
