// Los textos y los identificadores de SEPA: transliteracion, NIF, identificador del acreedor,
// importes y los ajustes [acreedor] y [remesa] de alumnos.conf.
#include <gtest/gtest.h>

#include <cstdio>

#include "dos_cp850.h"
#include "herramienta.h"
#include "papel.h"
#include "sepa_acreedor.h"
#include "sepa_ajustes.h"
#include "sepa_comun.h"
#include "sepa_mensaje.h"
#include "sepa_texto.h"

namespace {

// The same table goes through two input paths, UTF-8 and code page 850, and both must give the
// same SEPA text.
TEST(Textos, TransliteracionAlJuegoSepa) {
    struct {
        const char* utf8;
        const char* sepa;
    } casos[] = {
        {"Ñandú Peña", "Nandu Pena"},
        {"FRANÇOIS Müller", "FRANCOIS Muller"},
        {"Zoë Ibáñez-Castaño", "Zoe Ibanez-Castano"},
        {"1ª y 2º", "1a y 2o"},
        {"½ kilo, ¼", "1 2 kilo, 1 4"},
        {"Ærø & Søn  <x>  \"y\"", "r S n x y"}, // sin letra: blancos, juntos en uno
        {"  O'Neill (hijo) + 5/6 ¿sí?  ", "O'Neill (hijo) + 5/6 si?"},
        {"a\xff\xfe"
         "b",
         "a b"}, // UTF-8 mal formado
        {"€100", "100"},
    };
    for (auto& c : casos) {
        EXPECT_EQ(c.sepa, translitera_utf8(c.utf8)) << c.utf8;
        // Lo mismo desde la pagina 850, lo que cabe en ella.
        std::string b;
        // Text with a character that the page lacks, such as the euro sign, is not compared by
        // this path.
        if (utf8_a_cp850(c.utf8, b)) {
            EXPECT_EQ(c.sepa, translitera_cp850(b)) << c.utf8;
        }
    }
    // Cada byte de la pagina 850 da algo del juego SEPA.
    for (int k = 1; k < 256; k++) {
        std::string t = translitera_cp850(std::string(1, (char)k));
        // caracteres_sepa accepts an empty string, so a byte that leaves no text passes too.
        // Printing k tells which byte failed.
        EXPECT_TRUE(sepa_prueba::caracteres_sepa(t)) << k;
    }
    // Se corta tras transliterar y sin dejar un blanco al final.
    EXPECT_EQ(std::string(69, 'n'), translitera_utf8(std::string(69, 'n') + " ñandú", 70));
    EXPECT_EQ(70u, translitera_utf8(std::string(100, 'x'), 70).size());
}

// Fixed values worked out apart from the program, so an error in its check digit arithmetic cannot
// hide itself.
TEST(Textos, NifIdentificadorDelAcreedorEImportes) {
    EXPECT_EQ("ES37000G12345674", identificador_acreedor("G12345674", "000"));
    // "B85626240ES00" leaves remainder 21 by 97, and 98-21 gives 77.
    EXPECT_EQ("ES77000B85626240", identificador_acreedor("B85626240", "000"));
    EXPECT_EQ("", identificador_acreedor_motivo("ES37000G12345674"));
    // Same identifier with 38 in place of 37: only the check digits are wrong, and that alone must
    // give a reason.
    EXPECT_NE("", identificador_acreedor_motivo("ES38000G12345674"));
    std::string m;
    // Covers lower case and a hyphen, which are normalized, and the ways to fail: a wrong check
    // digit or letter, a digit too few, and an initial letter that is not in use. For G12345674
    // the sum is 26, so the check digit is 10-6=4 and the one ending in 5 is refused.
    struct {
        const char* nif;
        const char* normal; // "" si no vale
    } nifs[] = {{"G12345674", "G12345674"}, {"b-85626240", "B85626240"},
                {"12345678Z", "12345678Z"}, {"X1234567L", "X1234567L"},
                {"Q2826000H", "Q2826000H"}, {"G12345675", ""},
                {"12345678A", ""},          {"Q28260008", ""}, // Q lleva letra
                {"A1234567", ""},           {"I12345674", ""}};
    for (auto& n : nifs)
        EXPECT_EQ(n.normal, nif_normaliza(n.nif, m)) << n.nif;
    // Comma and point both serve as the decimal mark, with one or two decimals, and thousands
    // separators are refused: "1,234" must not pass as either 1.234 or 1234. The limits are one
    // cent and 999999999,99.
    struct {
        const char* texto;
        long long centimos; // -1 si no vale
    } importes[] = {{"25,00", 2500},
                    {"25.5", 2550},
                    {"0,01", 1},
                    {" 7 ", 700},
                    {"999999999,99", 99999999999LL},
                    {"0", -1},
                    {"0,00", -1},
                    {"-5", -1},
                    {"1,234", -1},
                    {"1.000,00", -1},
                    {"25,", -1},
                    {",5", -1},
                    {"1e3", -1},
                    {"1000000000", -1},
                    {"", -1}};
    for (auto& i : importes) {
        // Set again on each turn, so an amount from the previous case cannot make this one pass.
        int64_t c = -1;
        bool bien = importe_de(i.texto, c);
        // A negative expected value stands for a refusal. The amount itself is compared only when
        // the text was accepted.
        EXPECT_EQ(i.centimos >= 0, bien) << i.texto;
        if (bien) {
            EXPECT_EQ(i.centimos, c) << i.texto;
        }
    }
    // The 5 cents need their leading zero, and the mark is a point, not the comma used in Spanish
    // input.
    EXPECT_EQ("1234.05", importe_texto(123405));
}

// Un mensaje con los textos mas largos y los importes en los extremos cumple el esquema y las
// reglas, con la suma exacta.
TEST(Textos, MensajeEnLosExtremos) {
    Mensaje m;
    m.id = "REM-1";
    m.creado = "2099-01-01T10:00:00";
    m.acreedor = std::string(70, 'A');
    m.identificador = "ES37000G12345674";
    m.iban = "ES9121000418450200051332";
    // Must differ from m.id, or reglas_sepa reports it.
    m.id_pago = "REM-1-RCUR";
    m.secuencia = "RCUR";
    m.fecha_cobro = "2099-01-15";
    // The sum is 100000000043 cents, above the limit for a single debit and beyond 32 bits, so the
    // total is tested past what one amount can hold.
    const int64_t importes[] = {1, 99999999999LL, 10, 33};
    for (int k = 0; k < 4; k++) {
        Adeudo a;
        // The number k keeps identifiers and mandates distinct, since reglas_sepa refuses repeats.
        // The debtor's IBAN may repeat.
        a.id = "E-" + std::to_string(k);
        a.centimos = importes[k];
        a.mandato = "M" + std::to_string(k);
        a.fecha_firma = "2009-10-31";
        // Twelve characters come before the x's, so the cut at 70 leaves 58 of them, with the Ñ
        // already turned into N.
        a.nombre = translitera_utf8("O'Brien (Ñ) " + std::string(80, 'x'), 70);
        a.iban = "ES9121000418450200051332";
        a.concepto = translitera_utf8(std::string(200, 'c'), 140);
        m.adeudos.push_back(a);
    }
    std::string xml = mensaje_pain008(m);
    // The schema and the SEPA rules are checked separately because neither covers the other.
    EXPECT_EQ("", sepa_prueba::valida_esquema(xml));
    sepa_prueba::Leido l = sepa_prueba::lee_mensaje(xml);
    EXPECT_TRUE(sepa_prueba::reglas_sepa(l).empty())
        << ::testing::PrintToString(sepa_prueba::reglas_sepa(l));
    EXPECT_EQ("1000000000.43", l.uno("GrpHdr/CtrlSum"));
    // No BIC has been set yet, so the creditor's bank must carry this text in its place.
    EXPECT_EQ("NOTPROVIDED", sepa_prueba::busca_texto(xml, "CdtrAgt"));
    // With a BIC the bank is written in another way, so the schema is checked again.
    m.bic = "CAIXESBB";
    EXPECT_EQ("", sepa_prueba::valida_esquema(mensaje_pain008(m)));
}

// Los ajustes de las remesas en alumnos.conf, con la misma lectura que el programa.
TEST(Textos, AjustesDeAlumnosConf) {
    herramienta::Dir d;
    struct {
        const char* texto;
        // A fragment to look for inside the message, not the whole of it, so the rest of the
        // wording can change.
        const char* error; // "" si se lee bien
    } casos[] = {
        {"[acreedor]\nnombre = Asociación\nnif = g12345674\niban = ES91 2100 0418 4502 0005 1332\n"
         "identificador = ES37000G12345674\nbic = caixesbb\n[remesa]\nimporte = 25\n"
         "secuencia = frst\norden_ccc = auto\nfecha_firma = 2009-10-31\nconcepto = Cuota\n",
         ""},
        {"[acreedor]\niban = ES91 2100 0418 4502 0005 1333\n", "línea 2: el IBAN"},
        {"[acreedor]\nnif = G1234567\n", "línea 2:"},
        {"[acreedor]\ncorreo = x@example.org\n", "solo hay las claves nombre"},
        {"[remesa]\nsecuencia = FNAL\n", "RCUR, FRST u OOFF"},
        {"[remesa]\norden_ccc = al reves\n", "orden_ccc"},
        {"[remesa]\nimporte = 25,001\n", "importe"},
        {"[remesa]\nfecha_firma = 31/10/2009\n", "fecha"},
        {"[acreedor]\nbic = CAIXES\n", "BIC"},
        {"[acreedor]\nnombre = ¿¡!\n", "vacío"},
        {"[acreedor]\nnif = B85626240\nidentificador = ES37000G12345674\n",
         "no es el del NIF B85626240"},
        {"[cobros]\nx = 1\n", "[acreedor], [remesa] y [copias]"},
    };
    for (auto& c : casos) {
        herramienta::escribe(d / "alumnos.conf", c.texto);
        AjustesPapel papel;
        std::string error;
        bool bien = papel_lee_configuracion(d / "alumnos.conf", papel, error);
        // An empty expected error means that the reading must succeed.
        EXPECT_EQ(*c.error == 0, bien) << c.texto << error;
        if (*c.error) {
            EXPECT_NE(std::string::npos, error.find(c.error)) << error;
        }
    }
    // The last case of the loop was a refused file, so the good one is read again before looking
    // at the settings.
    herramienta::escribe(d / "alumnos.conf", casos[0].texto);
    AjustesPapel papel;
    std::string error;
    ASSERT_TRUE(papel_lee_configuracion(d / "alumnos.conf", papel, error));
    // The file has this NIF in lower case, the IBAN with blanks and the BIC in lower case; what is
    // stored must be the normalized form. The amount "25" is kept as 2500 cents.
    EXPECT_EQ("G12345674", ajustes_sepa.nif);
    EXPECT_EQ("ES9121000418450200051332", ajustes_sepa.iban);
    EXPECT_EQ("CAIXESBB", ajustes_sepa.bic);
    EXPECT_EQ(2500, ajustes_sepa.importe);
    EXPECT_EQ("FRST", ajustes_sepa.secuencia);
    EXPECT_EQ(ORDEN_AUTO, ajustes_sepa.orden);
    // Sin fichero, los de siempre: nada de un fichero anterior.
    ASSERT_TRUE(papel_lee_configuracion(d / "no-hay.conf", papel, error));
    EXPECT_EQ("", ajustes_sepa.nif);
}

} // namespace
