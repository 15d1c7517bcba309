// Programa de eco para las pruebas de la capa: escribe en la salida cada tecla y cada clic
// que recibe, y pinta una marca por cada uno, para que un guion lo pueda comprobar; con "p" y "e"
// imprime, con "E" mira el estado de la impresora y con "A" y "C" empieza y acaba un trabajo.
#include "plataforma.h"

#include <cstdio>
#include <cstring>

namespace {

volatile long tics = 0;
manejador_interrupcion anterior = nullptr;

void tic(void) {
    tics = tics + 1;
    anterior();
}

int raton(int funcion, int cx = 0, int dx = 0, int* bx = nullptr) {
    REGS r{};
    r.x.ax = (unsigned short)funcion;
    r.x.cx = (unsigned short)cx;
    r.x.dx = (unsigned short)dx;
    int86(0x33, &r, &r);
    if (bx) *bx = r.x.bx;
    return r.x.ax | (r.x.cx << 16);
}

void lee_raton(int* b, int* x, int* y) {
    REGS r{};
    r.x.ax = 3;
    int86(0x33, &r, &r);
    *b = r.x.bx;
    *x = r.x.cx;
    *y = r.x.dx;
}

} // namespace

int ProgramaPrincipal(int argc, char* argv[]) {
    for (int i = 1; i < argc; i++)
        printf("arg %s\n", argv[i]);
    if (argc > 1 && strcmp(argv[1], "TEXTO") == 0) {
        // La pantalla de texto: bytes de la pagina 850.
        printf("Gesti\xA2n de antiguos alumnos \xA5\n");
        printf("tecla %d\n", getch());
        return 3;
    }
    int gd = VGA, gm = VGAHI;
    initgraph(&gd, &gm, "systm\\");
    if (graphresult() != grOk) {
        printf("sin grafico\n");
        return 1;
    }
    setfillstyle(SOLID_FILL, BLUE);
    bar(0, 0, 639, 479);
    int bx = 0;
    int ax = raton(0, 0, 0, &bx) & 0xFFFF;
    printf("raton %x %d\n", ax, bx);
    raton(7, 0, 639);
    raton(8, 0, 479);
    raton(4, 50, 50);
    raton(1);
    anterior = getvect(0x1C);
    setvect(0x1C, tic);

    int n = 0;
    for (;;) {
        int b, x, y;
        lee_raton(&b, &x, &y);
        if (b) {
            printf("clic %d %d %d\n", b, x, y);
            setfillstyle(SOLID_FILL, b == 1 ? YELLOW : LIGHTRED);
            bar(x - 2, y - 2, x + 2, y + 2);
            int lecturas = 0;
            do {
                lee_raton(&b, &x, &y);
                lecturas++;
            } while (b);
            printf("suelto tras %d\n", lecturas);
            continue;
        }
        if (!kbhit()) continue;
        int c = getch();
        bool ext = c == 0;
        if (ext) c = getch();
        printf(ext ? "tecla 0 %d\n" : "tecla %d\n", c);
        setfillstyle(SOLID_FILL, c & 15);
        bar(10 + (n % 60) * 10, 400 + (n / 60) * 10, 18 + (n % 60) * 10, 408 + (n / 60) * 10);
        n++;
        if (ext) continue;
        if (c == 'q') break;
        if (c == 's') {
            sound(440);
            delay(100);
            nosound();
        } else if (c == 't') {
            struct time t;
            struct date d;
            gettime(&t);
            getdate(&d);
            printf("hora %04d-%02d-%02d %02d:%02d:%02d.%02d tics %ld reloj %ld\n", d.da_year,
                   d.da_mon, d.da_day, t.ti_hour, t.ti_min, t.ti_sec, t.ti_hund, tics, reloj_dos());
        } else if (c == 'u') {
            printf("ungetch %d %d\n", ungetch('Z'), ungetch('Y'));
        } else if (c == 'v') {
            raton(1);
        } else if (c == 'h') {
            raton(2);
        } else if (c == 'd') {
            delay(1000);
        } else if (c == 'p') {
            // Un listado entero: el estado, y un trabajo con su principio y su final.
            printf("impresora %x\n", biosprint(2, 0, 0));
            impresion_empieza(stdprn);
            fprintf(stdprn, "Gesti\xA2n\r\n\f");
            impresion_acaba(stdprn);
        } else if (c == 'E') {
            printf("impresora %x\n", biosprint(2, 0, 0));
        } else if (c == 'A') {
            impresion_empieza(stdprn);
        } else if (c == 'C') {
            impresion_acaba(stdprn);
        } else if (c == 'e') {
            // Como las etiquetas: una linea, y mirar el teclado por si interrumpen (la tecla
            // se queda para el getch de despues).
            for (int i = 0; i < 5; i++) {
                fprintf(stdprn, "linea %d\r\n", i);
                kbhit();
            }
        } else if (c == 'k') {
            // Solo el teclado, sin leer el raton: un clic del guion no debe parar la entrada.
            long t0 = reloj_dos();
            while (!kbhit()) {
            }
            int k = getch();
            printf("solo teclado %d tras %ld tics\n", k, reloj_dos() - t0);
        } else if (c == 'g') {
            // Modo 13h de la BIOS y vuelta.
            REGS r{};
            r.x.ax = 0x13;
            int86(0x10, &r, &r);
            for (int i = 0; i < 64000; i++)
                MemoriaVGA[i] = (unsigned char)(i % 320);
        }
    }
    setvect(0x1C, anterior);
    closegraph();
    printf("fin\n");
    return 0;
}
