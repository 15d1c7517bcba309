// Capturas PNG con libpng (sin fecha ni nada que cambie entre dos ejecuciones iguales).
#include "captura.h"

#include "pantalla.h"

#include <png.h>

#include <vector>

bool png_escribe(const std::string& ruta, const uint8_t* rgb, int ancho, int alto) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(ancho);
    img.height = png_uint_32(alto);
    img.format = PNG_FORMAT_RGB;
    int ok = png_image_write_to_file(&img, ruta.c_str(), 0, rgb, 0, nullptr);
    png_image_free(&img);
    return ok != 0;
}

bool captura_pantalla(const std::string& ruta) {
    std::vector<uint8_t> rgb(size_t(ANCHO_VGA) * ALTO_VGA * 3);
    int ancho = 0, alto = 0;
    pantalla_rgb(rgb.data(), &ancho, &alto);
    return png_escribe(ruta, rgb.data(), ancho, alto);
}
