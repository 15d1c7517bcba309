// Busqueda por ejemplo: el principio del nombre, de los apellidos, de la direccion o del
// telefono, tecleado en una pequena ficha dentro de la caja de dialogo.
#include <cstdio>
#include <cstring>

#include "ALUMMM.h"
#include "ALUM_GST.h"
#include "ALUM_UTL.h"
#include "KALUMA_BOT.h"
#include "plataforma.h"

// Finds a student by example and moves the record screen to the match. BuscaAlum has
// ObtenMatchAlum fill the shared pattern MAlum, or keeps the earlier one when continuing, then
// reads records into SAlum in rising order until Match_Alum accepts one. In the dialog,
// EditMatchAlum changes the selected row and MatchDrawAlum paints it. Drawing, editing and
// matching all rely on the same row numbers 0 to 3, so both tables, CampoMatch and the switch in
// MatchDrawAlum must keep the same order.
static const char FICHERO_OBJETOS[] = "systm\\alum.img";

static const int CoordMatch[4][4] = {
    {266, 201, 464, 219}, {266, 226, 464, 244}, {266, 251, 464, 274}, {266, 281, 464, 304}};
// Each limit leaves room for the terminator in the field that CampoMatch gives for the row: 15 of
// 16 bytes, 25 of 31, 25 of 29 and 15 of 16.
static const int LmaxMatch[4] = {15, 25, 25, 15};

// Campo del patron de cada fila y su tamano.
static char* CampoMatch(AntiguosAlumnos* A, int Row, size_t* n) {
    switch (Row) {
    case 0:
        *n = sizeof A->Nombre;
        return A->Nombre;
    case 1:
        *n = sizeof A->Apellidos;
        return A->Apellidos;
    case 2:
        *n = sizeof A->Direccion;
        return A->Direccion;
    default:
        *n = sizeof A->Telefono1;
        return A->Telefono1;
    }
}

// Folds only a to z; accented letters pass unchanged and must be the same byte on both sides to
// match.
static char Mayuscula(char c) {
    return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
}

// Compares a prefix without regard to case: "gar" in Apellidos accepts "Garcia" but rejects "Ga",
// which is shorter than the pattern. A pattern with all four fields empty matches no record.
int Match_Alum(AntiguosAlumnos* A, AntiguosAlumnos* B) {
    for (int Row = 0; Row < 4; Row++) {
        size_t nb, na;
        const char* patron = CampoMatch(B, Row, &nb);
        size_t lp = strnlen(patron, nb);
        if (lp == 0) continue;
        // Solo cuenta el primer campo del patron que no este vacio.
        const char* campo = CampoMatch(A, Row, &na);
        if (strnlen(campo, na) < lp) return 0;
        for (size_t i = 0; i < lp; i++)
            if (Mayuscula(campo[i]) != Mayuscula(patron[i])) return 0;
        return 1;
    }
    return 0;
}

void ObtenCoordenadasMatchAlum(char Row, int* X0, int* Y0, int* X1, int* Y1) {
    int r = (Row < 0 || Row > 3) ? 0 : Row;
    *X0 = CoordMatch[r][0];
    *Y0 = CoordMatch[r][1];
    *X1 = CoordMatch[r][2];
    *Y1 = CoordMatch[r][3];
}

void MatchDrawAlum(char Row, AntiguosAlumnos MAlum, char como) {
    int X0, Y0, X1, Y1;
    ObtenCoordenadasMatchAlum(Row, &X0, &Y0, &X1, &Y1);
    char buf[80];
    TextoCampo t;
    switch (Row) {
    case 0:
        snprintf(buf, sizeof buf, "%15s", TextoSeguro(t, MAlum.Nombre));
        break;
    case 1:
        snprintf(buf, sizeof buf, "%.25s", TextoSeguro(t, MAlum.Apellidos));
        break;
    case 2:
        snprintf(buf, sizeof buf, "%.25s", TextoSeguro(t, MAlum.Direccion));
        break;
    default:
        snprintf(buf, sizeof buf, "%.15s", TextoSeguro(t, MAlum.Telefono1));
        break;
    }
    setfillstyle(SOLID_FILL, como ? Config.TxtBgI : Config.TxtBgN);
    bar(X0, Y0, X1, Y1);
    setcolor(como ? Config.TxtFgI : Config.TxtFgN);
    outtextxy(X0 + 2, Y0, buf);
}

void EditMatchAlum(char Row, AntiguosAlumnos* MAlum) {
    int r = (Row < 0 || Row > 3) ? 0 : Row;
    int X0, Y0, X1, Y1;
    ObtenCoordenadasMatchAlum((char)r, &X0, &Y0, &X1, &Y1);
    size_t n;
    char* campo = CampoMatch(MAlum, r, &n);
    char buf[80];
    TextoCampo t;
    // The edit works on a copy, so an abandoned edit leaves the pattern as it was, and the typed
    // text survives the blanking of the record that campo points into.
    snprintf(buf, sizeof buf, "%s", TextoSeguroN(t, campo, n));
    int res = InputCadenaG(buf, 0, LmaxMatch[r], Config.TxtBgN, Config.TxtFgN, X0, Y0, X1, Y1);
    if ((res >> 8) != 0) return;
    // Solo un campo del patron tiene texto a la vez.
    AlumNuevoRegistro(MAlum);
    // Stopping at n - 1 keeps the last byte for the terminator: Nombre has 16 bytes, so at most 15
    // characters are copied.
    size_t l = strnlen(buf, n - 1);
    std::memcpy(campo, buf, l);
    campo[l] = 0;
}

int ObtenMatchAlum(AntiguosAlumnos* MAlum) {
    struct textsettingstype texto;
    gettextsettings(&texto);
    Optar(3, "Comando: Buscar", (char*)0);
    Imprime_Estaticos(31, FICHERO_OBJETOS);
    char Row = 0;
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
            // The key that started the edit goes back to the keyboard so that the editor reads it
            // as its first input. Enter and Esc merely open the editor, so they are dropped.
            if (tecla != TECLA_INTRO && tecla != TECLA_ESC) ungetch(tecla);
            EditMatchAlum(Row, MAlum);
            // An accepted edit blanks the other three fields too, so every row is painted again.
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
        // Cancelling leaves SAlum and the list position untouched, but MAlum has already lost its
        // earlier pattern.
        if (ObtenMatchAlum(&MAlum) == 1) return;
        pos = 0;
    } else {
        // With the list starting at record 20 and the cursor on row 3, a value of 1 starts at 24
        // and -1 at 22. From record 0, -1 would give -1, which is raised to 0.
        pos = *CurrAlum + *CurrRow + TipoBusqueda;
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
        // The match becomes the top row of the list. SAlum is then loaded with it because
        // MuestraDatosVAlum receives only a row number.
        MuestraDatosAlum(pos);
        if (BAlum.LeeReg(&SAlum, pos) != 0) Error(1, BAlum.cError);
        MuestraDatosVAlum(0);
    } else {
        Optar(0, "Comando: Buscar", "No se encontr\xA2", "ninguna coincidencia", (char*)0);
    }
    // El recorrido ha dejado otro registro en SAlum.
    if (BAlum.LeeReg(&SAlum, *CurrAlum + *CurrRow) != 0) Error(1, BAlum.cError);
}
