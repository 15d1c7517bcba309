// Las causas de los errores del sistema se dicen en castellano, sea cual sea el idioma del
// sistema.
#include "sistema.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

TEST(TextoError, CausasEnCastellano) {
    struct Caso {
        int codigo;
        const char* texto;
    } casos[] = {
        {ENOENT, "no existe"},
        {EACCES, "permiso denegado"},
        {EEXIST, "ya existe un fichero con ese nombre"},
        {ENOTDIR, "una parte de la ruta no es un directorio"},
        {EROFS, "el sistema de ficheros es de solo lectura"},
        {ENOSPC, "no queda espacio en el disco"},
        {EISDIR, "es un directorio"},
        {99999, "error 99999 del sistema"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.texto, sis_texto_error(c.codigo)) << c.codigo;
    // Ninguno de los de siempre queda sin texto propio ni con el del sistema.
    for (int codigo = 1; codigo < 40; codigo++) {
        std::string t = sis_texto_error(codigo);
        EXPECT_FALSE(t.empty()) << codigo;
        EXPECT_NE(std::string(strerror(codigo)), t) << codigo;
    }
}
