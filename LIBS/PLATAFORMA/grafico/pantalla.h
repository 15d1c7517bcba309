// Estado de la pantalla que comparten la biblioteca grafica (que dibuja) y los dispositivos (que
// muestran). Uso interno de la capa de plataforma.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

enum ModoPantalla { MODO_TEXTO = 0, MODO_640X480 = 1, MODO_320X200 = 2 };
constexpr int ANCHO_VGA = 640, ALTO_VGA = 480;
constexpr int ANCHO_13H = 320, ALTO_13H = 200;

extern std::atomic<int> pantalla_modo;

// El dispositivo dice si hay donde mostrar la pantalla; sin el (nullptr) se supone que si. Sin
// pantalla, initgraph falla como en una maquina sin tarjeta grafica.
extern bool (*pantalla_disponible)(void);

// Un indice de paleta (0 a 15) por pixel en el modo de 640x480. El modo 13h usa MemoriaVGA
// (grafico.h): alli cada byte nombra directamente uno de los 256 registros, sin las entradas.
extern uint8_t pantalla_pixels[ALTO_VGA][ANCHO_VGA];

// Dos niveles de paleta como en la VGA: 16 entradas que nombran un registro, y 256 registros de
// rojo, verde y azul de 6 bits. Atomicos: el manejador del tic cambia entradas desde otro hilo.
extern std::atomic<uint8_t> paleta_entradas[16];
extern std::atomic<uint8_t> paleta_registros[256][3];
void paleta_por_omision(void); // entradas y registros como tras poner el modo

// Quien escribe en pantalla_pixels o MemoriaVGA lo hace con este cerrojo tomado, y despues llama
// a pantalla_cambiada(); quien muestra lo toma para copiar.
extern std::mutex pantalla_cerrojo;
extern std::atomic<uint32_t> pantalla_version;
inline void pantalla_cambiada(void) {
    pantalla_version.fetch_add(1, std::memory_order_relaxed);
}

// 6 bits a 8 bits.
inline uint8_t componente_8bits(uint8_t v) {
    return uint8_t((v << 2) | (v >> 4));
}

// La pantalla tal como se ve ahora, en RGB de 8 bits (ancho*alto*3 bytes, a lo sumo 640x480):
// entrada -> registro -> color en este momento, y el puntero del raton encima si esta visible.
// En modo texto da una pantalla negra de 640x480. Definida con el raton (el dispositivo).
void pantalla_rgb(uint8_t* rgb, int* ancho, int* alto);

// Servicios de video de la BIOS (INT 10h), hechos por la biblioteca grafica y llamados desde
// int86: AH = 0 pone el modo (0x13 los 320x200 de 256 colores, 0x03 el texto de 80x25), y
// AX = 1012h carga un bloque de registros de color (3 bytes de 6 bits por registro).
void video_bios_modo(int modo);
void video_bios_registros(int primero, int cuantos, const uint8_t* rgb);

// Estado de dibujo de la biblioteca grafica, compartido entre sus ficheros (grafico*.cpp). Solo
// lo toca el hilo del programa. Colores ya reducidos a sus cuatro bits bajos.
extern int grafico_color, grafico_fondo;
extern int grafico_trama, grafico_color_relleno;
extern unsigned char grafico_trama_usuario[8];
extern int grafico_estilo_linea, grafico_grosor, grafico_modo_escritura;
extern unsigned grafico_patron_linea;
extern int grafico_cx, grafico_cy; // posicion actual
void grafico_pon_error(int codigo);

// Un pixel del modo de 640x480 recortado a la pantalla; con el cerrojo ya tomado.
inline void pantalla_pon(int x, int y, int color) {
    if (unsigned(x) < unsigned(ANCHO_VGA) && unsigned(y) < unsigned(ALTO_VGA))
        pantalla_pixels[y][x] = uint8_t(color & 15);
}
