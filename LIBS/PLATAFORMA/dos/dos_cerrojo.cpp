// Cerrojo del directorio de datos: un fichero oculto dentro del directorio resuelto (no lo ve la
// busqueda de ficheros del DOS, que solo da nombres 8.3).
#include "dos_ficheros.h"

ResultadoCerrojo dos_cerrojo_datos(const std::string& directorio, Cerrojo& c, int& dueno) {
    dueno = -1;
    std::string real = sis_ruta_real(directorio);
    if (real.empty()) return CERROJO_FALLO;
    return sis_toma_cerrojo(real + "/" DOS_FICHERO_CERROJO, c, dueno);
}
