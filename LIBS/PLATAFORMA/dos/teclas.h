// Los codigos de teclado de la BIOS, por su nombre. getch da el codigo de la tecla; una tecla
// extendida (cursores, F1..F12, ...) da primero TECLA_EXTENDIDA y despues su codigo EXT_.
#pragma once

// Codigo de la tecla: el primer byte que da getch.
enum {
    TECLA_EXTENDIDA = 0, // lo que sigue es el codigo de una tecla extendida
    TECLA_RETROCESO = 8,
    TECLA_TAB = 9,
    TECLA_INTRO = 13,
    TECLA_ESC = 27,
};

// Segundo byte de una tecla extendida (su codigo de exploracion). Las pantallas que mueven la
// seleccion lo comparan tambien con TECLA_TAB, que ninguna tecla extendida da: asi lo hacia el
// programa y asi se queda.
enum {
    EXT_MAYTAB = 15, // Mayusculas+Tab
    EXT_F1 = 59,
    EXT_F2 = 60,
    EXT_F3 = 61,
    EXT_F4 = 62,
    EXT_F5 = 63,
    EXT_F6 = 64,
    EXT_F7 = 65,
    EXT_F8 = 66,
    EXT_F9 = 67,
    EXT_F10 = 68,
    EXT_INICIO = 71,
    EXT_ARRIBA = 72,
    EXT_REPAG = 73,
    EXT_IZQUIERDA = 75,
    EXT_DERECHA = 77,
    EXT_FIN = 79,
    EXT_ABAJO = 80,
    EXT_AVPAG = 81,
    EXT_INSERTAR = 82,
    EXT_SUPRIMIR = 83,
    EXT_F11 = 133,
    EXT_F12 = 134,
};

// Codigo de exploracion de las teclas normales: la BIOS lo guarda junto al de la tecla.
enum {
    SCAN_ESC = 1,
    SCAN_RETROCESO = 14,
    SCAN_TAB = 15,
    SCAN_INTRO = 28,
};
