// Campos de la ficha de un antiguo alumno y la pantalla de fichas: lista de nueve filas arriba
// del detalle, edicion en su sitio, altas, bajas y paginas. Todo cambio va al fichero al momento.
#include "ALUM_GST.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "ALUMMM.h"
#include "ALUM_GST_MAS.h"
#include "ALUM_UTL.h"
#include "KALUMA_BOT.h"
#include "plataforma.h"

// Keeps the former students' file on screen as pages of nine rows with the current record's detail
// below, and lets each field be edited in place. SAlum is the single working record: reading fills
// it, the drawing methods show it, editing changes it and the main loop writes it back. The
// current record is the first record of the page plus the row within it. Drawing the list reads
// every visible row through SAlum, so the current record must be read again before it is shown or
// edited. A column number from 0 to 17 ties together position, format, help text and editing: 0 to
// 3 are the list, 4 to 17 the detail.
AntiguosAlumnos SAlum;
AntiguosAlumnos MAlum;

static const char FICHERO_ALUM[] = "datos\\alum.dbf";
static const char FICHERO_OBJETOS[] = "systm\\alum.img";

// Paso de las lineas de las notas en la pantalla.
static const int PASO_NOTAS = 14;

// El campo de una columna de la pantalla; una columna fuera de 0..17 es la 0.
static const CampoAlum& CampoColumna(int columna) {
    const CampoAlum* c = alum_campo_columna(columna);
    return c ? *c : *alum_campo_columna(0);
}

// Los campos de la lista van en las filas de abajo; los del detalle, en su sitio de la ficha.
void ObtenCoordenadasAlum(char columna, char linea, int* X0, int* Y0, int* X1, int* Y1) {
    int c = (columna < 0 || columna >= COLUMNAS_ALUM) ? 0 : columna;
    const CampoAlum& campo = CampoColumna(c);
    if (c < 4) {
        *X0 = campo.lista.x0;
        *X1 = campo.lista.x1;
        *Y0 = 264 + 19 * linea;
        *Y1 = *Y0 + 17;
        return;
    }
    *X0 = campo.ficha.r.x0;
    *Y0 = campo.ficha.r.y0;
    *X1 = campo.ficha.r.x1;
    *Y1 = campo.ficha.r.y1;
}

void MuestraAlum(char columna, int linea, char como) {
    int X0, Y0, X1, Y1;
    ObtenCoordenadasAlum(columna, (char)linea, &X0, &Y0, &X1, &Y1);
    int c = (columna < 0 || columna >= COLUMNAS_ALUM) ? -1 : columna;
    const CampoAlum* campo = c < 0 ? nullptr : alum_campo_columna(c);
    // Los campos de estilo propio se dibujan con la letra pequena a tamano 4 (y lo que no es
    // una columna, sin texto, tambien).
    bool propio = campo ? (c < 4 ? campo->lista.pequena : campo->ficha.pequena) : true;
    if (propio) settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    char buf[80];
    buf[0] = 0;
    if (campo)
        alum_formatea(*campo, SAlum, BAlum.RegActual(),
                      c < 4 ? campo->lista.formato : campo->ficha.formato, buf, sizeof buf);
    setfillstyle(SOLID_FILL, como ? Config.TxtBgI : Config.TxtBgN);
    bar(X0, Y0, X1, Y1);
    setcolor(como ? Config.TxtFgI : Config.TxtFgN);
    if (campo && campo->clase == CAMPO_NOTAS) {
        for (int i = 0; i < campo->lineas; i++) {
            TextoCampo t;
            outtextxy(X0, Y0 + PASO_NOTAS * i,
                      TextoSeguroN(t, alum_texto(*campo, SAlum, i), campo->tamano));
        }
    } else {
        outtextxy(X0 + 2, Y0, buf);
    }
    if (propio) settextstyle(SMALL_FONT, HORIZ_DIR, 5);
}

void MuestraAyudaAlum(char columna) {
    int c = columna;
    if (c < 0 || c >= COLUMNAS_ALUM) return;
    setfillstyle(SOLID_FILL, 0);
    bar(7, 457, 498, 473);
    setcolor(63);
    outtextxy(7, 457, CampoColumna(c).ayuda);
}

void AlumNuevoRegistro(AntiguosAlumnos* NSAlum) {
    // Todo a cero, tambien lo que quedaba detras de los terminadores: una ficha nueva no
    // arrastra restos de la que ocupaba antes el hueco.
    std::memset(NSAlum, 0, sizeof *NSAlum);
}

// ---------------------------------------------------------------------------------------------
// Pantalla de fichas.

void MuestraDatosAlum(long RowStart) {
    // SAlum ends up holding the last row read, not the current record, so callers follow this with
    // RefrescaAlum. With 12 records and RowStart 9, rows 0 to 2 are drawn and rows 3 to 8 are
    // blanked. A row that cannot be read is skipped and the list goes on.
    long total = BAlum.Registros();
    int fila = 0;
    for (; fila < 9 && RowStart + fila < total; fila++) {
        if (BAlum.LeeReg(&SAlum, RowStart + fila) != 0) continue;
        for (int c = 0; c < 4; c++)
            MuestraAlum((char)c, fila, 0);
    }
    // Las filas que quedan despues del ultimo registro se dejan en blanco.
    setfillstyle(SOLID_FILL, Config.TxtBgN);
    // Continues with the fila the first loop stopped at, so a full page enters here with 9 and
    // blanks nothing.
    for (; fila < 9; fila++) {
        for (int c = 0; c < 4; c++) {
            int X0, Y0, X1, Y1;
            ObtenCoordenadasAlum((char)c, (char)fila, &X0, &Y0, &X1, &Y1);
            bar(X0, Y0, X1, Y1);
        }
    }
}

// The row is passed on only because MuestraAlum asks for it; these columns have fixed positions.
void MuestraDatosVAlum(int linea) {
    for (int c = 4; c <= 17; c++)
        MuestraAlum((char)c, linea, 0);
}

void EditItemAlum(char columna, int linea) {
    int c = columna;
    if (c < 4 || c >= COLUMNAS_ALUM) return;
    const CampoAlum& campo = CampoColumna(c);
    if (campo.ficha.lmax == 0) return;
    int X0, Y0, X1, Y1;
    ObtenCoordenadasAlum(columna, (char)linea, &X0, &Y0, &X1, &Y1);
    if (campo.ficha.pequena) settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    if (campo.clase == CAMPO_NOTAS) {
        // El editor solo termina las lineas por las que pasa y nunca lee fuera de una linea:
        // las demas quedan como estaban en el fichero.
        EditComentario(alum_texto(campo, SAlum), campo.lineas - 1, campo.ficha.lmax, Config.TxtBgN,
                       Config.TxtFgN, X0, Y0, X1, Y1, PASO_NOTAS);
        settextstyle(SMALL_FONT, HORIZ_DIR, 5);
        return;
    }
    char buf[80];
    alum_texto_edicion(campo, SAlum, buf, sizeof buf);
    int r = InputCadenaG(buf, 0, campo.ficha.lmax, Config.TxtBgN, Config.TxtFgN, X0, Y0, X1, Y1);
    if ((r >> 8) == 0) alum_toma(campo, SAlum, buf);
    if (campo.ficha.pequena) settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    // La fila de la lista muestra los mismos datos que el detalle.
    if (campo.lista.indice >= 0) MuestraAlum((char)campo.lista.indice, linea, 0);
}

// Lee el registro actual a SAlum y dibuja su detalle.
static void RefrescaAlum(long CurrAlum, char CurrRow) {
    // This is the read that leaves SAlum equal to the current record. Here a failure goes to
    // Error, unlike in the list, because editing and writing depend on this content.
    if (BAlum.LeeReg(&SAlum, CurrAlum + CurrRow) != 0) Error(1, BAlum.cError);
    MuestraDatosVAlum(CurrRow);
}

static void RegistroArriba(long* CurrAlum, char* CurrRow) {
    // On record 0 there is nowhere to go, and the detail is simply read and drawn again.
    if (*CurrAlum + *CurrRow > 0) {
        // Leaving the top of the page keeps the previous record as the current one: from page
        // start 9 it goes to start 0, row 8. Pages need not start at multiples of nine, so from
        // start 4 it goes to start 0 and row 3, which is record 3.
        if (*CurrRow > 0) {
            (*CurrRow)--;
        } else {
            // El anterior queda encima de la lista: se retrocede una pagina.
            long anterior = *CurrAlum - 1;
            *CurrAlum = *CurrAlum - 9 < 0 ? 0 : *CurrAlum - 9;
            *CurrRow = (char)(anterior - *CurrAlum);
            MuestraDatosAlum(*CurrAlum);
        }
    }
    RefrescaAlum(*CurrAlum, *CurrRow);
}

static void RegistroAbajo(long* CurrAlum, char* CurrRow) {
    // Stops at the last record. With 12 records, moving down from start 0, row 8 gives start 9,
    // row 0, where the three remaining records are shown.
    if (*CurrAlum + *CurrRow < BAlum.Registros() - 1) {
        if (*CurrRow < 8) {
            (*CurrRow)++;
        } else {
            *CurrRow = 0;
            *CurrAlum += 9;
            MuestraDatosAlum(*CurrAlum);
        }
    }
    RefrescaAlum(*CurrAlum, *CurrRow);
}

void GstAlumnos(void) {
    long CurrAlum;
    char CurrRow, CurrCol, oldCol, ok;
    int BPush;

    setfillstyle(Config.FillBgS, Config.FillBgC);
    bar(0, 0, 640, 480);
    Imprime_Estaticos(30, FICHERO_OBJETOS);

    if (BAlum.AbrirReg(FICHERO_ALUM, TAM_ANTIGUOS_ALUMNOS) != 0) Error(1, BAlum.cError);
    if (BAlum.Registros() == 0) {
        AlumNuevoRegistro(&SAlum);
        if (BAlum.InsReg(&SAlum, 0, 1) != 0) Error(1, BAlum.cError);
    }
    CurrAlum = 0;
    CurrRow = 0;
    MuestraDatosAlum(0);
    RefrescaAlum(CurrAlum, CurrRow);
    CurrCol = 0;
    oldCol = -1;
    ok = 0;

    while (ok != 1) {
        if (CurrCol != oldCol) {
            oldCol = CurrCol;
            MuestraAyudaAlum(CurrCol);
        }
        for (int c = 0; c < 4; c++)
            MuestraAlum((char)c, CurrRow, CurrCol >= 4);
        MuestraAlum(CurrCol, CurrRow, 1);
        BPush = Comprueba_Secuencia(1, nullptr);
        MuestraAlum(CurrCol, CurrRow, 0);

        switch (BPush) {
        case 0:
            vacia_teclado();
            break;
        case 1:
            ImprimeFichaAAlum();
            break;
        case 2:
            ok = 1;
            break;
        case 3: // baja del registro actual
            if (Optar(1, "ATENCION", "Esta seguro que desea", "eliminar al Alumno actual.",
                      (char*)0) == 0)
                break;
            if (BAlum.DelReg(CurrAlum + CurrRow) != 0) Error(1, BAlum.cError);
            if (BAlum.Registros() == 0) {
                AlumNuevoRegistro(&SAlum);
                if (BAlum.InsReg(&SAlum, 0, 1) != 0) Error(1, BAlum.cError);
                CurrRow = 0;
            } else if (CurrAlum + CurrRow >= BAlum.Registros() - 2) {
                RegistroArriba(&CurrAlum, &CurrRow);
            }
            MuestraDatosAlum(CurrAlum);
            RefrescaAlum(CurrAlum, CurrRow);
            break;
        case 4: // alta de un registro en blanco detras del actual
            AlumNuevoRegistro(&SAlum);
            if (BAlum.InsReg(&SAlum, CurrAlum + CurrRow, 1) != 0) Error(1, BAlum.cError);
            CurrCol = 5;
            if (CurrRow < 8) {
                CurrRow++;
            } else {
                CurrRow = 0;
                CurrAlum += 9;
            }
            MuestraDatosAlum(CurrAlum);
            RefrescaAlum(CurrAlum, CurrRow);
            break;
        case 5: // pagina anterior
            CurrRow = 8;
            CurrAlum = CurrAlum - 9 < 0 ? 0 : CurrAlum - 9;
            while (CurrAlum + CurrRow >= BAlum.Registros() && CurrRow > 0)
                CurrRow--;
            MuestraDatosAlum(CurrAlum);
            RefrescaAlum(CurrAlum, CurrRow);
            break;
        case 6:
            BuscaAlum(-1, &CurrRow, &CurrAlum);
            break;
        case 7:
            BuscaAlum(0, &CurrRow, &CurrAlum);
            break;
        case 8:
            BuscaAlum(1, &CurrRow, &CurrAlum);
            break;
        case 9: // pagina siguiente
            CurrRow = 0;
            CurrAlum += 9;
            while (CurrAlum >= BAlum.Registros() && CurrAlum > 0)
                CurrAlum--;
            MuestraDatosAlum(CurrAlum);
            RefrescaAlum(CurrAlum, CurrRow);
            break;
        case 10: // segunda pagina de la ficha
            MasDatosAlum(CurrAlum + CurrRow);
            break;
        case -1: {
            int k = getch();
            switch (k) {
            case EXT_DERECHA:
            case TECLA_TAB:
                CurrCol = CurrCol == 17 ? 0 : CurrCol + 1;
                break;
            case EXT_IZQUIERDA:
            case EXT_MAYTAB:
                CurrCol = CurrCol == 0 ? 17 : CurrCol - 1;
                break;
            case EXT_ARRIBA:
                if (CurrCol < 4)
                    RegistroArriba(&CurrAlum, &CurrRow);
                else
                    CurrCol = CurrCol - 1;
                break;
            case EXT_ABAJO:
                if (CurrCol < 4)
                    RegistroAbajo(&CurrAlum, &CurrRow);
                else
                    CurrCol = CurrCol == 17 ? 0 : CurrCol + 1;
                break;
            case EXT_INICIO: // primera pagina
                CurrRow = 0;
                if (CurrAlum != 0) {
                    CurrAlum = 0;
                    MuestraDatosAlum(0);
                }
                RefrescaAlum(CurrAlum, CurrRow);
                break;
            case EXT_FIN: // ultima pagina
                CurrRow = 0;
                if (BAlum.Registros() - 9 != CurrAlum) {
                    CurrAlum = BAlum.Registros() - 9;
                    if (CurrAlum < 0) {
                        CurrAlum = 0;
                        CurrRow = (char)(BAlum.Registros() - 1);
                    }
                    MuestraDatosAlum(CurrAlum);
                }
                RefrescaAlum(CurrAlum, CurrRow);
                break;
            }
            break;
        }
        case -2: {
            int k = getch();
            if (k == TECLA_ESC) break;
            // La tecla vuelve al teclado para que sea la primera que lea el campo.
            if (k != TECLA_INTRO) ungetch(k);
            EditItemAlum(CurrCol, CurrRow);
            if (BAlum.EscribeReg(&SAlum, CurrAlum + CurrRow) != 0) Error(1, BAlum.cError);
            MuestraAlum(CurrCol, CurrRow, 0);
            if (CurrCol < 17) CurrCol++;
            break;
        }
        }
    }
    BAlum.CerrarReg();
}
