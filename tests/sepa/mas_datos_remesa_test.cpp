// El IBAN guardado en la pagina "Mas datos" de una ficha en cuentas y remesa: se cobra en vez de
// la cuenta de la ficha, tambien uno de otro pais de la zona SEPA (con su BIC si lo tiene); uno de
// fuera de la zona no se cobra y se dice por que.
#include <gtest/gtest.h>

#include "herramienta.h"
#include "sepa_bloque.h"
#include "sepa_comun.h"

using namespace herramienta;
using namespace sepa_prueba;

namespace {

const char* const AJUSTES = "[acreedor]\n"
                            "nombre = Asociacion de Antiguos Alumnos\n"
                            "nif    = G12345674\n"
                            "iban   = ES91 2100 0418 4502 0005 1332\n"
                            "[remesa]\n"
                            "importe = 25,00\n";

AntiguosAlumnos con_iban(const char* nombre, const char* iban, const char* bic) {
    AntiguosAlumnos r = ficha(0, nombre, "Prueba");
    std::string motivo;
    EXPECT_TRUE(bloque_pon_valor(r.FuturaAmpliacion, BLOQUE_ZONA, "IBAN", iban, motivo)) << motivo;
    if (*bic) {
        EXPECT_TRUE(bloque_pon_valor(r.FuturaAmpliacion, BLOQUE_ZONA, "BIC", bic, motivo));
    }
    return r;
}

TEST(MasDatosRemesa, ElIbanGuardadoSeCobraEnVezDeLaCuentaYSoloDeLaZonaSepa) {
    Dir d;
    mkdir((d / "config").c_str(), 0700);
    mkdir((d / "config/alumnos").c_str(), 0700);
    escribe(d / "config/alumnos/alumnos.conf", AJUSTES);
    AntiguosAlumnos ana = ficha(0, "Ana", "Prueba"); // solo la cuenta de la ficha
    ana.CC.Sucursal = 2100, ana.CC.Oficina = 418, ana.CC.DigControl = 45;
    ana.CC.NumCuenta = 200051332;
    // Con cuenta en blanco y un IBAN aleman con su BIC; con una cuenta espanola mal y un IBAN
    // suizo (fuera del EEE: con BIC); y uno de Brasil, que no es de la zona SEPA.
    AntiguosAlumnos jurgen = con_iban("Jurgen", "DE89370400440532013000", "COBADEFFXXX");
    AntiguosAlumnos heidi = con_iban("Heidi", "CH9300762011623852957", "UBSWCHZH80A");
    heidi.CC.Sucursal = 2100, heidi.CC.Oficina = 418, heidi.CC.DigControl = 99;
    AntiguosAlumnos joao = con_iban("Joao", "BR1800360305000010009795493C1", "");
    crea_registro(d, "alum.dbf", {ana, jurgen, heidi, joao});

    Resultado c = ejecuta(d, "cuentas alum.dbf");
    ASSERT_EQ(0, c.estado) << c.errores;
    EXPECT_NE(std::string::npos,
              c.salida.find("DE89 3704 0044 0532 0130 00  (IBAN de «Más datos»)"))
        << c.salida;
    EXPECT_NE(std::string::npos, c.salida.find("IBAN de BR, fuera de la zona SEPA")) << c.salida;
    EXPECT_NE(std::string::npos, c.salida.find("IBAN fuera de la zona SEPA: 1")) << c.salida;

    Resultado r = ejecuta(d, "remesa alum.dbf -o REMESA.xml --fecha 2099-01-15");
    ASSERT_EQ(0, r.estado) << r.errores << r.salida;
    std::string xml = lee(d / "REMESA.xml");
    EXPECT_EQ("", valida_esquema(xml));
    Leido l = lee_mensaje(xml);
    ASSERT_TRUE(l.bien);
    std::vector<std::string> mal = reglas_sepa(l);
    EXPECT_TRUE(mal.empty()) << ::testing::PrintToString(mal);
    std::multiset<std::string> cobrados;
    for (const Tx& t : l.txs)
        cobrados.insert(t.nombre + " " + t.iban);
    EXPECT_EQ((std::multiset<std::string>{"Ana Prueba ES9121000418450200051332",
                                          "Jurgen Prueba DE89370400440532013000",
                                          "Heidi Prueba CH9300762011623852957"}),
              cobrados);
    // El BIC guardado va en el banco del deudor; sin el, NOTPROVIDED.
    std::string junto; // sin los blancos entre elementos
    for (size_t i = 0; i < xml.size(); i++) {
        if (xml[i] == '\n') {
            while (i + 1 < xml.size() && xml[i + 1] == ' ')
                i++;
            continue;
        }
        junto += xml[i];
    }
    for (const char* bic : {"COBADEFFXXX", "UBSWCHZH80A"})
        EXPECT_NE(std::string::npos, junto.find(std::string("<DbtrAgt><FinInstnId><BIC>") + bic +
                                                "</BIC></FinInstnId></DbtrAgt>"))
            << bic;
    EXPECT_NE(std::string::npos,
              junto.find("<DbtrAgt><FinInstnId><Othr><Id>NOTPROVIDED</Id></Othr></FinInstnId>"));
    std::string txt = lee(d / "REMESA.txt");
    EXPECT_NE(std::string::npos, txt.find("IBAN de BR, fuera de la zona SEPA")) << txt;
    EXPECT_NE(std::string::npos, txt.find("Recibos: 3, total 75,00 EUR")) << txt;
}

} // namespace
