// Listados, "Remesa de recibos": la fecha de cobro y el importe que pide (con los de
// alumnos.conf por omision), los dos ficheros que escribe en el directorio de trabajo, su
// resumen, y lo que dice sin acreedor o con una remesa de esa fecha ya hecha.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ALUM_GST.h"
#include "BDatos.h"
#include "dos_ficheros.h"
#include "escenario.h"
#include "sepa_bloque.h"

using escenario::DirTemporal;
using escenario::lee_png;

namespace {

// Closing keys for each script: Home goes to the first entry of the main menu and Up wraps from
// there to the last, whose Enter ends the program. The script must already be back in that menu.
const char* const SALIR = "key Home\nkey Up\nkey Enter\n";
// The sums expected below come from this importe: two chargeable records at 30,00 give 60.00. The
// iban is written in spaced groups of four, while the XML is searched for it without spaces.
const char* const AJUSTES = "[acreedor]\n"
                            "nombre = Asociaci\xC3\xB3n de Antiguos Alumnos\n"
                            "nif    = G12345674\n"
                            "iban   = ES91 2100 0418 4502 0005 1332\n"
                            "[remesa]\n"
                            "importe  = 30,00\n"
                            "concepto = Cuota anual\n";

// Zeroing the whole record leaves the account and FuturaAmpliacion empty and makes the later byte
// comparisons repeatable. strcpy does not check length, so nombre must fit its field with the
// terminator.
AntiguosAlumnos Ficha(const char* nombre) {
    AntiguosAlumnos a;
    std::memset(&a, 0, sizeof a);
    std::strcpy(a.Nombre, nombre);
    std::strcpy(a.Apellidos, "Prueba");
    return a;
}

// Ana con la cuenta de su ficha, Jurgen con un IBAN aleman guardado en Mas datos, Eva sin cuenta.
std::vector<AntiguosAlumnos> EscribeRegistro(const DirTemporal& dir) {
    std::vector<AntiguosAlumnos> v = {Ficha("Ana"), Ficha("Jurgen"), Ficha("Eva")};
    // Padded with zeros, these numbers read 2100 0418 45 0200051332, the digits that follow ES91
    // in the expected IBAN; Sucursal supplies the first group and Oficina the second.
    v[0].CC.Sucursal = 2100, v[0].CC.Oficina = 418, v[0].CC.DigControl = 45;
    v[0].CC.NumCuenta = 200051332;
    std::string motivo;
    // The IBAN goes into the same block of FuturaAmpliacion where the program later stores
    // Mandato.
    EXPECT_TRUE(bloque_pon_valor(v[1].FuturaAmpliacion, BLOQUE_ZONA, "IBAN",
                                 "DE89370400440532013000", motivo));
    // Must come before AbrirReg, whose DOS path is relative to these directories.
    dos_pon_directorios(dir.ruta, dir.ruta);
    BDatos b;
    EXPECT_EQ(0, b.AbrirReg("datos\\alum.dbf", 1337));
    // Each record is inserted after position i - 1, so -1 puts Ana first and the file keeps the
    // order of v, which the comparisons by index rely on.
    for (size_t i = 0; i < v.size(); i++)
        EXPECT_EQ(0, b.InsReg(&v[i], long(i) - 1, 1));
    b.CerrarReg();
    return v;
}

// Returns an empty vector if the file does not open and stops at the first failed read, so callers
// check the size before indexing.
std::vector<AntiguosAlumnos> LeeRegistro(const DirTemporal& dir) {
    dos_pon_directorios(dir.ruta, dir.ruta);
    std::vector<AntiguosAlumnos> v;
    BDatos b;
    if (b.AbrirReg("datos\\alum.dbf", 1337) != 0) return v;
    AntiguosAlumnos a;
    for (long i = 0; i < b.Registros() && b.LeeReg(&a, i) == 0; i++)
        v.push_back(a);
    b.CerrarReg();
    return v;
}

// La caja de dialogo esta puesta: su barra de titulo es del color 1.
bool HayCaja(const escenario::Imagen& im) {
    // valida() goes first so that no pixel is read from a capture that failed to load.
    return im.valida() && im.pixel(320, 170) == escenario::color_ega(1) &&
           im.pixel(180, 170) == escenario::color_ega(1);
}

bool Contiene(const std::string& t, const std::string& trozo) {
    return t.find(trozo) != std::string::npos;
}

TEST(RemesaMenu, ConLosValoresPorOmisionEscribeLosDosFicherosYDiceElResumen) {
    DirTemporal dir;
    escenario::escribe_ajustes_papel(dir, AJUSTES);
    std::vector<AntiguosAlumnos> antes = EscribeRegistro(dir);
    // Hoy es 2026-03-02: la fecha que se ofrece es la de dentro de una semana.
    auto r = escenario::ejecuta(dir,
                                "key L\nkey 4\nshot " + dir / "fecha.png\nkey Enter\nshot " +
                                    dir / "importe.png\nkey Enter\nshot " +
                                    dir / "resumen.png\nkey Enter\n" + SALIR,
                                "/BLINK");
    ASSERT_EQ(0, r.estado) << r.errores;
    std::string xml = escenario::lee_fichero(dir / "remesa-2026-03-09.xml");
    std::string txt = escenario::lee_fichero(dir / "remesa-2026-03-09.txt");
    ASSERT_FALSE(xml.empty());
    EXPECT_TRUE(Contiene(xml, "<ReqdColltnDt>2026-03-09</ReqdColltnDt>")) << xml;
    // Ana and Jurgen at 30,00 each; Eva adds nothing. The XML uses a decimal point, the text
    // summary a comma.
    EXPECT_TRUE(Contiene(xml, "<CtrlSum>60.00</CtrlSum>")) << xml;
    EXPECT_TRUE(Contiene(xml, "<IBAN>ES9121000418450200051332</IBAN>")) << xml;
    EXPECT_TRUE(Contiene(xml, "<IBAN>DE89370400440532013000</IBAN>")) << xml;
    EXPECT_TRUE(Contiene(txt, "Recibos: 2, total 60,00 EUR")) << txt;
    EXPECT_TRUE(Contiene(txt, "sin cuenta")) << txt;
    // Los mandatos nuevos quedan en sus fichas, y nada mas cambia.
    std::vector<AntiguosAlumnos> despues = LeeRegistro(dir);
    ASSERT_EQ(3u, despues.size());
    for (size_t i = 0; i < 3; i++) {
        // The comparison stops just before FuturaAmpliacion, because the new mandates are written
        // inside it.
        EXPECT_EQ(0,
                  std::memcmp(&antes[i], &despues[i], offsetof(AntiguosAlumnos, FuturaAmpliacion)));
        std::string m = bloque_valor(despues[i].FuturaAmpliacion, BLOQUE_ZONA, "Mandato");
        // True is expected for Ana and Jurgen, whose stored mandate must also appear in the XML,
        // and false for Eva.
        EXPECT_EQ(i < 2, !m.empty() && Contiene(xml, "<MndtId>" + m + "</MndtId>")) << i;
    }
    for (const char* f : {"fecha.png", "importe.png", "resumen.png"})
        EXPECT_TRUE(HayCaja(lee_png(dir / f))) << f;
    escenario::guarda_captura(dir / "fecha.png", "listados_remesa_fecha.png");
    escenario::guarda_captura(dir / "resumen.png", "listados_remesa_resumen.png");
}

// Lo tecleado que no vale se dice y se vuelve a pedir con lo tecleado en el campo.
TEST(RemesaMenu, FechaEImporteTecleadosYLosQueNoValen) {
    DirTemporal dir;
    escenario::escribe_ajustes_papel(dir, AJUSTES);
    EscribeRegistro(dir);
    // Ten Backspaces clear a dd-mm-yyyy date and are more than enough for 30,00. 31-02 does not
    // exist and 01-03-2026 is the day before the test's today, so each brings up a box that an
    // extra Enter closes. 12,555 has one decimal too many; since the field keeps it, a single
    // Backspace leaves 12,55.
    std::string guion = "key L\nkey 4\n"
                        "key Backspace 10\ntype 31-02-2026\nkey Enter\nshot " +
                        dir / "mala.png\nkey Enter\n"
                              "key Backspace 10\ntype 01-03-2026\nkey Enter\nkey Enter\n"
                              "key Backspace 10\ntype 15-04-2026\nkey Enter\n"
                              "key Backspace 10\ntype 12,555\nkey Enter\nkey Enter\n"
                              "key Backspace\nkey Enter\nkey Enter\n" +
                        SALIR;
    auto r = escenario::ejecuta(dir, guion, "/BLINK");
    ASSERT_EQ(0, r.estado) << r.errores;
    EXPECT_TRUE(HayCaja(lee_png(dir / "mala.png")));
    EXPECT_FALSE(escenario::existe(dir / "remesa-2026-03-01.xml"));
    std::string xml = escenario::lee_fichero(dir / "remesa-2026-04-15.xml");
    // Two receipts of the corrected 12,55 make 25.10.
    EXPECT_TRUE(Contiene(xml, "<CtrlSum>25.10</CtrlSum>")) << xml;
    EXPECT_TRUE(escenario::existe(dir / "remesa-2026-04-15.txt"));
}

TEST(RemesaMenu, SinAcreedorDiceQuePonerYNoEscribeNada) {
    DirTemporal dir;
    escenario::escribe_ajustes_papel(dir, "[remesa]\nimporte = 30,00\n");
    std::vector<AntiguosAlumnos> antes = EscribeRegistro(dir);
    auto r = escenario::ejecuta(dir, "key L\nkey 4\nshot " + dir / "falta.png\nkey Enter\n" + SALIR,
                                "/BLINK");
    ASSERT_EQ(0, r.estado) << r.errores;
    EXPECT_TRUE(HayCaja(lee_png(dir / "falta.png")));
    // find returns 0 only when the name starts with "remesa", so other files in the directory are
    // accepted.
    for (const std::string& f : escenario::lista_directorio(dir.ruta))
        EXPECT_NE(0u, f.find("remesa")) << f;
    std::vector<AntiguosAlumnos> despues = LeeRegistro(dir);
    ASSERT_EQ(3u, despues.size());
    // Here the whole record is compared, FuturaAmpliacion included: without a creditor no mandate
    // may be stored either.
    for (size_t i = 0; i < 3; i++)
        EXPECT_EQ(0, std::memcmp(&antes[i], &despues[i], sizeof antes[i])) << i;
    escenario::guarda_captura(dir / "falta.png", "listados_remesa_sin_acreedor.png");
}

TEST(RemesaMenu, UnaRemesaDeEsaFechaSoloSeSustituyeSiSeAcepta) {
    DirTemporal dir;
    escenario::escribe_ajustes_papel(dir, AJUSTES);
    EscribeRegistro(dir);
    escenario::escribe_fichero(dir / "remesa-2026-03-09.xml", "la de antes");
    // The two Enter accept the date and the amount; Esc then declines the replacement.
    auto r = escenario::ejecuta(
        dir, "key L\nkey 4\nkey Enter\nkey Enter\nkey Esc\n" + std::string(SALIR), "/BLINK");
    ASSERT_EQ(0, r.estado) << r.errores;
    EXPECT_EQ("la de antes", escenario::lee_fichero(dir / "remesa-2026-03-09.xml"));
    EXPECT_FALSE(escenario::existe(dir / "remesa-2026-03-09.txt"));
    // Same path, but the third Enter accepts the replacement and the fourth closes the summary.
    r = escenario::ejecuta(
        dir, "key L\nkey 4\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n" + std::string(SALIR),
        "/BLINK");
    ASSERT_EQ(0, r.estado) << r.errores;
    // The planted text has no CtrlSum, so finding it shows that the file was rewritten.
    EXPECT_TRUE(Contiene(escenario::lee_fichero(dir / "remesa-2026-03-09.xml"), "<CtrlSum>"));
}

} // namespace
