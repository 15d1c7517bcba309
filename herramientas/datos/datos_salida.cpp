// Ficheros de salida que solo aparecen enteros.
#include "datos_salida.h"

#include <cerrno>

#include "sistema.h"

namespace {

int64_t escribe_fd(void* dato, const char* p, size_t n) {
    SalidaSegura* s = static_cast<SalidaSegura*>(dato);
    if (s->fallo) return -1;
    if (!sis_escribe_todo(s->fd, p, n)) {
        s->fallo = true;
        s->error = sis_texto_error(errno);
        return -1;
    }
    return int64_t(n);
}

void falla(SalidaSegura& s, int e) {
    if (!s.fallo) s.error = sis_texto_error(e);
    s.fallo = true;
}

} // namespace

std::string directorio_de(const std::string& ruta) {
    size_t barra = sis_ultima_barra(ruta);
    if (barra == std::string::npos) return ".";
    // La de un fichero de la raiz ("/x", "C:\\x") es la raiz, con su barra.
    std::string dir = ruta.substr(0, barra);
    if (dir.empty() || dir.back() == ':') return ruta.substr(0, barra + 1);
    return dir;
}

std::string nombre_de(const std::string& ruta) {
    size_t barra = sis_ultima_barra(ruta);
    return barra == std::string::npos ? ruta : ruta.substr(barra + 1);
}

bool salida_abre(SalidaSegura& s, const std::string& destino) {
    s = SalidaSegura();
    s.destino = destino;
    if (sis_es_enlace(destino)) {
        s.error = "es un enlace simbólico, y no se escribe a través de enlaces";
        return false;
    }
    InfoFichero info;
    if (sis_info(destino, info) && !info.normal) {
        s.error = info.directorio ? "es un directorio" : "no es un fichero normal";
        return false;
    }
    // Un nombre de paso que no exista: uno que dejo otra vez un corte se respeta.
    std::string carpeta = directorio_de(destino), temporal;
    s.fd = sis_crea_junto(carpeta, nombre_de(destino), "nuevo", temporal);
    if (s.fd < 0) {
        s.error = "no se puede crear " + destino + ".nuevo: " + sis_texto_error(errno);
        return false;
    }
    s.temporal = carpeta + "/" + temporal;
    s.f = sis_flujo_propio(&s, "w", {nullptr, escribe_fd, nullptr, nullptr});
    if (!s.f) {
        s.error = sis_texto_error(errno);
        sis_cierra(s.fd);
        sis_borra(s.temporal);
        return false;
    }
    return true;
}

bool salida_cierra(SalidaSegura& s, bool bien) {
    if (s.f && sis_vacia_flujo(s.f) != 0) falla(s, errno);
    if (s.f) sis_cierra_flujo(s.f);
    s.f = nullptr;
    if (!s.fallo && bien && !sis_sincroniza(s.fd)) falla(s, errno);
    if (s.fd >= 0 && !sis_cierra(s.fd)) falla(s, errno);
    s.fd = -1;
    if (!s.fallo && bien && !sis_renombra(s.temporal, s.destino)) falla(s, errno);
    if (s.fallo || !bien) {
        if (s.error.empty()) s.error = "no se acabó de escribir";
        sis_borra(s.temporal);
        return false;
    }
    // El nombre nuevo, tambien en el disco; si el sistema de ficheros no se deja, el fichero ya
    // esta en su sitio y solo se avisa.
    if (!sis_sincroniza_directorio(directorio_de(s.destino)))
        s.aviso = "el directorio de " + s.destino +
                  " no se pudo llevar al disco: " + sis_texto_error(errno);
    return true;
}
