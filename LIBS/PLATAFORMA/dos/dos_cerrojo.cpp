// Cerrojo del directorio de datos: un fichero oculto dentro del directorio resuelto (no lo ve la
// busqueda de ficheros del DOS, que solo da nombres 8.3).
#include "dos_ficheros.h"

ResultadoCerrojo dos_cerrojo_datos(const std::string& directorio, const std::string& quien,
                                   Cerrojo& c, DuenoCerrojo& dueno) {
    dueno = DuenoCerrojo();
    std::string real = sis_ruta_real(directorio);
    if (real.empty()) return CERROJO_FALLO;
    return sis_toma_cerrojo(real + "/" DOS_FICHERO_CERROJO, quien, c, dueno);
}

std::string dos_dueno_cerrojo(const DuenoCerrojo& dueno) {
    std::string d;
    if (dueno.quien.empty() || dueno.quien == DOS_QUIEN_PROGRAMA)
        d = "otra copia del programa";
    else
        d = dueno.quien;
    if (dueno.proceso > 0) d += " (proceso " + std::to_string(dueno.proceso) + ")";
    return d;
}
