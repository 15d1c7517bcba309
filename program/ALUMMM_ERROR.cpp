// Salida por error fatal y manejador del tic del reloj que anima dos colores de la paleta.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ALUMMM.h"
#include "dispositivos/cierre.h"
#include "dos_cp850.h"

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

// El registro cuyo aviso de error es MensajeError, si es el de uno de los tres.
static BDatos* RegistroDelMensaje(const char* MensajeError) {
    for (BDatos* b : {&BAlum, &BConfig, &BThemes})
        if (MensajeError == b->cError) return b;
    return nullptr;
}

// Un fichero que se abre pero no se entiende (cabecera de otra cosa, entradas imposibles) y sin
// fallo del sistema: la herramienta de datos dice que tiene y lo arregla.
static bool PareceDanado(const BDatos* b) {
    if (b == nullptr || b->eSistema != 0 || b->filename[0] == 0) return false;
    return b->lError == BD_VERSION || b->lError == BD_POSICION;
}

void Error(int code, const char far* MensajeError) {
    BDatos* registro = RegistroDelMensaje(MensajeError);
    std::free(ptr_char);
    ptr_char = nullptr;
    AnulaInterrupcion();
    restorecrtmode();
    BConfig.CerrarReg();
    // El mismo texto de la pantalla, para la ventanita de quien no ve el terminal.
    char linea[160];
    std::string texto;
    std::snprintf(linea, sizeof linea,
                  "\nSe produjo un codigo de error %d, subcodigo no disponible ", code);
    texto += linea;
    switch (code) {
    case 0:
        texto += "\n Error Desconocido ";
        break;
    case 1:
        texto += "\n BDatos gener\xA2 el error de salida. |ERROR DE ACCESO| ";
        break;
    case 2:
        texto += "\n Kaluma Boton gener\xA2 el error de salida ";
        break;
    case 3:
        texto += "\n Fall\xA2 en alg\xA3n punto del men\xA3 principal";
        break;
    default:
        break;
    }
    texto += "\n> ";
    texto += MensajeError != nullptr ? MensajeError : "";
    texto += "_";
    // La causa en el sistema, una linea mas, si el registro la sabe.
    if (registro != nullptr && registro->cCausa[0] != 0) {
        texto += "\n  Causa: ";
        texto += registro->cCausa;
    }
    std::fputs(texto.c_str(), stdout);
    std::fflush(stdout);

    std::string aviso = cp850_a_utf8(texto.substr(1));
    if (PareceDanado(registro)) {
        std::string ruta = ruta_completa(registro->filename);
        aviso += "\n\nEl fichero puede estar da\u00f1ado. Cierre este aviso y compru\u00e9belo "
                 "con:\n    alumnos-datos verifica \"" +
                 ruta +
                 "\"\ny, si hace falta, arr\u00e9glelo con:\n"
                 "    alumnos-datos repara \"" +
                 ruta + "\"";
    }
    aviso_final(aviso.c_str());
    std::exit(code >= 1 && code <= 255 ? code : ESTADO_ERROR_SIN_CODIGO);
}
