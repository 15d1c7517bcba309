// Los dos ficheros de objetos de la instalacion: secuencias y teclas que el programa espera,
// botones sobre las zonas que fijan las pantallas, grupos que dibujan algo, y las imagenes del
// marco del menu principal, de los submenus y del dialogo.
#include "captura.h"
#include "comun_kaluma.h"
#include "estaticos.h"

namespace {

struct Tecla {
    int isc, sc;
};

std::vector<Tecla> teclas(int s) {
    std::vector<Tecla> v;
    for (int i = 0; i < n_Botones_Secuencia[s - 1]; i++) {
        const Kaluma_Boton& b = Botones[P_Sec(s - 1) + i];
        v.push_back({b.Isc, b.Sc});
    }
    return v;
}

void espera_teclas(int s, const std::vector<Tecla>& esperadas) {
    ASSERT_GE(Secuencias, s);
    auto t = teclas(s);
    ASSERT_EQ(t.size(), esperadas.size()) << "secuencia " << s;
    for (size_t i = 0; i < t.size(); i++) {
        EXPECT_EQ(t[i].isc, esperadas[i].isc) << "secuencia " << s << " boton " << i + 1;
        EXPECT_EQ(t[i].sc, esperadas[i].sc) << "secuencia " << s << " boton " << i + 1;
    }
}

std::vector<Tecla> cifras(int n) {
    std::vector<Tecla> v;
    for (int i = 1; i <= n; i++)
        v.push_back({'0' + i, 0});
    return v;
}

const Kaluma_Boton& boton(int s, int n) {
    return Botones[P_Sec(s - 1) + n - 1];
}

bool contiene(const Kaluma_Boton& b, int x0, int y0, int x1, int y1) {
    return b.Left <= x0 && x1 <= b.Right && b.Up <= y0 && y1 <= b.Down;
}

bool se_cruzan(const Kaluma_Boton& b, int x0, int y0, int x1, int y1) {
    return !(b.Right < x0 || x1 < b.Left || b.Down < y0 || y1 < b.Up);
}

void todos_en_pantalla() {
    for (int s = 1; s <= Secuencias; s++)
        for (int n = 1; n <= n_Botones_Secuencia[s - 1]; n++) {
            const Kaluma_Boton& b = boton(s, n);
            if (b.Down < 0) continue; // circular: no se pulsa con el raton
            EXPECT_TRUE(b.Left >= 0 && b.Left <= b.Right && b.Right <= 639 && b.Up >= 0 &&
                        b.Up <= b.Down && b.Down <= 479)
                << "secuencia " << s << " boton " << n;
        }
}

struct Ficheros : ::testing::Test {
    void SetUp() override { kaluma::modo_grafico(); }
    void TearDown() override { Libera_Memoria(); }
};

TEST_F(Ficheros, MenuPrincipal) {
    ASSERT_EQ(carga_botones("systm\\alumMP.img"), 0);
    espera_teclas(1, {{'G', 0},
                      {'O', 0},
                      {0, 0},
                      {'L', 0},
                      {0, 0},
                      {'A', 0},
                      {'M', 0},
                      {'S', 0},
                      {0, 0},
                      {'C', 0},
                      {0, 0}});
    espera_teclas(3, cifras(5));
    espera_teclas(4, cifras(4));
    espera_teclas(7, cifras(6));
    todos_en_pantalla();
    // Las ocho entradas cubren sus textos: columna de 200 desde x 422, filas cada 40 desde 164.
    for (int i = 0; i < 8; i++)
        EXPECT_TRUE(contiene(boton(1, i + 1), 422, 164 + 40 * i, 621, 176 + 40 * i)) << i;
    // El panel de estado (mensaje y lineas de estado) queda dentro del boton 11.
    EXPECT_TRUE(contiene(boton(1, 11), 30, 291, 291, 353));
    // Los submenus caben en la zona que el menu guarda y repone.
    struct {
        int s, x0, y0, x1, y1;
    } zonas[] = {{3, 215, 50, 415, 230}, {4, 215, 200, 415, 335}, {7, 215, 215, 415, 430}};
    for (auto z : zonas)
        for (int n = 1; n <= n_Botones_Secuencia[z.s - 1]; n++) {
            const Kaluma_Boton& b = boton(z.s, n);
            EXPECT_TRUE(b.Left >= z.x0 && b.Right <= z.x1 && b.Up >= z.y0 && b.Down <= z.y1)
                << z.s << " " << n;
        }
}

TEST_F(Ficheros, Modulos) {
    ASSERT_EQ(carga_botones("systm\\alum.img"), 0);
    espera_teclas(
        1,
        {{0, 60}, {27, 0}, {0, 83}, {0, 82}, {0, 73}, {0, 64}, {0, 65}, {0, 66}, {0, 81}, {0, 61}});
    espera_teclas(2, {{13, 0}, {27, 0}});
    espera_teclas(3, {{27, 0},
                      {0, 0},
                      {0, 0},
                      {0, 0},
                      {0, 60},
                      {0, 61},
                      {0, 62},
                      {0, 63},
                      {0, 64},
                      {0, 65},
                      {0, 66}});
    std::vector<Tecla> picker = {{13, 0}, {27, 0}};
    for (char c : std::string("0123456789ABCDEF"))
        picker.push_back({c, 0});
    espera_teclas(4, picker);
    espera_teclas(5, {{27, 0}}); // la segunda pagina de la ficha
    todos_en_pantalla();
    // Los botones del dialogo, sobre sus zonas.
    EXPECT_TRUE(contiene(boton(2, 1), 170, 320, 270, 350));
    EXPECT_EQ(+boton(2, 1).Left, 170);
    EXPECT_EQ(+boton(2, 1).Down, 350);
    EXPECT_EQ(+boton(2, 2).Left, 370);
    EXPECT_EQ(+boton(2, 2).Right, 470);
    // Ningun boton de la ficha tapa un campo de datos ni la linea de ayuda.
    struct {
        int x0, y0, x1, y1;
    } campos[] = {{9, 264, 631, 433},   {69, 7, 146, 28},     {154, 42, 388, 63},
                  {154, 67, 388, 88},   {154, 112, 388, 133}, {94, 137, 221, 158},
                  {314, 137, 436, 158}, {524, 137, 596, 158}, {94, 162, 243, 183},
                  {257, 162, 386, 183}, {12, 209, 248, 220},  {404, 165, 631, 221},
                  {7, 457, 498, 473}};
    for (int n = 1; n <= n_Botones_Secuencia[0]; n++)
        for (auto c : campos)
            EXPECT_FALSE(se_cruzan(boton(1, n), c.x0, c.y0, c.x1, c.y1))
                << "boton " << n << " y el campo en " << c.x0 << "," << c.y0;
}

TEST_F(Ficheros, LosGruposDibujan) {
    const struct {
        const char* fichero;
        int grupo;
    } grupos[] = {{"systm\\alumMP.img", 90}, {"systm\\alumMP.img", 92}, {"systm\\alumMP.img", 93},
                  {"systm\\alumMP.img", 96}, {"systm\\alum.img", 100},  {"systm\\alum.img", 32}};
    for (auto g : grupos) {
        kaluma::limpia(BLUE);
        EXPECT_EQ(Imprime_Estaticos(g.grupo, g.fichero), 0);
        EXPECT_LT(kaluma::cuenta(0, 0, 639, 479, BLUE), 640 * 480 - 1000) << g.grupo;
    }
}

// Cada texto que empieza dentro de un boton o marco acaba antes de su bisel, donde se pinta el
// anillo de la seleccion: ninguna letra queda debajo.
TEST_F(Ficheros, LosTextosCabenEnSusBotones) {
    const struct {
        const char* fichero;
        int grupo;
    } grupos[] = {{"alumMP.img", 90}, {"alumMP.img", 92}, {"alumMP.img", 93}, {"alumMP.img", 96},
                  {"alum.img", 100},  {"alum.img", 30},   {"alum.img", 31},   {"alum.img", 120},
                  {"alum.img", 121},  {"alum.img", 122},  {"alum.img", 123},  {"alum.img", 125},
                  {"alum.img", 126},  {"alum.img", 32}};
    for (auto g : grupos) {
        std::vector<estaticos::Marco> marcos = estaticos::MarcosDelGrupo(g.fichero, g.grupo);
        for (const estaticos::Rotulo& t : estaticos::RotulosDelGrupo(g.fichero, g.grupo)) {
            if (t.direccion != HORIZ_DIR) continue;
            // El marco mas pequeno que contiene el punto de partida del texto.
            const estaticos::Marco* dentro = nullptr;
            for (const estaticos::Marco& m : marcos)
                if (m.x0 <= t.x && t.x <= m.x1 && m.y0 <= t.y && t.y <= m.y1 &&
                    (!dentro || (m.x1 - m.x0) * (m.y1 - m.y0) <
                                    (dentro->x1 - dentro->x0) * (dentro->y1 - dentro->y0)))
                    dentro = &m;
            if (!dentro) continue;
            settextstyle(t.letra, t.direccion, t.tamano);
            EXPECT_LE(t.x + textwidth(t.texto.c_str()), dentro->x1 - std::abs(dentro->ancho))
                << g.fichero << " grupo " << g.grupo << ": \"" << t.texto << "\" en x " << t.x;
        }
    }
}

// La paleta que pone el programa al arrancar (blanco, gris y gris oscuro propios).
void paleta_del_programa() {
    setrgbpalette(63, 56, 58, 59);
    setrgbpalette(7, 30, 37, 43);
    setrgbpalette(56, 24, 27, 30);
}

// El fondo y las entradas tal como los pinta el menu principal.
void menu_principal() {
    setfillstyle(LTBKSLASH_FILL, BLUE);
    bar(0, 0, 640, 480);
    Imprime_Estaticos(90, "systm\\alumMP.img");
    const char* entradas[8] = {"Gesti\xA2n Ant. Alumnos",
                               "Ordenar por...",
                               "---",
                               "Listados",
                               "---",
                               "Ayuda",
                               "Miscelanea",
                               "Salir"};
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    for (int i = 0; i < 8; i++) {
        int centro = (200 - textwidth(entradas[i])) / 2;
        setcolor(0);
        outtextxy(422 + centro, 164 + 40 * i, entradas[i]);
        setcolor(63);
        outtextxy(423 + centro, 165 + 40 * i, entradas[i]);
    }
}

void captura(const char* nombre) {
    ASSERT_TRUE(captura_pantalla(std::string(CAPTURAS_DIR) + "/" + nombre)) << nombre;
}

TEST_F(Ficheros, Capturas) {
    paleta_del_programa();
    menu_principal();
    captura("kaluma_menu.png");

    ASSERT_EQ(carga_botones("systm\\alumMP.img"), 0);
    Imprime_Bordes(1, 1, LIGHTCYAN);
    captura("kaluma_menu_marcado.png");
    Imprime_Bordes(1, 1, -1);

    const struct {
        int grupo, secuencia;
        const char* nombre;
    } submenus[] = {{92, 3, "kaluma_submenu_ordenar.png"},
                    {93, 4, "kaluma_submenu_listados.png"},
                    {96, 7, "kaluma_submenu_miscelanea.png"}};
    for (auto s : submenus) {
        menu_principal();
        Imprime_Estaticos(s.grupo, "systm\\alumMP.img");
        Imprime_Bordes(s.secuencia, 1, LIGHTCYAN);
        captura(s.nombre);
    }

    menu_principal();
    Imprime_Estaticos(100, "systm\\alum.img");
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    setcolor(63);
    const char* lineas[] = {"ATENCION", "Esta seguro que desea", "eliminar al Alumno actual."};
    for (int k = 0; k < 3; k++)
        outtextxy(172 + (296 - textwidth(lineas[k])) / 2, k == 0 ? 167 : 200 + 20 * k, lineas[k]);
    captura("kaluma_dialogo.png");
}

} // namespace
