// Servicios de la BIOS y del DOS que el programa usa aparte de los ficheros: llamadas a
// interrupciones (raton INT 33h, video INT 10h), vectores, teclado, reloj, altavoz e impresora.
#pragma once
#include <cstdio>

// Registros de una llamada a interrupcion. es_ptr hace de ES:DX (o ES:BX) cuando la llamada
// recibe una direccion: aqui los punteros son planos y no caben en un segmento de 16 bits.
struct WORDREGS {
    unsigned short ax, bx, cx, dx, si, di, cflag, flags;
};
struct BYTEREGS {
    unsigned char al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
    struct WORDREGS x;
    struct BYTEREGS h;
};
struct SREGS {
    unsigned short es, cs, ss, ds;
    const void* es_ptr;
};

// INT 33h (raton: funciones 0, 1, 2, 3, 4, 7, 8, 9 y 0x0F) e INT 10h (AX = 0013h, 0003h, 1012h).
int int86(int intno, union REGS* inregs, union REGS* outregs);
int int86x(int intno, union REGS* inregs, union REGS* outregs, struct SREGS* segregs);

// Vector del tic del reloj (0x1C, 18,2 veces por segundo). El anterior al primero es uno propio
// de la capa que no hace nada; el programa lo encadena llamandolo.
typedef void (*manejador_interrupcion)(void);
manejador_interrupcion getvect(int intno);
void setvect(int intno, manejador_interrupcion isr);

// Teclado: memoria de la BIOS de 15 teclas; una tecla extendida da 0 y luego su codigo.
int kbhit(void);
int getch(void);
int ungetch(int ch);      // una tecla de vuelta; devuelve ch, o EOF si ya habia una
void vacia_teclado(void); // vacia la memoria del teclado y la tecla devuelta

// Reloj: cuentas de 18,2 por segundo desde el arranque (el clock() del DOS; clock() de C mide
// el procesador, por eso otro nombre).
#define RELOJ_TCK 18.2
long reloj_dos(void);

struct time {
    unsigned char ti_min;
    unsigned char ti_hour;
    unsigned char ti_hund;
    unsigned char ti_sec;
};
struct date {
    int da_year;
    char da_day;
    char da_mon;
};
void gettime(struct time* t);
void getdate(struct date* d);

void delay(unsigned milisegundos);
void sound(unsigned frecuencia);
void nosound(void);

// Impresora: biosprint(2, 0, 0) da el estado del primer puerto paralelo (0x80 = lista).
int biosprint(int cmd, int abyte, int port);
// Flujo de la impresora del DOS: bytes sin traducir, nunca se cierra.
FILE* flujo_impresora(void);
#define stdprn (flujo_impresora())

// Un trabajo de impresion que no llego a la impresora: la orden acabo con un estado distinto de
// 0 o por una senal, o dejo de leer antes del final. Sus bytes quedan en un fichero del
// directorio de trabajo.
struct FalloImpresion {
    int estado;        // el estado de salida de la orden (-1: no se pudo lanzar)
    int senal;         // la senal que la acabo, o 0
    bool sin_leer;     // dejo de leer antes del final del trabajo
    char error[81];    // la ultima linea de su salida de errores, en la pagina 850
    char guardado[13]; // el fichero con los bytes del trabajo ("" si no se pudo guardar)
    char fichero[81];  // el fichero de impresion que no se pudo escribir ("": la impresora),
                       // con la causa en error
    bool cola;         // la cola de impresion del sistema no acepto el trabajo (causa en error)
};
// Quien cuenta los fallos al usuario: la capa lo llama en una espera de entrada de la pantalla
// grafica mientras quede alguno sin contar (nunca desde dentro de si mismo).
void impresora_avisa_con(void (*aviso)(void));
// Toma el fallo sin contar mas antiguo; false si no hay ninguno.
bool impresora_fallo(FalloImpresion* fallo);
