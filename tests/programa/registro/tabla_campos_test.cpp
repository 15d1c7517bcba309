// La tabla de los campos del registro: que cubra el registro sin solaparse, que cada sitio de la
// pantalla tenga un campo, que la segunda pagina sea la de los campos del bloque de datos
// ampliados, que un campo de fuera del registro pase por sus funciones, y que los numeros raros
// de un fichero danado se impriman enteros.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ALUMMM.h"
#include "ALUM_GST.h"
#include "escenario.h"
#include "sepa_bloque.h"
#include "sepa_cuentas.h"

namespace {

size_t TamanoGuardado(const CampoAlum& c) {
    switch (c.clase) {
    case CAMPO_TEXTO:
        return c.tamano;
    case CAMPO_NOTAS:
        return c.tamano * (size_t)c.lineas;
    case CAMPO_ENTERO32:
    case CAMPO_NATURAL32:
        return 4;
    case CAMPO_ENTERO16:
        return 2;
    case CAMPO_ENTERO8:
        return 1;
    case CAMPO_DOBLE:
        return 8;
    case CAMPO_POSICION:
    case CAMPO_AMPLIADO:
        return 0;
    }
    return 0;
}

// Cada byte del registro antes de la ampliacion es de un campo y de uno solo: una fila nueva con
// un desplazamiento o un tamano equivocados se ve aqui.
TEST(TablaCampos, CubreElRegistroSinSolaparse) {
    const size_t fin = offsetof(AntiguosAlumnos, FuturaAmpliacion);
    std::vector<int> de(sizeof(AntiguosAlumnos), -1);
    for (int i = 0; i < NUM_CAMPOS_ALUM; i++) {
        const CampoAlum& c = CAMPOS_ALUM[i];
        EXPECT_EQ(i, c.numero) << c.nombre;
        if (c.lee || c.pon || c.clase == CAMPO_POSICION || c.clase == CAMPO_AMPLIADO) continue;
        for (size_t b = c.desplazamiento; b < c.desplazamiento + TamanoGuardado(c); b++) {
            ASSERT_LT(b, fin) << c.nombre;
            EXPECT_EQ(-1, de[b]) << c.nombre << " pisa a " << CAMPOS_ALUM[de[b]].nombre;
            de[b] = i;
        }
    }
    for (size_t b = 0; b < fin; b++)
        EXPECT_NE(-1, de[b]) << "el byte " << b << " no es de ningun campo";
}

// Cada columna de la ficha, de la lista y cada fila de la busqueda tiene un campo, y uno solo.
TEST(TablaCampos, CadaSitioDeLaPantallaTieneUnCampo) {
    for (int col = 0; col < COLUMNAS_ALUM; col++) {
        int n = 0;
        for (const CampoAlum& c : CAMPOS_ALUM)
            n += col < 4 ? c.lista.indice == col : (c.ficha.indice == col && c.ficha.pagina == 1);
        EXPECT_EQ(1, n) << "columna " << col;
        ASSERT_NE(nullptr, alum_campo_columna(col));
        EXPECT_NE(nullptr, alum_campo_columna(col)->ayuda) << "columna " << col;
    }
    for (int fila = 0; fila < 4; fila++) {
        const CampoAlum* c = alum_campo_busca(fila);
        ASSERT_NE(nullptr, c) << "fila " << fila;
        EXPECT_EQ(CAMPO_TEXTO, c->clase);
        EXPECT_GT(c->busca.lmax, 0);
        EXPECT_LT((size_t)c->busca.lmax, c->tamano);
    }
    // Lo que se deja teclear cabe en el campo con su terminador.
    for (const CampoAlum& c : CAMPOS_ALUM) {
        if (c.clase == CAMPO_TEXTO && c.ficha.lmax > 0) {
            EXPECT_LT((size_t)c.ficha.lmax, c.tamano) << c.nombre;
        }
    }
    EXPECT_EQ(nullptr, alum_campo_columna(COLUMNAS_ALUM));
    EXPECT_EQ(nullptr, alum_campo_busca(4));
}

// La segunda pagina son los campos del bloque de datos ampliados, todos y cada uno una vez: la
// pagina y el CSV los convierten por el nombre de su fila, lo que se deja teclear es lo que el
// bloque admite tal como se ve (el IBAN en grupos de cuatro) y cabe en el texto de la edicion,
// y cada uno tiene su sitio, seguidos desde la columna 4 y sin pisarse.
TEST(TablaCampos, LaSegundaPaginaSonLosCamposDelBloque) {
    std::vector<std::string> del_bloque;
    std::vector<const CampoAlum*> pagina;
    for (const CampoAlum& c : CAMPOS_ALUM) {
        EXPECT_EQ(c.clase == CAMPO_AMPLIADO, c.ficha.pagina == 2) << c.nombre;
        if (c.clase != CAMPO_AMPLIADO) continue;
        pagina.push_back(&c);
        const CampoBloque* b = campo_bloque(c.nombre);
        if (b == nullptr) {
            ADD_FAILURE() << c.nombre << " no es un campo del bloque";
            continue;
        }
        del_bloque.push_back(b->nombre);
        ASSERT_NE(nullptr, c.csv) << c.nombre;
        EXPECT_STREQ(b->nombre, c.csv); // el bloque nombra sus campos como sus columnas del CSV
        EXPECT_EQ(offsetof(AntiguosAlumnos, FuturaAmpliacion), c.desplazamiento) << c.nombre;
        EXPECT_EQ(sizeof(AntiguosAlumnos::FuturaAmpliacion), c.tamano) << c.nombre;
        EXPECT_TRUE(c.lee == nullptr && c.pon == nullptr) << c.nombre;
        size_t visto =
            c.numero == CAMPO_IBAN ? iban_en_grupos(std::string(b->maximo, 'X')).size() : b->maximo;
        EXPECT_EQ(visto, (size_t)c.ficha.lmax) << c.nombre;
        EXPECT_LT((size_t)c.ficha.lmax, sizeof(TextoCampo::t)) << c.nombre;
        EXPECT_NE(nullptr, c.ficha.formato) << c.nombre;
        EXPECT_NE(nullptr, c.ayuda) << c.nombre;
        EXPECT_NE(nullptr, c.aviso) << c.nombre;
    }
    for (const CampoBloque& b : campos_bloque())
        EXPECT_EQ(1, std::count(del_bloque.begin(), del_bloque.end(), b.nombre))
            << b.nombre << " no tiene una y solo una fila";
    for (size_t k = 0; k < pagina.size(); k++) {
        const CampoAlum* c = alum_campo_columna(4 + (int)k, 2);
        ASSERT_NE(nullptr, c) << "columna " << 4 + k;
        EXPECT_EQ(1, std::count(pagina.begin(), pagina.end(), c)) << "columna " << 4 + k;
        const Rectangulo& r = c->ficha.r;
        EXPECT_TRUE(r.x0 <= r.x1 && r.y0 <= r.y1 && r.x1 < 640 && r.y1 < 457) << c->nombre;
        for (size_t j = 0; j < k; j++) {
            const Rectangulo& o = alum_campo_columna(4 + (int)j, 2)->ficha.r;
            EXPECT_TRUE(r.x1 < o.x0 || o.x1 < r.x0 || r.y1 < o.y0 || o.y1 < r.y0)
                << c->nombre << " pisa a " << alum_campo_columna(4 + (int)j, 2)->nombre;
        }
    }
    EXPECT_EQ(nullptr, alum_campo_columna(4 + (int)pagina.size(), 2));
}

// Lo tecleado vuelve a su campo como lo convierte la ficha, sin pasar nunca de su tamano.
TEST(TablaCampos, LoTecleadoVuelveASuCampo) {
    AntiguosAlumnos a;
    std::memset(&a, 0x5A, sizeof a);
    const std::string largo(60, 'X');
    alum_toma(CAMPOS_ALUM[CAMPO_NOMBRE], a, largo.c_str());
    EXPECT_EQ(std::string(15, 'X'), std::string(a.Nombre));
    EXPECT_EQ(0x5A, (unsigned char)a.Apellidos[0]);
    struct Caso {
        int campo;
        const char* texto;
        const char* edicion; // como vuelve a empezar la edicion
    } casos[] = {
        {CAMPO_CODPOSTAL, "-1", "4294967295"}, {CAMPO_OFICINA, "70000", "4464"},
        {CAMPO_DIGCONTROL, "300", "44"},       {CAMPO_NUMCUENTA, "1234567890", "1234567890"},
        {CAMPO_SUCURSAL, "abc", ""},           {CAMPO_NUMCUENTA, "0", ""},
    };
    for (const Caso& c : casos) {
        alum_toma(CAMPOS_ALUM[c.campo], a, c.texto);
        char buf[80];
        alum_texto_edicion(CAMPOS_ALUM[c.campo], a, buf, sizeof buf);
        EXPECT_STREQ(c.edicion, buf) << CAMPOS_ALUM[c.campo].nombre << " " << c.texto;
    }
}

// Un campo guardado fuera de un sitio fijo del registro se muestra, se edita y se guarda por sus
// funciones: asi se describen los que viven dentro de la ampliacion.
TEST(TablaCampos, UnCampoDeFueraPasaPorSusFunciones) {
    CampoAlum fuera = CAMPOS_ALUM[CAMPO_FAX];
    fuera.lee = [](const AntiguosAlumnos& a, TextoCampo& t) {
        return TextoSeguroN(t, reinterpret_cast<const char*>(a.FuturaAmpliacion) + 100, 10);
    };
    fuera.pon = [](AntiguosAlumnos& a, const char* texto) {
        char* p = reinterpret_cast<char*>(a.FuturaAmpliacion) + 100;
        std::memset(p, 0, 10);
        std::strncpy(p, texto, 9);
    };
    AntiguosAlumnos a;
    std::memset(&a, 0, sizeof a);
    alum_toma(fuera, a, "CORREO@EXAMPLE.ORG");
    EXPECT_STREQ("CORREO@EX", reinterpret_cast<const char*>(a.FuturaAmpliacion) + 100);
    EXPECT_EQ(0, a.Fax[0]);
    char buf[80];
    alum_formatea(fuera, a, 0, "[%12s]", buf, sizeof buf);
    EXPECT_STREQ("[   CORREO@EX]", buf);
    alum_texto_edicion(fuera, a, buf, sizeof buf);
    EXPECT_STREQ("CORREO@EX", buf);
}

// Los numeros de un fichero danado salen impresos enteros en la lista de cuentas y en la ficha.
struct ImpresosRaros : ::testing::Test {
    escenario::DirTemporal dir;
    void SetUp() override {
        dos_pon_directorios(dir.ruta, ALUMNOS_INSTALACION);
        Config = ConfigPorOmision;
        ASSERT_EQ(0, BAlum.AbrirReg("datos\\alum.dbf", 1337)) << BAlum.cError;
        AntiguosAlumnos a;
        std::memset(&a, 0, sizeof a);
        a.CodPostal = 0xFFFFFFFFu;
        a.CC.Oficina = -1;
        a.CC.Sucursal = -32768;
        a.CC.DigControl = -128;
        a.CC.NumCuenta = -1e300;
        ASSERT_EQ(0, BAlum.InsReg(&a, 0, 0));
        ASSERT_EQ(0, BAlum.LeeReg(&SAlum, 0));
    }
    void TearDown() override { BAlum.CerrarReg(); }
};

TEST_F(ImpresosRaros, ListaDeCuentasYFicha) {
    char cuenta[400];
    snprintf(cuenta, sizeof cuenta, "%010.0f", -1e300);
    ImprimeNombrees(3);
    std::string lista = escenario::lee_fichero(dir / "PrnFile.out");
    EXPECT_NE(std::string::npos, lista.find("    -32768  -001  -128  " + std::string(cuenta) +
                                            "   " + std::string(15, ' ') + ", \r\n"))
        << lista;
    ImprimeFichaAAlum();
    std::string ficha = escenario::lee_fichero(dir / "PrnFile.out");
    EXPECT_NE(std::string::npos, ficha.find("\xB3 Ficha:   00000 \xB3")) << ficha;
    EXPECT_NE(std::string::npos, ficha.find("Cod.Post: 4294967295 \xB3")) << ficha;
    EXPECT_NE(std::string::npos,
              ficha.find("\xB3         -32768    -001   -128 " + std::string(cuenta) + "   "))
        << ficha;
}

} // namespace
