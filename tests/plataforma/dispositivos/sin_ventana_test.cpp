// El modo sin ventana de punta a punta, con el programa de eco: ritmo del guion, teclas,
// clics, reloj virtual, capturas repetibles, errores del guion y sin pantalla grafica.
#include "eco.h"

#include <gtest/gtest.h>

using escenario::DirTemporal;
using escenario::ejecuta;
using escenario::lee_fichero;
using escenario::lee_png;
using escenario::Resultado;

TEST(SinVentana, TeclasLleganComoCodigosDeLaBiosYArgumentosPasan) {
    DirTemporal d;
    Resultado r =
        eco::guion(d,
                   "key a\nkey Enter\nkey F1\nkey ShiftTab\nkey Esc\nkey Backspace\nkey Tab\n"
                   "type \xC3\xB1\xC3\x81\nkey code:200\nkey scan:133\nkey Down 2\nkey q\n",
                   "/BLINK -x");
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(r.salida, "arg /BLINK\narg -x\nraton ffff 2\n"
                        "tecla 97\ntecla 13\ntecla 0 59\ntecla 0 15\ntecla 27\ntecla 8\ntecla 9\n"
                        "tecla 164\ntecla 181\ntecla 200\ntecla 0 133\ntecla 0 80\ntecla 0 80\n"
                        "tecla 113\nfin\n");
}

TEST(SinVentana, ClicBajaHastaUnaLecturaYSubeEnLaSiguiente) {
    DirTemporal d;
    Resultado r = eco::guion(d, "click 100 200\nrclick 639 479\nmove 5 6\nkey q\n");
    EXPECT_EQ(r.estado, 0) << r.errores;
    EXPECT_EQ(r.salida,
              "raton ffff 2\nclic 1 100 200\nsuelto tras 1\nclic 2 639 479\nsuelto tras 1\n"
              "tecla 113\nfin\n");
}

TEST(SinVentana, ClicQueNadieLeeSeSueltaAlSegundo) {
    // Un programa que solo mira el teclado: el boton sube al segundo de tiempo virtual, el guion
    // sigue, y la lectura siguiente del raton ya no ve ningun clic.
    DirTemporal d;
    Resultado r = eco::guion(d, "key k\nclick 100 200\nkey z\nkey q\n");
    EXPECT_EQ(r.estado, 0) << r.errores;
    long tics = -1;
    size_t p = r.salida.find("solo teclado 122 tras ");
    ASSERT_NE(p, std::string::npos) << r.salida;
    ASSERT_EQ(sscanf(r.salida.c_str() + p, "solo teclado 122 tras %ld", &tics), 1);
    EXPECT_GE(tics, 18); // 1000 ms a 18,2 tics por segundo
    EXPECT_LE(tics, 19);
    EXPECT_EQ(r.salida.find("clic"), std::string::npos) << r.salida;
    EXPECT_NE(r.salida.find("tecla 113\nfin\n"), std::string::npos) << r.salida;
}

TEST(SinVentana, RelojVirtualTicsHoraYSonido) {
    DirTemporal d;
    Resultado r = eco::guion(d, "wait 5000\nkey t\nkey d\nkey t\nkey s\nkey q\n");
    EXPECT_EQ(r.estado, 0) << r.errores;
    // Dos lineas de hora; los tics del manejador y el reloj van a la par (18,2 por segundo).
    int a, m, dd, h, mi, s, c;
    long tics, reloj;
    size_t p = r.salida.find("hora ");
    ASSERT_NE(p, std::string::npos) << r.salida;
    ASSERT_EQ(sscanf(r.salida.c_str() + p, "hora %d-%d-%d %d:%d:%d.%d tics %ld reloj %ld", &a, &m,
                     &dd, &h, &mi, &s, &c, &tics, &reloj),
              9);
    EXPECT_EQ(a * 10000 + m * 100 + dd, 20260302);
    EXPECT_EQ(h * 10000 + mi * 100 + s, 103005);
    EXPECT_EQ(tics, reloj);
    EXPECT_GE(tics, 91);
    EXPECT_LE(tics, 92);
    p = r.salida.find("hora ", p + 1);
    ASSERT_NE(p, std::string::npos);
    ASSERT_EQ(sscanf(r.salida.c_str() + p, "hora %d-%d-%d %d:%d:%d.%d tics %ld reloj %ld", &a, &m,
                     &dd, &h, &mi, &s, &c, &tics, &reloj),
              9);
    EXPECT_EQ(h * 10000 + mi * 100 + s, 103006); // delay(1000) tambien pasa el tiempo
    EXPECT_EQ(tics, reloj);
    EXPECT_NE(r.errores.find("sonido 440\nsin sonido\n"), std::string::npos) << r.errores;
}

TEST(SinVentana, GuionAcabadoDa124) {
    DirTemporal d;
    Resultado r = eco::guion(d, "key a\n");
    EXPECT_EQ(r.estado, 124);
    EXPECT_NE(r.errores.find("script ended"), std::string::npos);
    EXPECT_EQ(r.salida, "raton ffff 2\ntecla 97\n"); // la salida llega entera
}

TEST(SinVentana, GuionMaloDa2SinEjecutarNada) {
    struct Caso {
        const char* guion;
        const char* mensaje;
    } casos[] = {
        {"key a\nkey b\nsalta 1\n", ":3: orden desconocida"},
        {"key a\nclick 700 10\n", ":2: coordenadas fuera de la pantalla"},
        {"# nada\nkey NoHay\n", ":2: tecla desconocida"},
        {"key a\nshot a.png\nshot falta/b.png\n", ":3: no existe el directorio"},
    };
    for (const Caso& c : casos) {
        DirTemporal d;
        Resultado r = eco::guion(d, c.guion);
        EXPECT_EQ(r.estado, 2) << c.guion;
        EXPECT_NE(r.errores.find(c.mensaje), std::string::npos) << r.errores;
        EXPECT_EQ(r.salida, "") << c.guion; // el programa ni empezo
    }
    DirTemporal d;
    Resultado r = eco::con(d, "--headless --script no-existe.txt --dir .");
    EXPECT_EQ(r.estado, 2);
    EXPECT_NE(r.errores.find("no-existe.txt"), std::string::npos);
}

TEST(SinVentana, CapturasRepetiblesConPunteroEncima) {
    const std::string guion =
        "key c\nkey c\nmove 300 300\nshot a.png\nkey h\nshot b.png\nclick 320 240\nwait 100\n"
        "shot c.png\nkey g\nshot d.png\nkey q\n";
    DirTemporal d1, d2;
    Resultado r1 = eco::guion(d1, guion), r2 = eco::guion(d2, guion);
    ASSERT_EQ(r1.estado, 0) << r1.errores;
    ASSERT_EQ(r2.estado, 0) << r2.errores;
    for (const char* f : {"a.png", "b.png", "c.png", "d.png"})
        EXPECT_EQ(lee_fichero(d1 / f), lee_fichero(d2 / f)) << f; // byte a byte

    escenario::Imagen a = lee_png(d1 / "a.png");
    ASSERT_TRUE(a.valida());
    EXPECT_EQ(a.ancho, 640);
    EXPECT_EQ(a.alto, 480);
    EXPECT_EQ(a.pixel(5, 5), escenario::color_ega(1));    // fondo azul
    EXPECT_EQ(a.pixel(12, 402), escenario::color_ega(3)); // marca de la primera 'c' (cian)
    EXPECT_EQ(a.pixel(22, 402), escenario::color_ega(3)); // y de la segunda
    EXPECT_EQ(a.pixel(300, 300), 0u);                     // punta del puntero
    EXPECT_EQ(a.pixel(301, 302), 0xFFFFFFu);
    escenario::Imagen b = lee_png(d1 / "b.png");
    EXPECT_EQ(b.pixel(300, 300), escenario::color_ega(1)); // puntero oculto
    escenario::Imagen c = lee_png(d1 / "c.png");
    EXPECT_EQ(c.pixel(322, 242), 0xFFFF55u); // marca amarilla del clic
    escenario::Imagen m = lee_png(d1 / "d.png");
    EXPECT_EQ(m.ancho, 320);
    EXPECT_EQ(m.alto, 200);
    escenario::guarda_captura(d1 / "a.png", "dispositivos_eco.png");
}

TEST(SinVentana, PantallaDeTextoEnUtf8) {
    DirTemporal d;
    Resultado r = ejecuta(d, "key x\n", "TEXTO", eco::HORA, escenario::programa_propio(ECO_BIN));
    EXPECT_EQ(r.estado, 3);
    EXPECT_EQ(r.salida, "arg TEXTO\nGesti\xC3\xB3n de antiguos alumnos \xC3\x91\ntecla 120\n");
}

TEST(SinPantalla, InitgraphFallaYLoDice) {
    // Sin escritorio y sin pedir un controlador invisible: como una maquina sin tarjeta grafica.
    DirTemporal d;
    std::string orden =
        "cd '" + d.ruta + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
        escenario::programa_propio(ECO_BIN) + "' --dir . >salida.txt 2>errores.txt </dev/null";
    int st = std::system(orden.c_str());
    EXPECT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 1);
    EXPECT_EQ(lee_fichero(d / "salida.txt"), "sin grafico\n");
    EXPECT_NE(lee_fichero(d / "errores.txt").find("no hay pantalla gr\u00e1fica"),
              std::string::npos);
}
