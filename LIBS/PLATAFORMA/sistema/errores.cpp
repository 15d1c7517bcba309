// Las causas de los errores del sistema, en castellano (el texto del sistema depende de su idioma
// y en muchos escritorios sale en ingles), y su clase. Solo la tabla de errno, la misma en todo
// sistema.
#include "sistema.h"

#include <cerrno>

namespace {

struct TextoError {
    int codigo;
    const char* texto; // UTF-8, para el terminal
};

const TextoError TEXTOS[] = {
    {ENOENT, "no existe"},
    {EACCES, "permiso denegado"},
    {EPERM, "operaci\u00f3n no permitida"},
    {EEXIST, "ya existe un fichero con ese nombre"},
    {ENOTDIR, "una parte de la ruta no es un directorio"},
    {EISDIR, "es un directorio"},
    {ENOTEMPTY, "el directorio no est\u00e1 vac\u00edo"},
    {EROFS, "el sistema de ficheros es de solo lectura"},
    {ENOSPC, "no queda espacio en el disco"},
#ifdef EDQUOT
    {EDQUOT, "se ha llegado a la cuota de disco"},
#endif
    {EFBIG, "el fichero es demasiado grande"},
    {ENAMETOOLONG, "el nombre es demasiado largo"},
#ifdef ELOOP
    {ELOOP, "demasiados enlaces simb\u00f3licos seguidos"},
#endif
    {EMFILE, "demasiados ficheros abiertos"},
    {ENFILE, "demasiados ficheros abiertos en el sistema"},
    {EIO, "error de entrada o salida del disco"},
    {ENOMEM, "no queda memoria"},
    {EBUSY, "el recurso est\u00e1 ocupado"},
#ifdef ETXTBSY
    {ETXTBSY, "el fichero est\u00e1 en uso"},
#endif
    {EAGAIN, "el recurso no est\u00e1 disponible por ahora"},
    {EINTR, "interrumpido"},
    {EINVAL, "argumento no v\u00e1lido"},
    {EBADF, "descriptor de fichero no v\u00e1lido"},
    {EXDEV, "est\u00e1 en otro sistema de ficheros"},
    {EPIPE, "la otra parte de la tuber\u00eda se ha cerrado"},
    {ESPIPE, "no se puede mover la posici\u00f3n en este fichero"},
    {ENXIO, "no existe el dispositivo"},
    {ENODEV, "no existe el dispositivo"},
    {ENOEXEC, "no es un programa ejecutable"},
    {E2BIG, "demasiados argumentos"},
};

} // namespace

std::string sis_texto_error(int codigo) {
    switch (codigo) {
    case SIS_ERROR_NO_NORMAL:
        return "no es un fichero normal (es una tuber\u00eda, un dispositivo o un directorio)";
    case SIS_ERROR_ENLACE:
        return "es un enlace a otro fichero";
    case SIS_ERROR_FUERA:
        return "lleva fuera del directorio de trabajo";
    }
    for (const TextoError& t : TEXTOS)
        if (t.codigo == codigo) return t.texto;
    return "error " + std::to_string(codigo) + " del sistema";
}

CausaError sis_causa(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return CAUSA_PERMISO;
    case ENOTDIR:
    case EEXIST: // al crear un directorio donde ya hay otra cosa
        return CAUSA_NO_DIRECTORIO;
    case EROFS:
        return CAUSA_SOLO_LECTURA;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return CAUSA_SIN_SITIO;
    default:
        return CAUSA_OTRA;
    }
}
