// Ayudas para las pruebas de la capa con el programa de eco (eco.cpp, ECO_BIN): un guion sin
// ventana, o argumentos propios sin --headless de por medio.
#pragma once
#include "escenario.h"

#include <string>

namespace eco {

const std::string HORA = "2026-03-02 10:30:00";

inline escenario::Resultado guion(const escenario::DirTemporal& d, const std::string& guion,
                                  const std::string& extra = "") {
    return escenario::ejecuta(d, guion, extra, HORA, escenario::programa_propio(ECO_BIN));
}

// Ejecuta el eco con argumentos propios, en el directorio d y sin entrada.
inline escenario::Resultado con(const escenario::DirTemporal& d, const std::string& args) {
    ejecucion::Orden o;
    o.dir = d.ruta;
    o.programa = escenario::programa_propio(ECO_BIN);
    o.argumentos = args;
    o.ajustes_propios = false;
    o.fichero_salida = "salida.txt";
    o.fichero_errores = "errores.txt";
    o.borra_salidas = false;
    return ejecucion::ejecuta(o);
}

} // namespace eco
