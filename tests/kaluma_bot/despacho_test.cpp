// Despachador: teclas normales y extendidas, devolucion al teclado, pulsaciones del raton en los
// bordes, botones circulares, el primero de la lista, la pulsacion con True_Push 0 y 1.
#include "comun_kaluma.h"

using kaluma::DispositivoPrueba;
using kaluma::EntradaPrueba;
using kaluma::Trabajo;
using kaluma::zona;

namespace {

// Secuencia 1: A (65,0) en (10,10)-(100,40); F2 (0,60) en (110,10)-(200,40); otro A repetido
// que se solapa con el primero; Esc; un boton circular con la tecla C.
// Secuencia 2: un boton con la tecla A que es el numero 1 de su secuencia.
const char* const FICHERO = "#3\n"
                            "!1,5\n"
                            "$10,10,100,40,7,15,8,3,0,65,0\n"
                            "$110,10,200,40,7,15,8,3,0,0,60\n"
                            "$50,20,150,60,7,15,8,3,0,65,0\n"
                            "$300,300,400,330,7,15,8,2,2,27,0\n"
                            "$500,100,-1,40,7,15,8,3,0,67,0\n"
                            "!2,1\n"
                            "$10,200,100,240,7,15,8,3,0,65,0\n"
                            "!3,1\n"
                            "$0,0,639,479,7,15,8,0,0,0,0\n";

// Funcion de espera de la prueba: un clic del boton izquierdo en (clic_x, clic_y).
int clic_x, clic_y, clic_resultado = 2;
int espera_clic() {
    x_raton = clic_x;
    y_raton = clic_y;
    return clic_resultado;
}

struct Despacho : ::testing::Test {
    Trabajo t;
    EntradaPrueba entrada;
    void SetUp() override {
        kaluma::modo_grafico();
        kaluma::limpia(BLUE);
        t.escribe("obj.img", FICHERO);
        ASSERT_EQ(carga_botones("obj.img"), 0);
        Imprime_Secuencia(1);
        True_Push = 0;
        raton = 0;
    }
    void TearDown() override {
        Libera_Memoria();
        True_Push = 0;
    }
    int clic(int sec, int x, int y) {
        clic_x = x;
        clic_y = y;
        return Comprueba_Secuencia(sec, espera_clic);
    }
};

TEST_F(Despacho, TeclasNormalesYExtendidas) {
    const struct {
        int codigo, scan, secuencia, resultado, queda;
    } casos[] = {
        {'a', 0, 1, 1, -1},   // minuscula: el boton de la A, el primero de los dos
        {'A', 0, 1, 1, -1},   //
        {0, 60, 1, 2, -1},    // F2
        {27, 0, 1, 4, -1},    // Esc
        {'c', 0, 1, 5, -1},   // el boton circular se elige por su tecla
        {'b', 0, 1, -2, 'B'}, // sin boton: se devuelve en mayusculas
        {'1', 0, 1, -2, '1'}, {0x82, 0, 1, -2, 0x82}, // una letra acentuada no cambia
        {0, 59, 1, -1, 59},                           // F1 sin boton: se devuelve solo el scan
        {60, 0, 1, -2, 60},                           // el codigo 60 normal no es F2
        {'a', 0, 2, 1, -1},   // los botones se numeran dentro de su secuencia
        {'a', 0, 9, -2, 'A'}, // una secuencia que no existe no tiene botones
        {0, 60, 0, -1, 60},
    };
    for (const auto& c : casos) {
        vacia_teclado();
        ASSERT_TRUE(teclado_mete(uint8_t(c.codigo), uint8_t(c.scan)));
        EXPECT_EQ(Comprueba_Secuencia(c.secuencia, nullptr), c.resultado)
            << c.codigo << "," << c.scan;
        if (c.queda >= 0) {
            ASSERT_TRUE(kbhit());
            EXPECT_EQ(getch(), c.queda);
        }
        EXPECT_FALSE(teclado_hay_tecla()) << c.codigo << "," << c.scan;
    }
}

TEST_F(Despacho, LaPulsacionPorTeclaDura50ms) {
    auto relieve = zona(0, 0, 639, 479);
    for (int tp : {0, 1}) {
        True_Push = char(tp);
        DispositivoPrueba::dormido() = 0;
        teclado_mete(27, 0);
        EXPECT_EQ(Comprueba_Secuencia(1, nullptr), 4);
        EXPECT_EQ(DispositivoPrueba::dormido(), 50);
        EXPECT_EQ(Push, 0);
        EXPECT_EQ(arrow, nullptr);
        EXPECT_EQ(zona(0, 0, 639, 479), relieve) << "True_Push " << tp;
    }
}

TEST_F(Despacho, PulsacionesDelRaton) {
    const struct {
        int x, y, sec, resultado;
    } casos[] = {
        {10, 10, 1, 1},                   // esquina de arriba a la izquierda
        {100, 40, 1, 1},                  // esquina de abajo a la derecha: el borde cuenta
        {101, 40, 1, 3},                  // fuera del primero, dentro del que se solapa
        {120, 50, 1, 3},  {60, 30, 1, 1}, // en los dos: gana el primero de la lista
        {200, 10, 1, 2},  {201, 10, 1, 0},
        {400, 330, 1, 4}, {500, 100, 1, 0}, // el centro del boton circular nunca se acierta
        {480, 80, 1, 0},  {50, 220, 2, 1},
        {50, 220, 1, 0},  {50, 220, 7, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(clic(c.sec, c.x, c.y), c.resultado) << c.x << "," << c.y << " sec " << c.sec;
    // Los botones derecho o los dos tambien son un clic.
    clic_resultado = 1;
    EXPECT_EQ(clic(1, 150, 20), 2);
    clic_resultado = 3;
    EXPECT_EQ(clic(1, 150, 20), 2);
    clic_resultado = 2;
}

TEST_F(Despacho, ElClicGanaALaTeclaQueEspera) {
    teclado_mete('z', 0);
    EXPECT_EQ(clic(1, 20, 20), 1);
    ASSERT_TRUE(kbhit());
    EXPECT_EQ(getch(), 'z');
}

TEST_F(Despacho, PulsacionConRatonSeMantieneHastaSoltar) {
    inicializa_raton_grafico(0, 0, 639, 479);
    ASSERT_NE(raton, 0);
    True_Push = 1;
    auto relieve = zona(0, 0, 639, 479);
    // Espera: boton abajo en la primera lectura; Anclar_Raton: tres lecturas abajo y luego
    // arriba. Todo ocurre sin retardo.
    raton_pon_posicion(350, 315);
    DispositivoPrueba::lecturas() = {1, 1, 1, 1, 0};
    EXPECT_EQ(Comprueba_Secuencia(1, nullptr), 4);
    EXPECT_TRUE(DispositivoPrueba::lecturas().empty());
    EXPECT_EQ(DispositivoPrueba::dormido(), 0);
    EXPECT_EQ(x_raton, 350);
    EXPECT_EQ(y_raton, 315);
    EXPECT_EQ(arrow, nullptr);
    EXPECT_EQ(zona(0, 0, 639, 479), relieve);
    EXPECT_FALSE(raton_visible());

    // Fuera de todo boton: 0 enseguida, aunque el boton siga abajo.
    raton_pon_posicion(600, 400);
    DispositivoPrueba::lecturas() = {1, 1};
    EXPECT_EQ(Comprueba_Secuencia(1, nullptr), 0);
    EXPECT_EQ(DispositivoPrueba::lecturas().size(), 1u);
}

TEST_F(Despacho, EsperaTeclaRaton) {
    inicializa_raton_grafico(0, 0, 639, 479);
    raton_pon_posicion(33, 44);
    const struct { int botones, resultado; } casos[] = {{1, 2}, {2, 1}, {3, 3}, {5, 2}};
    for (const auto& c : casos) {
        DispositivoPrueba::lecturas() = {0, 0, c.botones};
        EXPECT_EQ(Espera_TeclaRaton(), c.resultado) << c.botones;
        EXPECT_EQ(x_raton, 33);
        EXPECT_EQ(y_raton, 44);
        EXPECT_FALSE(raton_visible());
    }
    // Una tecla: 0, y la tecla sigue esperando.
    DispositivoPrueba::lecturas().clear();
    teclado_mete('q', 0);
    EXPECT_EQ(Espera_TeclaRaton(), 0);
    EXPECT_EQ(getch(), 'q');

    // Sin raton solo cuenta el teclado.
    raton = 0;
    DispositivoPrueba::lecturas() = {1, 1};
    teclado_mete('w', 0);
    EXPECT_EQ(Espera_TeclaRaton(), 0);
    EXPECT_EQ(DispositivoPrueba::lecturas().size(), 2u);
    EXPECT_EQ(getch(), 'w');
}

TEST_F(Despacho, ReCompruebaSecuencia) {
    x_raton = 150;
    y_raton = 30;
    EXPECT_EQ(ReComprueba_Secuencia(1), 2);
    EXPECT_EQ(DispositivoPrueba::dormido(), 50);
    x_raton = 500;
    y_raton = 100;
    EXPECT_EQ(ReComprueba_Secuencia(1), 0);
    EXPECT_EQ(ReComprueba_Secuencia(5), 0);
}

TEST_F(Despacho, SinTablaCargada) {
    Libera_Memoria();
    teclado_mete('a', 0);
    EXPECT_EQ(Comprueba_Secuencia(1, nullptr), -2);
    EXPECT_EQ(getch(), 'A');
    EXPECT_EQ(clic(1, 20, 20), 0);
    EXPECT_EQ(P_Sec(1), 0);
    Imprime_Bordes(1, 1, 11);
    Imprime_Secuencia(1);
}

} // namespace
