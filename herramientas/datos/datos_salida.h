// Los ficheros que escribe la herramienta (CSV, etiquetas, la copia de repara): cada uno se
// escribe entero con otro nombre a su lado, creado de nuevo (nunca a traves de un enlace), se
// lleva al disco y solo entonces toma su nombre. Si algo falla, el fichero que habia sigue
// como estaba y el de paso se borra.
#pragma once
#include <cstdio>
#include <string>

struct SalidaSegura {
    std::string destino, temporal;
    int fd = -1;
    FILE* f = nullptr; // el flujo para escribir; sus fallos quedan en error
    bool fallo = false;
    std::string error; // la causa del primer fallo, en castellano
    std::string aviso; // escrito y en su sitio, pero algo que decir
};

// Crea el fichero de paso junto a destino. Se niega si destino es un enlace o algo que no es un
// fichero normal. false con s.error si no se puede.
bool salida_abre(SalidaSegura& s, const std::string& destino);
// bien: lo escrito es todo; entonces lo lleva al disco y lo pone en su sitio. false con s.error
// si no quedo (y entonces el destino sigue como estaba).
bool salida_cierra(SalidaSegura& s, bool bien);

// La carpeta y el nombre de una ruta ('/', y en Windows tambien '\\'); la carpeta de un nombre
// solo es "."; la de un fichero de la raiz, la raiz con su barra ("/", "C:\\").
std::string directorio_de(const std::string& ruta);
std::string nombre_de(const std::string& ruta);
