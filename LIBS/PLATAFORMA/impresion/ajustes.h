// Lector del fichero de ajustes (alumnos.conf), el mismo en Linux y en Windows: lineas
// [seccion], clave = valor (o clave: valor) y comentarios que empiezan por ; o # (y, tras un
// blanco, un ; hasta el final de la linea). Estricto: cada linea es una linea (una sangrada no
// sigue a la anterior), como mucho 4096 bytes, ninguna seccion ni clave dos veces, y una seccion o
// una clave que no se conoce es un error. Cada seccion es una tabla de sus claves; quien lee da
// las secciones que conoce (las de alumnos.conf, en papel_lee_configuracion).
#pragma once
#include <cstddef>
#include <string>
#include <vector>

const size_t AJUSTES_LINEA_MAXIMA = 4096;

// Una clave: su nombre (en minusculas) y lo que hace con el valor; false con el motivo (UTF-8).
// origen es "FICHERO, línea N", para quien quiera decirlo despues; destino, el de la seccion.
struct ClaveAjustes {
    const char* nombre;
    bool (*pon)(const std::string& valor, const std::string& origen, void* destino,
                std::string& motivo);
};

struct SeccionAjustes {
    const char* nombre; // en minusculas, sin corchetes
    const ClaveAjustes* claves;
    size_t n;
    void* destino = nullptr;
};

// Lee el texto de un fichero de ajustes con las secciones dadas. false con "RUTA, línea N:
// motivo" en error, en la primera linea que no vale (no se sigue).
bool ajustes_lee_texto(const std::string& texto, const std::string& ruta,
                       const std::vector<SeccionAjustes>& secciones, std::string& error);
// Lo mismo de un fichero; sin fichero, nada que leer (true).
bool ajustes_lee_fichero(const std::string& ruta, const std::vector<SeccionAjustes>& secciones,
                         std::string& error);

// Un numero entero sin signo en decimal (solo cifras, como mucho maximo); false si no lo es.
bool ajustes_entero(const std::string& v, long maximo, long& n);
