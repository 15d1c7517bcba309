// Programa de prueba: arranca como el programa de verdad, carga los objetos de los modulos y
// entra directo en la pantalla de fichas, o en un listado segun el argumento (/ETIQUETAS,
// /NOMBRES, /BANCOS); al terminar cierra como el programa.
#include <strings.h>

#include "ALUMMM.h"
#include "ALUMMM_ETQ.h"
#include "ALUM_GST.h"
#include "KALUMA_BOT.h"

static bool Argumento(int argc, char* argv[], const char* nombre) {
    for (int i = 1; i < argc; i++)
        if (argv[i] != nullptr && strcasecmp(argv[i], nombre) == 0) return true;
    return false;
}

int ProgramaPrincipal(int argc, char* argv[]) {
    ArrancaPrograma(argc, argv);
    if (carga_botones("systm\\alum.img") != 0) Error(3, "Kaluma Boton, no pudo cargar los botones");
    bool nombres = Argumento(argc, argv, "/NOMBRES"), bancos = Argumento(argc, argv, "/BANCOS");
    if (Argumento(argc, argv, "/ETIQUETAS")) {
        // El panel de estado del menu abre y cierra el registro al empezar: las etiquetas
        // ofrecen la cuenta de esa vez.
        if (dos_access("datos\\alum.dbf", 0) == 0 && BAlum.AbrirReg("datos\\alum.dbf", 1337) == 0)
            BAlum.CerrarReg();
        ImprimeEtiquetas();
    } else if (nombres || bancos) {
        if (BAlum.AbrirReg("datos\\alum.dbf", 1337) != 0) Error(1, BAlum.cError);
        ImprimeNombrees(nombres ? 1 : 3);
        BAlum.CerrarReg();
    } else {
        GstAlumnos();
    }
    CierraPrograma();
    return 0;
}
