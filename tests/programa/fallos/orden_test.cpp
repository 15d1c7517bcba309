// Una ordenacion que no puede acabar (el paso al disco o una lectura fallan) termina como
// cualquier otro fallo del registro: error fatal con el mensaje del motor y su causa en el
// sistema, estado 1; nunca como si hubiera ido bien.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "cortes_comun.h"

using escenario::DirTemporal;

namespace {

cortes::Partida& LaPartida() {
    static cortes::Partida p;
    static bool hecha = false;
    if (!hecha) cortes::HazPartida(p, {7, 3, 9, 1, 5, 8, 2, 6, 4});
    hecha = true;
    return p;
}

} // namespace

TEST(FalloDelDisco, LaOrdenacionQueNoAcabaEsUnErrorFatalConSuCausa) {
    ASSERT_TRUE(LaPartida().bien);
    const struct {
        const char* fallo;
        int estado;
        const char* causa; // la linea de mas, o nada
    } casos[] = {
        {"", 0, nullptr},
        {"sincroniza 5", 1, "Causa: error de entrada o salida del disco"}, // EIO
        {"sincroniza 28", 1, "Causa: no queda espacio en el disco"},       // ENOSPC
        {"lee 5", 1, "Causa: error de entrada o salida del disco"},
    };
    static_assert(EIO == 5 && ENOSPC == 28, "los codigos de Linux");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fallo);
        DirTemporal d;
        cortes::Prepara(d, LaPartida(), std::string(cortes::ORDENA) + cortes::SALIR);
        std::vector<std::string> args = cortes::ArgsPrograma(d.ruta, d / "guion.txt");
        args[0] = escenario::programa_propio(ALUMNOS_FALLOS_BIN);
        setenv("ALUMNOS_FALLO", c.fallo, 1);
        int st = cortes::Espera(cortes::Lanza(args, d / "s.txt", d / "e.txt"));
        unsetenv("ALUMNOS_FALLO");
        std::string salida = escenario::lee_fichero(d / "s.txt");
        EXPECT_EQ(c.estado, st) << salida << escenario::lee_fichero(d / "e.txt");
        if (c.causa == nullptr) {
            EXPECT_EQ(std::string::npos, salida.find("Causa:")) << salida;
            // Sin fallo, ordenado por nombre.
            cortes::Lectura l = cortes::LeeRegistro(d.ruta);
            ASSERT_TRUE(l.abre && l.todos) << l.error;
            ASSERT_EQ(9u, l.registros.size());
            for (size_t i = 0; i < l.registros.size(); i++)
                EXPECT_EQ(int(i + 1), int(l.registros[i].CodigoR));
            continue;
        }
        EXPECT_NE(std::string::npos, salida.find("Se produjo un codigo de error 1")) << salida;
        // El texto fijo del motor tal cual, y la causa en la linea siguiente.
        EXPECT_NE(
            std::string::npos,
            salida.find("\n> No se pudo acceder a esa posici\u00f3n._\n  " + std::string(c.causa)))
            << salida;
    }
}
