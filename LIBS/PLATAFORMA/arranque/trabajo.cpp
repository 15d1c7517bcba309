// Directorio de trabajo: creacion, comprobacion y cerrojo, con la causa verdadera de cada fallo.
#include "trabajo.h"

#include "dos_ficheros.h"
#include "sistema.h"

#include <cerrno>

namespace {

// El cerrojo vive lo que el proceso; el sistema lo suelta al acabar.
Cerrojo cerrojo_datos;

// El estado de salida de la causa de un error del sistema, con su texto.
int rechazo(int error, const std::string& que, std::string& mensaje) {
    mensaje = que + ": " + sis_texto_error(error);
    switch (sis_causa(error)) {
    case CAUSA_PERMISO:
        return ESTADO_PERMISO;
    case CAUSA_NO_DIRECTORIO:
        return ESTADO_NO_DIRECTORIO;
    case CAUSA_SOLO_LECTURA:
        return ESTADO_SOLO_LECTURA;
    case CAUSA_SIN_SITIO:
        return ESTADO_SIN_SITIO;
    case CAUSA_OTRA:
        break;
    }
    return ESTADO_OTRA_CAUSA;
}

} // namespace

int prepara_trabajo(const std::string& dir, const std::string& instalacion, std::string& mensaje) {
    // Uno que falta se crea con un datos/ vacio, y nada mas; si no se puede, no queda nada de el.
    // Otra cosa en su sitio se dice asi, no como un camino que no lleva a un directorio.
    if (!sis_es_directorio(dir)) {
        if (sis_existe(dir) || sis_es_enlace(dir))
            return rechazo(EEXIST, "no se puede crear el directorio de trabajo " + dir, mensaje);
        if (!sis_crea_directorios(dir + "/datos"))
            return rechazo(errno, "no se puede crear el directorio de trabajo " + dir, mensaje);
    }
    if (!sis_cambia_directorio(dir))
        return rechazo(errno, "no se puede entrar en el directorio de trabajo " + dir, mensaje);
    dos_pon_directorios(dir, instalacion);
    // Un directorio de trabajo sin datos/ (en cualquier mezcla de mayusculas) recibe uno vacio:
    // sin el, el programa no podria crear ni su configuracion.
    std::string datos = dos_ruta("datos", true);
    if (!sis_es_directorio(datos) && !sis_crea_directorio(datos))
        return rechazo(errno, "no se puede crear " + datos, mensaje);

    // Una sola copia del programa por directorio de datos, se llegue por donde se llegue. El
    // fichero del cerrojo es tambien la prueba de que se puede escribir en datos/.
    DuenoCerrojo dueno;
    switch (dos_cerrojo_datos(datos, DOS_QUIEN_PROGRAMA, cerrojo_datos, dueno)) {
    case CERROJO_TOMADO:
        break;
    case CERROJO_OCUPADO:
        mensaje =
            "el directorio de trabajo " + dir + " est\u00e1 en uso por " + dos_dueno_cerrojo(dueno);
        return ESTADO_EN_USO;
    case CERROJO_FALLO:
        if (errno == SIS_ERROR_ENLACE || errno == SIS_ERROR_NO_NORMAL)
            return rechazo(errno,
                           "no se puede usar " + datos + "/" DOS_FICHERO_CERROJO +
                               " (b\u00f3rrelo si no es del programa)",
                           mensaje);
        return rechazo(errno, "no se puede escribir en " + datos, mensaje);
    }
    int64_t libres = 0, total = 0;
    if (sis_espacio(datos, libres, total) && libres == 0)
        return rechazo(ENOSPC, "no se puede escribir en " + datos, mensaje);
    return 0;
}
