// La ayuda y la version de los dos programas, como las ve quien los usa en un terminal: la
// ayuda cabe en 80 columnas y la version es la de esta compilacion, la misma en los dos.
#include <gtest/gtest.h>

#include <string>

#include "escenario.h"

namespace {

// Lo que escribe PROGRAMA ARGUMENTO en la salida estandar; el estado, en estado.
std::string Salida(const std::string& programa, const char* argumento, int& estado) {
    escenario::DirTemporal d;
    std::string orden = "cd '" + d.ruta + "' && '" + programa + "' " + argumento +
                        " >salida.txt 2>/dev/null </dev/null";
    int st = std::system(orden.c_str());
    estado = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::string s = escenario::lee_fichero(d / "salida.txt");
    std::string sin_cr;
    for (char c : s)
        if (c != '\r') sin_cr += c;
    return sin_cr;
}

// Columnas de una linea en UTF-8: una por caracter (ninguno de la ayuda es ancho).
size_t Columnas(const std::string& linea) {
    size_t n = 0;
    for (unsigned char c : linea)
        if ((c & 0xC0) != 0x80) n++;
    return n;
}

} // namespace

TEST(Ayuda, CabeEnOchentaColumnasYLaVersionEsLaDeLaCompilacion) {
    struct {
        const char* nombre;
        std::string programa;
    } programas[] = {
        {"alumnos", escenario::programa_alumnos()},
        {"alumnos-datos", escenario::del_entorno("ALUMNOS_PRUEBA_DATOS_BIN", ALUMNOS_DATOS_BIN)},
    };
    for (const auto& p : programas) {
        SCOPED_TRACE(p.nombre);
        int estado = -1;
        std::string ayuda = Salida(p.programa, "--help", estado);
        EXPECT_EQ(0, estado);
        EXPECT_NE(std::string::npos, ayuda.find(std::string("Uso: ") + p.nombre)) << ayuda;
        size_t inicio = 0, numero = 1;
        while (inicio < ayuda.size()) {
            size_t fin = ayuda.find('\n', inicio);
            if (fin == std::string::npos) fin = ayuda.size();
            std::string linea = ayuda.substr(inicio, fin - inicio);
            EXPECT_LE(Columnas(linea), 80u) << "linea " << numero << ": " << linea;
            inicio = fin + 1;
            numero++;
        }
        EXPECT_EQ(std::string(p.nombre) + " " ALUMNOS_VERSION "\n",
                  Salida(p.programa, "--version", estado));
        EXPECT_EQ(0, estado);
    }
}
