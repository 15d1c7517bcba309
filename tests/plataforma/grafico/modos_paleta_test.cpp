// Modos, errores y paleta de dos niveles.
#include "comun_grafico.h"

#include <string>

namespace {
bool sin_pantalla(void) {
    return false;
}
bool con_pantalla(void) {
    return true;
}

// Color que se ve para un indice de 16 colores: entrada -> registro -> RGB de 6 bits.
unsigned visto(int indice) {
    int r = paleta_entradas[indice];
    return unsigned(paleta_registros[r][0] << 16 | paleta_registros[r][1] << 8 |
                    paleta_registros[r][2]);
}
} // namespace

TEST_F(Grafico, InitgraphPoneElModoYLosValoresPorOmision) {
    EXPECT_EQ(pantalla_modo.load(), MODO_640X480);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 479);
    EXPECT_EQ(getmaxcolor(), 15);
    EXPECT_EQ(getgraphmode(), VGAHI);
    EXPECT_EQ(getcolor(), WHITE);
    struct textsettingstype t;
    gettextsettings(&t);
    EXPECT_EQ(t.font, DEFAULT_FONT);
    EXPECT_EQ(t.horiz, LEFT_TEXT);
    EXPECT_EQ(t.vert, TOP_TEXT);
    static const int entradas[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(paleta_entradas[i].load(), entradas[i]);
    // Registros EGA: 0x2A por el bit primario y 0x15 por el secundario.
    EXPECT_EQ(visto(LIGHTGRAY), 0x2A2A2Au);
    EXPECT_EQ(visto(BROWN), 0x2A1500u);
    EXPECT_EQ(visto(WHITE), 0x3F3F3Fu);
    EXPECT_EQ(visto(DARKGRAY), 0x151515u);
    // La pantalla empieza limpia aunque se hubiera dibujado antes.
    putpixel(3, 3, WHITE);
    int gd = DETECT, gm = 0;
    initgraph(&gd, &gm, "");
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(gd, VGA);
    EXPECT_EQ(gm, VGAHI);
    EXPECT_EQ(px(3, 3), 0);
}

TEST_F(Grafico, SinPantallaElModoNoArranca) {
    pantalla_disponible = sin_pantalla;
    closegraph();
    int gd = VGA, gm = VGAHI;
    initgraph(&gd, &gm, "systm\\");
    int e = graphresult();
    EXPECT_NE(e, grOk);
    EXPECT_EQ(graphresult(), grOk); // leerlo lo borra
    EXPECT_NE(std::string(grapherrormsg(e)).find("pantalla"), std::string::npos);
    EXPECT_EQ(pantalla_modo.load(), MODO_TEXTO);
    pantalla_disponible = con_pantalla;
    gd = VGA;
    initgraph(&gd, &gm, "systm\\");
    EXPECT_EQ(graphresult(), grOk);
    pantalla_disponible = nullptr;
    // Otro controlador u otro modo no sirven.
    gd = 3;
    gm = VGAHI;
    initgraph(&gd, &gm, "");
    EXPECT_EQ(graphresult(), grInvalidDriver);
    gd = VGA;
    gm = VGALO;
    initgraph(&gd, &gm, "");
    EXPECT_EQ(graphresult(), grInvalidMode);
    for (int c : std::initializer_list<int>{grOk, grNoInitGraph, grNotDetected, grFileNotFound,
                                            grInvalidDriver, grNoLoadMem, grInvalidMode, grError,
                                            grInvalidFont, -99})
        EXPECT_GT(std::string(grapherrormsg(c)).size(), 0u);
}

TEST_F(Grafico, SetpaletteCambiaElColorVistoSinRedibujar) {
    putpixel(5, 5, CYAN);
    unsigned antes = visto(CYAN);
    uint32_t version = pantalla_version;
    setpalette(CYAN, 20);
    EXPECT_EQ(px(5, 5), CYAN); // el pixel no cambia: cambia la entrada
    EXPECT_EQ(paleta_entradas[CYAN].load(), 20);
    EXPECT_NE(visto(CYAN), antes);
    EXPECT_EQ(visto(CYAN), 0x2A1500u);
    EXPECT_NE(pantalla_version.load(), version); // quien muestra sabe que hay que mostrar
    // Un registro cambiado cambia todas las entradas que lo nombran.
    setrgbpalette(20, 63, 0, 0x7F);
    EXPECT_EQ(visto(CYAN), 0x3F003Fu);
    EXPECT_EQ(visto(BROWN), 0x3F003Fu);
    struct palettetype p;
    getpalette(&p);
    EXPECT_EQ(p.size, 16);
    EXPECT_EQ(p.colors[CYAN], 20);
    getdefaultpalette(&p);
    EXPECT_EQ(p.colors[CYAN], 3);
    setallpalette(&p);
    EXPECT_EQ(paleta_entradas[CYAN].load(), 3);
    // Entradas o registros fuera de rango no tocan nada.
    setpalette(16, 1);
    setpalette(-1, 1);
    setrgbpalette(256, 1, 1, 1);
    EXPECT_NE(graphresult(), grOk);
    // setgraphmode vuelve a la paleta por omision y limpia la pantalla.
    setrgbpalette(63, 56, 58, 59);
    restorecrtmode();
    EXPECT_EQ(pantalla_modo.load(), MODO_TEXTO);
    setgraphmode(VGAHI);
    EXPECT_EQ(pantalla_modo.load(), MODO_640X480);
    EXPECT_EQ(visto(WHITE), 0x3F3F3Fu);
    EXPECT_EQ(visto(BROWN), 0x2A1500u);
    EXPECT_EQ(px(5, 5), 0);
}

TEST_F(Grafico, SetbkcolorCambiaLaEntradaCero) {
    setbkcolor(BLUE);
    EXPECT_EQ(getbkcolor(), BLUE);
    EXPECT_EQ(paleta_entradas[0].load(), 1);
    EXPECT_EQ(px(0, 0), 0);
    setbkcolor(BLACK);
    EXPECT_EQ(paleta_entradas[0].load(), 0);
}

TEST_F(Grafico, ModoDe256ColoresDeLaBios) {
    MemoriaVGA[100] = 7;
    video_bios_modo(0x13);
    EXPECT_EQ(pantalla_modo.load(), MODO_320X200);
    EXPECT_EQ(MemoriaVGA[100], 0); // poner el modo borra la memoria
    // Los 64 primeros registros como en la EGA; los demas, todos con algo de color salvo el 64.
    EXPECT_EQ(paleta_registros[63][0].load(), 63);
    EXPECT_EQ(paleta_registros[7][2].load(), 0x2A);
    EXPECT_EQ(paleta_registros[79][1].load(), 63);
    // AX = 1012h: un bloque de registros de 6 bits.
    uint8_t rgb[256 * 3];
    for (int i = 0; i < 256 * 3; i++)
        rgb[i] = uint8_t(i);
    video_bios_registros(0, 256, rgb);
    EXPECT_EQ(paleta_registros[1][0].load(), 3);
    EXPECT_EQ(paleta_registros[255][2].load(), (255 * 3 + 2) & 0x3F);
    video_bios_registros(250, 20, rgb); // no pasa del registro 255
    EXPECT_EQ(paleta_registros[255][0].load(), 15);
    // La memoria tiene los 65536 bytes del segmento; se ven los 64000 primeros.
    EXPECT_EQ(sizeof MemoriaVGA, 65536u);
    MemoriaVGA[63999] = 200;
    MemoriaVGA[65535] = 1;
    video_bios_modo(0x03);
    EXPECT_EQ(pantalla_modo.load(), MODO_TEXTO);
    setgraphmode(VGAHI);
    EXPECT_EQ(pantalla_modo.load(), MODO_640X480);
    EXPECT_EQ(paleta_registros[1][0].load(), 0);
    EXPECT_EQ(paleta_registros[200][0].load(), 0);
}
