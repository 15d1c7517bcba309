// Programa de prueba: arranca como el programa de verdad, carga los objetos de los modulos y
// entra directo en el editor del entorno; al salir de el cierra como el programa.
#include "ALUMMM.h"
#include "ALUM_CFG.h"
#include "KALUMA_BOT.h"

int ProgramaPrincipal(int argc, char* argv[]) {
    ArrancaPrograma(argc, argv);
    if (carga_botones("systm\\alum.img") != 0) Error(3, "Kaluma Boton, no pudo cargar los botones");
    ConfigurarEntorno();
    CierraPrograma();
    return 0;
}
