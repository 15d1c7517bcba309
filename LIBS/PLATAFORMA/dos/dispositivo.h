// La interfaz pequena que cumple cada forma de ejecutarse (ventana SDL2, sin ventana con guion;
// las dos en dispositivos/, encima de este cuarto) y el estado que los servicios de la BIOS
// comparten con ellas: teclado, raton y reloj. Uso interno de la capa.
#pragma once
#include <cstdint>
#include <ctime>

// Lo que cada forma de ejecutarse ofrece al resto de la capa.
struct Dispositivo {
    const char* nombre;
    // Abre la pantalla grafica (la ventana); 0 si se pudo, o -1 con un mensaje en *motivo.
    int (*abre_pantalla)(const char** motivo);
    // El programa espera una entrada y no hay nada pendiente: deja pasar el tiempo, recoge la
    // entrada nueva. Nunca gira sin dormir en la ventana.
    void (*espera)(void);
    // delay(ms).
    void (*duerme)(unsigned milisegundos);
    // Milisegundos desde el arranque, en el reloj de este dispositivo.
    int64_t (*milisegundos)(void);
    // Hora local de este momento (la virtual sin ventana) y centesimas.
    void (*hora_local)(struct tm* tm, int* centesimas);
    // Botones del raton (bit 0 izquierdo, bit 1 derecho) en una lectura de la funcion 3; la
    // lectura cuenta como espera cuando no hay boton pulsado.
    int (*lee_botones)(void);
    // Un tono de f Hz (sound), o silencio con -1 (nosound).
    void (*tono)(int frecuencia);
    // Se cierra al terminar el proceso.
    void (*cierra)(void);
};

extern const Dispositivo* dispositivo_actual;
void pon_dispositivo(const Dispositivo* d);

// Punto comun de toda espera de entrada: llama a lo que un cuarto de arriba pidio hacer en cada
// espera, vuelca la pantalla de texto y llama a la espera del dispositivo.
void espera_entrada(void);
// Lo de arriba que se hace en cada espera de entrada (la impresion recoge sus ordenes acabadas y
// deja que el programa cuente un trabajo fallido); nulo, nada.
extern void (*al_esperar)(void);

// ---- Teclado (memoria de la BIOS de 15 teclas; se puede llenar desde otro hilo) ----
bool teclado_mete(uint8_t codigo, uint8_t scan); // false si la memoria esta llena
bool teclado_hay_tecla(void);                    // tambien la tecla devuelta y el 2.o byte

// ---- Raton: estado del controlador ----
void raton_pon_posicion(int x, int y); // pixels de pantalla; se acota al rango
void raton_posicion(int* x, int* y);
bool raton_visible(void);
void raton_reinicia(void);        // el controlador como recien cargado (para las pruebas)
extern int raton_hay_controlador; // 0: sin raton (la funcion 0 responde 0)
// Cambia con cada movimiento, forma o visibilidad del puntero (la ventana repinta entonces).
uint32_t raton_version(void);
// Dibuja el puntero, si esta visible, sobre una copia de los indices de color de la pantalla
// (ancho x alto, un byte por pixel): AND con la mascara de pantalla, XOR con la del cursor.
void raton_dibuja(uint8_t* indices, int ancho, int alto);

// ---- Reloj: el tic de 18,2 por segundo ----
// Numero de tics a los milisegundos t: floor(t * 18,2 / 1000).
inline int64_t tics_en(int64_t ms) {
    return ms * 182 / 10000;
}
// Llama una vez al manejador puesto en el vector 0x1C.
void tic_llama(void);

// Sin ventana el tiempo es virtual: la capa espera a las ordenes que lanza hasta que acaban,
// para que el resultado no dependa de lo rapida que sea la maquina.
extern bool tiempo_virtual;
