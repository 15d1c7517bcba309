// Dialogos y piezas de entrada: el campo de texto de una linea, la caja de mensajes y preguntas
// con sus iconos, el editor de comentarios de varias lineas y rutinas pequenas de formato.
#pragma once
#include "plataforma.h"
#include <cstdint>

// Campo de texto de una linea. s debe tener sitio para lmax + 1 bytes. numalp 0: cualquier
// codigo de 32 a 254; distinto de 0: solo digitos. Devuelve en el byte alto 1 si se salio con
// Esc y en el bajo (longitud final - 1) modulo 256.
int InputCadenaG(char far* s, int numalp, int lmax, int cc, int cf, int X0, int Y0, int X1, int Y1);

// Pitido corto: 440 Hz durante 50 ms.
void BEEP(void);

// Caja de dialogo unica. optar 0: mensaje; 3: aviso (se queda puesto hasta la siguiente
// llamada); otro (el programa usa 1): pregunta. Siguen el titulo y las lineas del cuerpo,
// cadenas terminadas en NUL, y al final un puntero nulo ((char*)0 o nullptr).
// Devuelve 1 para ACEPTAR y 0 para CANCELAR (y siempre 0 para los avisos).
int Optar(int optar, ...);
// Si hay una caja de Optar en pantalla (un aviso puesto, o una pregunta esperando).
bool CajaPuesta(void);

// Iconos de 18x18 valores de color; el 3 es transparente.
extern char led_off[18][18];
extern char led_on[18][18];
extern char flecha[18][18];

// Dibuja un icono en (x, y) con una de cuatro orientaciones (pos 1 a 4; otra no dibuja nada).
void ponicono(int x, int y, const char far (*matriz)[18], char pos);

// Texto con sombra de un pixel: en color 0 en (x, y) y en color 63 en (x + 1, y + 1).
void TextoDoble(int x, int y, const char far* texto);

// Editor de un bloque de Lineas + 1 lineas de Columnas + 1 bytes cada una, en sobrescritura.
// Y1 no se usa. Devuelve siempre 0.
int EditComentario(char far* Comentario, int Lineas, int Columnas, int cc, int cf, int X0, int Y0,
                   int X1, int Y1, int Inc);

// Numeros con separador de millares "." a la espanola. Inter_Chg: al menos 15 bytes.
void formatea_long(int32_t Numero, char far* Inter_Chg);
void formatea_u_long(uint32_t Numero, char far* Inter_Chg);

// Dia de la semana del dia 1 (lunes 0 ... domingo 6) y dias del mes Mes (1 a 12) del anyo
// Anyo. Devuelve 0, o 1 sin escribir nada si el mes no vale. Vale de 1988 a 2077.
int CalculaAjusteDias(char far* Ajuste, char far* DiasMes, char Mes, int Anyo);

// Grafico de barras en 3-D, una por valor. Las etiquetas no se dibujan.
void MuestraGraficas(int PosX, int PosY, int xWidth, int yWidth, int NDatos,
                     const int32_t far* Datos, const char far (*Mensajes)[12]);

// Pide una clave sin mostrar lo que se escribe; devuelve un buffer estatico de 16 bytes que la
// siguiente llamada sobrescribe.
char far* PideClave(const char far* LineaVentana, const char far* Comprobante);

// No hay clave de usuario: devuelve siempre 0.
char PideClaveUsuario(void);
