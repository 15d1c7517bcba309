// Biblioteca grafica de estilo BGI de la capa de plataforma: modo 640x480 de 16 colores, el modo
// 320x200 de 256 colores de la BIOS, paleta de dos niveles, primitivas, imagenes y tipos de letra.
// Escrita por nosotros; solo reproduce los nombres y efectos de las llamadas que el programa usa.
#pragma once

// Controladores y modos.
enum { DETECT = 0, VGA = 9 };
enum { VGALO = 0, VGAMED = 1, VGAHI = 2 };

// Resultados de graphresult.
enum {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
    grNoLoadMem = -5,
    grInvalidMode = -10,
    grError = -11,
    grInvalidFont = -13
};

// Colores de 16 colores.
enum {
    BLACK,
    BLUE,
    GREEN,
    CYAN,
    RED,
    MAGENTA,
    BROWN,
    LIGHTGRAY,
    DARKGRAY,
    LIGHTBLUE,
    LIGHTGREEN,
    LIGHTCYAN,
    LIGHTRED,
    LIGHTMAGENTA,
    YELLOW,
    WHITE
};

// Tramas de relleno 0 a 11.
enum {
    EMPTY_FILL,
    SOLID_FILL,
    LINE_FILL,
    LTSLASH_FILL,
    SLASH_FILL,
    BKSLASH_FILL,
    LTBKSLASH_FILL,
    HATCH_FILL,
    XHATCH_FILL,
    INTERLEAVE_FILL,
    WIDE_DOT_FILL,
    CLOSE_DOT_FILL,
    USER_FILL
};

enum { SOLID_LINE = 0, DOTTED_LINE = 1, CENTER_LINE = 2, DASHED_LINE = 3, USERBIT_LINE = 4 };
enum { NORM_WIDTH = 1, THICK_WIDTH = 3 };

// Tipos de letra: 0 el mapa de bits 8x8, 2 el pequeno de trazos.
enum { DEFAULT_FONT = 0, TRIPLEX_FONT = 1, SMALL_FONT = 2, SANS_SERIF_FONT = 3, GOTHIC_FONT = 4 };
enum { HORIZ_DIR = 0, VERT_DIR = 1 };
enum { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2 };
enum { BOTTOM_TEXT = 0, TOP_TEXT = 2 };

// Modos de putimage.
enum { COPY_PUT = 0, XOR_PUT = 1, OR_PUT = 2, AND_PUT = 3, NOT_PUT = 4 };

struct textsettingstype {
    int font;
    int direction;
    int charsize;
    int horiz;
    int vert;
};

struct fillsettingstype {
    int pattern;
    int color;
};

struct linesettingstype {
    int linestyle;
    unsigned upattern;
    int thickness;
};

struct palettetype {
    unsigned char size;
    signed char colors[16];
};

// Modo y errores.
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
int graphresult(void); // devuelve el ultimo error y lo pone a grOk
const char* grapherrormsg(int errorcode);
void closegraph(void);
void restorecrtmode(void);
void setgraphmode(int mode);
int getgraphmode(void);
int getmaxx(void);
int getmaxy(void);
int getmaxcolor(void);
void cleardevice(void);

// Paleta: 16 entradas que nombran uno de 256 registros de color RGB de 6 bits.
void setpalette(int colornum, int color); // se puede llamar desde el manejador del tic
void setallpalette(const struct palettetype* palette);
void getpalette(struct palettetype* palette);
void getdefaultpalette(struct palettetype* palette);
void setrgbpalette(int colornum, int red, int green, int blue);

// Atributos.
void setcolor(int color);
int getcolor(void);
void setbkcolor(int color);
int getbkcolor(void);
void setfillstyle(int pattern, int color);
void setfillpattern(const char* upattern, int color); // 8 bytes, bit 7 a la izquierda
void getfillpattern(char* pattern);
void getfillsettings(struct fillsettingstype* fillinfo);
void setlinestyle(int linestyle, unsigned upattern, int thickness);
void getlinesettings(struct linesettingstype* lineinfo);
void setwritemode(int mode);

// Primitivas. Todo se recorta a la pantalla; nunca se escribe fuera de la memoria de video.
void putpixel(int x, int y, int color);
unsigned getpixel(int x, int y);
void line(int x1, int y1, int x2, int y2);
void lineto(int x, int y);
void moveto(int x, int y);
int getx(void);
int gety(void);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom); // esquinas incluidas, sin contorno
void bar3d(int left, int top, int right, int bottom, int depth, int topflag);
void circle(int x, int y, int radius);
void arc(int x, int y, int stangle, int endangle, int radius);
void pieslice(int x, int y, int stangle, int endangle, int radius);
void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius);
void fillellipse(int x, int y, int xradius, int yradius);
void drawpoly(int numpoints, const int* polypoints);
void fillpoly(int numpoints, const int* polypoints); // contorno en el color de dibujo
void floodfill(int x, int y, int border);

// Imagenes: ancho (2 bytes), alto (2 bytes) y un byte por pixel.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, void* bitmap);
void putimage(int left, int top, const void* bitmap, int op);

// Texto.
void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);
void gettextsettings(struct textsettingstype* texttypeinfo);
void outtextxy(int x, int y, const char* textstring);
void outtext(const char* textstring);
int textwidth(const char* textstring);
int textheight(const char* textstring);

// Modo 13h de la BIOS (320x200, 256 colores): memoria de video lineal en el segmento A000h.
// Tiene 65536 bytes como el segmento, para que una escritura que pase del pixel 63999 no salga
// de la memoria; solo se muestran los 64000 primeros.
extern unsigned char MemoriaVGA[65536];
