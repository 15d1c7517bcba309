// Listados impresos al fichero de salida: lista de nombres, lista de cuentas y ficha, byte a
// byte, sobre registros escritos con el motor en un directorio de trabajo temporal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ALUMMM.h"
#include "ALUM_GST.h"
#include "dispositivo.h"
#include "escenario.h"

namespace {

// The whole record is zeroed first, so the fields a test does not set print as 0 or blank. The
// copies have no limit: each text must fit its field together with its NUL.
AntiguosAlumnos Alumno(const char* nombre, const char* apellidos, const char* direccion = "",
                       const char* telefono = "") {
    AntiguosAlumnos a;
    std::memset(&a, 0, sizeof a);
    std::strcpy(a.Nombre, nombre);
    std::strcpy(a.Apellidos, apellidos);
    std::strcpy(a.Direccion, direccion);
    std::strcpy(a.Telefono1, telefono);
    return a;
}

// The print routines receive no register or settings: they work on the globals BAlum, Config and
// SAlum. SetUp renews the first two, while SAlum keeps its content from one test to the next until
// LeeReg fills it.
struct Listados : ::testing::Test {
    escenario::DirTemporal dir;
    void SetUp() override {
        // The directories go first because the register is opened by a relative path, which must
        // fall inside the temporary directory.
        dos_pon_directorios(dir.ruta, ALUMNOS_INSTALACION);
        Config = ConfigPorOmision;
        ASSERT_EQ(0, BAlum.AbrirReg("datos\\alum.dbf", 1337)) << BAlum.cError;
    }
    void TearDown() override { BAlum.CerrarReg(); }
    void Anade(const AntiguosAlumnos& a) {
        // Appends after the last record: with 2 already there it passes position 1 and mode 1; an
        // empty register has no last record, so it passes 0 and 0. The listings then follow the
        // order of the calls.
        long n = BAlum.Registros();
        ASSERT_EQ(0, BAlum.InsReg(&a, n == 0 ? 0 : n - 1, n == 0 ? 0 : 1));
    }
    std::string Salida() { return escenario::lee_fichero(dir / "PrnFile.out"); }
};

// The literal is cut after \x82 because the f of fono is a hexadecimal digit and would become part
// of the escape. Each line ends in CR LF CR.
const std::string kCabeceraNombres =
    "Nombre y Apellidos               Direcci\xA2n                      Tel\x82"
    "fono\r\n\r"
    "------------------------------------------------------------------------\r\n\r";

// Pads to 30, 28 and 15 columns but does not cut: a longer text shifts the rest of the line, so
// the caller passes exactly what should be printed.
std::string LineaNombres(const std::string& nombre, const std::string& dir,
                         const std::string& tel) {
    auto ajusta = [](std::string s, size_t n) {
        if (s.size() < n) s += std::string(n - s.size(), ' ');
        return s;
    };
    return ajusta(nombre, 30) + "  " + ajusta(dir, 28) + "  " + ajusta(tel, 15) + "\r\n\r";
}

TEST_F(Listados, ListaDeNombresConSaltosDePaginaCada66) {
    for (int i = 0; i < 150; i++) {
        char n[16];
        snprintf(n, sizeof n, "N%03d", i);
        Anade(Alumno(n, "APELLIDO", "CALLE", "555"));
    }
    ImprimeNombrees(1);
    std::string esperado = kCabeceraNombres;
    for (int i = 0; i < 150; i++) {
        // The form feed comes before records 66 and 132. The two heading lines do not count, so
        // the first page holds 68 lines, and the heading is not repeated.
        if (i == 66 || i == 132) esperado += '\x0C';
        char n[32];
        snprintf(n, sizeof n, "N%03d APELLIDO", i);
        esperado += LineaNombres(n, "CALLE", "555");
    }
    EXPECT_EQ(esperado, Salida());
}

TEST_F(Listados, ListaDeNombresConLineasCeroOMenosSaltaEnCadaRegistro) {
    Anade(Alumno("ANA", "RUIZ"));
    Anade(Alumno("LUIS", "PEREZ"));
    // With 0 or a negative value the form feed comes before the first record too, right after the
    // heading. The second pass expects the same bytes and no more, so each listing must replace
    // the file, not add to it.
    for (signed char lineas : {0, -5}) {
        Config.Impresora.Lineas = lineas;
        ImprimeNombrees(1);
        EXPECT_EQ(kCabeceraNombres + "\x0C" + LineaNombres("ANA RUIZ", "", "") + "\x0C" +
                      LineaNombres("LUIS PEREZ", "", ""),
                  Salida())
            << int(lineas);
    }
}

TEST_F(Listados, ListaDeNombresCortaNombreYApellidosA31) {
    // 15 + 1 + 30 caracteres: se imprimen los 31 primeros, que empujan una columna.
    Anade(Alumno("MARIA DEL CARME", "FERNANDEZ DE LA SERNA Y GOMEZ", "GRAN VIA 1", "911234567"));
    ImprimeNombrees(1);
    EXPECT_EQ(kCabeceraNombres + "MARIA DEL CARME FERNANDEZ DE LA  GRAN VIA 1                  "
                                 "  911234567      \r\n\r",
              Salida());
}

TEST_F(Listados, RegistroVacioSoloImprimeLaCabecera) {
    ImprimeNombrees(1);
    EXPECT_EQ(kCabeceraNombres, Salida());
}

TEST_F(Listados, ListaDeCuentas) {
    AntiguosAlumnos a = Alumno("JUAN", "GARC\xA1"
                                       "A L\xE0PEZ");
    a.CC.Oficina = 123;
    a.CC.Sucursal = 4567;
    a.CC.DigControl = 7;
    a.CC.NumCuenta = 1234567890.0;
    Anade(a);
    Anade(Alumno("", ""));
    // Argument 3 selects the account list and 1 the name list. Here Sucursal is printed before
    // Oficina, numbers are filled with zeros (7 gives 07), rows end in a plain CR LF, and a blank
    // record still takes a row.
    ImprimeNombrees(3);
    EXPECT_EQ("Sucursal  Ofic. DC. Num Cuenta   Nombre, Apellidos\r\n\r"
              "------------------------------------------------------------------------\r\n\r"
              "    4567  0123  07  1234567890   JUAN           , GARC\xA1"
              "A L\xE0PEZ\r\n"
              "    0000  0000  00  0000000000                  , \r\n",
              Salida());
}

TEST_F(Listados, DejaEnSAlumElRegistroQueEraElActual) {
    Anade(Alumno("PRIMERO", ""));
    Anade(Alumno("SEGUNDO", ""));
    Anade(Alumno("TERCERO", ""));
    // Makes record 1 the current one. The listing has to read all three, so it must come back to
    // this one before it returns.
    ASSERT_EQ(0, BAlum.LeeReg(&SAlum, 1));
    ImprimeNombrees(1);
    EXPECT_STREQ("SEGUNDO", SAlum.Nombre);
    EXPECT_EQ(1, BAlum.RegActual());
}

TEST_F(Listados, TextosSinTerminadorNoPasanDeSuCampo) {
    AntiguosAlumnos a = Alumno("", "");
    // Name and surname are cut at 31 characters, 16 + 1 + 14, while address and phone come out
    // whole, one wider than their columns. An F in the line would mean that the read ran past its
    // field.
    std::memset(a.Nombre, 'N', sizeof a.Nombre);       // 16 bytes sin NUL
    std::memset(a.Apellidos, 'A', sizeof a.Apellidos); // 31
    std::memset(a.Direccion, 'D', sizeof a.Direccion); // 29
    std::memset(a.Telefono1, 'T', sizeof a.Telefono1); // 16
    std::memset(a.Fax, 'F', sizeof a.Fax);
    Anade(a);
    ImprimeNombrees(1);
    EXPECT_EQ(kCabeceraNombres + std::string(16, 'N') + " " + std::string(14, 'A') + "  " +
                  std::string(29, 'D') + "  " + std::string(16, 'T') + "\r\n\r",
              Salida());
}

// Un dispositivo que contesta cada espera de entrada con Esc: cierra los avisos.
struct ContestaConEsc {
    static int& esperas() {
        static int n = 0;
        return n;
    }
    static int abre(const char**) { return 0; }
    // Called when the program waits for input: it leaves an Esc in the keyboard (code 27, scan
    // code 1), so the wait finds a key and the test does not hang.
    static void espera() {
        esperas()++;
        teclado_mete(27, 1);
    }
    static void duerme(unsigned) {}
    static int64_t milisegundos() { return 0; }
    static void hora(struct tm* tm, int* c) {
        *tm = {};
        tm->tm_year = 100;
        tm->tm_mday = 1;
        if (c) *c = 0;
    }
    // Asking for the mouse buttons counts as a wait as well, so a loop that only polls the mouse
    // also gets its Esc.
    static int botones() {
        espera();
        return 0;
    }
    static void tono(int) {}
    static void cierra() {}
    const Dispositivo* anterior = dispositivo_actual;
    ContestaConEsc() {
        static const Dispositivo d = {"esc", abre,    espera, duerme, milisegundos,
                                      hora,  botones, tono,   cierra};
        esperas() = 0;
        pon_dispositivo(&d);
    }
    ~ContestaConEsc() {
        // Any Esc that nobody read is dropped before the previous device returns, or later code
        // would take it as its own input.
        vacia_teclado();
        pon_dispositivo(anterior);
    }
};

TEST_F(Listados, FicheroDeSalidaQueNoSePuedeCrearAbandonaSinTocarNada) {
    Anade(Alumno("ANA", ""));
    escenario::DirTemporal::mkdir_p(dir / "PrnFile.out"); // un directorio con ese nombre
    {
        // Un directorio no vale: cada listado lo avisa y espera una tecla.
        ContestaConEsc esc;
        ImprimeNombrees(1);
        ImprimeFichaAAlum();
        EXPECT_GE(ContestaConEsc::esperas(), 2);
    }
    EXPECT_TRUE(escenario::existe(dir / "PrnFile.out/."));
    // Here the parent directory is missing: the listing must give up without creating it.
    std::strcpy(Config.Impresora.PrintTo, "no\\existe\\lista.txt");
    ImprimeNombrees(3);
    EXPECT_FALSE(escenario::existe(dir / "no"));
}

TEST_F(Listados, NombreDeFicheroDeLaConfiguracion) {
    std::strcpy(Config.Impresora.PrintTo, "LISTA.TXT");
    ImprimeNombrees(1);
    EXPECT_EQ(kCabeceraNombres, escenario::lee_fichero(dir / "LISTA.TXT"));
    EXPECT_FALSE(escenario::existe(dir / "PrnFile.out"));
}

// Ficha de 74 columnas con los bordes de la pagina 850.
const std::string kLineaBlanca = "\xB3" + std::string(72, ' ') + "\xB3\r\n";

std::string Ficha(const std::string& numero, const std::string& l5, const std::string& l7,
                  const std::string& l8, const std::string& l10, const std::string& l13,
                  const std::vector<std::string>& notas) {
    std::string s = "\xDA" + std::string(16, '\xC4') + "\xBF\r\n";
    s += "\xB3 Ficha:   " + numero + " \xB3\r\n";
    // 1 + 16 + 1 + 55 + 1 makes 74 columns, and the corner falls under the right edge of the
    // 18-column tab above.
    s += "\xB3----------------\xC0" + std::string(55, '\xC4') + "\xBF\r\n";
    s += kLineaBlanca + l5 + kLineaBlanca + l7 + l8 + kLineaBlanca + l10 + kLineaBlanca;
    s += "\xB3 CC: Sucursal Oficina D.C. Num Cuenta                                   \xB3\r\n";
    s += l13 + kLineaBlanca;
    s += "\xC0" + std::string(72, '\xC4') + "\xD9\r\n";
    s += "\r\n Notas:\r\n";
    for (const auto& n : notas)
        s += "         " + n + "\r\n";
    return s;
}

TEST_F(Listados, FichaDeUnRegistroEnBlanco) {
    // Eight records, so that the card shows a number other than 0: it prints the position counted
    // from 0, 00007 for the eighth.
    for (int i = 0; i < 8; i++)
        Anade(Alumno("", ""));
    ASSERT_EQ(0, BAlum.LeeReg(&SAlum, 7));
    ImprimeFichaAAlum();
    EXPECT_EQ(Ficha("00007",
                    "\xB3 Nombre:                               ,                                "
                    "\xB3\r\n",
                    "\xB3 Direcci\xA2n:" + std::string(61, ' ') + "\xB3\r\n",
                    "\xB3 Localidad:                 Provincia:                  Cod.Post: "
                    "00000 \xB3\r\n",
                    "\xB3 Telefono:" + std::string(62, ' ') + "\xB3\r\n",
                    "\xB3         0000    0000   00 0000000000                                   "
                    "\xB3\r\n",
                    {"", "", "", ""}),
              Salida());
    EXPECT_EQ(7, BAlum.RegActual());
}

TEST_F(Listados, FichaCompleta) {
    AntiguosAlumnos a = Alumno("JOS\x90",
                               "GARC\xA1"
                               "A L\xE0PEZ",
                               "C/ MAYOR 12, 3\xA7 B", "954123456");
    std::strcpy(a.Localidad, "SEVILLA");
    std::strcpy(a.Provincia, "SEVILLA");
    std::strcpy(a.Fax, "954654321");
    a.CodPostal = 41010;
    a.CC.Oficina = 2100;
    a.CC.Sucursal = 12;
    a.CC.DigControl = 5;
    a.CC.NumCuenta = 123456789.0;
    std::strcpy(a.Notas[0], "Promoci\xA2n de 1985");
    std::strcpy(a.Notas[3], std::string(37, 'x').c_str());
    Anade(a);
    ASSERT_EQ(0, BAlum.LeeReg(&SAlum, 0));
    ImprimeFichaAAlum();
    EXPECT_EQ(
        Ficha("00000",
              "\xB3 Nombre: GARC\xA1"
              "A L\xE0PEZ                  , JOS\x90                           \xB3\r\n",
              "\xB3 Direcci\xA2n:     C/ MAYOR 12, 3\xA7 B" + std::string(39, ' ') + "\xB3\r\n",
              "\xB3 Localidad: SEVILLA         Provincia: SEVILLA          Cod.Post: "
              "41010 \xB3\r\n",
              "\xB3 Telefono:  954123456        954654321                                  "
              "\xB3\r\n",
              "\xB3         0012    2100   05 0123456789                                   "
              "\xB3\r\n",
              {"Promoci\xA2n de 1985", "", "", std::string(37, 'x')}),
        Salida());
    // Las lineas de la caja miden 74 columnas, salvo las dos primeras (18).
    std::string s = Salida();
    size_t p = 0;
    for (int linea = 0; linea < 15; linea++) {
        size_t fin = s.find("\r\n", p);
        EXPECT_EQ(linea < 2 ? 18u : 74u, fin - p) << "linea " << linea + 1;
        p = fin + 2;
    }
}

// Service 2 of biosprint only asks for the status. The bit is compared as it is, so when it is set
// Comprueba_Impresora must return 0x80, not 1.
TEST(EstadoImpresora, ListaSegunElBitDeNoOcupado) {
    // Sin orden de impresion la impresora no esta lista.
    EXPECT_EQ(biosprint(2, 0, 0) & 0x80, Comprueba_Impresora());
}

} // namespace
