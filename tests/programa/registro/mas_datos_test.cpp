// La segunda pagina de la ficha (F3, "Mas datos"): lo que guarda en el bloque de datos ampliados
// y solo ahi, los valores que niega con su aviso, la vuelta a la misma ficha y el bloque que
// viaja con su ficha al ordenar.
#include <algorithm>
#include <cstring>

#include "comun_registro.h"
#include "sepa_bloque.h"

namespace {

using registro::Alumno;
using registro::Ejecuta;
using registro::EscribeRegistro;
using registro::LeeRegistro;

std::string Valor(const AntiguosAlumnos& a, const char* campo) {
    return bloque_valor(a.FuturaAmpliacion, sizeof a.FuturaAmpliacion, campo);
}

bool ZonaACero(const AntiguosAlumnos& a) {
    for (unsigned char c : a.FuturaAmpliacion)
        if (c) return false;
    return true;
}

bool MismaImagen(const escenario::Imagen& a, const escenario::Imagen& b) {
    return a.valida() && b.valida() && a.ancho == b.ancho && a.rgb == b.rgb;
}

// Colores distintos dentro de un rectangulo: 1 en un campo vacio.
size_t Colores(const escenario::Imagen& im, int x0, int y0, int x1, int y1) {
    std::vector<unsigned> vistos;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (std::find(vistos.begin(), vistos.end(), im.pixel(x, y)) == vistos.end())
                vistos.push_back(im.pixel(x, y));
    return vistos.size();
}

// La caja de dialogo esta puesta: su barra de titulo es del color 1.
bool HayAviso(const escenario::Imagen& im) {
    return im.valida() && im.pixel(320, 170) == escenario::color_ega(1) &&
           im.pixel(180, 170) == escenario::color_ega(1);
}

std::vector<AntiguosAlumnos> TresFichas() {
    std::vector<AntiguosAlumnos> v = {Alumno("ANA", "RUIZ", "CALLE 1", "111"),
                                      Alumno("LUIS", "SOTO", "CALLE 2", "222"),
                                      Alumno("EVA", "PAZ", "CALLE 3", "333")};
    v[1].CC.Sucursal = 2100;
    v[1].CC.Oficina = 418;
    v[1].CC.DigControl = 45;
    v[1].CC.NumCuenta = 200051332;
    return v;
}

const char* const RELLENA = "type ana.garcia@example.org\nkey Enter\n"
                            "type +34 600 123 456\nkey Enter\n"
                            "type DE89 3704 0044 0532 0130 00\nkey Enter\n"
                            "type cobadeffxxx\nkey Enter\n"
                            "type ALUM-000123\nkey Enter\n"
                            "type 31-10-2009\nkey Enter\n";

struct MasDatos : ::testing::Test {
    escenario::DirTemporal dir;
};

TEST_F(MasDatos, GuardaLosSeisCamposSoloEnLaZonaReservadaYVuelveALaMismaFicha) {
    std::vector<AntiguosAlumnos> v = TresFichas();
    EscribeRegistro(dir, v);
    std::string antes = escenario::lee_fichero(dir / "datos/alum.dbf");
    auto r =
        Ejecuta(dir, "key Down\nshot ficha.png\nkey F3\nshot vacia.png\n" + std::string(RELLENA) +
                         "key Up\nshot llena.png\nkey Esc\n" + "shot vuelta.png\nkey Esc\n");
    ASSERT_EQ(0, r.estado) << r.errores;
    std::vector<AntiguosAlumnos> l = LeeRegistro(dir);
    ASSERT_EQ(3u, l.size());
    // El correo con su minuscula de delante; IBAN y BIC sin blancos y en mayusculas.
    EXPECT_EQ("ana.garcia@example.org", Valor(l[1], "Correo"));
    EXPECT_EQ("+34 600 123 456", Valor(l[1], "Movil"));
    EXPECT_EQ("DE89370400440532013000", Valor(l[1], "IBAN"));
    EXPECT_EQ("COBADEFFXXX", Valor(l[1], "BIC"));
    EXPECT_EQ("ALUM-000123", Valor(l[1], "Mandato"));
    EXPECT_EQ("2009-10-31", Valor(l[1], "FechaMandato"));
    EXPECT_EQ(2, l[1].FuturaAmpliacion[2]) << "version del bloque";
    EXPECT_TRUE(ZonaACero(l[0]));
    EXPECT_TRUE(ZonaACero(l[2]));

    // En el fichero solo cambian los bytes reservados de esa ficha: ni sus campos de DOS ni el
    // indice ni las demas.
    std::string despues = escenario::lee_fichero(dir / "datos/alum.dbf");
    ASSERT_EQ(antes.size(), despues.size());
    size_t o = antes.find(std::string(reinterpret_cast<const char*>(&v[1]), 313));
    ASSERT_NE(std::string::npos, o);
    for (size_t i = 0; i < antes.size(); i++)
        if (antes[i] != despues[i]) {
            ASSERT_TRUE(i >= o + 313 && i < o + 1337) << "byte " << i;
        }

    // Con el bloque a cero los campos estan vacios; la ficha vuelve tal como estaba.
    auto vacia = escenario::lee_png(dir / "vacia.png"),
         llena = escenario::lee_png(dir / "llena.png");
    ASSERT_TRUE(vacia.valida() && llena.valida());
    const int campos[6][4] = {{14, 152, 626, 173},  {14, 199, 170, 220}, {14, 277, 430, 298},
                              {450, 277, 576, 298}, {14, 324, 430, 345}, {450, 324, 555, 345}};
    for (int i = 1; i < 6; i++) {
        EXPECT_EQ(1u, Colores(vacia, campos[i][0], campos[i][1], campos[i][2], campos[i][3])) << i;
        EXPECT_LT(1u, Colores(llena, campos[i][0], campos[i][1], campos[i][2], campos[i][3])) << i;
    }
    EXPECT_TRUE(
        MismaImagen(escenario::lee_png(dir / "ficha.png"), escenario::lee_png(dir / "vuelta.png")));
    escenario::guarda_captura(dir / "vacia.png", "registro_mas_datos_vacia.png");
    escenario::guarda_captura(dir / "llena.png", "registro_mas_datos.png");
    escenario::guarda_captura(dir / "ficha.png", "registro_ficha_con_boton_mas_datos.png");
}

TEST_F(MasDatos, SeEntraConF3OConElBotonYSeSaleConEscF3OVolver) {
    const struct {
        const char *entra, *sale;
    } casos[] = {{"key F3", "key Esc"}, {"click 340 207", "click 594 64"}, {"key F3", "key F3"}};
    for (auto c : casos) {
        escenario::DirTemporal d;
        EscribeRegistro(d, TresFichas());
        // El puntero vuelve a donde estaba antes de la primera captura: tambien se ve en ellas.
        auto r = Ejecuta(d, "key Down 2\nshot ficha.png\n" + std::string(c.entra) +
                                "\nshot pagina.png\ntype eva@example.org\nkey Enter\n" + c.sale +
                                "\nmove 50 50\nshot vuelta.png\nkey Esc\n");
        ASSERT_EQ(0, r.estado) << c.entra << r.errores;
        auto ficha = escenario::lee_png(d / "ficha.png");
        EXPECT_FALSE(MismaImagen(ficha, escenario::lee_png(d / "pagina.png"))) << c.entra;
        EXPECT_TRUE(MismaImagen(ficha, escenario::lee_png(d / "vuelta.png"))) << c.sale;
        auto l = LeeRegistro(d);
        ASSERT_EQ(3u, l.size());
        EXPECT_EQ("eva@example.org", Valor(l[2], "Correo")) << c.entra;
    }
}

// Cada valor que no vale: su aviso, nada guardado mientras no vale (Esc lo deja), y lo tecleado
// sigue en el campo para corregirlo.
TEST_F(MasDatos, LoQueNoValeSeAvisaYNoSeGuardaHastaQueVale) {
    const struct {
        const char* que;
        int abajo;
        const char* tecleado;
        const char* arreglo;
        const char* campo;
        const char* guardado;
    } casos[] = {
        {"correo sin punto en el dominio", 0, "ana@example", "type .org", "Correo",
         "ana@example.org"},
        {"correo con dos arrobas", 0, "ana@example.org@", "key Backspace", "Correo",
         "ana@example.org"},
        {"correo con un blanco", 0, "ana @", "key Backspace 2\ntype @example.org", "Correo",
         "ana@example.org"},
        {"movil con cinco cifras", 1, "60012", "type 3456", "Movil", "600123456"},
        {"IBAN con el DC de la cuenta mal", 2, "ES91 2100 0418 4502 0005 1333",
         "key Backspace\ntype 2", "IBAN", "ES9121000418450200051332"},
        {"IBAN de otro pais con el control mal", 2, "DE89 3704 0044 0532 0130 01",
         "key Backspace\ntype 0", "IBAN", "DE89370400440532013000"},
        {"IBAN de Francia de 28 con el control bien", 2, "FR11 2004 1010 0505 0001 3M02 6061",
         "key Backspace 40\ntype FR14 2004 1010 0505 0001 3M02 606", "IBAN",
         "FR1420041010050500013M02606"},
        {"BIC de siete", 3, "COBADEF", "type F", "BIC", "COBADEFF"},
        {"mandato con un blanco", 4, "ALUM 7", "key Backspace 2\ntype -7", "Mandato", "ALUM-7"},
        {"mandato de otra ficha", 4, "OTRA-1", "type 1", "Mandato", "OTRA-11"},
        {"fecha que no existe", 5, "29-02-2027", "key Backspace 4\ntype 2028", "FechaMandato",
         "2028-02-29"},
        {"fecha sin forma", 5, "2009", "key Backspace 4\ntype 1/2/2009", "FechaMandato",
         "2009-02-01"},
    };
    for (auto c : casos) {
        // La tercera ficha ya tiene el mandato OTRA-1.
        std::vector<AntiguosAlumnos> v = TresFichas();
        std::string motivo;
        ASSERT_TRUE(bloque_pon_valor(v[2].FuturaAmpliacion, 1024, "Mandato", "OTRA-1", motivo));
        std::string entra = "key Down\nkey F3\n" +
                            (c.abajo ? "key Down " + std::to_string(c.abajo) + "\n" : "") +
                            "type " + c.tecleado + "\nkey Enter\nshot aviso.png\nkey Enter\n";
        // Primero se deja con Esc: no se guarda nada.
        escenario::DirTemporal d;
        EscribeRegistro(d, v);
        auto r = Ejecuta(d, entra + "shot sigue.png\nkey Esc\nkey Esc\nkey Esc\n");
        ASSERT_EQ(0, r.estado) << c.que << r.errores;
        EXPECT_TRUE(HayAviso(escenario::lee_png(d / "aviso.png"))) << c.que;
        EXPECT_FALSE(HayAviso(escenario::lee_png(d / "sigue.png"))) << c.que;
        auto l = LeeRegistro(d);
        ASSERT_EQ(3u, l.size());
        EXPECT_TRUE(ZonaACero(l[1])) << c.que;
        if (std::string(c.campo) == "IBAN" && c.abajo == 2 && c.tecleado[0] == 'E')
            escenario::guarda_captura(d / "aviso.png", "registro_mas_datos_aviso.png");
        // Despues se corrige lo que sigue en el campo.
        escenario::DirTemporal e;
        EscribeRegistro(e, v);
        r = Ejecuta(e, entra + c.arreglo + "\nkey Enter\nkey Esc\nkey Esc\n");
        ASSERT_EQ(0, r.estado) << c.que << r.errores;
        l = LeeRegistro(e);
        ASSERT_EQ(3u, l.size());
        EXPECT_EQ(c.guardado, Valor(l[1], c.campo)) << c.que;
    }
}

TEST_F(MasDatos, BorrarUnCampoLoQuitaYSinNingunoLaZonaVuelveACero) {
    EscribeRegistro(dir, TresFichas());
    auto r = Ejecuta(dir, "key F3\ntype a@example.org\nkey Enter\nkey Up\nkey Enter\n"
                          "key Backspace 20\nkey Enter\nkey Esc\nkey Esc\n");
    ASSERT_EQ(0, r.estado) << r.errores;
    auto l = LeeRegistro(dir);
    ASSERT_EQ(3u, l.size());
    EXPECT_TRUE(ZonaACero(l[0]));
}

// Un bloque que no cuadra se avisa y se ve en blanco; mientras no se guarde nada sigue como
// estaba en el fichero.
TEST_F(MasDatos, UnBloqueDanadoSeAvisaYNoSeTocaSinGuardar) {
    std::vector<AntiguosAlumnos> v = TresFichas();
    unsigned char* z = v[0].FuturaAmpliacion;
    z[0] = 'D', z[1] = 'A', z[2] = 1, z[3] = 4, z[5] = 1, z[6] = 2, z[7] = 'X', z[8] = 'Y';
    EscribeRegistro(dir, v);
    // Intro en un campo vacio sin teclear nada no guarda nada (y no rehace el bloque).
    auto r = Ejecuta(dir, "key F3\nshot danado.png\nkey Enter\nkey Enter\nkey Enter\nkey Esc\n"
                          "key Esc\n");
    ASSERT_EQ(0, r.estado) << r.errores;
    EXPECT_TRUE(HayAviso(escenario::lee_png(dir / "danado.png")));
    auto l = LeeRegistro(dir);
    ASSERT_EQ(3u, l.size());
    EXPECT_EQ(0, std::memcmp(v[0].FuturaAmpliacion, l[0].FuturaAmpliacion, 1024));
}

// Ordenar desde el menu lleva cada bloque con su ficha.
TEST_F(MasDatos, OrdenarLlevaElBloqueConSuFicha) {
    std::vector<AntiguosAlumnos> v = {Alumno("Zoe", "A"), Alumno("Luis", "B"), Alumno("Ana", "C")};
    std::string motivo;
    for (auto& a : v)
        ASSERT_TRUE(bloque_pon_valor(a.FuturaAmpliacion, sizeof a.FuturaAmpliacion, "Correo",
                                     std::string(a.Nombre) + "@example.org", motivo));
    EscribeRegistro(dir, v);
    auto r = escenario::ejecuta(dir, "key O\nkey 1\nkey Home\nkey Up\nkey Enter\n", "/BLINK");
    ASSERT_EQ(0, r.estado) << r.errores;
    auto l = LeeRegistro(dir);
    ASSERT_EQ(3u, l.size());
    EXPECT_STREQ("Ana", l[0].Nombre);
    for (auto& a : l)
        EXPECT_EQ(std::string(a.Nombre) + "@example.org", Valor(a, "Correo"));
}

} // namespace
