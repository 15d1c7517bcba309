// El programa arranca con los ajustes de las remesas en alumnos.conf y se niega, como con los del
// papel, a uno que no vale.
#include <gtest/gtest.h>

#include "escenario.h"

namespace {

TEST(AjustesRemesa, ElProgramaLosLeeYLosCompruebaAlArrancar) {
    const std::string buenos = "[papel]\ntamano = A4\n[acreedor]\nnombre = Asociación\n"
                               "nif = G12345674\niban = ES91 2100 0418 4502 0005 1332\n"
                               "[remesa]\nimporte = 25,00\norden_ccc = auto\n";
    struct {
        std::string fichero;
        int estado;
        const char* error;
    } casos[] = {
        {buenos, 124, ""}, // arranca y llega a esperar una tecla: el guion vacio acaba asi
        {buenos + "secuencia = XXXX\n", 2, "alumnos.conf, línea 10: la secuencia es RCUR"},
        {"[acreedor]\niban = ES91 2100 0418 4502 0005 1333\n", 2, "línea 2: el IBAN"},
        {"[acreedor]\nnif = B85626240\nidentificador = ES37000G12345674\n", 2,
         "no es el del NIF B85626240"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fichero);
        escenario::DirTemporal dir;
        escenario::escribe_ajustes_papel(dir, c.fichero);
        auto r = escenario::ejecuta(dir, "", "");
        EXPECT_EQ(c.estado, r.estado) << r.errores;
        EXPECT_NE(std::string::npos, r.errores.find(c.error)) << r.errores;
    }
}

} // namespace
