// Guion de entrada del modo sin ventana: una orden por linea (key, type, click, rclick, move,
// wait, shot). Se lee y comprueba entero antes de ejecutar nada.
#pragma once
#include <string>
#include <vector>

struct OrdenGuion {
    enum Tipo { TECLA, CLIC, CLIC_DERECHO, MUEVE, ESPERA, CAPTURA } tipo;
    int linea;
    int a, b;            // TECLA: codigo y scan; CLIC, MUEVE: x e y; ESPERA: milisegundos
    std::string fichero; // CAPTURA: ruta ya completa
};

// Traduce el texto de un guion. nombre: para los mensajes; base: directorio contra el que se
// completan las rutas relativas de shot. false con el mensaje (que nombra la linea) en error.
bool guion_analiza(const std::string& texto, const std::string& nombre, const std::string& base,
                   std::vector<OrdenGuion>& ordenes, std::string& error);
// Lee el fichero y lo traduce; un fichero que no se puede leer es un error.
bool guion_lee(const std::string& ruta, const std::string& base, std::vector<OrdenGuion>& ordenes,
               std::string& error);
