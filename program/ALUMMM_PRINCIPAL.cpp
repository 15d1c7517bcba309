// El main del programa DOS; solo esto, para que las pruebas puedan poner el suyo.
#include "ALUMMM.h"

int ProgramaPrincipal(int argc, char* argv[]) {
    ArrancaPrograma(argc, argv);
    MenuPrincipal();
    CierraPrograma();
    return 0;
}
