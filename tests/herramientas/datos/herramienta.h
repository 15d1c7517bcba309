// Ayudas de las pruebas de alumnos-datos: un directorio temporal, la ejecucion de la
// herramienta (con la ayuda comun de ejecucion.h) y registros de antiguos alumnos escritos con
// el motor.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "ALUM_GST_CAMPOS.h"
#include "BDatos.h"
#include "dos_ficheros.h"
#include "ejecucion.h"

namespace herramienta {

using ejecucion::existe;
using ejecucion::Resultado;

inline std::string lee(const std::string& ruta) {
    return ejecucion::lee_fichero(ruta);
}
inline void escribe(const std::string& ruta, const std::string& bytes) {
    ejecucion::escribe_fichero(ruta, bytes);
}

struct Dir : ejecucion::DirTemporal {
    Dir() : ejecucion::DirTemporal("alumnos-datos-prueba-") {}
};

// Ejecuta la herramienta en dir con los argumentos (ya entrecomillados para la shell).
inline Resultado ejecuta(const Dir& dir, const std::string& argumentos,
                         const std::string& entrada = "/dev/null") {
    ejecucion::Orden o;
    o.dir = dir.ruta;
    o.programa = ejecucion::del_entorno("ALUMNOS_PRUEBA_DATOS_BIN", ALUMNOS_DATOS_BIN);
    o.argumentos = argumentos;
    o.entrada = entrada;
    return ejecucion::ejecuta(o);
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
