// Editor de un bloque de lineas de comentario, en sobrescritura y con cursor.
#include <cstring>
#include <string>

#include "ALUM_UTL.h"
#include "dispositivos/cierre.h"

// Banda y texto de una linea, sin cursor. Se dibujan como mucho Columnas caracteres, asi que
// una linea sin terminador no hace leer fuera del bloque.
static void DibujaLinea(const char* linea, int Columnas, int cc, int cf, int X0, int y, int X1,
                        int Inc) {
    std::string texto(linea, strnlen(linea, size_t(Columnas)));
    setfillstyle(SOLID_FILL, cf);
    bar(X0, y, X1, y + Inc);
    setcolor(cc);
    outtextxy(X0, y, texto.c_str());
}

int EditComentario(char far* Comentario, int Lineas, int Columnas, int cc, int cf, int X0, int Y0,
                   int X1, int Y1, int Inc) {
    (void)Y1; // las bandas salen de Y0 e Inc
    if (Columnas < 0) Columnas = 0;
    const int paso = Columnas + 1;

    for (int k = 0; k <= Lineas; k++)
        DibujaLinea(Comentario + k * paso, Columnas, cc, cf, X0, Y0 + k * Inc, X1, Inc);

    int Linea = 0, Columna = 0;
    char* linea = Comentario;
    linea[Columnas] = 0;

    // Cambia de linea: la nueva queda terminada pase lo que pase en el bloque.
    auto entra = [&](int nueva) {
        DibujaLinea(linea, Columnas, cc, cf, X0, Y0 + Linea * Inc, X1, Inc);
        Linea = nueva;
        linea = Comentario + Linea * paso;
        linea[Columnas] = 0;
    };

    // Cerrar la ventana a media nota la guarda como Esc, la tecla que acaba el editor.
    int antes = tecla_al_cerrar(TECLA_ESC);
    for (;;) {
        DibujaLinea(linea, Columnas, cc, cf, X0, Y0 + Linea * Inc, X1, Inc);
        if (Columna < Columnas) {
            std::string izquierda(linea, size_t(Columna));
            setcolor(63);
            outtextxy(X0 + textwidth(izquierda.c_str()), Y0 + Linea * Inc + 2, "\xDC");
        }

        int c = getch() & 0xFF;
        if (c == TECLA_ESC) break;
        int lon = int(strlen(linea));
        if (c == TECLA_EXTENDIDA) {
            switch (getch() & 0xFF) {
            case EXT_DERECHA:
            case TECLA_TAB:
                if (Columna < lon) Columna++;
                break;
            case EXT_IZQUIERDA:
            case 11:
                if (Columna > 0) Columna--;
                break;
            case EXT_ARRIBA:
                if (Linea > 0) {
                    entra(Linea - 1);
                    if (int(strlen(linea)) <= Columna) Columna = 0;
                }
                break;
            case EXT_ABAJO:
                if (Linea < Lineas) {
                    entra(Linea + 1);
                    if (int(strlen(linea)) <= Columna) Columna = 0;
                }
                break;
            default:
                break;
            }
        } else if (c == TECLA_INTRO) {
            if (Linea < Lineas) {
                entra(Linea + 1);
                Columna = 0;
            }
        } else if (c == TECLA_RETROCESO) {
            if (Columna > 0) {
                Columna--;
                memmove(linea + Columna, linea + Columna + 1, size_t(lon - Columna));
            }
        } else if (c >= 32 && c <= 254) {
            if (Columna < Columnas) {
                if (linea[Columna] == 0) linea[Columna + 1] = 0;
                linea[Columna++] = char(c);
            }
        }
    }

    tecla_al_cerrar(antes);
    vacia_teclado();
    DibujaLinea(linea, Columnas, cc, cf, X0, Y0 + Linea * Inc, X1, Inc);
    return 0;
}
