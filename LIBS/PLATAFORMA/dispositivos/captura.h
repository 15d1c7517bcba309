// Imagen de la pantalla tal como se ve, en un fichero PNG RGB.
#pragma once
#include <cstdint>
#include <string>

bool png_escribe(const std::string& ruta, const uint8_t* rgb, int ancho, int alto);
// pantalla_rgb en un PNG (640x480, o 320x200 en el modo 13h).
bool captura_pantalla(const std::string& ruta);
