// Ayudas de las pruebas de alumnos-datos: un directorio temporal, la ejecucion de la
// herramienta y registros de antiguos alumnos escritos con el motor.
#pragma once
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ALUM_GST.h"
#include "BDatos.h"
#include "dos_ficheros.h"

namespace herramienta {

inline std::string lee(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline void escribe(const std::string& ruta, const std::string& bytes) {
    std::ofstream f(ruta, std::ios::binary);
    f << bytes;
}

inline bool existe(const std::string& ruta) {
    return access(ruta.c_str(), F_OK) == 0;
}

struct Dir {
    std::string ruta;
    Dir() {
        char plantilla[] = "/tmp/alumnos-datos-prueba-XXXXXX";
        ruta = mkdtemp(plantilla);
    }
    ~Dir() {
        if (!getenv("ALUMNOS_CONSERVA")) {
            std::string orden = "rm -rf '" + ruta + "'";
            if (std::system(orden.c_str())) {
            }
        }
    }
    std::string operator/(const std::string& rel) const { return ruta + "/" + rel; }
};

struct Resultado {
    int estado = -1;
    std::string salida, errores;
};

// Ejecuta la herramienta en dir con los argumentos (ya entrecomillados para la shell).
inline Resultado ejecuta(const Dir& dir, const std::string& argumentos,
                         const std::string& entrada = "/dev/null") {
    std::string fs = dir / ".salida", fe = dir / ".errores";
    const char* e = getenv("ALUMNOS_PRUEBA_DATOS_BIN");
    std::string programa = e && *e ? e : ALUMNOS_DATOS_BIN;
    // Los ajustes del papel, los del directorio de la prueba (config/alumnos/alumnos.conf).
    std::string orden = "cd '" + dir.ruta + "' && XDG_CONFIG_HOME='" + dir.ruta + "/config' '" +
                        programa + "' " + argumentos + " >'" + fs + "' 2>'" + fe + "' <'" +
                        entrada + "'";
    int st = std::system(orden.c_str());
    Resultado r;
    r.estado = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.salida = lee(fs);
    r.errores = lee(fe);
    unlink(fs.c_str());
    unlink(fe.c_str());
    return r;
}

inline AntiguosAlumnos ficha(int32_t codigo, const char* nombre, const char* apellidos) {
    AntiguosAlumnos r;
    memset(&r, 0, sizeof r);
    r.CodigoR = codigo;
    strncpy(r.Nombre, nombre, sizeof r.Nombre - 1);
    strncpy(r.Apellidos, apellidos, sizeof r.Apellidos - 1);
    return r;
}

// Escribe los registros, en orden, en dir/nombre con el motor.
inline void crea_registro(const Dir& dir, const std::string& nombre,
                          const std::vector<AntiguosAlumnos>& fichas) {
    dos_pon_directorios(dir.ruta, "");
    BDatos bd;
    bd.AbrirReg(nombre.c_str(), sizeof(AntiguosAlumnos));
    for (const AntiguosAlumnos& r : fichas)
        bd.InsReg(&r, bd.Registros() - 1, 1);
    bd.CerrarReg();
    dos_pon_directorios(".", "");
}

// Los registros vivos, en orden, leidos con el motor.
inline std::vector<AntiguosAlumnos> lee_registro(const Dir& dir, const std::string& nombre) {
    dos_pon_directorios(dir.ruta, "");
    BDatos bd;
    std::vector<AntiguosAlumnos> v;
    if (bd.AbrirReg(nombre.c_str(), sizeof(AntiguosAlumnos)) == 0) {
        AntiguosAlumnos r;
        for (long p = 0; p < bd.Registros() && bd.LeeReg(&r, p) == 0; p++)
            v.push_back(r);
        bd.CerrarReg();
    }
    dos_pon_directorios(".", "");
    return v;
}

inline int32_t lee32(const std::string& f, size_t d) {
    int32_t v;
    memcpy(&v, f.data() + d, 4);
    return v;
}
inline void pon32(std::string& f, size_t d, int32_t v) {
    memcpy(&f[d], &v, 4);
}

// Entrada de indice k de un fichero de registros de 1337 bytes, en bytes.
inline size_t entrada(size_t k) {
    return 245 + k * 1342;
}

} // namespace herramienta
