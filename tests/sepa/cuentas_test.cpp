// Cuentas de las fichas: digitos de control, IBAN y el estado de cada cuenta.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sepa_cuentas.h"

namespace {

TEST(Cuentas, DigitosDeControlEIban) {
    EXPECT_EQ(45, ccc_dc("2100", "0418", "0200051332"));
    EXPECT_EQ("ES9121000418450200051332", iban_de_ccc("21000418450200051332"));
    EXPECT_EQ("ES91 2100 0418 4502 0005 1332", iban_en_grupos("ES9121000418450200051332"));
    EXPECT_EQ(1, iban_resto("ES91 2100 0418 4502 0005 1332"));
    // IBAN de otros paises: solo el modulo 97.
    std::string motivo;
    EXPECT_EQ("DE89370400440532013000", iban_normaliza("de89 3704 0044 0532 0130 00", motivo));
    struct {
        const char* iban;
    } malos[] = {{"ES92 2100 0418 4502 0005 1332"}, // control del IBAN
                 {"ES91 2100 0418 4602 0005 1332"}, // DC de la cuenta
                 {"ES91 2100 0418 4502 0005 133"},  // corto
                 {"ES91-2100-0418-4502-0005-1332"},
                 {"1291 2100 0418 4502 0005 1332"}};
    for (auto& m : malos) {
        motivo.clear();
        EXPECT_EQ("", iban_normaliza(m.iban, motivo)) << m.iban;
        EXPECT_FALSE(motivo.empty()) << m.iban;
    }
}

// Cada estado, en el orden por omision y en el otro.
TEST(Cuentas, EstadoDeCadaCuenta) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        CuentaFicha c; // oficina, sucursal, dc, numero
        OrdenCcc orden;
        const char* estado;
        const char* iban;
    } casos[] = {
        {{418, 2100, 45, 200051332}, ORDEN_SUCURSAL_OFICINA, "válida", "ES9121000418450200051332"},
        {{2100, 418, 45, 200051332}, ORDEN_OFICINA_SUCURSAL, "válida", "ES9121000418450200051332"},
        {{2100, 418, 45, 200051332}, ORDEN_SUCURSAL_OFICINA, "entidad y oficina cambiadas", ""},
        {{418, 2100, 46, 200051332}, ORDEN_SUCURSAL_OFICINA, "DC incorrecto (debería ser 45)", ""},
        {{418, 2100, 5, 200051333}, ORDEN_SUCURSAL_OFICINA, "DC incorrecto (debería ser 41)", ""},
        {{0, 0, 0, 0}, ORDEN_SUCURSAL_OFICINA, "sin cuenta", ""},
        {{0, 0, 45, 200051332}, ORDEN_SUCURSAL_OFICINA, "sin cuenta", ""},
        {{418, 2100, 40, 0}, ORDEN_SUCURSAL_OFICINA, "sin cuenta", ""},
        {{-1, 2100, 45, 200051332}, ORDEN_SUCURSAL_OFICINA, "fuera de rango", ""},
        {{418, 2100, 127, 200051332}, ORDEN_SUCURSAL_OFICINA, "fuera de rango", ""},
        {{418, 2100, 45, 10000000000.0}, ORDEN_SUCURSAL_OFICINA, "fuera de rango", ""},
        {{418, 2100, 45, 1.5}, ORDEN_SUCURSAL_OFICINA, "fuera de rango", ""},
        {{418, 2100, 45, NaN}, ORDEN_SUCURSAL_OFICINA, "fuera de rango", ""},
        {{418, 2100, 45, INFINITY}, ORDEN_SUCURSAL_OFICINA, "fuera de rango", ""},
        {{418, 10000, 45, 200051332}, ORDEN_SUCURSAL_OFICINA, "fuera de rango", ""},
    };
    for (const Caso& k : casos) {
        CuentaComprobada r = cuenta_comprueba(k.c, k.orden);
        EXPECT_EQ(k.estado, cuenta_estado_texto(r)) << k.c.oficina << " " << k.c.sucursal;
        EXPECT_EQ(k.iban, r.iban) << k.c.oficina << " " << k.c.sucursal;
    }
}

// auto: el orden con mas cuentas validas; el empate y las que valen de las dos formas no
// deciden nada.
TEST(Cuentas, OrdenAutomatico) {
    CuentaFicha so{418, 2100, 45, 200051332}, os{418, 2100, 45, 200051332};
    std::swap(os.oficina, os.sucursal);
    EXPECT_EQ(ORDEN_OFICINA_SUCURSAL, orden_ccc_elige({so, os, os}, ORDEN_AUTO).orden);
    EXPECT_EQ(ORDEN_SUCURSAL_OFICINA, orden_ccc_elige({so, os}, ORDEN_AUTO).orden);
    EXPECT_EQ(ORDEN_SUCURSAL_OFICINA, orden_ccc_elige({os, os}, ORDEN_SUCURSAL_OFICINA).orden);
    // Valida de las dos formas: entidad y oficina iguales.
    CuentaFicha ambas{2100, 2100, 0, 200051332};
    ambas.dc = ccc_dc("2100", "2100", "0200051332");
    EleccionOrden e = orden_ccc_elige({ambas, os}, ORDEN_AUTO);
    EXPECT_EQ(ORDEN_OFICINA_SUCURSAL, e.orden);
    EXPECT_EQ(1, e.validas_sucursal_oficina);
    EXPECT_EQ(2, e.validas_oficina_sucursal);
    EXPECT_NE(std::string::npos, e.porque.find("oficina-sucursal"));
}

} // namespace
