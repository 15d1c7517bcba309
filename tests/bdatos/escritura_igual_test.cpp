// Escribir en un hueco los mismos bytes que ya tiene no escribe ni lleva nada al disco; un cambio
// de un solo byte si, y tras un paso al disco que fallo se vuelve a escribir aunque se lea igual.
#include <gtest/gtest.h>

#include "BDatos_es.h"
#include "bdatos_prueba.h"
#include "modelo.h"

namespace {

const char* const RUTA = "datos\\igual.dbf";
const int32_t S = 40;

int escrituras = 0, pasos = 0;
bool falla_paso = false;

struct Contador {
    Contador() {
        escrituras = pasos = 0;
        falla_paso = false;
        bd_acceso.escribe = [](int fd, const void* b, size_t n, int64_t d) {
            escrituras++;
            return bd_acceso_sistema.escribe(fd, b, n, d);
        };
        bd_acceso.sincroniza = [](int fd) {
            pasos++;
            if (falla_paso) {
                errno = EIO;
                return false;
            }
            return bd_acceso_sistema.sincroniza(fd);
        };
    }
    ~Contador() { bd_acceso = bd_acceso_sistema; }
};

TEST(EscrituraIgual, NiEscribeNiPasaAlDisco) {
    DirPrueba dir;
    BDatos bd;
    ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
    std::string r(S, 'a');
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(bd.InsReg(r.data(), i - 1, 1), 0);
    std::string antes = lee_fichero(dir / "datos/igual.dbf");

    Contador c;
    BDatosPrueba::pon_actual(bd, 0);
    EXPECT_EQ(bd.EscribeReg(r.data(), 2), 0);
    EXPECT_EQ(escrituras, 0);
    EXPECT_EQ(pasos, 0);
    EXPECT_EQ(bd.RegActual(), 2);
    EXPECT_EQ(lee_fichero(dir / "datos/igual.dbf"), antes);

    // Un byte distinto, el ultimo: se escribe y se lleva al disco (con su diario).
    std::string otro = r;
    otro[S - 1] = 'b';
    EXPECT_EQ(bd.EscribeReg(otro.data(), 1), 0);
    EXPECT_GT(escrituras, 0);
    EXPECT_GT(pasos, 0);
    EXPECT_NE(lee_fichero(dir / "datos/igual.dbf"), antes);

    // Fuera de rango sigue siendo un error, igual o no.
    EXPECT_EQ(bd.EscribeReg(r.data(), 3), 1);
    EXPECT_EQ(bd.lError, BD_POSICION);
}

TEST(EscrituraIgual, TrasUnPasoAlDiscoFallidoSeRepite) {
    DirPrueba dir;
    BDatos bd;
    ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
    std::string r(S, 'a'), otro(S, 'z');
    ASSERT_EQ(bd.InsReg(r.data(), 0, 1), 0);

    Contador c;
    falla_paso = true;
    EXPECT_EQ(bd.EscribeReg(otro.data(), 0), 1);
    EXPECT_EQ(bd.eSistema, EIO);
    // Lo que se lee ya es lo nuevo, pero no consta en el disco: se escribe y se pasa otra vez.
    falla_paso = false;
    escrituras = pasos = 0;
    EXPECT_EQ(bd.EscribeReg(otro.data(), 0), 0);
    EXPECT_GT(escrituras, 0);
    EXPECT_GT(pasos, 0);
    // Ya confirmado, la siguiente igual no hace nada.
    int e = escrituras, n = pasos;
    EXPECT_EQ(bd.EscribeReg(otro.data(), 0), 0);
    EXPECT_EQ(escrituras, e);
    EXPECT_EQ(pasos, n);
}

} // namespace
