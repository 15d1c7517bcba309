// alumnos-datos etiquetas y plantillas: las etiquetas de un rango de fichas en PDF (o en el
// texto de la impresora), con el mismo maquetado y las mismas plantillas que el programa.
#pragma once
#include <string>

#include "datos_fichero.h"

struct PeticionEtiquetas {
    std::string salida;
    const std::string* plantilla = nullptr; // nulo: la de los ajustes
    const std::string* desde = nullptr;     // nulo: desde la primera ficha
    const std::string* hasta = nullptr;     // nulo: hasta la ultima
    const std::string* inicial = nullptr;   // nulo: la de los ajustes
};

// a: un registro de antiguos alumnos ya comprobado. Devuelve el estado de salida.
int orden_etiquetas(const Analisis& a, const PeticionEtiquetas& p);
int orden_plantillas(void);
