// Dispositivo de ventana (SDL2): la forma normal de ejecutarse en un escritorio.
#pragma once

// Pone en uso la ventana. escala: 0 para el mayor factor entero que quepa.
void ventana_usa(int escala);

// Un aviso en una ventanita del escritorio (texto UTF-8), para lo que impide arrancar; espera a
// que el usuario la cierre. Sin escritorio no hace nada.
void ventana_aviso(const char* texto);

// Para medir desde fuera de SDL: imagenes puestas en la ventana hasta ahora, y una tecla fisica
// (un codigo de scan de SDL) metida en la cola de eventos como si se pulsara.
unsigned ventana_imagenes(void);
void ventana_pulsa(int scancode_sdl);
