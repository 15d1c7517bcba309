// Salida por error fatal y manejador del tic del reloj que anima dos colores de la paleta.
#include <cstdio>
#include <cstdlib>

#include "ALUMMM.h"

void AnulaInterrupcion(void) {
    if (intvect == 1) setvect(0x1C, oldhandler);
    intvect = 0;
}

// 18,2 veces por segundo: los colores 11 y 13 pasan de verde a rojo cada 16 tics.
void handler(void) {
    if (IntVect.load() == 1) {
        char c = char(count.load() % 16 + 1);
        count.store(c);
        if (c == 1) {
            setpalette(11, 2);
            setpalette(13, 58);
        } else if (c == 8) {
            setpalette(11, 4);
            setpalette(13, 60);
        }
    }
    if (oldhandler != nullptr) oldhandler();
}

void Error(int code, const char far* MensajeError) {
    std::free(ptr_char);
    ptr_char = nullptr;
    AnulaInterrupcion();
    restorecrtmode();
    BConfig.CerrarReg();
    std::printf("\nSe produjo un codigo de error %d, subcodigo no disponible ", code);
    switch (code) {
    case 0:
        std::printf("\n Error Desconocido ");
        break;
    case 1:
        std::printf("\n BDatos gener\xA2 el error de salida. |ERROR DE ACCESO| ");
        break;
    case 2:
        std::printf("\n Kaluma Boton gener\xA2 el error de salida ");
        break;
    case 3:
        std::printf("\n Fall\xA2 en alg\xA3n punto del men\xA3 principal");
        break;
    default:
        break;
    }
    std::printf("\n> %s_", MensajeError != nullptr ? MensajeError : "");
    std::fflush(stdout);
    std::exit(code >= 1 && code <= 255 ? code : ESTADO_ERROR_SIN_CODIGO);
}
