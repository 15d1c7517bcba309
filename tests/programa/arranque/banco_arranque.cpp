// Banco del arranque: arranca como el programa (grafico, paleta, raton, tic, fuente y
// configuracion) y, en vez del menu, deja pasar tics del reloj virtual y escribe las entradas 11
// y 13 de la paleta tras 1, 7, 8, 16 y 17 tics. Los argumentos llegan como al programa.
#include <cstdio>

#include "ALUMMM.h"

int ProgramaPrincipal(int argc, char* argv[]) {
    ArrancaPrograma(argc, argv);
    long inicio = reloj_dos();
    for (long tics : {1L, 7L, 8L, 16L, 17L}) {
        while (reloj_dos() - inicio < tics)
            delay(1);
        struct palettetype p;
        getpalette(&p);
        std::fprintf(stderr, "tic %ld: %d %d\n", tics, int(p.colors[11]), int(p.colors[13]));
    }
    CierraPrograma();
    return 0;
}
