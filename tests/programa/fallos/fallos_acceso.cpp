// El programa de verdad con fallos del disco en datos/alum.dbf, por la tabla de acceso del motor.
// ALUMNOS_FALLO="sincroniza ERRNO": falla todo paso al disco; "lee ERRNO": falla toda lectura
// pasada la cabecera (sin proyeccion, para que la ordenacion lea por la tabla).
// ALUMNOS_CUENTA_PASOS=FICHERO: cuenta los pasos al disco de datos/alum.dbf y al salir deja el
// numero en FICHERO.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BDatos_es.h"

namespace {

std::string que;
int codigo = 0;

bool es_el_registro(int fd) {
    char enlace[64], ruta[4096];
    snprintf(enlace, sizeof enlace, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(enlace, ruta, sizeof ruta - 1);
    if (n <= 0) return false;
    ruta[n] = 0;
    size_t l = strlen(ruta);
    return l >= 9 && strcmp(ruta + l - 9, "/alum.dbf") == 0;
}

bool lee(int fd, void* buf, size_t n, int64_t desp) {
    if (que == "lee" && desp >= BD_TAM_CABECERA && es_el_registro(fd)) {
        errno = codigo;
        return false;
    }
    return bd_acceso_sistema.lee(fd, buf, n, desp);
}

bool sincroniza(int fd) {
    if (que == "sincroniza" && es_el_registro(fd)) {
        errno = codigo;
        return false;
    }
    return bd_acceso_sistema.sincroniza(fd);
}

char* proyecta(int fd, int64_t longitud) {
    if (que == "lee") return nullptr;
    return bd_acceso_sistema.proyecta(fd, longitud);
}

long pasos = 0;
std::string cuenta_en;

bool cuenta_paso(int fd) {
    if (es_el_registro(fd)) pasos++;
    return bd_acceso_sistema.sincroniza(fd);
}

void deja_cuenta() {
    FILE* f = fopen(cuenta_en.c_str(), "w");
    if (!f) return;
    fprintf(f, "%ld\n", pasos);
    fclose(f);
}

struct Pon {
    Pon() {
        const char* c = getenv("ALUMNOS_CUENTA_PASOS");
        if (c && *c) {
            cuenta_en = c;
            bd_acceso.sincroniza = cuenta_paso;
            atexit(deja_cuenta);
        }
        const char* f = getenv("ALUMNOS_FALLO");
        if (!f) return;
        char nombre[32] = "";
        if (sscanf(f, "%31s %d", nombre, &codigo) != 2) return;
        que = nombre;
        bd_acceso.lee = lee;
        bd_acceso.sincroniza = sincroniza;
        bd_acceso.proyecta = proyecta;
    }
} pon;

} // namespace
