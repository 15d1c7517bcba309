// La caja de dialogo unica del programa (mensaje, pregunta y aviso), la peticion de clave que
// se escribe dentro de ella, los iconos y el texto con sombra.
#include <cstdarg>

#include "ALUM_UTL.h"
#include "KALUMA_BOT.h"

// Una sola caja a la vez: lo que habia debajo de ella y de sus dos botones.
static char Memoria = 0;
static void far* fondo = nullptr;
static void far* fd_aceptar = nullptr;
static void far* fd_cancelar = nullptr;

// Geometria fija de la caja y de los dos botones (esquinas incluidas).
enum { CAJA_X0 = 170, CAJA_Y0 = 165, CAJA_X1 = 470, CAJA_Y1 = 315 };
enum { ACEPTAR_X0 = 170, CANCELAR_X0 = 370, BOTON_ANCHO = 100, BOTON_Y0 = 320, BOTON_Y1 = 350 };

// Memoria para guardar un rectangulo: nunca menos de lo que la biblioteca grafica escribe.
static void far* ReservaImagen(int x0, int y0, int x1, int y1) {
    unsigned long t = ZQ_imagesize(x0, y0, x1, y1);
    if (imagesize(x0, y0, x1, y1) > t) t = imagesize(x0, y0, x1, y1);
    return farmalloc(t);
}

// Devuelve lo que habia debajo de la caja y libera las tres imagenes.
static void QuitaCaja(void) {
    putimage(CAJA_X0, CAJA_Y0, fondo, COPY_PUT);
    putimage(ACEPTAR_X0, BOTON_Y0, fd_aceptar, COPY_PUT);
    putimage(CANCELAR_X0, BOTON_Y0, fd_cancelar, COPY_PUT);
    farfree(fondo);
    farfree(fd_aceptar);
    farfree(fd_cancelar);
    fondo = fd_aceptar = fd_cancelar = nullptr;
    Memoria = 0;
}

int Optar(int optar, ...) {
    int resultado = 0;

    if (Memoria == 1) {
        QuitaCaja();
        if (optar == 3) return 0;
    }

    fondo = ReservaImagen(CAJA_X0, CAJA_Y0, CAJA_X1, CAJA_Y1);
    if (fondo != nullptr)
        fd_aceptar = ReservaImagen(ACEPTAR_X0, BOTON_Y0, ACEPTAR_X0 + BOTON_ANCHO, BOTON_Y1);
    if (fd_aceptar != nullptr)
        fd_cancelar = ReservaImagen(CANCELAR_X0, BOTON_Y0, CANCELAR_X0 + BOTON_ANCHO, BOTON_Y1);
    if (fd_cancelar == nullptr) {
        // Sin memoria no se dibuja nada: quien pregunta lo toma como CANCELAR.
        farfree(fondo);
        farfree(fd_aceptar);
        farfree(fd_cancelar);
        fondo = fd_aceptar = fd_cancelar = nullptr;
        return 0;
    }

    Memoria = 1;
    getimage(CAJA_X0, CAJA_Y0, CAJA_X1, CAJA_Y1, fondo);
    getimage(ACEPTAR_X0, BOTON_Y0, ACEPTAR_X0 + BOTON_ANCHO, BOTON_Y1, fd_aceptar);
    getimage(CANCELAR_X0, BOTON_Y0, CANCELAR_X0 + BOTON_ANCHO, BOTON_Y1, fd_cancelar);

    struct textsettingstype texto;
    gettextsettings(&texto);
    Imprime_Estaticos(100, "systm\\alum.img");

    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    setcolor(63);
    va_list lineas;
    va_start(lineas, optar);
    for (int k = 0;; k++) {
        const char far* linea = va_arg(lineas, const char far*);
        if (linea == nullptr) break;
        int y = k == 0 ? 167 : 200 + 20 * k;
        outtextxy(172 + (296 - textwidth(linea)) / 2, y, linea);
    }
    va_end(lineas);
    settextstyle(texto.font, texto.direction, texto.charsize);

    if (optar == 3) return 0;

    vacia_teclado();
    for (;;) {
        int boton = Comprueba_Secuencia(2, nullptr);
        if (boton == 1) {
            resultado = 1;
            break;
        }
        if (boton == 2) break;
        if (boton == 0 || boton == -1 || boton == -2) {
            // La tecla devuelta por el despachador no debe llegar a quien llamo.
            vacia_teclado();
            if (optar == 0) break;
        }
    }

    QuitaCaja();
    return resultado;
}

bool CajaPuesta(void) {
    return Memoria == 1;
}

char far* PideClave(const char far* LineaVentana, const char far* Comprobante) {
    static char Clave[16];
    Clave[0] = 0;
    // Un aviso que ya estuviera puesto se quita antes; si no, la primera llamada solo lo
    // quitaria y el campo quedaria pintado sobre la pantalla.
    if (Memoria == 1) Optar(3, (char*)0);
    Optar(3, LineaVentana, "Introduzca clave para:", Comprobante, (char*)0);
    // Sin memoria para la caja no se pide nada: el campo se pintaria sobre la pantalla y la
    // segunda llamada dejaria una caja puesta para siempre.
    if (Memoria == 0) return Clave;
    // Texto y fondo del mismo color: no se ve lo que se escribe.
    InputCadenaG(Clave, 0, 15, 63, 63, 190, 280, 450, 305);
    Optar(3, LineaVentana, "Introduzca clave para:", Comprobante, (char*)0);
    return Clave;
}

void ponicono(int x, int y, const char far (*matriz)[18], char pos) {
    if (pos < 1 || pos > 4) return;
    for (int i = 0; i < 18; i++) {
        for (int j = 0; j < 18; j++) {
            char v;
            switch (pos) {
            case 1:
                v = matriz[i][j];
                break;
            case 2:
                v = matriz[17 - j][i];
                break;
            case 3:
                v = matriz[17 - i][j];
                break;
            default:
                v = matriz[j][i];
                break;
            }
            if (v != 3) putpixel(x + i, y + j, v);
        }
    }
}

void TextoDoble(int x, int y, const char far* texto) {
    setcolor(0);
    outtextxy(x, y, texto);
    setcolor(63);
    outtextxy(x + 1, y + 1, texto);
}
