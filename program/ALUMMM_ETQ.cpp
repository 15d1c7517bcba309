// Etiquetas de direcciones: una etiqueta de nueve lineas por ficha de un rango, para papel
// continuo de etiquetas; cada 36 se pide realinear el papel.
#include "ALUMMM_ETQ.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ALUMMM.h"
#include "ALUM_GST.h"
#include "ALUM_UTL.h"
#include "KALUMA_BOT.h"
#include "plataforma.h"

// Prints address labels for a range of records, to a file or to the printer. The user gives the
// first and last record, counted from 1; the first is raised to at least 1 and the last lowered to
// the number of records, and a first above the last prints nothing. Each record is then read into
// the shared SAlum and written by ImprimeEtiquetaAlum, with a pause to realign the paper after 36
// labels.
void OptenPaginasIniFin(int* Inicio, int* Fin, int NRegistros) {
    char buffer[80];
    *Inicio = 1;
    *Fin = NRegistros;
    Optar(3, "Rango de salida", (char*)0);
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    setcolor(63);
    outtextxy(175, 220, "Ficha inicial:");
    outtextxy(175, 260, "Ficha final:");
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    // Lo que quede en el campo vale, tambien despues de Esc.
    snprintf(buffer, sizeof buffer, "%d", *Inicio);
    InputCadenaG(buffer, 0, 5, 63, 1, 320, 220, 460, 240);
    *Inicio = ConvierteEntero(buffer);
    if (*Inicio < 1) *Inicio = 1;
    snprintf(buffer, sizeof buffer, "%d", *Fin);
    InputCadenaG(buffer, 0, 5, 63, 1, 320, 260, 460, 280);
    *Fin = ConvierteEntero(buffer);
    if (*Fin > NRegistros) *Fin = NRegistros;
    Optar(3, "Rango de salida", (char*)0);
}

void ImprimeEtiquetas(void) {
    int PagInicio, PagFin;
    long i;
    char pag;
    static const char Mensaje[2][50] = {"Para interrumpir", "pulse una tecla"};
    int lineas = 2;

    OptenPaginasIniFin(&PagInicio, &PagFin, (int)BAlum.Registros());

    FILE* f;
    bool fichero = SalidaAFichero();
    if (fichero) {
        f = AbreSalidaImpresion();
        if (f == nullptr) return;
    } else {
        if (PreguntaPreparaImpresora() == 0) return;
        while (Comprueba_Impresora() == 0) {
            if (Optar(1, "ERROR IMPRESORA", "Encienda la impresora",
                      "y pulse ACEPTAR para continuar", (char*)0) == 0)
                return;
        }
        f = stdprn;
    }
    impresion_empieza(f);

    // La capa lo necesita para poner las etiquetas en las celdas de la hoja, en PDF.
    tirada_etiquetas(true);
    if (dos_access("datos\\alum.dbf", 0) == 0) {
        if (BAlum.AbrirReg("datos\\alum.dbf", TAM_ANTIGUOS_ALUMNOS) != 0) Error(1, BAlum.cError);

        Imprime_Estaticos(100, "systm\\alum.img");
        settextstyle(SMALL_FONT, HORIZ_DIR, 6);
        setcolor(63);
        outtextxy(172, 165, "Imprimiendo Etiquetas");
        setcolor(4);
        for (int k = 0; k < lineas; k++)
            outtextxy(172 + (296 - textwidth(Mensaje[k])) / 2, 200 + 20 * k, Mensaje[k]);

        pag = 0;
        i = PagInicio - 1;
        while (i < BAlum.Registros() && i < PagFin) {
            // Cada pregunta acaba el trabajo: la impresora imprime lo que tiene mientras tanto.
            if (pag >= 36) {
                impresion_pausa(f);
                if (Optar(1, "NUEVA PAGINA", "Por favor, realinee la pagina", "y pulse una tecla",
                          (char*)0) == 0)
                    break;
                impresion_sigue(f);
                pag = 0;
            }
            if (BAlum.LeeReg(&SAlum, i) != 0) AlumNuevoRegistro(&SAlum);
            ImprimeEtiquetaAlum(f, SAlum);
            if (kbhit()) {
                getch();
                impresion_pausa(f);
                if (Optar(1, "CANCELAR IMPRESION ?", "Desea Cancelar la impresion",
                          "el trabajo aun no ha concluido ?", (char*)0) == 1)
                    break;
                impresion_sigue(f);
            }
            i++;
            pag++;
        }
        BAlum.CerrarReg();
    }
    impresion_acaba(f);
    tirada_etiquetas(false);
}
