// Ayudas para las pruebas de la capa con el programa de eco (eco.cpp, ECO_BIN): un guion sin
// ventana, o argumentos propios sin --headless de por medio.
#pragma once
#include "escenario.h"

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace eco {

const std::string HORA = "2026-03-02 10:30:00";

inline escenario::Resultado guion(const escenario::DirTemporal& d, const std::string& guion,
                                  const std::string& extra = "") {
    return escenario::ejecuta(d, guion, extra, HORA, escenario::programa_propio(ECO_BIN));
}

// Ejecuta el eco con argumentos propios, en el directorio d y sin entrada.
inline escenario::Resultado con(const escenario::DirTemporal& d, const std::string& args) {
    std::string fsal = d / "salida.txt", ferr = d / "errores.txt";
    std::string orden = "cd '" + d.ruta + "' && '" + escenario::programa_propio(ECO_BIN) + "' " +
                        args + " >'" + fsal + "' 2>'" + ferr + "' </dev/null";
    int st = std::system(orden.c_str());
    escenario::Resultado r;
    r.estado = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.salida = escenario::lee_fichero(fsal);
    r.errores = escenario::lee_fichero(ferr);
    return r;
}

} // namespace eco
