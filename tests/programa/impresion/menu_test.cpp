// Los listados y la pantalla de fichas desde el menu principal del programa completo.
#include "comun_registro.h"

namespace {

using registro::Alumno;
using registro::EscribeRegistro;
using registro::LeeRegistro;

// G abre la pantalla de fichas; L el submenu de listados (1 nombres, 2 etiquetas, 3 bancos);
// S sale del programa.
struct DesdeElMenu : ::testing::Test {
    escenario::DirTemporal dir;
    // Record 0 fills the address, town and account fields that the listings print; record 1 has
    // only name and surname, so blank fields go through the same paths.
    void SetUp() override {
        AntiguosAlumnos a = Alumno("ANA", "RUIZ", "C/ SOL 1", "954");
        a.CC.Oficina = 2100;
        a.CC.Sucursal = 12;
        a.CC.DigControl = 5;
        a.CC.NumCuenta = 77.0;
        std::strcpy(a.Localidad, "SEVILLA");
        std::strcpy(a.Provincia, "SEVILLA");
        a.CodPostal = 41010;
        EscribeRegistro(dir, {a, Alumno("LUIS", "PEREZ")});
    }
    // Adds the way out: two waits and the S of the main menu. The script must end back in that
    // menu, so those that open the cards finish with Esc.
    escenario::Resultado Ejecuta(const std::string& guion) {
        return escenario::ejecuta(dir, guion + "wait 1\nwait 1\nkey S\n");
    }
    std::string Salida() { return escenario::lee_fichero(dir / "PrnFile.out"); }
};

TEST_F(DesdeElMenu, FichasEditarYVolver) {
    // Down goes to the second record, and the x is added at the end of LUIS in capitals. The
    // register is read from disk after the program ends, which shows that the change was saved.
    auto r = Ejecuta("key G\nkey Down\ntype x\nkey Enter\nshot ficha.png\nkey Esc\n");
    EXPECT_EQ(0, r.estado) << r.errores;
    auto v = LeeRegistro(dir);
    ASSERT_EQ(2u, v.size());
    EXPECT_STREQ("ANA", v[0].Nombre);
    EXPECT_STREQ("LUISX", v[1].Nombre);
    escenario::guarda_captura(dir / "ficha.png", "registro_ficha_menu.png");
}

TEST_F(DesdeElMenu, FichaImpresaConF2) {
    // Without moving first, F2 prints the card on screen, that of the first record, numbered
    // 00000.
    auto r = Ejecuta("key G\nkey F2\nkey Esc\n");
    EXPECT_EQ(0, r.estado) << r.errores;
    std::string s = Salida();
    EXPECT_EQ(0u, s.find("\xDA\xC4"));
    EXPECT_NE(std::string::npos, s.find("\xB3 Ficha:   00000 \xB3\r\n"));
    EXPECT_NE(std::string::npos, s.find("\xB3 Nombre: RUIZ" + std::string(26, ' ') + ", ANA"));
    EXPECT_NE(std::string::npos, s.find("Cod.Post: 41010 \xB3\r\n"));
}

TEST_F(DesdeElMenu, ListaDeNombres) {
    auto r = Ejecuta("key L\nkey 1\n");
    EXPECT_EQ(0, r.estado) << r.errores;
    std::string s = Salida();
    EXPECT_EQ(0u, s.find("Nombre y Apellidos "));
    // ANA RUIZ is 8 characters, and 22 spaces complete the column of 30. The CR LF CR in front
    // ties the text to the start of a line.
    EXPECT_NE(std::string::npos, s.find("\r\n\rANA RUIZ" + std::string(22, ' ') + "  C/ SOL 1"));
    EXPECT_NE(std::string::npos, s.find("\r\n\rLUIS PEREZ "));
}

TEST_F(DesdeElMenu, ListaDeBancosSoloSiSeAcepta) {
    // The cancelled run goes first: both share the directory, and a file left by the accepted one
    // would spoil the check that Esc prints nothing.
    auto r = Ejecuta("key L\nkey 3\nkey Esc\nkey Enter\n");
    EXPECT_EQ(0, r.estado) << r.errores;
    EXPECT_FALSE(escenario::existe(dir / "PrnFile.out"));
    r = Ejecuta("key L\nkey 3\nkey Enter\n");
    EXPECT_EQ(0, r.estado) << r.errores;
    EXPECT_NE(std::string::npos,
              Salida().find("\r\n\r    0012  2100  05  0000000077   ANA            , RUIZ\r\n"));
}

TEST_F(DesdeElMenu, EtiquetasDelRangoOfrecido) {
    // El rango ofrecido es el de la cuenta del panel de estado: las dos fichas.
    auto r = Ejecuta(
        "key L\nkey 2\nshot rango.png\nkey Enter\nkey Enter\nshot progreso.png\nwait 1\nwait 1\n");
    EXPECT_EQ(0, r.estado) << r.errores;
    std::string s = Salida();
    EXPECT_EQ(0u, s.find("\r\n\rN\xA7 Alumno:     0\r\n\r\r\n\rANA RUIZ "));
    EXPECT_NE(std::string::npos, s.find("SEVILLA (SEVILLA)"));
    EXPECT_NE(std::string::npos, s.find("LUIS PEREZ"));
    // Nueve finales de linea por etiqueta.
    size_t n = 0;
    // Moves on by 3, the length of CR LF CR, so two in a row count as two. Two labels of nine give
    // 18.
    for (size_t p = s.find("\r\n\r"); p != std::string::npos; p = s.find("\r\n\r", p + 3))
        n++;
    EXPECT_EQ(18u, n);
    escenario::guarda_captura(dir / "rango.png", "impresion_rango.png");
    escenario::guarda_captura(dir / "progreso.png", "impresion_etiquetas.png");
}

} // namespace
