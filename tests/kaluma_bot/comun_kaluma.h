// Ayudas de las pruebas del juego de objetos: un directorio de trabajo propio, ficheros de
// definicion escritos byte a byte, el modo grafico, un dispositivo de raton y teclado que la
// prueba gobierna, y copias de zonas de la pantalla para comparar.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "temporal.h"

#include "KALUMA_BOT.h"
#include "dispositivo.h"

namespace kaluma {

// Directorio de trabajo temporal; los ficheros de la instalacion siguen a mano.
struct Trabajo {
    std::string ruta;
    Trabajo() {
        ruta = temporal::crea_directorio("kaluma-prueba-");
        dos_pon_directorios(ruta, ALUMNOS_INSTALACION);
    }
    ~Trabajo() {
        dos_pon_directorios(".", ALUMNOS_INSTALACION);
        temporal::borra(ruta);
    }
    // Escribe los bytes tal cual en el fichero nombre del directorio de trabajo.
    void escribe(const std::string& nombre, const std::string& bytes) const {
        std::ofstream f(ruta + "/" + nombre, std::ios::binary);
        f << bytes;
    }
};

inline void modo_grafico() {
    int d = VGA, m = VGAHI;
    initgraph(&d, &m, "systm\\");
    ASSERT_EQ(graphresult(), grOk);
}

// Indices de color de un rectangulo de la pantalla (esquinas incluidas), fila a fila.
inline std::vector<unsigned> zona(int x0, int y0, int x1, int y1) {
    std::vector<unsigned> v;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            v.push_back(getpixel(x, y));
    return v;
}

// Cuantos pixeles del rectangulo tienen el color c.
inline int cuenta(int x0, int y0, int x1, int y1, unsigned c) {
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            n += getpixel(x, y) == c;
    return n;
}

inline void limpia(int color) {
    setfillstyle(SOLID_FILL, color);
    bar(0, 0, 639, 479);
}

// Dispositivo de prueba: cada lectura de los botones del raton toma el siguiente valor de la
// cola (0 cuando se acaba); los retardos no esperan, solo se suman.
struct DispositivoPrueba {
    static std::deque<int>& lecturas() {
        static std::deque<int> l;
        return l;
    }
    static long& dormido() {
        static long ms = 0;
        return ms;
    }
    static long& vacias() {
        static long n = 0;
        return n;
    }
    static int abre(const char**) { return 0; }
    static void espera() {
        // Una prueba mal planteada no se queda colgada: al cabo de mucho, un Esc.
        if (++vacias() > 200000) {
            ADD_FAILURE() << "espera sin fin";
            vacias() = 0;
            teclado_mete(27, 0);
        }
    }
    static void duerme(unsigned ms) { dormido() += ms; }
    static int64_t milisegundos() { return dormido(); }
    static void hora(struct tm* tm, int* c) {
        *tm = {};
        tm->tm_year = 100;
        tm->tm_mday = 1;
        if (c) *c = 0;
    }
    static int botones() {
        if (lecturas().empty()) {
            espera();
            return 0;
        }
        int b = lecturas().front();
        lecturas().pop_front();
        return b;
    }
    static void tono(int) {}
    static void cierra() {}
    static const Dispositivo* dispositivo() {
        static const Dispositivo d = {"prueba", abre,    espera, duerme, milisegundos,
                                      hora,     botones, tono,   cierra};
        return &d;
    }
};

// Pone el dispositivo de prueba y deja teclado y raton limpios; al terminar vuelve el de antes.
struct EntradaPrueba {
    const Dispositivo* anterior;
    EntradaPrueba() {
        anterior = dispositivo_actual;
        pon_dispositivo(DispositivoPrueba::dispositivo());
        DispositivoPrueba::lecturas().clear();
        DispositivoPrueba::dormido() = 0;
        DispositivoPrueba::vacias() = 0;
        vacia_teclado();
        raton_hay_controlador = 1;
        raton_reinicia();
    }
    ~EntradaPrueba() {
        vacia_teclado();
        raton = 0;
        pon_dispositivo(anterior);
    }
};

} // namespace kaluma
