// Arranque y cierre del programa, en el orden fijo: grafico, paleta, raton, tic, fuente y
// configuracion; al salir, al reves, y las lineas de creditos en la pantalla de texto.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ALUMMM.h"
#include "ALUM_GST.h"
#include "BDatos_copias.h"
#include "KALUMA_BOT.h"
#include "papel.h"

const char LineasCreditos[4][80] = {
    "Registro de Antiguos Alumnos - equipo de desarrollo  ",
    "Correo electr\xA2nico: antiguos.alumnos@example.org     ",
    "P\xA0gina web: http://www.example.org/antiguos-alumnos  ",
    "                                                     ",
};

// El dia del reloj del programa (el de --time sin ventana), para las copias del dia.
static std::string FechaDelPrograma(void) {
    struct date d;
    getdate(&d);
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.da_year, d.da_mon, d.da_day);
    return b;
}

// Copia de las lineas que imprime el cierre.
static char CreditosSalida[4][80];

// Los tres registros de color que se retocan para los grises de la pantalla (15, 7 y 8).
void AjustaPaleta(void) {
    setrgbpalette(63, 56, 58, 59);
    setrgbpalette(7, 30, 37, 43);
    setrgbpalette(56, 24, 27, 30);
}

// Los campos de texto de la configuracion acaban siempre dentro de su sitio, aunque el fichero
// traiga uno sin terminar: quien los lea no pasa de su tamano.
static void TerminaTextosConfig(CONFIG& c) {
    c.Impresora.PrintTo[sizeof c.Impresora.PrintTo - 1] = 0;
    c.Impresora.Normal[sizeof c.Impresora.Normal - 1] = 0;
    c.Impresora.Condensado[sizeof c.Impresora.Condensado - 1] = 0;
    for (int i = 0; i < 4; i++) {
        c.Impresora.PrincipioTickets[i][25] = 0;
        c.Impresora.FinTickets[i][25] = 0;
    }
    c.Prot_fnt[sizeof c.Prot_fnt - 1] = 0;
    c.Vent_msg[sizeof c.Vent_msg - 1] = 0;
}

int ArrancaPrograma(int argc, char* argv[]) {
    std::memcpy(CreditosSalida, LineasCreditos, sizeof CreditosSalida);
    getdate(&FechaGestionActual);

    Initialize(VGA, VGAHI);
    AjustaPaleta();

    True_Push = 1;
    PunteroRaton = 1;
    inicializa_raton_grafico(0, 0, 639, 479);

    intvect = 1;
    for (int i = 1; i < argc; i++)
        if (argv[i] != nullptr && strcasecmp(argv[i], "/BLINK") == 0) intvect = 0;
    if (intvect == 1) {
        if (std::atexit(AnulaInterrupcion) != 0) {
            intvect = 0;
        } else {
            oldhandler = getvect(0x1C);
            setvect(0x1C, handler);
            IntVect.store(1);
        }
    }

    // A ceros: un fichero de fuente corto deja apagadas las letras que no trae.
    ptr_char = static_cast<unsigned char*>(std::calloc(4096, 1));
    if (ptr_char == nullptr) Error(6, "Error inicializando Memoria, fuentes");
    LeeFuentes(Config.Vent_msg);

    // Antes del primer cambio de cada dia, los tres ficheros en copias/AAAA-MM-DD.
    copias_activa(dos_directorio_trabajo(),
                  {"datos/alum.dbf", "datos/config.cfg", "datos/themes.cfg"},
                  ajustes_papel.dias_copias, FechaDelPrograma);
    if (BConfig.AbrirReg("datos\\config.cfg", 669) != 0) Error(1, BConfig.cError);
    if (BConfig.Registros() == 0) {
        BConfig.InsReg(&Config, 0, 1);
    } else {
        // Se lee aparte: un registro que no se puede leer entero deja los valores de fabrica.
        CONFIG leida;
        if (BConfig.LeeReg(&leida, 0) == 0) Config = leida;
    }
    TerminaTextosConfig(Config);
    // Un listado que no llegue a la impresora se cuenta en la siguiente espera.
    impresora_avisa_con(AvisoImpresion);
    return 0;
}

void CierraPrograma(void) {
    BConfig.CerrarReg();
    std::free(ptr_char);
    ptr_char = nullptr;
    AnulaInterrupcion();
    closegraph();
    for (int i = 0; i < 4; i++)
        std::printf("\n%s", CreditosSalida[i]);
    std::fflush(stdout);
}
