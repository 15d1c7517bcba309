// Ajustes del papel: tamano de las paginas, plantilla de las etiquetas y etiqueta inicial, del
// fichero $XDG_CONFIG_HOME/alumnos/alumnos.conf (leido con ajustes.h) y de las opciones, que
// mandan sobre el fichero.
#pragma once
#include <string>

#include "plantillas.h"

struct AjustesPapel {
    const Papel* papel = &PAPEL_A4;
    std::string texto_plantilla = "3x8"; // nombre u ocho numeros, hasta papel_comprueba
    Plantilla plantilla = plantillas_con_nombre()[0]; // la de texto_plantilla, comprobada
    int inicial = 1;                                  // primera etiqueta libre de la hoja, desde 1
    int dias_copias = 30; // [copias] dias: cuantos dias se guardan las copias del dia (0: ninguna)
    // De donde vino cada valor, para decirlo si no vale ("FICHERO, linea N" o la opcion).
    std::string origen_plantilla, origen_inicial;
};

// Los de la sesion: los pone el arranque; los usan la impresora y el fichero de impresion.
extern AjustesPapel ajustes_papel;

// El fichero de configuracion: $XDG_CONFIG_HOME/alumnos/alumnos.conf o
// ~/.config/alumnos/alumnos.conf.
std::string papel_fichero_configuracion(void);

// Cada valor suelto; false con el motivo (UTF-8).
bool papel_pon_tamano(const std::string& v, AjustesPapel& a, std::string& motivo);
bool papel_pon_plantilla(const std::string& v, const std::string& origen, AjustesPapel& a,
                         std::string& motivo);
bool papel_pon_inicial(const std::string& v, const std::string& origen, AjustesPapel& a,
                       std::string& motivo);

bool papel_pon_dias_copias(const std::string& v, AjustesPapel& a, std::string& motivo);

// Lee el fichero, si existe. false con "FICHERO, linea N: motivo" en error.
bool papel_lee_configuracion(const std::string& ruta, AjustesPapel& a, std::string& error);
// Con todos los valores puestos: la plantilla en su papel y la etiqueta inicial en su hoja.
bool papel_comprueba(AjustesPapel& a, std::string& error);
