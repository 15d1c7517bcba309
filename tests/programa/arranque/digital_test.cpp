// Visor de siete segmentos: cifras que muestra cada posicion, signo, y que con la cache valida
// solo se vuelven a pintar los segmentos que cambian.
#include <gtest/gtest.h>

#include <string>

#include "ALUMNUM.h"

namespace {

// Centro de cada segmento en unidades de la celda (bit 0 a 6).
const int CentroSegmento[7][2] = {{5, 1}, {5, 10}, {5, 19}, {1, 5}, {1, 15}, {9, 5}, {9, 15}};
const unsigned FONDO = 6, ENCENDIDO = 14, APAGADO = 8, CONTORNO = 15;

const unsigned char Patron[10] = {0x7D, 0x60, 0x37, 0x67, 0x6A, 0x4F, 0x5F, 0x61, 0x7F, 0x6F};

class Digital : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        int d = VGA, m = VGAHI;
        initgraph(&d, &m, "");
    }
    void Borra() {
        setfillstyle(SOLID_FILL, FONDO);
        bar(0, 0, 639, 479);
    }
    void SetUp() override { Borra(); }

    static p_graphics Visor(int x, int ndig) {
        p_graphics nd = {};
        nd.x = x;
        nd.y = 100;
        nd.ndigitos = char(ndig);
        nd.AX = 4;
        nd.AY = 4;
        nd.C1 = char(ENCENDIDO);
        nd.C2 = char(APAGADO);
        nd.C3 = char(CONTORNO);
        return nd;
    }
    static unsigned Segmento(const p_graphics& nd, int pos, int k) {
        return getpixel(nd.x + 12 * nd.AX * pos + CentroSegmento[k][0] * nd.AX,
                        nd.y + CentroSegmento[k][1] * nd.AY);
    }
    // Lo que ensena cada posicion: la cifra, ' ' en blanco, '?' si no es un patron.
    static std::string Lee(const p_graphics& nd) {
        std::string s;
        for (int p = 0; p < nd.ndigitos; p++) {
            unsigned char bits = 0;
            for (int k = 0; k < 7; k++) {
                unsigned c = Segmento(nd, p, k);
                if (c == ENCENDIDO)
                    bits |= (unsigned char)(1 << k);
                else if (c != APAGADO)
                    return s + "!";
            }
            char c = bits == 0 ? ' ' : '?';
            for (int d = 0; d < 10; d++)
                if (Patron[d] == bits) c = char('0' + d);
            s += c;
        }
        return s;
    }
};

} // namespace

TEST_F(Digital, CifrasDeCadaPosicion) {
    struct Caso {
        long numero;
        int ndig;
        const char* visto;
    } casos[] = {
        {2560, 4, "2560"},           {256, 4, " 256"}, {0, 4, "   0"},
        {12345, 4, "2345"},          {7, 1, "7"},      {-7, 3, "  7"},
        {987654321, 9, "987654321"},
    };
    int x = 10;
    for (const Caso& c : casos) {
        Borra();
        p_graphics nd = Visor(x += 2, c.ndig); // otra posicion: la cache empieza de cero
        EXPECT_EQ(0, Numero_Digital(c.numero, &nd));
        std::string visto = Lee(nd);
        if (c.numero < 0) {
            // El signo menos va en el segmento de en medio de la posicion 0.
            EXPECT_EQ(ENCENDIDO, Segmento(nd, 0, 1));
            visto[0] = ' ';
        }
        EXPECT_EQ(c.visto, visto) << c.numero;
    }
}

TEST_F(Digital, SoloSePintanLosSegmentosQueCambian) {
    p_graphics nd = Visor(50, 4);
    Numero_Digital(19, &nd);
    EXPECT_EQ("  19", Lee(nd));
    // Se tapa todo: lo que vuelva a verse es lo que se ha pintado.
    Borra();
    Numero_Digital(19, &nd);
    for (int p = 0; p < 4; p++)
        for (int k = 0; k < 7; k++)
            EXPECT_EQ(FONDO, Segmento(nd, p, k)) << p << " " << k;
    Numero_Digital(20, &nd);
    for (int p = 0; p < 4; p++)
        for (int k = 0; k < 7; k++) {
            unsigned char antes = p == 2 ? Patron[1] : (p == 3 ? Patron[9] : 0);
            unsigned char ahora = p == 2 ? Patron[2] : (p == 3 ? Patron[0] : 0);
            bool cambia = ((antes ^ ahora) >> k) & 1;
            unsigned esperado = cambia ? ((ahora >> k) & 1 ? ENCENDIDO : APAGADO) : FONDO;
            EXPECT_EQ(esperado, Segmento(nd, p, k)) << "posicion " << p << " segmento " << k;
        }
}

TEST_F(Digital, OtrosParametrosRepintanTodo) {
    p_graphics a = Visor(60, 3), b = Visor(300, 3);
    Numero_Digital(5, &a);
    Numero_Digital(5, &b);
    Borra();
    Numero_Digital(5, &a); // b se dibujo el ultimo: a vuelve a pintarse entero
    EXPECT_EQ("  5", Lee(a));
    // Un cambio solo de colores no rehace la cache.
    Borra();
    a.C1 = 2;
    Numero_Digital(5, &a);
    EXPECT_EQ(FONDO, Segmento(a, 2, 0));
}

TEST_F(Digital, DeNegativoAPositivoQuitaElSigno) {
    p_graphics nd = Visor(70, 3);
    Numero_Digital(-42, &nd);
    EXPECT_EQ(ENCENDIDO, Segmento(nd, 0, 1));
    Numero_Digital(42, &nd);
    EXPECT_EQ(" 42", Lee(nd));
}

TEST_F(Digital, MasDeNuevePosicionesSeQuedanEnNueve) {
    p_graphics nd = Visor(4, 12);
    Numero_Digital(123456789012L, &nd);
    p_graphics nueve = nd;
    nueve.ndigitos = 9;
    EXPECT_EQ("456789012", Lee(nueve));
    // La decima posicion queda sin tocar.
    EXPECT_EQ(FONDO, Segmento(nd, 9, 0));
}
