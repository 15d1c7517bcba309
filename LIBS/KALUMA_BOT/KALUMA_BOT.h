// Juego de objetos de pantalla: botones y marcos leidos de los ficheros de definicion de objetos
// (systm\*.img), su dibujo, el despachador de teclas y pulsaciones del raton, y la puesta en
// marcha del modo grafico y del raton.
#pragma once
#include <cstdio>

#include "plataforma.h"

// Un boton o un marco: 15 bytes sin relleno, en este orden.
#pragma pack(push, 1)
struct Kaluma_Boton {
    short Up;          // borde superior (y); centro y de un boton circular
    short Left;        // borde izquierdo (x); centro x de un boton circular
    short Down;        // borde inferior (y); negativo en un boton circular
    short Right;       // borde derecho (x); radio de un boton circular
    unsigned char Cdf; // color de la cara
    unsigned char Cb1; // color de la primera banda del bisel
    unsigned char Cb2; // color de la segunda banda del bisel
    signed char Ab;    // ancho del bisel; 2 o mas tambien dibuja el contorno negro
    signed char Pb;    // disposicion del bisel (2: banda 1 arriba y a la derecha)
    unsigned char Isc; // tecla normal en mayusculas, 0 para una tecla extendida
    unsigned char Sc;  // codigo de exploracion de una tecla extendida, 0 si no
};
#pragma pack(pop)
static_assert(sizeof(Kaluma_Boton) == 15, "Kaluma_Boton ocupa 15 bytes");

// Tabla de botones del ultimo fichero cargado.
extern int Secuencias;               // numero de secuencias de botones
extern int far* n_Botones_Secuencia; // entrada s-1: botones de la secuencia s
extern Kaluma_Boton far* Botones;    // todos los botones, en el orden del fichero
extern char memoria_asignada;        // 1 mientras se tienen las dos tablas

// Cargador. 0 bien, 5 sin memoria (o fichero que rompe las reglas), 6 no se pudo abrir,
// 7 no se pudo cerrar.
int carga_botones(const char far* f_datos);
int lee_objeto(FILE far* fichero);
long ObtenNumero(FILE far* handle, char far* ch);
int P_Sec(int numero);
void despliega_datos(void);
void Libera_Memoria(void);

// Dibujo.
extern const unsigned char NEGRO; // 0xF0: se dibuja como el color 0
extern void far* arrow;           // cara guardada del boton que se esta pulsando
extern char Push;                 // 1 solo mientras se dibuja una pulsacion

void Imprime_Boton(int D_Bord, Kaluma_Boton Bot_Imp);
void Imprime_Boton_i(Kaluma_Boton Bot_Imp);
void Deprime_Image(Kaluma_Boton Bot_Imp);
int Imprime_Estaticos(int Sec_st, const char far* file);
void Imprime_Secuencia(int Sec_num);
void Imprime_Bordes(int Sec_num, int Boton, int Color);

// Despachador. Resultado: 1..n el boton, 0 una pulsacion fuera de todo boton, -1 una tecla
// extendida sin boton (se devuelve su codigo al teclado), -2 una tecla normal sin boton (se
// devuelve en mayusculas).
int Comprueba_Secuencia(int Sec_num, int(far* UserPointer)(void));
int Espera_TeclaRaton(void);
void Anclar_Raton(void);
int ReComprueba_Secuencia(int Sec_num);

// Modo grafico y raton.
void Initialize(int GraphDriver, int GraphMode);
void ErrorOccurred(int errorcode);
void inicializa_raton_grafico(int x1, int y1, int x2, int y2);
void activa_raton(void);
void desactiva_raton(void);
void Carga_Puntero(void);
unsigned long ZQ_imagesize(int left, int top, int right, int bottom);

extern char raton;        // distinto de 0 si hay controlador de raton
extern char PunteroRaton; // forma del puntero: 0 la del controlador, 1 a 3 las nuestras
extern int x_raton, y_raton;
// Definicion del puntero para la funcion 9 del raton: palabras de 16 bits (el int del DOS),
// 0 a 15 la mascara de pantalla, 16 a 31 la del cursor; el bit 15 es el pixel de la izquierda.
extern unsigned short dir_raton[64];
extern char True_Push; // 1: la cara de un boton pulsado se desplaza
