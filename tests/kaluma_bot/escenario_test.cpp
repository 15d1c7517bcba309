// El despachador en el programa entero: el menu principal responde a un clic en el pixel del
// borde de un boton y a la tecla en minuscula, y un clic fuera de todo boton no hace nada.
#include "comun_kaluma.h"
#include "escenario.h"

namespace {

// El boton "Salir" (8 de la secuencia 1) del menu principal, tal como esta en el fichero.
Kaluma_Boton boton_salir() {
    Kaluma_Boton b = {};
    EXPECT_EQ(carga_botones("systm\\alumMP.img"), 0);
    if (memoria_asignada && n_Botones_Secuencia[0] >= 8) b = Botones[P_Sec(0) + 7];
    Libera_Memoria();
    return b;
}

TEST(EscenarioMenu, ClicEnElBordeYTeclaEnMinuscula) {
    Kaluma_Boton salir = boton_salir();
    const struct {
        std::string guion;
        int estado;
    } casos[] = {
        {"click " + std::to_string(salir.Right) + " " + std::to_string(salir.Down) + "\n", 0},
        {"click " + std::to_string(salir.Left) + " " + std::to_string(salir.Up) + "\n", 0},
        {"key s\n", 0},
        // Un pixel mas alla del borde no es el boton: el menu sigue esperando.
        {"click " + std::to_string(salir.Right + 1) + " " + std::to_string(salir.Down) + "\n", 124},
        {"key Esc\nkey F1\nkey x\n", 124},
    };
    for (const auto& c : casos) {
        escenario::DirTemporal dir;
        escenario::Resultado r = escenario::ejecuta(dir, c.guion);
        EXPECT_EQ(r.estado, c.estado) << c.guion << r.errores;
    }
}

} // namespace
