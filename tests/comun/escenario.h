// Ayudas de las pruebas de escenario: ejecutan build/alumnos sin ventana con un guion en un
// directorio de trabajo temporal y leen lo que dejo (ficheros, salida, estado, capturas PNG),
// con la ayuda comun de ejecucion.h.
#pragma once
#include <string>

#include "ejecucion.h"

namespace escenario {

using ejecucion::capturas_dir;
using ejecucion::color_ega;
using ejecucion::del_entorno;
using ejecucion::duerme_ms;
using ejecucion::escribe_fichero;
using ejecucion::existe;
using ejecucion::guarda_captura;
using ejecucion::Imagen;
using ejecucion::lee_fichero;
using ejecucion::lee_png;
using ejecucion::lista_directorio;
using ejecucion::Resultado;

inline std::string programa_alumnos() {
    return del_entorno("ALUMNOS_PRUEBA_BIN", ALUMNOS_BIN);
}
// Un programa propio de las pruebas (su ruta en esta compilacion). Con ALUMNOS_PRUEBA_PROGRAMAS,
// el del mismo nombre en ese directorio: la compilacion de Windows deja alli los suyos, cada uno
// por Wine.
inline std::string programa_propio(const std::string& ruta) {
    const char* dir = getenv("ALUMNOS_PRUEBA_PROGRAMAS");
    if (!dir || !*dir) return ruta;
    return std::string(dir) + "/" + ruta.substr(ruta.find_last_of('/') + 1);
}

// Directorio temporal propio, con datos/ dentro. Se borra al destruirse salvo que
// ALUMNOS_CONSERVA esté definida.
struct DirTemporal : ejecucion::DirTemporal {
    DirTemporal() : ejecucion::DirTemporal("alumnos-prueba-") { mkdir_p(ruta + "/datos"); }
};

// Escribe los ajustes del papel que el programa leera en el directorio de la prueba (ejecuta
// pone alli XDG_CONFIG_HOME).
inline void escribe_ajustes_papel(const DirTemporal& dir, const std::string& texto) {
    DirTemporal::mkdir_p(dir / "config/alumnos");
    escribe_fichero(dir / "config/alumnos/alumnos.conf", texto);
}

// Ejecuta el programa sin ventana. guion: el texto del guion. extra: más argumentos (ya
// entrecomillados para la shell). La hora virtual empieza en la dada. envoltura: una orden que
// lanza el programa (por ejemplo "timeout -s KILL 20"). La salida y los errores quedan en
// salida.txt y errores.txt del directorio.
inline Resultado ejecuta(const DirTemporal& dir, const std::string& guion,
                         const std::string& extra = "",
                         const std::string& hora = "2026-03-02 10:30:00",
                         const std::string& programa = programa_alumnos(),
                         const std::string& envoltura = "") {
    std::string fguion = dir / "guion.txt";
    escribe_fichero(fguion, guion);
    ejecucion::Orden o;
    o.dir = dir.ruta;
    o.programa = programa;
    o.argumentos = "--headless --script '" + fguion + "' --dir '" + dir.ruta + "' --time '" + hora +
                   "' " + extra;
    o.envoltura = envoltura;
    o.fichero_salida = "salida.txt";
    o.fichero_errores = "errores.txt";
    o.borra_salidas = false;
    return ejecucion::ejecuta(o);
}

// Pitidos del campo de entrada (440 Hz) que el programa anoto en su salida de errores.
inline size_t pitidos(const std::string& errores) {
    size_t n = 0;
    for (size_t i = errores.find("sonido 440"); i != std::string::npos;
         i = errores.find("sonido 440", i + 1))
        n++;
    return n;
}

} // namespace escenario
