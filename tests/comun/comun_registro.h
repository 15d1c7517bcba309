// Ayudas de las pruebas de la pantalla de fichas y de los listados: registros de prueba
// escritos con el motor, lectura del registro despues de la ejecucion y el programa directo.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ALUM_GST.h"
#include "BDatos.h"
#include "dos_ficheros.h"
#include "escenario.h"

namespace registro {

inline AntiguosAlumnos Alumno(const std::string& nombre, const std::string& apellidos = "",
                              const std::string& direccion = "", const std::string& telefono = "") {
    AntiguosAlumnos a;
    std::memset(&a, 0, sizeof a);
    std::strncpy(a.Nombre, nombre.c_str(), sizeof a.Nombre - 1);
    std::strncpy(a.Apellidos, apellidos.c_str(), sizeof a.Apellidos - 1);
    std::strncpy(a.Direccion, direccion.c_str(), sizeof a.Direccion - 1);
    std::strncpy(a.Telefono1, telefono.c_str(), sizeof a.Telefono1 - 1);
    return a;
}

// n alumnos llamados N0, N1, ...
inline std::vector<AntiguosAlumnos> Numerados(int n) {
    std::vector<AntiguosAlumnos> v;
    for (int i = 0; i < n; i++)
        v.push_back(Alumno("N" + std::to_string(i), "APELLIDO"));
    return v;
}

// Escribe datos\alum.dbf en el directorio de trabajo dado.
inline void EscribeRegistro(const escenario::DirTemporal& dir,
                            const std::vector<AntiguosAlumnos>& v) {
    dos_pon_directorios(dir.ruta, ALUMNOS_INSTALACION);
    BDatos b;
    ASSERT_EQ(0, b.AbrirReg("datos\\alum.dbf", 1337)) << b.cError;
    for (size_t i = 0; i < v.size(); i++)
        ASSERT_EQ(0, b.InsReg(&v[i], i == 0 ? 0 : long(i) - 1, i == 0 ? 0 : 1));
    b.CerrarReg();
}

// Los registros del fichero en su orden.
inline std::vector<AntiguosAlumnos> LeeRegistro(const escenario::DirTemporal& dir) {
    dos_pon_directorios(dir.ruta, ALUMNOS_INSTALACION);
    std::vector<AntiguosAlumnos> v;
    BDatos b;
    if (b.AbrirReg("datos\\alum.dbf", 1337) != 0) return v;
    for (long i = 0; i < b.Registros(); i++) {
        AntiguosAlumnos a;
        if (b.LeeReg(&a, i) == 0) v.push_back(a);
    }
    b.CerrarReg();
    return v;
}

inline std::vector<std::string> Nombres(const std::vector<AntiguosAlumnos>& v) {
    std::vector<std::string> n;
    for (const auto& a : v)
        n.push_back(std::string(a.Nombre, strnlen(a.Nombre, 16)));
    return n;
}

// Ejecuta el programa que entra directo en la pantalla de fichas (o en un listado).
inline escenario::Resultado Ejecuta(const escenario::DirTemporal& dir, const std::string& guion,
                                    const std::string& extra = "") {
    return escenario::ejecuta(dir, guion, extra, "2026-03-02 10:30:00",
                              escenario::programa_propio(REGISTRO_BIN));
}

// Cada sondeo del teclado entre etiqueta y etiqueta (o linea y linea) toma un paso del guion:
// unas esperas para que ninguna tecla llegue antes de tiempo.
inline std::string Esperas(int n) {
    std::string s;
    for (int i = 0; i < n; i++)
        s += "wait 1\n";
    return s;
}

// Ruta de una captura dentro del directorio de la prueba.
inline std::string Captura(const escenario::DirTemporal& dir, const std::string& nombre) {
    return dir / nombre;
}

} // namespace registro
