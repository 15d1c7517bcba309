// Banco de los dialogos: un programa que se ejecuta sin ventana con un guion, pone una pantalla
// de fondo conocida, llama a una pieza de entrada o a la caja de dialogo y cuenta lo que paso en
// la salida de errores, con lineas que empiezan por "banco ".
//
//   banco_dialogos campo NUMALP LMAX CC CF INICIAL   (INICIAL en hexadecimal, "-" vacio)
//   banco_dialogos optar TIPO LINEA...               (las lineas en UTF-8)
//   banco_dialogos aviso                             (aviso, quitarlo, caja vacia)
//   banco_dialogos aviso_pregunta                    (aviso que una pregunta sustituye)
//   banco_dialogos sin_memoria N                     (falla la reserva N de la caja)
//   banco_dialogos comentario COLUMNAS LINEA0 ... LINEA3 (hexadecimal, "-" vacia)
//   banco_dialogos clave [aviso|sin_memoria]
//   banco_dialogos icono POS
//   banco_dialogos grafica VALOR...
//   banco_dialogos muestra                           (pantallas para mirarlas)
//
// Tras informar, el banco mira si quedo una tecla en el teclado: con el guion agotado y sin
// tecla, la capa termina la ejecucion (estado 124); si quedo una, escribe "banco queda tecla".
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ALUM_UTL.h"
#include "KALUMA_BOT.h"
#include "dos_cp850.h"

// Las reservas de memoria del programa pasan por aqui (el enlazador las envuelve) para poder
// hacer fallar una concreta.
extern "C" void* __real_malloc(size_t n);
static int falla_reserva = 0; // 0: ninguna; N: la N-esima a partir de ahora
extern "C" void* __wrap_malloc(size_t n) {
    if (falla_reserva > 0 && --falla_reserva == 0) return nullptr;
    return __real_malloc(n);
}

static void informa(const char* formato, ...) {
    va_list ap;
    va_start(ap, formato);
    fputs("banco ", stderr);
    vfprintf(stderr, formato, ap);
    fputc('\n', stderr);
    va_end(ap);
}

static std::string hex(const char* p, size_t n) {
    std::string s;
    char b[4];
    for (size_t i = 0; i < n; i++) {
        snprintf(b, sizeof b, "%02x", unsigned(uint8_t(p[i])));
        s += b;
    }
    return s.empty() ? "-" : s;
}

static std::string de_hex(const char* h) {
    std::string s;
    if (strcmp(h, "-") == 0) return s;
    for (size_t i = 0; h[i] && h[i + 1]; i += 2)
        s += char(strtol(std::string(h + i, 2).c_str(), nullptr, 16));
    return s;
}

static std::string cp850(const char* utf8) {
    std::string s;
    utf8_a_cp850(utf8, s);
    return s;
}

// Fondo con franjas de colores y una trama encima, para que cualquier pixel mal devuelto se note.
static void pinta_fondo(void) {
    for (int i = 0; i < 16; i++) {
        setfillstyle(SOLID_FILL, i);
        bar(i * 40, 0, i * 40 + 39, 479);
    }
    setfillstyle(XHATCH_FILL, 14);
    bar(0, 100, 639, 400);
    setcolor(10);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    outtextxy(180, 240, "Pantalla de debajo del dialogo");
}

static std::vector<unsigned char> copia_pantalla(void) {
    std::vector<unsigned char> p(640 * 480);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            p[y * 640 + x] = (unsigned char)getpixel(x, y);
    return p;
}

static int diferencias(const std::vector<unsigned char>& a) {
    std::vector<unsigned char> b = copia_pantalla();
    int n = 0;
    for (size_t i = 0; i < a.size(); i++)
        n += a[i] != b[i];
    return n;
}

// Espera una tecla para que el guion pueda sacar una captura.
static void pausa(void) {
    int c = getch();
    if (c == 0) getch();
}

static void queda_tecla(void) {
    if (kbhit()) {
        informa("queda tecla %d", getch());
        return;
    }
    // Tras un clic fuera de los botones el boton del raton puede seguir abajo: se suelta antes
    // de la ultima espera, que con el guion agotado termina la ejecucion.
    Anclar_Raton();
    kbhit();
}

static int campo(int argc, char** argv) {
    if (argc < 7) return 2;
    int numalp = atoi(argv[2]), lmax = atoi(argv[3]), cc = atoi(argv[4]), cf = atoi(argv[5]);
    std::string inicial = de_hex(argv[6]);
    // Centinelas antes del campo y despues de sus lmax + 1 bytes (o del texto inicial).
    size_t tam = std::max(size_t(lmax) + 1, inicial.size() + 1);
    std::vector<char> buf(tam + 18, '#');
    buf[0] = 'Z';
    char* s = buf.data() + 1;
    memcpy(s, inicial.c_str(), inicial.size() + 1);
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    int r = InputCadenaG(s, numalp, lmax, cc, cf, 100, 200, 400, 215);
    size_t lon = strlen(s);
    bool intactos = buf[0] == 'Z';
    for (size_t i = tam + 1; i < buf.size(); i++)
        intactos = intactos && buf[i] == '#';
    struct fillsettingstype f;
    getfillsettings(&f);
    informa("campo resultado %d texto %s centinelas %d trama %d fondo %d color %d", r,
            hex(s, lon).c_str(), intactos, f.pattern, f.color, getcolor());
    queda_tecla();
    return 0;
}

static int optar(int argc, char** argv) {
    if (argc < 3) return 2;
    std::vector<std::string> lineas;
    for (int i = 3; i < argc; i++)
        lineas.push_back(cp850(argv[i]));
    std::vector<const char*> p;
    for (auto& l : lineas)
        p.push_back(l.c_str());
    while (p.size() < 6)
        p.push_back(nullptr);
    std::vector<unsigned char> antes = copia_pantalla();
    settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    int r = Optar(atoi(argv[2]), p[0], p[1], p[2], p[3], p[4], p[5], (char*)0);
    struct textsettingstype t;
    gettextsettings(&t);
    informa("optar resultado %d diferencias %d letra %d/%d/%d", r, diferencias(antes), t.font,
            t.direction, t.charsize);
    if (atoi(argv[2]) == 3) {
        pausa();
        Optar(3, (char*)0);
        informa("quitado diferencias %d", diferencias(antes));
    }
    queda_tecla();
    return 0;
}

static int aviso(void) {
    std::vector<unsigned char> antes = copia_pantalla();
    int r = Optar(3, "Comando: Buscar", "Ahora se inica", "la busqueda elegida", (char*)0);
    int con_caja = diferencias(antes);
    informa("puesto resultado %d diferencias %d", r, con_caja);
    pausa();
    r = Optar(3, (char*)0);
    informa("quitado resultado %d diferencias %d", r, diferencias(antes));
    pausa();
    r = Optar(3, (char*)0);
    int vacia = diferencias(antes);
    informa("vacia resultado %d diferencias %d", r, vacia);
    pausa();
    Optar(3, (char*)0);
    informa("final diferencias %d", diferencias(antes));
    queda_tecla();
    return 0;
}

static int aviso_pregunta(void) {
    std::vector<unsigned char> antes = copia_pantalla();
    Optar(3, "Comando Ordenar", "Ordenando la base de", "datos. Esto puede tardar unos",
          "minutos. Por favor, espere...", (char*)0);
    int r = Optar(1, "ATENCION", "Esta seguro que desea", "eliminar al Alumno actual.", (char*)0);
    informa("pregunta resultado %d diferencias %d", r, diferencias(antes));
    // Con la pregunta cerrada ya no queda caja: un aviso nuevo se pone, no se quita.
    Optar(3, "Otra", (char*)0);
    informa("otro_aviso dibujado %d", diferencias(antes) > 0);
    Optar(3, (char*)0);
    queda_tecla();
    return 0;
}

static int sin_memoria(int argc, char** argv) {
    if (argc < 3) return 2;
    std::vector<unsigned char> antes = copia_pantalla();
    falla_reserva = atoi(argv[2]);
    int r = Optar(1, "ATENCION", "Sin memoria", (char*)0);
    falla_reserva = 0;
    informa("pregunta resultado %d diferencias %d", r, diferencias(antes));
    // No debe haber quedado una caja a medias: el siguiente aviso se pone.
    Optar(3, "Despues", (char*)0);
    informa("aviso dibujado %d", diferencias(antes) > 0);
    Optar(3, (char*)0);
    informa("quitado diferencias %d", diferencias(antes));
    queda_tecla();
    return 0;
}

static int comentario(int argc, char** argv) {
    if (argc < 7) return 2;
    int columnas = atoi(argv[2]);
    const int lineas = 3, paso = columnas + 1;
    std::vector<char> bloque((lineas + 1) * paso + 8, '#');
    for (int k = 0; k <= lineas; k++) {
        std::string l = de_hex(argv[3 + k]);
        // Una linea puede venir sin terminador: se copia tal cual, sin NUL si llena la linea.
        memcpy(&bloque[k * paso], l.data(), std::min(l.size(), size_t(paso)));
        if (l.size() < size_t(paso)) bloque[k * paso + l.size()] = 0;
    }
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    int r = EditComentario(bloque.data(), lineas, columnas, 0, 7, 100, 150, 400, 210, 14);
    std::string lineas_hex;
    for (int k = 0; k <= lineas; k++) {
        const char* l = &bloque[k * paso];
        lineas_hex += (k ? "," : "") + hex(l, strnlen(l, paso));
    }
    bool intactos = true;
    for (size_t i = (lineas + 1) * paso; i < bloque.size(); i++)
        intactos &= bloque[i] == '#';
    informa("comentario resultado %d centinelas %d lineas %s", r, intactos, lineas_hex.c_str());
    queda_tecla();
    return 0;
}

// modo "": sin mas; "aviso": con un aviso ya puesto; "sin_memoria": sin memoria para la caja.
static int clave(const std::string& modo) {
    std::vector<unsigned char> antes = copia_pantalla();
    if (modo == "aviso") Optar(3, "Aviso anterior", (char*)0);
    if (modo == "sin_memoria") falla_reserva = 1;
    char* c = PideClave("Configuraci\xA2n", "el entorno");
    informa("clave longitud %d texto %s diferencias %d", int(strlen(c)), hex(c, strlen(c)).c_str(),
            diferencias(antes));
    queda_tecla();
    return 0;
}

static int icono(int argc, char** argv) {
    if (argc < 3) return 2;
    const char(*tablas[3])[18] = {led_off, led_on, flecha};
    const char* nombres[3] = {"led_off", "led_on", "flecha"};
    for (int t = 0; t < 3; t++) {
        setfillstyle(SOLID_FILL, 15);
        bar(100, 100, 140, 140);
        ponicono(110, 110, tablas[t], char(atoi(argv[2])));
        std::string filas;
        for (int j = 0; j < 18; j++) {
            if (j) filas += ',';
            for (int i = 0; i < 18; i++)
                filas += "0123456789abcdef"[getpixel(110 + i, 110 + j) & 15];
        }
        // Fuera de los 18x18 no se toca nada.
        int fuera = 0;
        for (int y = 100; y <= 140; y++)
            for (int x = 100; x <= 140; x++)
                if ((x < 110 || x > 127 || y < 110 || y > 127) && getpixel(x, y) != 15) fuera++;
        informa("%s pixeles %s fuera %d", nombres[t], filas.c_str(), fuera);
    }
    queda_tecla();
    return 0;
}

static int grafica(int argc, char** argv) {
    std::vector<int32_t> datos;
    for (int i = 2; i < argc; i++)
        datos.push_back(int32_t(atol(argv[i])));
    char etiquetas[8][12] = {};
    MuestraGraficas(100, 100, 400, 200, int(datos.size()), datos.data(), etiquetas);
    int distintos = 0;
    for (int y = 100; y <= 300; y++)
        for (int x = 100; x <= 500; x++)
            distintos += getpixel(x, y) != 15;
    informa("grafica distintos %d", distintos);
    queda_tecla();
    return 0;
}

// Las tres pantallas del dialogo, con el guion sacando la captura en cada pausa.
static int muestra(void) {
    Optar(0, "\xAD Ayuda !", "Para cualquier consulta", "dirijase a:", "---", "www.example.org",
          (char*)0);
    Optar(1, "ATENCION", "Esta seguro que desea", "eliminar al Alumno actual.", (char*)0);
    Optar(3, "Comando Ordenar", "Ordenando la base de", "datos. Esto puede tardar unos",
          "minutos. Por favor, espere...", (char*)0);
    pausa();
    Optar(3, (char*)0);
    setfillstyle(SOLID_FILL, 7);
    bar(40, 40, 260, 110);
    for (int pos = 1; pos <= 4; pos++)
        ponicono(40 + 24 * pos, 50, flecha, char(pos));
    ponicono(170, 50, led_off, 4);
    ponicono(194, 50, led_on, 4);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    TextoDoble(60, 80, "Texto con sombra");
    pausa();
    return 0;
}

int ProgramaPrincipal(int argc, char* argv[]) {
    if (argc < 2) return 2;
    Initialize(VGA, VGAHI);
    PunteroRaton = 1;
    True_Push = 1;
    inicializa_raton_grafico(0, 0, 639, 479);
    if (carga_botones("systm\\alum.img") != 0) {
        informa("sin botones");
        return 3;
    }
    pinta_fondo();
    std::string caso = argv[1];
    int r = 2;
    if (caso == "campo")
        r = campo(argc, argv);
    else if (caso == "optar")
        r = optar(argc, argv);
    else if (caso == "aviso")
        r = aviso();
    else if (caso == "aviso_pregunta")
        r = aviso_pregunta();
    else if (caso == "sin_memoria")
        r = sin_memoria(argc, argv);
    else if (caso == "comentario")
        r = comentario(argc, argv);
    else if (caso == "clave")
        r = clave(argc > 2 ? argv[2] : "");
    else if (caso == "icono")
        r = icono(argc, argv);
    else if (caso == "grafica")
        r = grafica(argc, argv);
    else if (caso == "muestra")
        r = muestra();
    Libera_Memoria();
    closegraph();
    return r;
}
