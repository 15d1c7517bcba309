// Un proceso que muere a mitad de una operacion deja un diario valido junto al fichero de
// verdad; alumnos-datos lo deshace antes de leerlo, y tambien antes de escribirlo. Con fork y
// la orden de la shell: solo en Linux (en Windows la prueba de cortes del programa no va).
#ifndef _WIN32
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "BDatos_es.h"
#include "modelo.h"

namespace {

const int32_t S = 1337;

std::string lee(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// El segundo paso al disco de la operacion (el del fichero, ya cambiado a medias): el proceso
// muere ahi.
int pasos = 0;
bool muere_al_segundo(int fd) {
    if (++pasos == 2) _exit(0);
    return bd_acceso_sistema.sincroniza(fd);
}

int herramienta(const DirPrueba& dir, const std::string& args, std::string& salida) {
    std::string f = dir / "salida.txt";
    int st = std::system(
        (std::string("'") + ALUMNOS_DATOS_BIN + "' " + args + " >'" + f + "' 2>&1 </dev/null")
            .c_str());
    salida = lee(f);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

} // namespace

TEST(DiarioHerramienta, DeshaceLaOperacionQueQuedoAMedias) {
    for (const char* orden : {"verifica", "compacta"}) {
        SCOPED_TRACE(orden);
        DirPrueba dir;
        {
            BDatos bd;
            ASSERT_EQ(bd.AbrirReg("datos\\alum.dbf", S), 0);
            std::string r((size_t)S, 'a');
            // Los bytes reservados de la ficha, a cero como los deja el programa.
            std::fill(r.begin() + 313, r.end(), '\0');
            for (int i = 0; i < 30; i++) {
                r[0] = (char)i;
                ASSERT_EQ(bd.InsReg(r.data(), bd.Registros() - 1, 1), 0);
            }
            ASSERT_EQ(bd.DelReg(3), 0);
        }
        const std::string ruta = dir / "datos/alum.dbf";
        const std::string antes = lee(ruta);
        pid_t p = fork();
        if (p == 0) {
            BDatos bd;
            if (bd.AbrirReg("datos\\alum.dbf", S) != 0) _exit(3);
            bd_acceso.sincroniza = muere_al_segundo;
            std::string r((size_t)S, 'z');
            std::fill(r.begin() + 313, r.end(), '\0');
            bd.InsReg(r.data(), 0, 0);
            _exit(4);
        }
        int st = 0;
        waitpid(p, &st, 0);
        ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
        ASSERT_TRUE(bd_diario_caliente(ruta));
        ASSERT_NE(lee(ruta), antes) << "el fichero tenia que quedar a medias";
        std::string salida;
        int e = herramienta(dir, std::string(orden) + " '" + ruta + "'", salida);
        EXPECT_EQ(e, 0) << salida;
        EXPECT_NE(salida.find("se ha deshecho"), std::string::npos) << salida;
        EXPECT_FALSE(bd_diario_caliente(ruta));
        if (std::string(orden) == "verifica") {
            EXPECT_EQ(lee(ruta), antes);
        }
    }
}
#endif
