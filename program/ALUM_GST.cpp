// Campos de la ficha de un antiguo alumno y la pantalla de fichas: lista de nueve filas arriba
// del detalle, edicion en su sitio, altas, bajas y paginas. Todo cambio va al fichero al momento.
#include "ALUM_GST.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ALUMMM.h"
#include "ALUM_GST_MAS.h"
#include "ALUM_UTL.h"
#include "KALUMA_BOT.h"
#include "plataforma.h"

AntiguosAlumnos SAlum;
AntiguosAlumnos MAlum;

static const char FICHERO_ALUM[] = "datos\\alum.dbf";
static const char FICHERO_OBJETOS[] = "systm\\alum.img";

// Rectangulos de los campos del detalle (4 a 17); los de la lista dependen de la fila.
static const int CoordDetalle[14][4] = {
    {69, 7, 146, 28},     {154, 42, 388, 63},   {154, 67, 388, 88},   {154, 112, 388, 133},
    {94, 137, 221, 158},  {314, 137, 436, 158}, {524, 137, 596, 158}, {94, 162, 243, 183},
    {257, 162, 386, 183}, {12, 209, 58, 220},   {67, 209, 113, 220},  {122, 209, 143, 220},
    {152, 209, 248, 220}, {404, 165, 631, 221}};
static const int XLista[4][2] = {{9, 106}, {109, 296}, {309, 493}, {507, 631}};

static const char* const AyudaAlum[18] = {"Nombre del Antiguo alumno",
                                          "1er y 2do Apellido del antiguo alumno",
                                          "Direcci\xA2n, calle, n\xA7...",
                                          "N\xA3mero de tel\x82"
                                          "fono del antiguo Alumno",
                                          "Codigo secuencial. ( DATO PARA EL BANCO )",
                                          "Nombre del Antiguo alumno",
                                          "1er y 2do Apellido del antiguo alumno",
                                          "Direcci\xA2n, calle, n\xA7...",
                                          "Localidad",
                                          "Provincia",
                                          "C\xA2"
                                          "digo Postal",
                                          "N\xA3mero de tel\x82"
                                          "fono del antiguo Alumno",
                                          "Fax o segundo tel\x82"
                                          "fono del antiguo Alumno",
                                          "Oficina           4 dig.",
                                          "Sucursal          4 dig.",
                                          "D\xA1gito control    2 dig.",
                                          "N\xA3mero de cuenta 10 dig.",
                                          "Breves notas sobre el antiguo alumno"};

// Los campos de estilo propio se dibujan con la letra pequena a tamano 4.
static bool EstiloPropio(int columna) {
    return columna <= 2 || columna >= 13;
}

void ObtenCoordenadasAlum(char columna, char linea, int* X0, int* Y0, int* X1, int* Y1) {
    int c = columna;
    if (c < 0 || c > 17) c = 0;
    if (c < 4) {
        *X0 = XLista[c][0];
        *X1 = XLista[c][1];
        *Y0 = 264 + 19 * linea;
        *Y1 = *Y0 + 17;
        return;
    }
    *X0 = CoordDetalle[c - 4][0];
    *Y0 = CoordDetalle[c - 4][1];
    *X1 = CoordDetalle[c - 4][2];
    *Y1 = CoordDetalle[c - 4][3];
}

// Texto de un campo 0..16 con su formato.
static void FormateaCampoAlum(int columna, char* buf, size_t n) {
    TextoCampo t;
    switch (columna) {
    case 0:
    case 5:
        snprintf(buf, n, columna == 0 ? "%15s" : "%29s", TextoSeguro(t, SAlum.Nombre));
        break;
    case 1:
    case 6:
        snprintf(buf, n, columna == 1 ? "%30s" : "%29s", TextoSeguro(t, SAlum.Apellidos));
        break;
    case 2:
    case 7:
        snprintf(buf, n, columna == 2 ? "%30s" : "%29s", TextoSeguro(t, SAlum.Direccion));
        break;
    case 3:
    case 11:
        snprintf(buf, n, "%15s", TextoSeguro(t, SAlum.Telefono1));
        break;
    case 4:
        snprintf(buf, n, " %08ld", (long)BAlum.RegActual());
        break;
    case 8:
        snprintf(buf, n, "%15s", TextoSeguro(t, SAlum.Localidad));
        break;
    case 9:
        snprintf(buf, n, "%15s", TextoSeguro(t, SAlum.Provincia));
        break;
    case 10:
        snprintf(buf, n, "%09lu", (unsigned long)SAlum.CodPostal);
        break;
    case 12:
        snprintf(buf, n, "%15s", TextoSeguro(t, SAlum.Fax));
        break;
    case 13:
        snprintf(buf, n, "   %04d", (int)SAlum.CC.Oficina);
        break;
    case 14:
        snprintf(buf, n, "   %04d", (int)SAlum.CC.Sucursal);
        break;
    case 15:
        snprintf(buf, n, " %02d", (int)SAlum.CC.DigControl);
        break;
    case 16:
        snprintf(buf, n, "     %010.0f", SAlum.CC.NumCuenta);
        break;
    default:
        buf[0] = 0;
    }
}

void MuestraAlum(char columna, int linea, char como) {
    int X0, Y0, X1, Y1;
    ObtenCoordenadasAlum(columna, (char)linea, &X0, &Y0, &X1, &Y1);
    bool propio = EstiloPropio(columna);
    if (propio) settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    char buf[80];
    FormateaCampoAlum(columna, buf, sizeof buf);
    setfillstyle(SOLID_FILL, como ? Config.TxtBgI : Config.TxtBgN);
    bar(X0, Y0, X1, Y1);
    setcolor(como ? Config.TxtFgI : Config.TxtFgN);
    if (columna == 17) {
        for (int i = 0; i < 4; i++) {
            TextoCampo t;
            outtextxy(X0, Y0 + 14 * i, TextoSeguro(t, SAlum.Notas[i]));
        }
    } else {
        outtextxy(X0 + 2, Y0, buf);
    }
    if (propio) settextstyle(SMALL_FONT, HORIZ_DIR, 5);
}

void MuestraAyudaAlum(char columna) {
    int c = columna;
    if (c < 0 || c > 17) return;
    setfillstyle(SOLID_FILL, 0);
    bar(7, 457, 498, 473);
    setcolor(63);
    outtextxy(7, 457, AyudaAlum[c]);
}

void AlumNuevoRegistro(AntiguosAlumnos* NSAlum) {
    // Todo a cero, tambien lo que quedaba detras de los terminadores: una ficha nueva no
    // arrastra restos de la que ocupaba antes el hueco.
    std::memset(NSAlum, 0, sizeof *NSAlum);
}

// ---------------------------------------------------------------------------------------------
// Pantalla de fichas.

void MuestraDatosAlum(long RowStart) {
    long total = BAlum.Registros();
    int fila = 0;
    for (; fila < 9 && RowStart + fila < total; fila++) {
        if (BAlum.LeeReg(&SAlum, RowStart + fila) != 0) continue;
        for (int c = 0; c < 4; c++)
            MuestraAlum((char)c, fila, 0);
    }
    // Las filas que quedan despues del ultimo registro se dejan en blanco.
    setfillstyle(SOLID_FILL, Config.TxtBgN);
    for (; fila < 9; fila++) {
        for (int c = 0; c < 4; c++) {
            int X0, Y0, X1, Y1;
            ObtenCoordenadasAlum((char)c, (char)fila, &X0, &Y0, &X1, &Y1);
            bar(X0, Y0, X1, Y1);
        }
    }
}

void MuestraDatosVAlum(int linea) {
    for (int c = 4; c <= 17; c++)
        MuestraAlum((char)c, linea, 0);
}

// Copia un texto editado a su campo sin pasar nunca del tamano del campo.
static void CopiaCampo(char* campo, size_t n, const char* texto) {
    size_t l = strnlen(texto, n - 1);
    std::memcpy(campo, texto, l);
    campo[l] = 0;
}

void EditItemAlum(char columna, int linea) {
    int c = columna;
    if (c < 5 || c > 17) return;
    int X0, Y0, X1, Y1;
    ObtenCoordenadasAlum(columna, (char)linea, &X0, &Y0, &X1, &Y1);
    if (c >= 13) settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    if (c == 17) {
        // El editor solo termina las lineas por las que pasa y nunca lee fuera de una linea:
        // las demas quedan como estaban en el fichero.
        EditComentario(&SAlum.Notas[0][0], 3, 37, Config.TxtBgN, Config.TxtFgN, X0, Y0, X1, Y1, 14);
        settextstyle(SMALL_FONT, HORIZ_DIR, 5);
        return;
    }
    char buf[80];
    TextoCampo t;
    int lmax = 15;
    bool cero = false; // un numero que vale 0
    switch (c) {
    case 5:
        snprintf(buf, sizeof buf, "%s", TextoSeguro(t, SAlum.Nombre));
        break;
    case 6:
        snprintf(buf, sizeof buf, "%s", TextoSeguro(t, SAlum.Apellidos));
        lmax = 28;
        break;
    case 7:
        snprintf(buf, sizeof buf, "%s", TextoSeguro(t, SAlum.Direccion));
        lmax = 28;
        break;
    case 8:
        snprintf(buf, sizeof buf, "%s", TextoSeguro(t, SAlum.Localidad));
        break;
    case 9:
        snprintf(buf, sizeof buf, "%s", TextoSeguro(t, SAlum.Provincia));
        break;
    case 10:
        snprintf(buf, sizeof buf, "%lu", (unsigned long)SAlum.CodPostal);
        lmax = 5;
        cero = SAlum.CodPostal == 0;
        break;
    case 11:
        snprintf(buf, sizeof buf, "%s", TextoSeguro(t, SAlum.Telefono1));
        break;
    case 12:
        snprintf(buf, sizeof buf, "%s", TextoSeguro(t, SAlum.Fax));
        break;
    case 13:
        snprintf(buf, sizeof buf, "%d", (int)SAlum.CC.Oficina);
        lmax = 4;
        cero = SAlum.CC.Oficina == 0;
        break;
    case 14:
        snprintf(buf, sizeof buf, "%d", (int)SAlum.CC.Sucursal);
        lmax = 4;
        cero = SAlum.CC.Sucursal == 0;
        break;
    case 15:
        snprintf(buf, sizeof buf, "%d", (int)SAlum.CC.DigControl);
        lmax = 2;
        cero = SAlum.CC.DigControl == 0;
        break;
    case 16:
        snprintf(buf, sizeof buf, "%.0f", SAlum.CC.NumCuenta);
        lmax = 10;
        cero = SAlum.CC.NumCuenta == 0.0;
        break;
    }
    // Lo tecleado sigue al final del texto: con un "0" delante, la ultima cifra no cabria.
    if (cero) buf[0] = 0;
    int r = InputCadenaG(buf, 0, lmax, Config.TxtBgN, Config.TxtFgN, X0, Y0, X1, Y1);
    if ((r >> 8) == 0) {
        switch (c) {
        case 5:
            CopiaCampo(SAlum.Nombre, sizeof SAlum.Nombre, buf);
            break;
        case 6:
            CopiaCampo(SAlum.Apellidos, sizeof SAlum.Apellidos, buf);
            break;
        case 7:
            CopiaCampo(SAlum.Direccion, sizeof SAlum.Direccion, buf);
            break;
        case 8:
            CopiaCampo(SAlum.Localidad, sizeof SAlum.Localidad, buf);
            break;
        case 9:
            CopiaCampo(SAlum.Provincia, sizeof SAlum.Provincia, buf);
            break;
        case 10:
            SAlum.CodPostal = (uint32_t)ConvierteEntero(buf);
            break;
        case 11:
            CopiaCampo(SAlum.Telefono1, sizeof SAlum.Telefono1, buf);
            break;
        case 12:
            CopiaCampo(SAlum.Fax, sizeof SAlum.Fax, buf);
            break;
        case 13:
            SAlum.CC.Oficina = (int16_t)(uint16_t)ConvierteEntero(buf);
            break;
        case 14:
            SAlum.CC.Sucursal = (int16_t)(uint16_t)ConvierteEntero(buf);
            break;
        case 15:
            SAlum.CC.DigControl = (int8_t)(uint8_t)ConvierteEntero(buf);
            break;
        case 16:
            SAlum.CC.NumCuenta = ConvierteReal(buf);
            break;
        }
    }
    if (c >= 13) settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    // La fila de la lista muestra los mismos datos que el detalle.
    if (c == 5) MuestraAlum(0, linea, 0);
    if (c == 6) MuestraAlum(1, linea, 0);
    if (c == 7) MuestraAlum(2, linea, 0);
    if (c == 11) MuestraAlum(3, linea, 0);
}

// Lee el registro actual a SAlum y dibuja su detalle.
static void RefrescaAlum(long CurrAlum, char CurrRow) {
    if (BAlum.LeeReg(&SAlum, CurrAlum + CurrRow) != 0) Error(1, BAlum.cError);
    MuestraDatosVAlum(CurrRow);
}

static void RegistroArriba(long* CurrAlum, char* CurrRow) {
    if (*CurrAlum + *CurrRow > 0) {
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

// ---------------------------------------------------------------------------------------------
// Ayudas.

const char* TextoSeguroN(TextoCampo& t, const char* campo, size_t n) {
    size_t l = strnlen(campo, n < sizeof t.t ? n : sizeof t.t - 1);
    std::memcpy(t.t, campo, l);
    t.t[l] = 0;
    return t.t;
}

static bool EsBlanco(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
static bool EsCifra(char c) {
    return c >= '0' && c <= '9';
}

int32_t ConvierteEntero(const char* texto) {
    const char* p = texto;
    while (EsBlanco(*p))
        p++;
    bool negativo = false;
    if (*p == '+' || *p == '-') negativo = *p++ == '-';
    uint32_t v = 0;
    while (EsCifra(*p))
        v = v * 10u + (uint32_t)(*p++ - '0');
    if (negativo) v = 0u - v;
    return (int32_t)v;
}

double ConvierteReal(const char* texto) {
    // Solo se toma lo que tiene forma de numero decimal: cifras, punto y exponente.
    const char* p = texto;
    while (EsBlanco(*p))
        p++;
    char num[96];
    size_t n = 0;
    auto pon = [&](char c) {
        if (n < sizeof num - 1) num[n++] = c;
    };
    if (*p == '+' || *p == '-') pon(*p++);
    bool cifras = false;
    while (EsCifra(*p))
        pon(*p++), cifras = true;
    if (*p == '.') {
        pon(*p++);
        while (EsCifra(*p))
            pon(*p++), cifras = true;
    }
    if (!cifras) return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') q++;
        if (EsCifra(*q)) {
            while (p < q)
                pon(*p++);
            while (EsCifra(*p))
                pon(*p++);
        }
    }
    num[n] = 0;
    return strtod(num, nullptr);
}
