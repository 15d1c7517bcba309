// Salida por error fatal: la linea fija, la de cada codigo (ninguna por encima de 3), el mensaje
// con su "_", el estado de salida y el vector del tic repuesto antes de terminar.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "ALUMMM.h"

namespace {

std::string Salida() {
    char ruta[] = "/tmp/alumnos-error-XXXXXX";
    int fd = mkstemp(ruta);
    if (fd >= 0) close(fd);
    return ruta;
}

// Al final de todo, tras la salida de Error: si el tic sigue en el manejador del programa.
void DiceElVector() {
    std::printf("|%s", getvect(0x1C) == handler ? "tic puesto" : "tic repuesto");
    std::fflush(stdout);
}

} // namespace

TEST(Error, LineaDeCadaCodigoEstadoYTicRepuesto) {
    // Un codigo que no vale como estado (el 0, o fuera de 1 a 255) acaba con el suyo propio:
    // nunca con 0, como una ejecucion buena.
    const struct {
        int codigo;
        const char* linea;
        int estado;
    } casos[] = {
        {0, "\n Error Desconocido ", ESTADO_ERROR_SIN_CODIGO},
        {1, "\n BDatos gener\xA2 el error de salida. |ERROR DE ACCESO| ", 1},
        {2, "\n Kaluma Boton gener\xA2 el error de salida ", 2},
        {3, "\n Fall\xA2 en alg\xA3n punto del men\xA3 principal", 3},
        {4, "", 4},
        {6, "", 6},
        {256, "", ESTADO_ERROR_SIN_CODIGO},
    };
    for (const auto& c : casos) {
        std::string ruta = Salida();
        EXPECT_EXIT(
            {
                if (std::freopen(ruta.c_str(), "w", stdout) == nullptr) std::_Exit(99);
                std::atexit(DiceElVector);
                ptr_char = nullptr;
                intvect = 1;
                oldhandler = getvect(0x1C);
                setvect(0x1C, handler);
                Error(c.codigo, "Memoria insuficiente");
            },
            ::testing::ExitedWithCode(c.estado), "")
            << c.codigo;
        std::ifstream f(ruta, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        std::remove(ruta.c_str());
        EXPECT_EQ("\nSe produjo un codigo de error " + std::to_string(c.codigo) +
                      ", subcodigo no disponible " + c.linea +
                      "\n> Memoria insuficiente_|tic repuesto",
                  ss.str())
            << c.codigo;
    }
}
