// Etiquetas de direcciones y salida por la orden de impresion, con el programa que entra
// directo en los listados y un guion.
#include <cstdlib>
#include <string>

#include "ALUMMM.h"
#include "dos_cp850.h"

#include "comun_registro.h"

namespace {

using registro::Alumno;
using registro::Ejecuta;
using registro::EscribeRegistro;
using registro::Esperas;

// Builds the bytes expected for one label: nine line ends, each CR LF CR, with the student number
// first and the postcode last. The name is cut to 32 characters, but campo only pads, so a longer
// address or town passes whole. A 33-character town line, for instance, keeps its 33 characters
// and still gets the three closing spaces.
std::string Etiqueta(const AntiguosAlumnos& a) {
    auto campo = [](const std::string& s) {
        return s + std::string(s.size() < 32 ? 32 - s.size() : 0, ' ') + "   \r\n\r";
    };
    std::string nombre = std::string(a.Nombre) + " " + a.Apellidos;
    if (nombre.size() > 32) nombre.resize(32);
    char cod[32], cp[32];
    // Right-aligned in four places, so code 0 gives three spaces and a 0 after the two spaces of
    // the heading.
    snprintf(cod, sizeof cod, "%4ld", (long)a.CodigoR);
    snprintf(cp, sizeof cp, "%5ld", (long)(int32_t)a.CodPostal);
    return "\r\n\r" + std::string("N\xA7 Alumno:  ") + cod + "\r\n\r" + "\r\n\r" + campo(nombre) +
           campo(a.Direccion) + "\r\n\r" +
           campo(std::string(a.Localidad) + " (" + a.Provincia + ")") + "C.P. " + cp + "\r\n\r" +
           "\r\n\r";
}

// Name, address and postcode carry the index, so a label that is missing, repeated or out of order
// changes the compared text. Record 3 is N3, CALLE 3, 41003.
std::vector<AntiguosAlumnos> Varios(int n) {
    std::vector<AntiguosAlumnos> v;
    for (int i = 0; i < n; i++) {
        AntiguosAlumnos a =
            Alumno("N" + std::to_string(i), "APELLIDO", "CALLE " + std::to_string(i));
        std::strcpy(a.Localidad, "SEVILLA");
        std::strcpy(a.Provincia, "SEVILLA");
        a.CodPostal = 41000 + i;
        v.push_back(a);
    }
    return v;
}

// Takes a zero-based range that excludes hasta and stops at the end of the vector. Labels 2 to 4
// as typed in the program are therefore 1, 4 here, and desde equal to hasta gives an empty string.
std::string Etiquetas(const std::vector<AntiguosAlumnos>& v, size_t desde, size_t hasta) {
    std::string s;
    for (size_t i = desde; i < hasta && i < v.size(); i++)
        s += Etiqueta(v[i]);
    return s;
}

// Without the final underscore, the function Etiquetas above would hide this type name.
struct Etiquetas_ : ::testing::Test {
    escenario::DirTemporal dir;
    std::string Salida() { return escenario::lee_fichero(dir / "PrnFile.out"); }
};

// The expected text is written out by hand instead of calling Etiqueta, so this test also pins the
// layout that the helper assumes for the other tests.
TEST_F(Etiquetas_, UnaEtiquetaExacta) {
    AntiguosAlumnos a = Alumno("JOS\x90",
                               "GARC\xA1"
                               "A L\xA2PEZ DE LA SERNA",
                               "C/ MAYOR 12");
    // Town and province have 15 characters each; with the space and the brackets the line reaches
    // 33, one more than the field, and must come out uncut.
    std::strcpy(a.Localidad, "DOS HERMANAS123");
    std::strcpy(a.Provincia, "SEVILLA CAPITAL");
    a.CodPostal = 41700;
    a.CodigoR = 0;
    EscribeRegistro(dir, {a});
    auto r = Ejecuta(dir, "key Enter\nkey Enter\n" + Esperas(3), "/ETIQUETAS");
    EXPECT_EQ(0, r.estado) << r.errores;
    EXPECT_EQ("\r\n\r"
              "N\xA7 Alumno:     0\r\n\r"
              "\r\n\r"
              "JOS\x90 GARC\xA1"
              "A L\xA2PEZ DE LA SERNA      \r\n\r"
              "C/ MAYOR 12" +
                  std::string(21 + 3, ' ') +
                  "\r\n\r"
                  "\r\n\r"
                  "DOS HERMANAS123 (SEVILLA CAPITAL)   \r\n\r"
                  "C.P. 41700\r\n\r"
                  "\r\n\r",
              Salida());
}

// The script types positions counted from 1, while desde and hasta count from 0 with the end
// excluded. Typing 3 and leaving both fields with Esc prints from the third record to the last,
// hence 2, 5.
TEST_F(Etiquetas_, Rangos) {
    struct Caso {
        const char* nombre;
        std::string guion;
        size_t desde, hasta;
    } casos[] = {
        {"el rango ofrecido", "key Enter\nkey Enter\n", 0, 5},
        {"del 2 al 4", "key Backspace\ntype 2\nkey Enter\nkey Backspace\ntype 4\nkey Enter\n", 1,
         4},
        {"inicio 0 y fin de mas", "key Backspace\ntype 0\nkey Enter\ntype 9\nkey Enter\n", 0, 5},
        {"Esc deja lo tecleado", "key Backspace\ntype 3\nkey Esc\nkey Esc\n", 2, 5},
        {"inicio mayor que el fin",
         "key Backspace\ntype 4\nkey Enter\nkey Backspace\ntype 2\nkey Enter\n", 0, 0},
        {"texto sin cifras",
         "key Backspace\ntype abc\nkey Enter\nkey Backspace\ntype x\nkey Enter\n", 0, 0},
    };
    for (const Caso& c : casos) {
        // Each case gets its own directory, so the listing of one case cannot be mistaken for that
        // of the next.
        escenario::DirTemporal d;
        auto v = Varios(5);
        EscribeRegistro(d, v);
        auto r = Ejecuta(d, c.guion + Esperas(8), "/ETIQUETAS");
        EXPECT_EQ(0, r.estado) << c.nombre << r.errores;
        // The file must exist even when the range selects nothing, as in the two cases that expect
        // 0, 0.
        ASSERT_TRUE(escenario::existe(d / "PrnFile.out")) << c.nombre;
        EXPECT_EQ(Etiquetas(v, c.desde, c.hasta), escenario::lee_fichero(d / "PrnFile.out"))
            << c.nombre;
    }
}

// After 36 labels the program asks to realign the paper. Enter goes on to all 40; Esc ends the run
// with the 36 already written.
TEST_F(Etiquetas_, RealineadoDespuesDe36) {
    for (bool sigue : {true, false}) {
        escenario::DirTemporal d;
        auto v = Varios(40);
        EscribeRegistro(d, v);
        // The waits stand between the range and the answer because a key that arrives while labels
        // are being printed raises a different question, the one tested below.
        std::string guion = "key Enter\nkey Enter\n" + Esperas(40) + "shot realinea.png\n" +
                            (sigue ? "key Enter\n" : "key Esc\n") + Esperas(8);
        auto r = Ejecuta(d, guion, "/ETIQUETAS");
        EXPECT_EQ(0, r.estado) << r.errores;
        EXPECT_EQ(Etiquetas(v, 0, sigue ? 40 : 36), escenario::lee_fichero(d / "PrnFile.out"));
        if (sigue) escenario::guarda_captura(d / "realinea.png", "impresion_realinea.png");
    }
}

// Here Enter cancels and Esc goes on, the reverse of the realignment question. Cancelling leaves
// one label, since the key is noticed only after the first has been written.
TEST_F(Etiquetas_, UnaTeclaDuranteLaImpresionPregunta) {
    for (bool cancela : {true, false}) {
        escenario::DirTemporal d;
        auto v = Varios(5);
        EscribeRegistro(d, v);
        // La x llega en el sondeo que sigue a la primera etiqueta y se pierde.
        std::string guion = "key Enter\nkey Enter\nkey x\nshot pregunta.png\n" +
                            std::string(cancela ? "key Enter\n" : "key Esc\n") + Esperas(8);
        auto r = Ejecuta(d, guion, "/ETIQUETAS");
        EXPECT_EQ(0, r.estado) << r.errores;
        EXPECT_EQ(Etiquetas(v, 0, cancela ? 1 : 5), escenario::lee_fichero(d / "PrnFile.out"));
    }
}

TEST_F(Etiquetas_, SinRegistroNoImprimeNada) {
    auto r = Ejecuta(dir, "key Enter\nkey Enter\n" + Esperas(3), "/ETIQUETAS");
    EXPECT_EQ(0, r.estado) << r.errores;
    EXPECT_EQ("", Salida());
    // Asking for labels must not create the register as a side effect.
    EXPECT_FALSE(escenario::existe(dir / "datos/alum.dbf"));
}

// ---------------------------------------------------------------------------------------------
// A la impresora: la orden recibe lo impreso, en UTF-8 o tal cual.

// Configuracion que manda los listados a la impresora.
void ConfigConImpresora(const escenario::DirTemporal& dir) {
    // The helper writes the configuration from the test process itself, so the DOS directories
    // must point at the test directory before the relative path is opened.
    dos_pon_directorios(dir.ruta, ALUMNOS_INSTALACION);
    BDatos b;
    // ASSERT leaves only this function when it fails; the calling test carries on.
    ASSERT_EQ(0, b.AbrirReg("datos\\config.cfg", 669));
    CONFIG c = ConfigPorOmision;
    c.Impresora.Printer = 1;
    ASSERT_EQ(0, b.InsReg(&c, 0, 1));
    b.CerrarReg();
}

// Register and configuration are both in place before each test. The second student has neither
// address nor phone, which makes the list print blank columns.
struct Impresora : ::testing::Test {
    escenario::DirTemporal dir;
    void SetUp() override {
        AntiguosAlumnos a = Alumno("JOS\x90",
                                   "GARC\xA1"
                                   "A",
                                   "C/ MAYOR 1", "954");
        EscribeRegistro(dir, {a, Alumno("ANA", "RUIZ")});
        ConfigConImpresora(dir);
    }
};

// The columns are 32, 30 and 15 wide: the first name has 11 characters plus 21 spaces, the address
// 10 plus 20, the phone 3 plus 12. Lines end in LF CR, unlike those of the labels.
const std::string kLista =
    "Nombre y Apellidos               Direcci\xA2n                      Tel\x82"
    "fono\n\r"
    "------------------------------------------------------------------------\n\r" +
    std::string("JOS\x90 GARC\xA1"
                "A") +
    std::string(21, ' ') + "C/ MAYOR 1" + std::string(20, ' ') + "954" + std::string(12, ' ') +
    "\n\r" + "ANA RUIZ" + std::string(24, ' ') + std::string(30, ' ') + std::string(15, ' ') +
    "\n\r";

TEST_F(Impresora, ListaDeNombresEnUtf8) {
    // A single > is enough while the list goes out as one job; if it were split, only the last
    // part would remain and the comparison would fail.
    auto r = Ejecuta(dir, Esperas(3), "--printer 'cat > \"" + dir / "impreso.txt" + "\"' /NOMBRES");
    EXPECT_EQ(0, r.estado) << r.errores;
    EXPECT_EQ(cp850_a_utf8(kLista), escenario::lee_fichero(dir / "impreso.txt"));
    EXPECT_FALSE(escenario::existe(dir / "PrnFile.out"));
}

TEST_F(Impresora, ListaDeNombresEnBruto) {
    auto r = Ejecuta(dir, Esperas(3),
                     "--printer 'cat > \"" + dir / "impreso.txt" + "\"' --printer-raw /NOMBRES");
    EXPECT_EQ(0, r.estado) << r.errores;
    EXPECT_EQ(kLista, escenario::lee_fichero(dir / "impreso.txt"));
}

// A la impresora van los bytes tal cual: cada fin de linea de las etiquetas es LF CR.
std::string EnBruto(std::string s) {
    // Removes the CR before each LF and resumes at the same position, not at the start. Two line
    // ends in a row, CR LF CR CR LF CR, become LF CR LF CR; starting again from the beginning
    // would find a new CR LF across the join and delete a CR that must stay.
    for (size_t p = s.find("\r\n"); p != std::string::npos; p = s.find("\r\n", p))
        s.erase(p, 1);
    return s;
}

TEST_F(Impresora, EtiquetasYFichaPidenPrepararLaImpresora) {
    // The records are read back so that the expected labels carry the values actually stored, the
    // student code included.
    auto v = registro::LeeRegistro(dir);
    ASSERT_EQ(2u, v.size());
    const std::string ficha = "\xDA" + std::string(16, '\xC4') +
                              "\xBF\n"
                              "\xB3 Ficha:   00000 \xB3\n";
    struct Caso {
        const char* nombre;
        std::string argumentos, guion;
        std::string impreso; // lo que recibe la orden (la ficha, solo su principio)
    } casos[] = {
        {"etiquetas aceptadas", "/ETIQUETAS", "key Enter\nkey Enter\nshot prepara.png\nkey Enter\n",
         EnBruto(Etiqueta(v[0]) + Etiqueta(v[1]))},
        {"etiquetas canceladas", "/ETIQUETAS", "key Enter\nkey Enter\nkey Esc\n", ""},
        {"ficha aceptada", "", "key F2\nkey Enter\nkey Esc\n", ficha},
        {"ficha cancelada", "", "key F2\nkey Esc\nkey Esc\n", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::string impreso = dir / "impreso.txt";
        // The cases share one directory and the order appends, so what an earlier case printed has
        // to go first.
        std::remove(impreso.c_str());
        // Se anade al fichero: la capa cierra el trabajo en cada sondeo del teclado, tambien
        // en el que sigue a cada etiqueta.
        auto r = Ejecuta(dir, c.guion + Esperas(8),
                         "--printer 'cat >> \"" + impreso + "\"' --printer-raw " + c.argumentos);
        EXPECT_EQ(0, r.estado) << r.errores;
        std::string s = escenario::lee_fichero(impreso);
        // Empty argumentos marks the card cases, where only the start of the output is compared.
        // The card ends its lines with LF alone, so it holds no CR.
        if (c.argumentos.empty()) {
            EXPECT_EQ(c.impreso, s.substr(0, c.impreso.size()));
            EXPECT_EQ(std::string::npos, s.find('\r'));
        } else {
            EXPECT_EQ(c.impreso, s);
        }
        EXPECT_FALSE(escenario::existe(dir / "PrnFile.out"));
    }
    escenario::guarda_captura(dir / "prepara.png", "impresion_prepara.png");
}

// Por el programa entero, como en el ejemplo del README: la pregunta de realinear el papel
// termina el trabajo que va, asi que una tirada de 40 son dos trabajos. Con >> el fichero
// guarda las 40; con > el segundo trabajo vacia el fichero y solo quedan las 4 ultimas.
TEST(OrdenDeImpresion, LaTiradaConPreguntasSonVariosTrabajos) {
    for (const char* redireccion : {">>", ">"}) {
        SCOPED_TRACE(redireccion);
        escenario::DirTemporal dir;
        auto v = Varios(40);
        EscribeRegistro(dir, v);
        ConfigConImpresora(dir);
        std::string impreso = dir / "listado.txt";
        // Rango, preparar la impresora, 36 etiquetas; la persona tarda en realinear el papel.
        std::string guion = "key L\nkey 2\nkey Enter\nkey Enter\nkey Enter\n" + Esperas(40) +
                            "wait 2000\nkey Enter\n" + Esperas(8) + "key Home\nkey Up\nkey Enter\n";
        // This is the whole program, not the one that enters the listings directly, so the script
        // goes through the menu to reach the labels and again to leave.
        auto r = escenario::ejecuta(dir, guion,
                                    std::string("--printer 'cat ") + redireccion + " \"" + impreso +
                                        "\"' --printer-raw /BLINK");
        EXPECT_EQ(0, r.estado) << r.errores;
        EXPECT_EQ(EnBruto(Etiquetas(v, std::string(redireccion) == ">>" ? 0 : 36, 40)),
                  escenario::lee_fichero(impreso));
    }
}

TEST_F(Impresora, SinOrdenLaImpresoraNoEstaListaYSePregunta) {
    // Sin --printer y sin lp en el camino no hay impresora.
    if (std::system("command -v lp >/dev/null 2>&1") == 0) GTEST_SKIP() << "hay lp";
    auto r = Ejecuta(dir, "shot error.png\nkey Esc\n" + Esperas(2), "/NOMBRES");
    EXPECT_EQ(0, r.estado) << r.errores;
    // With no printer ready, the listing must not fall back to the file.
    EXPECT_FALSE(escenario::existe(dir / "PrnFile.out"));
    escenario::guarda_captura(dir / "error.png", "impresion_error_impresora.png");
}

TEST_F(Impresora, UnaImpresoraQueNoExisteNoEstaListaYSePregunta) {
    // En Linux una orden que no existe; en Windows una impresora que la cola no tiene. La
    // pregunta es la misma que sin impresora (en Windows: sin impresora predeterminada).
    auto r = Ejecuta(dir, "shot error.png\nkey Esc\n" + Esperas(2),
                     "--printer 'impresora-que-no-existe' /NOMBRES");
    EXPECT_EQ(0, r.estado) << r.errores;
    EXPECT_FALSE(escenario::existe(dir / "PrnFile.out"));
    EXPECT_FALSE(escenario::existe(dir / "IMPR0001.TXT"));
    escenario::guarda_captura(dir / "error.png", "impresion_impresora_que_no_existe.png");
    // With lp installed, a run without --printer would find a printer, so the comparison below is
    // left out. The checks already made still count.
    if (std::system("command -v lp >/dev/null 2>&1") == 0) return;
    // Same records and configuration as in SetUp, so the two runs differ only in the --printer
    // option and their screens can be compared byte for byte.
    escenario::DirTemporal otro;
    EscribeRegistro(otro, {Alumno("JOS\x90",
                                  "GARC\xA1"
                                  "A",
                                  "C/ MAYOR 1", "954"),
                           Alumno("ANA", "RUIZ")});
    ConfigConImpresora(otro);
    auto s = Ejecuta(otro, "shot error.png\nkey Esc\n" + Esperas(2), "/NOMBRES");
    EXPECT_EQ(0, s.estado) << s.errores;
    EXPECT_EQ(escenario::lee_fichero(otro / "error.png"),
              escenario::lee_fichero(dir / "error.png"));
}

} // namespace
