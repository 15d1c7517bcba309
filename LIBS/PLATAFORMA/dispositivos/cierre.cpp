// Lo que el programa deja dicho para el cierre de la ventana a media edicion y para el aviso de
// los finales malos; la ventana lo usa (sin ventana no se cierra nada ni hay escritorio).
#include "cierre.h"

#include "dos_ficheros.h"
#include "sistema.h"

std::atomic<int> cierre_tecla{0};
std::atomic<FuncionCierre> cierre_guarda{nullptr};
void (*cierre_aviso)(const char* texto) = nullptr;

int tecla_al_cerrar(int codigo) {
    return cierre_tecla.exchange(codigo);
}

FuncionCierre guarda_al_cerrar(FuncionCierre guarda) {
    return cierre_guarda.exchange(guarda);
}

void aviso_final(const char* texto) {
    // Lo escrito en la pantalla de texto sale antes de la ventanita, que espera al usuario.
    sis_vacia_flujo(stdout);
    if (cierre_aviso) cierre_aviso(texto);
}

std::string ruta_completa(const char* ruta_dos) {
    std::string r = dos_ruta(ruta_dos);
    if (r.empty() || sis_es_absoluta(r)) return r;
    return sis_directorio_actual() + "/" + r;
}
