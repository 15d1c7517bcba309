// Los mandatos nuevos de una remesa se guardan todos en una sola operacion del registro: si no
// llegan al disco, no se guarda ninguno y no queda remesa; si llegan, todos y la remesa.
#include <gtest/gtest.h>

#include "BDatos_es.h"
#include "dos_ficheros.h"
#include "herramienta.h"
#include "sepa_bloque.h"
#include "sepa_remesa.h"

using namespace herramienta;

namespace {

// Runs remesa_escribe twice over the same three accounts that have no mandate yet, once with every
// sync to disk failing and once with the syncs counted. The tests swap paso_que_cuenta into the
// global bd_acceso; falla_paso and pasos are the state it shares with the test. Each run sets the
// hook after opening the registry and puts bd_acceso_sistema back before closing it.
int pasos = 0;
bool falla_paso = false;
// Counts the call before failing, so failed syncs count too. The normal path goes to
// bd_acceso_sistema, because calling through bd_acceso would come straight back here.
bool paso_que_cuenta(int fd) {
    pasos++;
    if (falla_paso) {
        errno = EIO;
        return false;
    }
    return bd_acceso_sistema.sincroniza(fd);
}

AjustesSepa ajustes() {
    AjustesSepa a;
    std::string motivo;
    const char* const claves[][3] = {{"acreedor", "nombre", "Asociacion de Antiguos Alumnos"},
                                     {"acreedor", "nif", "G12345674"},
                                     {"acreedor", "iban", "ES91 2100 0418 4502 0005 1332"},
                                     {"remesa", "importe", "25,00"}};
    for (auto& c : claves)
        EXPECT_TRUE(sepa_pon_clave(a, c[0], c[1], c[2], motivo)) << motivo;
    return a;
}

AntiguosAlumnos con_cuenta(const char* nombre) {
    AntiguosAlumnos r = ficha(0, nombre, "Perez");
    r.CC.Sucursal = 2100;
    r.CC.Oficina = 418;
    r.CC.DigControl = 45;
    r.CC.NumCuenta = 200051332;
    return r;
}

// A record counts only if its block reads as good and holds a reference; a missing or damaged
// block counts as no mandate.
long con_mandato(const std::vector<AntiguosAlumnos>& v) {
    long n = 0;
    for (const AntiguosAlumnos& r : v) {
        BloqueAmpliacion b;
        if (bloque_lee(r.FuturaAmpliacion, sizeof r.FuturaAmpliacion, b) == BLOQUE_BUENO &&
            !b.mandato.empty())
            n++;
    }
    return n;
}

} // namespace

TEST(RemesaEntera, LosMandatosNuevosTodosONinguno) {
    Dir d;
    crea_registro(d, "alum.dbf", {con_cuenta("Ana"), con_cuenta("Eva"), con_cuenta("Luis")});
    const std::string antes = lee(d / "alum.dbf");
    // The dates are all fixed, so the result does not depend on the clock.
    PeticionRemesa p;
    p.salida = d / "REMESA.xml";
    p.fecha_cobro = "2099-01-15";
    p.hoy = "2099-01-03";
    p.ahora = "2099-01-03T10:00:00";

    // AbrirReg gets a bare name, so the data directory must point at the temporary one first.
    dos_pon_directorios(d.ruta, "");
    {
        BDatos bd;
        ASSERT_EQ(0, bd.AbrirReg("alum.dbf", sizeof(AntiguosAlumnos)));
        bd_acceso.sincroniza = paso_que_cuenta;
        falla_paso = true;
        InformeRemesa r = remesa_escribe(bd, ajustes(), p);
        falla_paso = false;
        bd_acceso = bd_acceso_sistema;
        EXPECT_NE(0, r.estado);
        EXPECT_NE(std::string::npos, r.error.find("ninguno")) << r.error;
        bd.CerrarReg();
    }
    dos_pon_directorios(".", "");
    EXPECT_FALSE(existe(d / "REMESA.xml"));
    EXPECT_EQ(0, con_mandato(lee_registro(d, "alum.dbf")));
    // Comparing the bytes also catches a change that leaves the mandate count at 0.
    EXPECT_TRUE(lee(d / "alum.dbf") == antes);

    // Bien: los tres mandatos, con los pasos al disco de una operacion y no de tres.
    dos_pon_directorios(d.ruta, "");
    {
        BDatos bd;
        ASSERT_EQ(0, bd.AbrirReg("alum.dbf", sizeof(AntiguosAlumnos)));
        bd_acceso.sincroniza = paso_que_cuenta;
        // The failed run has already added to pasos, so it starts again from zero.
        pasos = 0;
        InformeRemesa r = remesa_escribe(bd, ajustes(), p);
        int del_registro = pasos;
        bd_acceso = bd_acceso_sistema;
        ASSERT_EQ(0, r.estado) << r.error;
        EXPECT_EQ(3, r.mandatos_nuevos);
        EXPECT_LE(del_registro, 3);
        bd.CerrarReg();
    }
    dos_pon_directorios(".", "");
    EXPECT_TRUE(existe(d / "REMESA.xml"));
    EXPECT_EQ(3, con_mandato(lee_registro(d, "alum.dbf")));
}
