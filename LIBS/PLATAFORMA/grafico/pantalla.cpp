// La pantalla compartida: sus pixeles, su modo, la paleta y la cuenta de cambios que mira la
// ventana.
#include "pantalla.h"

std::atomic<int> pantalla_modo{MODO_TEXTO};
bool (*pantalla_disponible)(void) = nullptr;
uint8_t pantalla_pixels[ALTO_VGA][ANCHO_VGA];
std::atomic<uint8_t> paleta_entradas[16];
std::atomic<uint8_t> paleta_registros[256][3];
std::mutex pantalla_cerrojo;
std::atomic<uint32_t> pantalla_version{0};

void paleta_por_omision(void) {
    static const uint8_t entradas[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int i = 0; i < 16; i++)
        paleta_entradas[i] = entradas[i];
    // Registros 0 a 63: los 64 colores EGA (bits rgbRGB: primario 0x2A, secundario 0x15).
    for (int r = 0; r < 256; r++) {
        int v = r & 63;
        uint8_t rgb[3] = {0, 0, 0};
        if (r < 64) {
            rgb[0] = uint8_t(((v >> 2) & 1) * 0x2A + ((v >> 5) & 1) * 0x15);
            rgb[1] = uint8_t(((v >> 1) & 1) * 0x2A + ((v >> 4) & 1) * 0x15);
            rgb[2] = uint8_t((v & 1) * 0x2A + ((v >> 3) & 1) * 0x15);
        }
        for (int c = 0; c < 3; c++)
            paleta_registros[r][c] = rgb[c];
    }
    pantalla_cambiada();
}
