// La pantalla de fichas manejada con un guion: edicion, altas, bajas, paginas y la busqueda
// por ejemplo; despues de cada ejecucion se leen los registros del fichero.
#include "comun_registro.h"

namespace {

using registro::Alumno;
using registro::Ejecuta;
using registro::EscribeRegistro;
using registro::LeeRegistro;
using registro::Nombres;
using registro::Numerados;

struct Fichas : ::testing::Test {
    escenario::DirTemporal dir;
};

TEST_F(Fichas, PrimeraAperturaDeUnRegistroVacioAnadeUnaFichaEnBlanco) {
    auto r = Ejecuta(dir, "shot vacia.png\nkey Esc\n");
    EXPECT_EQ(0, r.estado) << r.errores;
    std::string f = escenario::lee_fichero(dir / "datos/alum.dbf");
    ASSERT_EQ(245u + 1342u, f.size());
    EXPECT_EQ(0x20, f[245]);
    EXPECT_EQ(std::string(1337, '\0'), f.substr(250));
    // Una fila en la lista y ocho en blanco, en el color normal de los campos.
    auto im = escenario::lee_png(dir / "vacia.png");
    ASSERT_TRUE(im.valida());
    // El color 63 es el registro que el arranque ajusta a (56, 58, 59).
    EXPECT_EQ(0xE3EBEFu, im.pixel(350, 310));
}

TEST_F(Fichas, RegistroDeOtroTamanoEsUnErrorFatal) {
    dos_pon_directorios(dir.ruta, ALUMNOS_INSTALACION);
    BDatos b;
    ASSERT_EQ(0, b.AbrirReg("datos\\alum.dbf", 1000));
    b.CerrarReg();
    auto r = Ejecuta(dir, "key Esc\n");
    EXPECT_EQ(1, r.estado);
    EXPECT_NE(std::string::npos, r.salida.find("Version de fich. incompatible")) << r.salida;
}

TEST_F(Fichas, LetraEnElCampoCeroLlegaAlNombreEnMayusculaYLosNumerosSeConvierten) {
    EscribeRegistro(dir, {Alumno("")});
    // La j pasa por los campos 0 a 4 (cada paso reescribe el registro) y abre el campo 5.
    auto r = Ejecuta(dir,
                     "type j\ntype uan\nkey Enter\n" // 5 Nombre
                     "type Garc\xC3\xAD"
                     "a\nkey Enter\n" // 6 Apellidos
                     "key Right 3\n"  // 7, 8 y 9 sin editar
                     // Los numeros a 0 empiezan vacios: el Backspace de delante solo pita.
                     "key Backspace\ntype 41010\nkey Enter\n"      // 10 C.P.
                     "key Right 2\n"                               // 11, 12
                     "key Backspace\ntype 12\nkey Enter\n"         // 13 Oficina
                     "key Backspace\ntype 70000\nkey Enter\n"      // 14 Sucursal: caben 4
                     "key Backspace\ntype 7\nkey Enter\n"          // 15 D.C.
                     "key Backspace\ntype 1234567890\nkey Enter\n" // 16 Cuenta
                     "shot ficha.png\nkey Esc\n");
    EXPECT_EQ(0, r.estado) << r.errores;
    auto v = LeeRegistro(dir);
    ASSERT_EQ(1u, v.size());
    EXPECT_STREQ("Juan", v[0].Nombre);
    EXPECT_STREQ("Garc\xA1"
                 "a",
                 v[0].Apellidos);
    // Con + se compara una copia: los campos empaquetados no estan alineados.
    EXPECT_EQ(41010u, +v[0].CodPostal);
    EXPECT_EQ(12, +v[0].CC.Oficina);
    EXPECT_EQ(7000, +v[0].CC.Sucursal);
    EXPECT_EQ(7, +v[0].CC.DigControl);
    EXPECT_EQ(1234567890.0, +v[0].CC.NumCuenta);
    escenario::guarda_captura(dir / "ficha.png", "registro_ficha_editada.png");
}

TEST_F(Fichas, EscCancelaLaEdicionPeroElCursorSigue) {
    EscribeRegistro(dir, {Alumno("ANA", "RUIZ")});
    auto r = Ejecuta(dir,
                     "key Right 5\n"       // campo 5
                     "type XYZ\nkey Esc\n" // cancelado: sigue ANA; el cursor pasa al 6
                     "type B\nkey Enter\n" // se anade al apellido
                     "key Esc\n");
    EXPECT_EQ(0, r.estado) << r.errores;
    auto v = LeeRegistro(dir);
    ASSERT_EQ(1u, v.size());
    EXPECT_STREQ("ANA", v[0].Nombre);
    EXPECT_STREQ("RUIZB", v[0].Apellidos);
}

// Despues de moverse, una letra en el campo 0 edita el nombre del registro actual; asi se sabe
// en que registro quedo el cursor.
const char* kMarca = "type Q\nkey Enter\nkey Esc\n";

std::vector<std::string> ConMarca(std::vector<std::string> n, size_t pos) {
    n[pos] += "Q";
    return n;
}

TEST_F(Fichas, MovimientosDelCursorEntreRegistros) {
    struct Caso {
        const char* nombre;
        int registros;
        std::string guion;
        size_t marcado;
    } casos[] = {
        {"Fin con 20", 20, "key End\n", 11},
        {"Fin con 5", 5, "key End\n", 4},
        {"Inicio tras Fin", 20, "key End\nkey Down 3\nkey Home\n", 0},
        {"Pagina siguiente en la ultima", 20, "key End\nkey PgDn\n", 19},
        {"Pagina siguiente", 20, "key PgDn\n", 9},
        {"Pagina anterior", 20, "key PgDn\nkey Down\nkey PgUp\n", 8},
        {"Pagina anterior en la primera", 20, "key PgUp\n", 8},
        {"Pagina anterior con pocos", 5, "key PgUp\n", 4},
        {"Arriba desde la fila 0 de una lista que empieza en 4", 5, "key PgDn\nkey Up\n", 3},
        {"Abajo desde la fila 8 pasa de pagina", 20, "key Down 9\n", 9},
        {"Arriba en el primero", 3, "key Up\n", 0},
        {"Abajo en el ultimo", 3, "key Down 5\n", 2},
    };
    for (const Caso& c : casos) {
        escenario::DirTemporal d;
        auto v = Numerados(c.registros);
        EscribeRegistro(d, v);
        auto r = Ejecuta(d, c.guion + kMarca);
        EXPECT_EQ(0, r.estado) << c.nombre << r.errores;
        EXPECT_EQ(ConMarca(Nombres(v), c.marcado), Nombres(LeeRegistro(d))) << c.nombre;
    }
}

// Campo marcado de la captura: el de detalle con el fondo marcado o, si no hay, el de la lista
// (con el cursor en el detalle toda la fila de la lista queda marcada). -1 si no hay ninguno.
int CampoMarcado(const escenario::Imagen& im, int fila) {
    const unsigned rojo = escenario::color_ega(4); // Config.TxtBgI de fabrica
    auto marcado = [&](int campo) {
        int x0, y0, x1, y1, n = 0;
        ObtenCoordenadasAlum((char)campo, (char)fila, &x0, &y0, &x1, &y1);
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++)
                n += im.pixel(x, y) == rojo;
        return 2 * n > (x1 - x0 + 1) * (y1 - y0 + 1);
    };
    for (int c = 4; c <= 17; c++)
        if (marcado(c)) return c;
    for (int c = 0; c < 4; c++)
        if (marcado(c)) return c;
    return -1;
}

TEST_F(Fichas, CursorEntreCamposYVueltaAlPrincipioYAlFinal) {
    struct Caso {
        const char* guion;
        int campo;
    } casos[] = {
        {"key Left\n", 17},
        {"key Left\nkey Right\n", 0},
        {"key Right 4\nkey Up\n", 3},
        {"key Left\nkey Down\n", 0},
        {"key Right 5\nkey Down\n", 6},
        {"key Right 5\nkey Up\n", 4},
        {"key scan:9\n", 1},
        {"key ShiftTab\n", 17},
        // Intro en los campos 0 a 4 no edita nada y pasa al siguiente.
        {"key Enter\n", 1},
        {"key Enter 5\n", 5},
        // En el 17 Intro abre el editor de notas y el cursor se queda en el 17.
        {"key Left\nkey Enter\nkey Esc\n", 17},
    };
    AntiguosAlumnos a = Alumno("ANA", "RUIZ", "C/ SOL 1", "954");
    a.CodigoR = 77;
    std::memset(a.FuturaAmpliacion, 0x11, sizeof a.FuturaAmpliacion);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guion);
        escenario::DirTemporal d;
        EscribeRegistro(d, {a});
        auto r = Ejecuta(d, std::string(c.guion) + "shot cursor.png\nkey Esc\n");
        EXPECT_EQ(0, r.estado) << r.errores;
        auto im = escenario::lee_png(d / "cursor.png");
        ASSERT_TRUE(im.valida());
        EXPECT_EQ(c.campo, CampoMarcado(im, 0));
        // El registro se reescribe en cada paso, sin cambiar nada.
        auto v = LeeRegistro(d);
        ASSERT_EQ(1u, v.size());
        EXPECT_EQ(0, std::memcmp(&a, &v[0], sizeof a));
    }
}

TEST_F(Fichas, LetraEnLaLocalidadAbreSuEdicionEnMayuscula) {
    AntiguosAlumnos a = Alumno("ANA");
    std::strcpy(a.Localidad, "DOS ");
    EscribeRegistro(dir, {a});
    auto r = Ejecuta(dir, "key Right 8\ntype hermanas\nkey Enter\nshot cursor.png\nkey Esc\n");
    EXPECT_EQ(0, r.estado) << r.errores;
    auto v = LeeRegistro(dir);
    ASSERT_EQ(1u, v.size());
    // La primera letra llega en mayuscula desde el despachador; las demas, tal cual.
    EXPECT_STREQ("DOS Hermanas", v[0].Localidad);
    auto im = escenario::lee_png(dir / "cursor.png");
    ASSERT_TRUE(im.valida());
    EXPECT_EQ(9, CampoMarcado(im, 0));
}

// Por el programa entero: un numero a 0 se edita desde vacio, asi que caben todas sus cifras;
// uno que no es 0 sigue editandose desde su valor.
TEST_F(Fichas, NumerosACeroEmpiezanVaciosYLosDemasSiguenDesdeSuValor) {
    // Los dos casos acaban en C.P. 41010, oficina 1234, sucursal 5678, D.C. 12 y la cuenta de
    // diez cifras.
    struct Caso {
        const char* nombre;
        uint32_t postal;
        int16_t oficina, sucursal;
        int8_t control;
        double cuenta;
        const char* teclas[5]; // C.P., Oficina, Sucursal, D.C., Cuenta
    } casos[] = {
        {"a cero", 0, 0, 0, 0, 0.0, {"41010", "1234", "5678", "12", "1234567890"}},
        {"con valor", 41, 12, 5, 1, 12345678.0, {"010", "34", "678", "2", "90"}},
    };
    for (const Caso& c : casos) {
        escenario::DirTemporal d;
        AntiguosAlumnos a = Alumno("ANA");
        a.CodPostal = c.postal;
        a.CC.Oficina = c.oficina;
        a.CC.Sucursal = c.sucursal;
        a.CC.DigControl = c.control;
        a.CC.NumCuenta = c.cuenta;
        EscribeRegistro(d, {a});
        std::string guion =
            std::string("key G\nkey Right 10\ntype ") + c.teclas[0] + "\nkey Enter\nkey Right 2\n";
        for (int k = 1; k < 5; k++)
            guion += std::string("type ") + c.teclas[k] + "\nkey Enter\n";
        auto r = escenario::ejecuta(d, guion + "key Esc\nkey Home\nkey Up\nkey Enter\n", "/BLINK");
        ASSERT_EQ(0, r.estado) << c.nombre << r.errores;
        // Solo pitan los cinco Intro que terminan: ninguna cifra se rechaza.
        EXPECT_EQ(5u, escenario::pitidos(r.errores)) << c.nombre << r.errores;
        auto v = LeeRegistro(d);
        ASSERT_EQ(1u, v.size()) << c.nombre;
        // Con + se compara una copia: los campos empaquetados no estan alineados.
        EXPECT_EQ(41010u, +v[0].CodPostal) << c.nombre;
        EXPECT_EQ(1234, +v[0].CC.Oficina) << c.nombre;
        EXPECT_EQ(5678, +v[0].CC.Sucursal) << c.nombre;
        EXPECT_EQ(12, +v[0].CC.DigControl) << c.nombre;
        EXPECT_EQ(1234567890.0, +v[0].CC.NumCuenta) << c.nombre;
    }
}

TEST_F(Fichas, AltaEnLaFila8PasaDePaginaYDejaElCursorEnElNombre) {
    auto v = Numerados(12);
    EscribeRegistro(dir, v);
    auto r = Ejecuta(dir, "key Down 8\nkey Ins\ntype Nuevo\nkey Enter\nshot alta.png\nkey Esc\n");
    EXPECT_EQ(0, r.estado) << r.errores;
    auto n = Nombres(v);
    n.insert(n.begin() + 9, "Nuevo");
    EXPECT_EQ(n, Nombres(LeeRegistro(dir)));
    // La lista empieza ahora en el registro nuevo: su fila 0 esta marcada.
    auto im = escenario::lee_png(dir / "alta.png");
    ASSERT_TRUE(im.valida());
    EXPECT_EQ(escenario::color_ega(4), im.pixel(50, 266));
}

TEST_F(Fichas, Bajas) {
    struct Caso {
        const char* nombre;
        int registros;
        std::string guion;
        std::vector<int> quedan; // posiciones originales que quedan
        size_t marcado;          // posicion (en el fichero nuevo) del cursor
    } casos[] = {
        {"la 17 de 20",
         20,
         "key End\nkey Down 6\nkey Del\nkey Enter\n",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19},
         16},
        {"la 5 de 20",
         20,
         "key Down 5\nkey Del\nkey Enter\n",
         {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
         5},
        {"la ultima de 3", 3, "key End\nkey Del\nkey Enter\n", {0, 1}, 1},
        {"cancelada", 3, "key Down\nkey Del\nkey Esc\n", {0, 1, 2}, 1},
    };
    for (const Caso& c : casos) {
        escenario::DirTemporal d;
        auto v = Numerados(c.registros);
        EscribeRegistro(d, v);
        auto r = Ejecuta(d, c.guion + kMarca);
        EXPECT_EQ(0, r.estado) << c.nombre << r.errores;
        std::vector<std::string> esperado;
        for (int p : c.quedan)
            esperado.push_back(Nombres(v)[p]);
        EXPECT_EQ(ConMarca(esperado, c.marcado), Nombres(LeeRegistro(d))) << c.nombre;
    }
}

TEST_F(Fichas, BajaDeLaUnicaFichaDejaUnaEnBlanco) {
    EscribeRegistro(dir, {Alumno("SOLO", "UNO")});
    auto r = Ejecuta(dir, "key Del\nkey Enter\nkey Esc\n");
    EXPECT_EQ(0, r.estado) << r.errores;
    auto v = LeeRegistro(dir);
    ASSERT_EQ(1u, v.size());
    EXPECT_EQ(std::string(1337, '\0'), std::string(reinterpret_cast<const char*>(&v[0]), 1337));
}

TEST_F(Fichas, EditorDeNotasEnElCampo17) {
    EscribeRegistro(dir, {Alumno("ANA")});
    // Izquierda desde el campo 0 lleva al 17; despues de editar el cursor sigue en el 17.
    auto r =
        Ejecuta(dir, "key Left\nkey Enter\ntype Promoci\xC3\xB3n 1985\nkey Down\ntype Delegada\n"
                     "key Esc\nkey Enter\nkey Down 3\ntype Fin\nkey Esc\nshot notas.png\n"
                     "key Esc\n");
    EXPECT_EQ(0, r.estado) << r.errores;
    auto v = LeeRegistro(dir);
    ASSERT_EQ(1u, v.size());
    EXPECT_STREQ("Promoci\xA2n 1985", v[0].Notas[0]);
    EXPECT_STREQ("Delegada", v[0].Notas[1]);
    EXPECT_STREQ("", v[0].Notas[2]);
    EXPECT_STREQ("Fin", v[0].Notas[3]);
}

TEST_F(Fichas, TextosSinTerminadorSeQuedanEnSuCampo) {
    AntiguosAlumnos a = Alumno("");
    std::memset(a.Nombre, 'A', sizeof a.Nombre);
    std::memset(a.Apellidos, 'B', sizeof a.Apellidos);
    std::memset(a.Notas, 'C', sizeof a.Notas);
    std::memset(a.FuturaAmpliacion, 'D', sizeof a.FuturaAmpliacion);
    EscribeRegistro(dir, {a});
    // Se muestra y se edita el nombre: queda cortado a 15 y terminado; el resto, intacto.
    auto r = Ejecuta(dir, "shot largo.png\nkey Right 5\nkey Enter\nkey Enter\nkey Esc\n");
    EXPECT_EQ(0, r.estado) << r.errores;
    auto v = LeeRegistro(dir);
    ASSERT_EQ(1u, v.size());
    EXPECT_EQ(std::string(15, 'A') + '\0', std::string(v[0].Nombre, 16));
    EXPECT_EQ(0, std::memcmp(a.Apellidos, v[0].Apellidos, sizeof a.Apellidos));
    EXPECT_EQ(0, std::memcmp(a.FuturaAmpliacion, v[0].FuturaAmpliacion, 1024));
}

TEST_F(Fichas, NotasSinTerminadorSoloSeCortanLasLineasPorLasQuePasaElEditor) {
    AntiguosAlumnos a = Alumno("ANA");
    std::memset(a.Notas, 'C', sizeof a.Notas); // cuatro lineas de 38 sin NUL
    struct Caso {
        const char* guion;
        bool cortadas[4];
    } casos[] = {
        {"key Esc\n", {true, false, false, false}},
        {"key Down 2\nkey Esc\n", {true, true, true, false}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guion);
        escenario::DirTemporal d;
        EscribeRegistro(d, {a});
        auto r = Ejecuta(d, std::string("key Left\nkey Enter\n") + c.guion + "key Esc\n");
        EXPECT_EQ(0, r.estado) << r.errores;
        auto v = LeeRegistro(d);
        ASSERT_EQ(1u, v.size());
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(std::string(37, 'C') + (c.cortadas[i] ? '\0' : 'C'),
                      std::string(v[0].Notas[i], 38))
                << "linea " << i;
        EXPECT_EQ(0, std::memcmp(a.FuturaAmpliacion, v[0].FuturaAmpliacion, 1024));
    }
}

// ---------------------------------------------------------------------------------------------
// Busqueda por ejemplo.

std::vector<AntiguosAlumnos> Apellidos() {
    return {Alumno("A", "De Garc\xA1"
                        "a"),
            Alumno("B", "GARRIDO"),
            Alumno("C", "Ruiz"),
            Alumno("D", "Garc\xA1"
                        "a L\xA2pez"),
            Alumno("\xB5NGEL", "SANZ"),
            Alumno("\xA0ngel", "SANZ")};
}

TEST_F(Fichas, Busquedas) {
    struct Caso {
        const char* nombre;
        std::string guion;
        int marcado; // -1: ninguno (se marca el actual)
    } casos[] = {
        // F7: busqueda nueva; Abajo pasa a la fila de los apellidos; Enter acepta.
        {"gar encuentra GARRIDO", "key F7\nkey Down\ntype gar\nkey Enter\nkey Enter\n", 1},
        {"F8 sigue hasta Garcia Lopez",
         "key F7\nkey Down\ntype gar\nkey Enter\nkey Enter\nkey F8\n", 3},
        {"F8 sin mas coincidencias no se mueve",
         "key F7\nkey Down\ntype gar\nkey Enter\nkey Enter\nkey F8\nkey F8\nkey Enter\n", 3},
        {"F6 vuelve a encontrar el actual",
         "key F7\nkey Down\ntype gar\nkey Enter\nkey Enter\nkey F8\nkey F6\n", 3},
        {"nombre acentuado en mayuscula", "key F7\ntype \xC3\x81N\nkey Enter\nkey Enter\n", 4},
        {"nombre acentuado en minuscula", "key F7\ntype \xC3\xA1n\nkey Enter\nkey Enter\n", 5},
        {"el ultimo patron tecleado manda",
         "key F7\ntype B\nkey Enter\nkey Down\ntype ru\nkey Enter\nkey Enter\n", 2},
        {"patron vacio no encuentra nada", "key Down 2\nkey F7\nkey Enter\nkey Enter\n", 2},
        {"repetir sin patron no encuentra nada", "key Down\nkey F8\nkey Enter\n", 1},
        {"F6 en el primero empieza en el primero", "key F7\ntype A\nkey Enter\nkey Enter\nkey F6\n",
         0},
        {"cancelar el patron no busca", "key Down 2\nkey F7\ntype B\nkey Enter\nkey Esc\n", 2},
        {"pulsacion fuera de los botones espera una tecla",
         "key F7\nclick 5 5\nkey Enter\ntype D\nkey Enter\nkey Enter\n", 3},
    };
    for (const Caso& c : casos) {
        escenario::DirTemporal d;
        auto v = Apellidos();
        EscribeRegistro(d, v);
        auto r = Ejecuta(d, c.guion + kMarca);
        EXPECT_EQ(0, r.estado) << c.nombre << r.errores;
        EXPECT_EQ(ConMarca(Nombres(v), c.marcado), Nombres(LeeRegistro(d))) << c.nombre;
    }
}

TEST_F(Fichas, BusquedaEnElUltimoSinCoincidenciaMuestraElAviso) {
    auto v = Apellidos();
    EscribeRegistro(dir, v);
    auto r =
        Ejecuta(dir, "key F7\nkey Down\nshot patron.png\ntype gar\nkey Enter\nkey Enter\n"
                     "key End\nkey Down 5\nkey F8\nshot aviso.png\nkey Enter\nshot ficha.png\n" +
                         std::string(kMarca));
    EXPECT_EQ(0, r.estado) << r.errores;
    EXPECT_EQ(ConMarca(Nombres(v), 5), Nombres(LeeRegistro(dir)));
    escenario::guarda_captura(dir / "patron.png", "registro_busqueda.png");
    escenario::guarda_captura(dir / "aviso.png", "registro_sin_coincidencia.png");
    escenario::guarda_captura(dir / "ficha.png", "registro_ficha.png");
}

} // namespace
