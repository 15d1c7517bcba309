// El main real: toma las opciones de la capa (--dir, --headless, --script, --time, --scale,
// --printer, --printer-raw, --printer-pdf, --papel, --etiquetas, --etiqueta-inicial, --help,
// --version), lee los ajustes del papel, prepara el directorio de trabajo y el dispositivo, y llama
// al main del programa DOS con los demas argumentos en su orden.
#include "dispositivo.h"
#include "papel.h"
#include "plataforma.h"
#include "salida_texto.h"
#include "sin_ventana.h"
#include "trabajo.h"
#include "sistema.h"
#include "ventana.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Texto para el terminal (UTF-8), con las letras acentuadas escritas como \u.
// Lo que cambia de un sistema a otro: la carpeta de datos, la impresora y las rutas.
#ifdef ALUMNOS_WINDOWS
#define AYUDA_ORDEN "NOMBRE"
#define AYUDA_DIR                                                                                  \
    "  --dir DIR          carpeta de trabajo, con datos\\ y el fichero de impresi\u00f3n\n"        \
    "                     (por omisi\u00f3n %APPDATA%\\alumnos; si no existe se crea con\n"        \
    "                     un datos\\ vac\u00edo)\n"
#define AYUDA_IMPRESORA                                                                            \
    "  --printer NOMBRE   impresora de la cola de impresi\u00f3n de Windows, por su\n"             \
    "                     nombre (por omisi\u00f3n, la impresora predeterminada)\n"                \
    "  --printer-raw      manda a la impresora los bytes tal cual (p\u00e1gina 850),\n"            \
    "                     sin dibujar las p\u00e1ginas\n"                                          \
    "  --printer-pdf      no cambia nada en Windows: la cola dibuja las p\u00e1ginas\n"
#define AYUDA_ARBOL "(systm\\, fonts\\)"
#define AYUDA_AJUSTES "%APPDATA%\\alumnos\\alumnos.conf"
#else
#define AYUDA_ORDEN "ORDEN"
#define AYUDA_DIR                                                                                  \
    "  --dir DIR          directorio de trabajo, con datos/ y el fichero de\n"                     \
    "                     impresi\u00f3n (por omisi\u00f3n $XDG_DATA_HOME/alumnos o\n"             \
    "                     ~/.local/share/alumnos; si no existe se crea con un\n"                   \
    "                     datos/ vac\u00edo)\n"
#define AYUDA_IMPRESORA                                                                            \
    "  --printer ORDEN    orden de impresi\u00f3n que recibe lo impreso por su entrada\n"          \
    "                     est\u00e1ndar (por omisi\u00f3n lp, si est\u00e1 instalado)\n"           \
    "  --printer-raw      manda a la impresora los bytes tal cual (p\u00e1gina 850), sin\n"        \
    "                     pasar a UTF-8\n"                                                         \
    "  --printer-pdf      manda a la orden de --printer p\u00e1ginas PDF (lp siempre las\n"        \
    "                     recibe)\n"
#define AYUDA_ARBOL "(systm/, fonts/)"
#define AYUDA_AJUSTES "$XDG_CONFIG_HOME/alumnos/alumnos.conf"
#endif

// Cada linea cabe en un terminal de 80 columnas.
const char* const AYUDA =
    "Uso: alumnos [--dir DIR] [--headless --script FICHERO\n"
    "             [--time \"AAAA-MM-DD HH:MM:SS\"]] [--scale N]\n"
    "             [--printer " AYUDA_ORDEN "] [--printer-raw | --printer-pdf]\n"
    "             [--papel A4|carta] [--etiquetas PLANTILLA] [--etiqueta-inicial N]\n"
    "             [--help] [--version] [/BLINK]\n"
    "\n"
    "Registro de antiguos alumnos de un colegio.\n"
    "\n" AYUDA_DIR "  --headless         sin ventana: la entrada sale de un guion y el reloj es\n"
    "                     virtual\n"
    "  --script FICHERO   el guion de --headless (una orden por l\u00ednea: key, type,\n"
    "                     click, rclick, move, wait, shot)\n"
    "  --time T           hora de arranque del reloj virtual (por omisi\u00f3n\n"
    "                     2000-01-01 00:00:00)\n"
    "  --scale N          ampliaci\u00f3n de la ventana (por omisi\u00f3n, la mayor que\n"
    "                     quepa en la pantalla sin los paneles; una mayor se reduce\n"
    "                     a esa)\n" AYUDA_IMPRESORA
    "  --papel T          tama\u00f1o de las p\u00e1ginas PDF: A4 (por omisi\u00f3n) o carta\n"
    "  --etiquetas P      plantilla de las hojas de etiquetas: 3x8 (por omisi\u00f3n),\n"
    "                     3x7, 2x7, 2x8, continuo, o ocho n\u00fameros entre comillas\n"
    "                     (columnas filas ancho alto izquierda arriba\n"
    "                     paso_horizontal paso_vertical, en mm)\n"
    "  --etiqueta-inicial N  primera etiqueta libre de una hoja empezada (desde 1)\n"
    "  --help             muestra esta ayuda\n"
    "  --version          muestra la versi\u00f3n\n"
    "  /BLINK             (del programa) sin parpadeo de los colores\n"
    "\n"
    "En la ventana, Alt+Intro pasa a pantalla completa y vuelve.\n"
    "La variable ALUMNOS_INSTALACION da el \u00e1rbol de instalaci\u00f3n " AYUDA_ARBOL ",\n"
    "que se usa cuando un fichero no est\u00e1 en el directorio de trabajo.\n"
    "El papel tambi\u00e9n se ajusta en " AYUDA_AJUSTES "\n"
    "([papel] tamano, [etiquetas] plantilla e inicial); las opciones mandan sobre\n"
    "el fichero.\n";

// Con ventana (sin --headless) quien arranca desde el menu del escritorio no ve la salida de
// errores: lo que impide arrancar sale tambien en una ventanita.
bool con_ventana = true;

void avisa_en_el_escritorio(const std::string& texto) {
    if (con_ventana) ventana_aviso(("No se puede abrir el programa: " + texto).c_str());
}

[[noreturn]] void mal_uso(const std::string& mensaje) {
    fprintf(stderr, "alumnos: %s\nPruebe \"alumnos --help\" para ver las opciones.\n",
            mensaje.c_str());
    avisa_en_el_escritorio(mensaje + "\nPruebe \"alumnos --help\" para ver las opciones.");
    exit(2);
}

std::string absoluta(const std::string& ruta, const std::string& base) {
    if (ruta.empty() || sis_es_absoluta(ruta)) return ruta;
    return base + "/" + ruta;
}

bool es_directorio(const std::string& r) {
    return sis_es_directorio(r);
}

std::string directorio_por_omision() {
    return sis_directorio_datos() + "/alumnos";
}

// Arbol de instalacion: la variable, o el que esta junto al ejecutable: ../share/alumnos una vez
// instalado, instalacion/ en la compilacion. Nunca una ruta de la maquina que lo compilo.
std::string directorio_instalacion() {
    std::string e = sis_entorno("ALUMNOS_INSTALACION");
    if (!e.empty()) return e;
    std::string d = sis_directorio_ejecutable();
    if (!d.empty()) {
        for (const char* rel : {"/../share/alumnos", "/instalacion", "/../instalacion"})
            if (es_directorio(d + rel)) return d + rel;
    }
    return "";
}

void al_salir(void) {
    sis_vacia_flujo(stdout);
    impresora_espera_todo();
    if (dispositivo_actual->cierra) dispositivo_actual->cierra();
}

// Valor de una opcion: "--op=valor" o el argumento siguiente.
bool valor(int argc, char* argv[], int& i, const char* op, std::string& v) {
    size_t n = strlen(op);
    if (strncmp(argv[i], op, n) != 0) return false;
    if (argv[i][n] == '=') {
        v = argv[i] + n + 1;
        return true;
    }
    if (argv[i][n] != 0) return false;
    if (i + 1 >= argc) mal_uso(std::string("falta el valor de ") + op);
    v = argv[++i];
    return true;
}

// Ajustes del papel: el fichero de configuracion y, encima, las opciones. Un valor que no vale
// para el arranque con estado 2.
void lee_ajustes_papel(const std::string* papel, const std::string* plantilla,
                       const std::string* inicial) {
    std::string error, motivo;
    if (!papel_lee_configuracion(papel_fichero_configuracion(), ajustes_papel, error)) {
        fprintf(stderr, "alumnos: %s\n", error.c_str());
        avisa_en_el_escritorio(error);
        exit(2);
    }
    if (papel && !papel_pon_tamano(*papel, ajustes_papel, motivo)) mal_uso("--papel: " + motivo);
    if (plantilla && !papel_pon_plantilla(*plantilla, "--etiquetas", ajustes_papel, motivo))
        mal_uso("--etiquetas: " + motivo);
    if (inicial && !papel_pon_inicial(*inicial, "--etiqueta-inicial", ajustes_papel, motivo))
        mal_uso("--etiqueta-inicial: " + motivo);
    if (!papel_comprueba(ajustes_papel, error)) {
        fprintf(stderr, "alumnos: %s\n", error.c_str());
        avisa_en_el_escritorio(error);
        exit(2);
    }
}

} // namespace

int main(int argc_sistema, char* argv_sistema[]) {
    sis_prepara_salida();
    // Los argumentos en UTF-8; viven lo que el programa, que guarda punteros a ellos.
    static std::vector<std::string> argumentos = sis_argumentos(argc_sistema, argv_sistema);
    static std::vector<char*> punteros;
    for (std::string& a : argumentos)
        punteros.push_back(&a[0]);
    punteros.push_back(nullptr);
    int argc = int(argumentos.size());
    char** argv = punteros.data();

    std::string inicio = sis_directorio_actual();
    std::string dir, guion, hora, escala_txt, impresora;
    bool sin_ventana = false, hay_guion = false, hay_hora = false, hay_impresora = false;
    bool en_bruto = false, en_pdf = false;
    std::string papel, plantilla, inicial;
    bool hay_papel = false, hay_plantilla = false, hay_inicial = false;
    std::vector<char*> resto;
    resto.push_back(argv[0]);
    // Antes que nada: un error de las opciones ya dice si va a la ventanita.
    for (int i = 1; i < argc && strcmp(argv[i], "--") != 0; i++)
        if (strcmp(argv[i], "--headless") == 0) con_ventana = false;

    for (int i = 1; i < argc; i++) {
        std::string v;
        const char* a = argv[i];
        if (strcmp(a, "--help") == 0) {
            fputs(AYUDA, stdout);
            return 0;
        } else if (strcmp(a, "--version") == 0) {
            printf("alumnos %s\n", ALUMNOS_VERSION);
            return 0;
        } else if (strcmp(a, "--headless") == 0) {
            sin_ventana = true;
        } else if (strcmp(a, "--printer-raw") == 0) {
            en_bruto = true;
        } else if (strcmp(a, "--printer-pdf") == 0) {
            en_pdf = true;
        } else if (valor(argc, argv, i, "--papel", v)) {
            papel = v;
            hay_papel = true;
        } else if (valor(argc, argv, i, "--etiquetas", v)) {
            plantilla = v;
            hay_plantilla = true;
        } else if (valor(argc, argv, i, "--etiqueta-inicial", v)) {
            inicial = v;
            hay_inicial = true;
        } else if (valor(argc, argv, i, "--dir", v)) {
            dir = v;
        } else if (valor(argc, argv, i, "--script", v)) {
            guion = v;
            hay_guion = true;
        } else if (valor(argc, argv, i, "--time", v)) {
            hora = v;
            hay_hora = true;
        } else if (valor(argc, argv, i, "--scale", v)) {
            escala_txt = v;
        } else if (valor(argc, argv, i, "--printer", v)) {
            impresora = v;
            hay_impresora = true;
        } else if (strcmp(a, "--") == 0) {
            for (i++; i < argc; i++)
                resto.push_back(argv[i]);
        } else if (strncmp(a, "--", 2) == 0) {
            mal_uso(std::string("opci\u00f3n desconocida: ") + a);
        } else {
            resto.push_back(argv[i]);
        }
    }

    if (hay_guion && !sin_ventana) mal_uso("--script solo vale con --headless");
    if (hay_hora && !sin_ventana) mal_uso("--time solo vale con --headless");
    if (sin_ventana && !hay_guion) mal_uso("--headless necesita --script FICHERO");
    if (hay_impresora && impresora.empty()) mal_uso("--printer necesita una orden");
    if (en_bruto && en_pdf) mal_uso("--printer-raw y --printer-pdf no van juntas");
    lee_ajustes_papel(hay_papel ? &papel : nullptr, hay_plantilla ? &plantilla : nullptr,
                      hay_inicial ? &inicial : nullptr);
    int escala = 0;
    if (!escala_txt.empty()) {
        char* fin = nullptr;
        long n = strtol(escala_txt.c_str(), &fin, 10);
        if (*fin || n < 1 || n > 16) mal_uso("--scale necesita un n\u00famero entero de 1 a 16");
        escala = int(n);
    }
    time_t hora_inicio = 946684800; // 2000-01-01 00:00:00
    if (hay_hora && !sin_ventana_hora(hora.c_str(), &hora_inicio))
        mal_uso("--time necesita una hora \"AAAA-MM-DD HH:MM:SS\": " + hora);

    std::vector<OrdenGuion> ordenes;
    if (sin_ventana) {
        std::string error;
        if (!guion_lee(absoluta(guion, inicio), inicio, ordenes, error)) {
            fprintf(stderr, "alumnos: %s\n", error.c_str());
            return 2;
        }
    }

    // Un fichero que llega al limite de tamano (ulimit -f) debe dar un error de escritura que el
    // programa vea, no matar el proceso a medias (tampoco el del cerrojo).
    sis_errores_sin_senales();

    // Directorio de trabajo: creado si falta, usable y solo para esta copia del programa. Quien
    // arranca desde el menu del escritorio no ve la salida de errores: lo ve tambien en una
    // ventanita.
    dir = absoluta(dir.empty() ? directorio_por_omision() : dir, inicio);
    std::string por_que;
    int rechazo = prepara_trabajo(dir, directorio_instalacion(), por_que);
    if (rechazo != 0) {
        fprintf(stderr, "alumnos: %s\n", por_que.c_str());
        avisa_en_el_escritorio(por_que);
        return rechazo;
    }
    impresora_configura(hay_impresora ? impresora.c_str() : nullptr, en_bruto, en_pdf);

    if (sin_ventana)
        sin_ventana_usa(ordenes, hora_inicio);
    else
        ventana_usa(escala);

    salida_texto_prepara();
    atexit(al_salir);
    resto.push_back(nullptr);
    int estado = ProgramaPrincipal(int(resto.size() - 1), resto.data());
    exit(estado);
}
