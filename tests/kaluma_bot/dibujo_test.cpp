// Dibujo de botones en relieve y pulsados, anillo de seleccion y grupos estaticos.
#include <random>

#include "comun_kaluma.h"

using kaluma::cuenta;
using kaluma::limpia;
using kaluma::Trabajo;
using kaluma::zona;

namespace {

Kaluma_Boton rect(int L, int U, int R, int D, int cdf, int cb1, int cb2, int ab, int pb = 0) {
    Kaluma_Boton b = {};
    b.Left = short(L);
    b.Up = short(U);
    b.Right = short(R);
    b.Down = short(D);
    b.Cdf = static_cast<unsigned char>(cdf);
    b.Cb1 = static_cast<unsigned char>(cb1);
    b.Cb2 = static_cast<unsigned char>(cb2);
    b.Ab = static_cast<signed char>(ab);
    b.Pb = static_cast<signed char>(pb);
    return b;
}

struct Dibujo : ::testing::Test {
    void SetUp() override {
        kaluma::modo_grafico();
        limpia(BLUE);
        True_Push = 0;
        Push = 0;
    }
    void TearDown() override {
        Libera_Memoria();
        True_Push = 0;
        Push = 0;
    }
};

TEST_F(Dibujo, BiselDeAnchoCeroUnoYDos) {
    // Ab 0: arriba e izquierda en Cb1, derecha y abajo en Cb2, cara de L+1 a R-1, sin contorno.
    Imprime_Boton(1, rect(10, 10, 40, 30, LIGHTGRAY, WHITE, DARKGRAY, 0));
    EXPECT_EQ(getpixel(20, 10), unsigned(WHITE));
    EXPECT_EQ(getpixel(10, 20), unsigned(WHITE));
    EXPECT_EQ(getpixel(40, 20), unsigned(DARKGRAY));
    EXPECT_EQ(getpixel(20, 30), unsigned(DARKGRAY));
    EXPECT_EQ(cuenta(11, 11, 39, 29, LIGHTGRAY), 29 * 19);

    // Ab 1: bandas de un pixel mas, tampoco hay contorno negro.
    Imprime_Boton(1, rect(50, 10, 80, 30, LIGHTGRAY, WHITE, DARKGRAY, 1));
    EXPECT_EQ(getpixel(60, 10), unsigned(WHITE));
    EXPECT_EQ(getpixel(60, 11), unsigned(WHITE));
    EXPECT_EQ(getpixel(80, 20), unsigned(DARKGRAY));
    EXPECT_EQ(cuenta(50, 10, 80, 30, BLACK), 0);
    EXPECT_EQ(cuenta(52, 12, 78, 28, LIGHTGRAY), 27 * 17);

    // Ab 2: contorno negro en todo el borde.
    Imprime_Boton(1, rect(90, 10, 120, 30, LIGHTGRAY, WHITE, DARKGRAY, 2));
    EXPECT_EQ(cuenta(90, 10, 120, 10, BLACK), 31);
    EXPECT_EQ(cuenta(90, 30, 120, 30, BLACK), 31);
    EXPECT_EQ(cuenta(90, 10, 90, 30, BLACK), 21);
    EXPECT_EQ(cuenta(120, 10, 120, 30, BLACK), 21);
    EXPECT_EQ(getpixel(100, 11), unsigned(WHITE));
    EXPECT_EQ(getpixel(119, 20), unsigned(DARKGRAY));
    EXPECT_EQ(cuenta(93, 13, 117, 27, LIGHTGRAY), 25 * 15);
}

TEST_F(Dibujo, DisposicionDosPoneLaBanda1ArribaYALaDerecha) {
    Imprime_Boton(1, rect(10, 10, 40, 30, LIGHTGRAY, WHITE, DARKGRAY, 3, 2));
    EXPECT_EQ(getpixel(25, 12), unsigned(WHITE));    // arriba
    EXPECT_EQ(getpixel(38, 20), unsigned(WHITE));    // derecha
    EXPECT_EQ(getpixel(12, 20), unsigned(DARKGRAY)); // izquierda
    EXPECT_EQ(getpixel(25, 28), unsigned(DARKGRAY)); // abajo
    Imprime_Boton(1, rect(50, 10, 80, 30, LIGHTGRAY, WHITE, DARKGRAY, 3, 0));
    EXPECT_EQ(getpixel(52, 20), unsigned(WHITE));
    EXPECT_EQ(getpixel(78, 20), unsigned(DARKGRAY));
}

TEST_F(Dibujo, SinCaraNoSeTocaLaCara) {
    Kaluma_Boton b = rect(10, 10, 60, 40, LIGHTGRAY, WHITE, DARKGRAY, 3);
    setfillstyle(SOLID_FILL, RED);
    bar(14, 14, 56, 36);
    putpixel(30, 25, YELLOW);
    auto antes = zona(14, 14, 56, 36);
    Imprime_Boton(0, b);
    EXPECT_EQ(zona(14, 14, 56, 36), antes);
    EXPECT_EQ(getpixel(30, 11), unsigned(WHITE));
    EXPECT_EQ(getpixel(10, 10), unsigned(BLACK));
}

TEST_F(Dibujo, PulsadoConYSinMovimientoDeLaCara) {
    Kaluma_Boton b = rect(100, 100, 200, 150, LIGHTGRAY, WHITE, DARKGRAY, 3);
    Imprime_Boton(1, b);
    putpixel(110, 110, RED); // una marca en la cara
    auto relieve = zona(100, 100, 200, 150);

    // True_Push 0: las dos bandas cambian de color, la cara no se mueve, nada guardado.
    Push = 1;
    Imprime_Boton_i(b);
    EXPECT_EQ(arrow, nullptr);
    EXPECT_EQ(getpixel(150, 101), unsigned(DARKGRAY));
    EXPECT_EQ(getpixel(101, 125), unsigned(DARKGRAY));
    EXPECT_EQ(getpixel(199, 125), unsigned(WHITE));
    EXPECT_EQ(getpixel(150, 149), unsigned(WHITE));
    EXPECT_EQ(getpixel(110, 110), unsigned(RED));
    Push = 0;
    Imprime_Boton(0, b);
    EXPECT_EQ(zona(100, 100, 200, 150), relieve);

    // True_Push 1: la cara baja y va a la derecha a - 1 pixels; al soltar vuelve a su sitio.
    True_Push = 1;
    Push = 1;
    Imprime_Boton_i(b);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(getpixel(112, 112), unsigned(RED));
    EXPECT_EQ(getpixel(150, 101), unsigned(DARKGRAY));
    Deprime_Image(b);
    EXPECT_EQ(arrow, nullptr);
    Push = 0;
    Imprime_Boton(0, b);
    EXPECT_EQ(zona(100, 100, 200, 150), relieve);

    // Con la disposicion 2 la cara va a la izquierda: queda en x = L + 1.
    Kaluma_Boton c = rect(300, 100, 400, 150, LIGHTGRAY, WHITE, DARKGRAY, 3, 2);
    Imprime_Boton(1, c);
    putpixel(304, 104, RED); // esquina de la cara
    Push = 1;
    Imprime_Boton_i(c);
    EXPECT_EQ(getpixel(301, 106), unsigned(RED));
    Deprime_Image(c);
    Push = 0;
}

TEST_F(Dibujo, BotonCircular) {
    Kaluma_Boton b = rect(0, 0, 0, 0, LIGHTGRAY, WHITE, DARKGRAY, 3, 0);
    b.Left = 320; // centro
    b.Up = 240;
    b.Down = -1;
    b.Right = 30; // radio
    Imprime_Boton(1, b);
    EXPECT_EQ(getpixel(320, 240), unsigned(LIGHTGRAY));
    EXPECT_EQ(getpixel(350, 240), unsigned(BLACK)); // contorno
    EXPECT_GT(cuenta(290, 210, 350, 270, WHITE), 0);
    EXPECT_GT(cuenta(290, 210, 350, 270, DARKGRAY), 0);
    auto relieve = zona(280, 200, 360, 280);

    // Pulsado: los arcos en sus colores, sin cara guardada; al soltar no se pone nada.
    True_Push = 1;
    Push = 1;
    putpixel(320, 240, RED);
    Imprime_Boton_i(b);
    EXPECT_EQ(arrow, nullptr);
    EXPECT_EQ(getpixel(320, 240), unsigned(RED));
    Deprime_Image(b);
    Push = 0;
    Imprime_Boton(0, b);
    putpixel(320, 240, LIGHTGRAY);
    EXPECT_EQ(zona(280, 200, 360, 280), relieve);
}

TEST_F(Dibujo, AnilloDeSeleccionYVueltaAlRelieve) {
    Trabajo t;
    t.escribe("obj.img",
              "#1\n!1,2\n$50,50,150,80,7,15,8,3,0,65,0\n$200,50,300,80,7,15,8,3,2,66,0\n");
    ASSERT_EQ(carga_botones("obj.img"), 0);
    Imprime_Secuencia(1);
    auto relieve = zona(40, 40, 310, 90);

    Imprime_Bordes(1, 1, LIGHTCYAN);
    // Todo el anillo de un color; el contorno negro sigue; la cara no cambia.
    EXPECT_EQ(cuenta(51, 51, 149, 52, LIGHTCYAN), 99 * 2);
    EXPECT_EQ(cuenta(51, 78, 149, 79, LIGHTCYAN), 99 * 2);
    EXPECT_EQ(getpixel(50, 50), unsigned(BLACK));
    EXPECT_EQ(cuenta(54, 54, 146, 76, LIGHTGRAY), 93 * 23);
    Imprime_Bordes(1, 1, -1);
    EXPECT_EQ(zona(40, 40, 310, 90), relieve);

    Imprime_Bordes(1, 2, LIGHTCYAN);
    Imprime_Bordes(1, 2, -1);
    EXPECT_EQ(zona(40, 40, 310, 90), relieve);

    // Numeros de boton o de secuencia que no existen: nada.
    for (int n : {0, 3, -1})
        Imprime_Bordes(1, n, LIGHTCYAN);
    Imprime_Bordes(2, 1, LIGHTCYAN);
    Imprime_Bordes(0, 1, LIGHTCYAN);
    EXPECT_EQ(zona(40, 40, 310, 90), relieve);
}

TEST_F(Dibujo, GruposEstaticos) {
    Trabajo t;
    t.escribe("obj.img", "&0,0,20,20,4,4,4,0,0\n" // grupo -1
                         "\xAD"
                         "5\n"
                         "&100,100,160,140,14,15,8,-3,0\n"
                         "\xAD"
                         "6\n"
                         "&200,100,260,140,14,15,8,3,0\n");
    setfillstyle(SOLID_FILL, GREEN);
    bar(104, 104, 156, 136);

    EXPECT_EQ(Imprime_Estaticos(5, "obj.img"), 0);
    // Ab -3: bisel de 3 y la cara sin pintar.
    EXPECT_EQ(getpixel(101, 120), unsigned(WHITE));
    EXPECT_EQ(getpixel(103, 120), unsigned(WHITE));
    EXPECT_EQ(getpixel(100, 120), unsigned(BLACK));
    EXPECT_EQ(cuenta(104, 104, 156, 136, GREEN), 53 * 33);
    EXPECT_EQ(getpixel(230, 120), unsigned(BLUE)); // el grupo 6 no se dibujo
    EXPECT_EQ(getpixel(10, 10), unsigned(BLUE));   // ni el -1

    EXPECT_EQ(Imprime_Estaticos(6, "obj.img"), 0);
    EXPECT_EQ(getpixel(230, 120), unsigned(YELLOW));
    EXPECT_EQ(Imprime_Estaticos(-1, "obj.img"), 0);
    EXPECT_EQ(getpixel(10, 10), unsigned(RED));

    auto todo = zona(0, 0, 639, 479);
    EXPECT_EQ(Imprime_Estaticos(77, "obj.img"), 0);
    EXPECT_EQ(Imprime_Estaticos(5, "no_existe.img"), 6);
    EXPECT_EQ(zona(0, 0, 639, 479), todo);
}

// Dibuja el texto con outtextxy en la pantalla limpia y devuelve la zona.
std::vector<unsigned> texto_directo(const char* s, int font, int size, int x = 50) {
    limpia(BLUE);
    setcolor(YELLOW);
    settextstyle(font, HORIZ_DIR, size);
    outtextxy(x, 50, s);
    return zona(0, 0, 639, 120);
}

std::vector<unsigned> texto_grupo(const std::string& registro) {
    Trabajo t;
    t.escribe("obj.img", "\xAD"
                         "1\n" +
                             registro);
    limpia(BLUE);
    EXPECT_EQ(Imprime_Estaticos(1, "obj.img"), 0);
    return zona(0, 0, 639, 120);
}

TEST_F(Dibujo, TextosConSuCaracterDeEntrada) {
    auto hola = texto_directo("Hola", SMALL_FONT, 5);
    auto ola = texto_directo("ola", SMALL_FONT, 5);
    auto nada = texto_directo("", SMALL_FONT, 5);
    EXPECT_NE(hola, ola);
    EXPECT_EQ(texto_grupo("|50,50,2,5,0,14,xHola,\n"), hola);
    EXPECT_EQ(texto_grupo("|50,50,2,5,0,14,Hola,\n"), ola);
    EXPECT_EQ(texto_grupo("|50,50,2,5,0,14, Hola\n"), hola);
    EXPECT_EQ(texto_grupo("|50,50,2,5,0,14, Hola"), hola); // termina con el fichero
    EXPECT_EQ(texto_grupo("|50,50,2,5,0,14,,Hola\n"), nada);
    EXPECT_EQ(texto_grupo("|50,50,2,5,0,14,\nHola\n"), nada);
    // El color cuenta con sus cuatro bits bajos.
    EXPECT_EQ(texto_grupo("|50,50,2,5,0,30, Hola\n"), hola);

    // A los 150 caracteres el texto se corta: se empieza fuera de la pantalla para que se vean
    // los ultimos.
    std::string largo(200, 'i');
    auto corto = texto_directo(std::string(150, 'i').c_str(), DEFAULT_FONT, 1, -1070);
    EXPECT_NE(corto, texto_directo(largo.c_str(), DEFAULT_FONT, 1, -1070));
    EXPECT_EQ(texto_grupo("|-1070,50,0,1,0,14, " + largo + "\n"), corto);
}

// Ficheros al azar con marcos y textos del grupo que se dibuja: nunca se lee ni se escribe
// fuera de los limites (lo vigilan los sanitizadores).
TEST_F(Dibujo, GruposAlAzar) {
    Trabajo t;
    std::mt19937 azar(7);
    const char piezas[] = "\xAD&|*,,,,\n-0123456789 xyz\xFF";
    for (int vuelta = 0; vuelta < 400; vuelta++) {
        std::string bytes = "\xAD"
                            "3\n";
        int n = 1 + int(azar() % 120);
        for (int i = 0; i < n; i++)
            bytes += piezas[azar() % (sizeof piezas - 1)];
        if (azar() % 4 == 0) bytes += "|1,1,0,1,0,2, " + std::string(azar() % 400, 'w');
        t.escribe("obj.img", bytes);
        ASSERT_EQ(Imprime_Estaticos(3, "obj.img"), 0);
    }
}

} // namespace
