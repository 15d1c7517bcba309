// Recorrer los campos de la ficha con Intro sin cambiar nada no lleva nada al disco: solo un
// campo cambiado hace un paso al disco del registro.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cortes_comun.h"

using escenario::DirTemporal;

namespace {

// Los pasos al disco de datos/alum.dbf con este guion (desde el menu principal), o -1.
long Pasos(const cortes::Partida& p, const std::string& guion) {
    DirTemporal d;
    cortes::Prepara(d, p, guion + cortes::SALIR);
    std::vector<std::string> args = cortes::ArgsPrograma(d.ruta, d / "guion.txt");
    args[0] = escenario::programa_propio(ALUMNOS_FALLOS_BIN);
    setenv("ALUMNOS_CUENTA_PASOS", (d / "pasos.txt").c_str(), 1);
    int st = cortes::Espera(cortes::Lanza(args, d / "s.txt", d / "e.txt"));
    unsetenv("ALUMNOS_CUENTA_PASOS");
    EXPECT_EQ(0, st) << escenario::lee_fichero(d / "e.txt");
    std::string n = escenario::lee_fichero(d / "pasos.txt");
    return n.empty() ? -1 : std::atol(n.c_str());
}

} // namespace

TEST(PasosAlDisco, SoloLosCamposCambiados) {
    cortes::Partida p;
    cortes::HazPartida(p, {4, 2, 7});
    ASSERT_TRUE(p.bien);
    // Entrar en la ficha y salir: lo que cueste eso es la base; un campo cambiado, lo que cuesta
    // guardar un cambio (con su diario).
    long base = Pasos(p, "key Enter\nkey Esc\n");
    ASSERT_GE(base, 0);
    long uno = Pasos(p, "key Enter\ntype X\nkey Enter\nkey Esc\n");
    ASSERT_GT(uno, base);
    const struct {
        const char* que;
        std::string guion;
        long pasos;
    } casos[] = {
        {"cinco campos sin cambios", cortes::Teclas("Enter", 5), base},
        {"uno cambiado entre cinco", "type X\n" + cortes::Teclas("Enter", 5), uno},
        {"dos fichas, una cambiada",
         cortes::Teclas("Enter", 3) + "key Down\ntype Z\n" + cortes::Teclas("Enter", 3), uno},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.pasos, Pasos(p, "key Enter\n" + c.guion + "key Esc\n")) << c.que;
}
