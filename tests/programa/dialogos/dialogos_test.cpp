// El campo de texto, la caja de dialogo, el editor de comentarios, la clave, los iconos y el
// grafico, llamados desde el banco sin ventana con un guion.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "escenario.h"

using escenario::DirTemporal;
using escenario::Resultado;

namespace {

// Ejecuta el banco con un guion y los argumentos dados.
Resultado banco(const DirTemporal& dir, const std::string& guion, const std::string& args) {
    // The command travels as one string, so an argument with blanks inside needs its own single
    // quotes, as the optar cases do. The same date and time text goes to each run, and the program
    // is the bench that the BANCO_DIALOGOS_BIN macro names.
    return escenario::ejecuta(dir, guion, args, "2026-03-02 10:30:00",
                              escenario::programa_propio(BANCO_DIALOGOS_BIN));
}

// La linea "banco <clave> ..." del informe (sin "banco <clave> "), o "" si no esta.
std::string informe(const Resultado& r, const std::string& clave) {
    // The bench reports on the error output, mixed there with lines from other sources such as
    // "sonido 440", so the report has to be picked out by its prefix.
    std::istringstream in(r.errores);
    std::string l;
    // The first matching line wins. The blank after the key is part of the prefix, so "aviso"
    // cannot match a longer name that starts the same way. The 7 is "banco " (6) plus that blank:
    // for "campo" the cut falls at 12, the length of "banco campo ".
    while (std::getline(in, l))
        if (l.rfind("banco " + clave + " ", 0) == 0) return l.substr(7 + clave.size());
    return "";
}

// Pares "nombre valor" de una linea del informe.
std::map<std::string, std::string> campos(const std::string& linea) {
    // Reading by words works only if no value is empty or holds a blank, which is why the bench
    // writes "-" for an empty text. A name without a value is dropped, and a repeated name keeps
    // its last value.
    std::map<std::string, std::string> m;
    std::istringstream in(linea);
    std::string k, v;
    while (in >> k >> v)
        m[k] = v;
    return m;
}

// El valor de la clave en la linea "banco <etiqueta> ..." del informe, o "?" si no esta.
std::string dato(const Resultado& r, const std::string& etiqueta, const std::string& clave) {
    // "?" differs from any number the bench prints, so an equality check fails when the line is
    // missing. A check of the form "not 0" would pass with it and needs another check on the same
    // line.
    auto m = campos(informe(r, etiqueta));
    auto i = m.find(clave);
    return i == m.end() ? "?" : i->second;
}

int pitidos(const Resultado& r) {
    // The whole line has to be equal, and each match adds 1 through the bool; a sound line with
    // another number is not counted.
    int n = 0;
    std::istringstream in(r.errores);
    std::string l;
    while (std::getline(in, l))
        n += l == "sonido 440";
    return n;
}

std::string hex(const std::string& s) {
    // The loop takes unsigned char so that "\xA0" gives "a0" and not a sign-extended "ffffffa0",
    // which would not fit in b.
    std::string h;
    char b[4];
    for (unsigned char c : s) {
        snprintf(b, sizeof b, "%02x", c);
        h += b;
    }
    // "-" keeps an empty text as a real argument of the command line; the bench turns it back into
    // an empty string and writes its own empty texts the same way.
    return h.empty() ? "-" : h;
}

// Cuantos pixeles de la captura tienen el color dado dentro del rectangulo.
int cuenta_color(const escenario::Imagen& im, int x0, int y0, int x1, int y1, unsigned color) {
    // Both edges are included: from 190 to 450 there are 261 columns, not 260.
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            n += im.pixel(x, y) == color;
    return n;
}

// Captures are compared by the value that pixel() gives, so colour number 63 is converted once
// here instead of being compared directly.
const unsigned BLANCO = escenario::color_ega(63);

// Sin tecla pendiente y con el guion agotado, el banco termina en su ultima espera.
void sin_tecla_pendiente(const Resultado& r) {
    // Had a key been left over, the bench would have reported it and returned 0 instead of 124. A
    // script that runs out in the middle of a dialog can also end in 124, so callers check the
    // report line too, which is written before the last wait.
    EXPECT_EQ(r.estado, 124) << r.errores;
    EXPECT_EQ(informe(r, "queda"), "") << r.errores;
}

} // namespace

// Each case starts the bench once with a script and checks the returned number, the final text,
// the bytes around the buffer, the beeps and the drawing state left behind.
TEST(InputCadenaG, TeclasFiltrosLimiteYResultado) {
    struct Caso {
        const char* nombre;
        int numalp, lmax;
        std::string inicial;
        const char* guion;
        // The index of the last character once trailing blanks are gone, so "Hola" gives 3. An
        // empty text gives 255, and leaving with Esc adds 256: 259 for "Hola", 511 for an empty
        // field.
        int resultado;
        std::string texto;
        // One beep for each rejected key and one more when a key other than Esc ends the input.
        // With "-1.5 3" in numeric mode the sign, the point and the blank are rejected, and Enter
        // makes 4.
        int pitidos;
    } casos[] = {
        {"Enter sin mas", 0, 20, "Hola  ", "key Enter\n", 3, "Hola", 1},
        {"Esc sin mas", 0, 20, "Hola  ", "key Esc\n", 256 + 3, "Hola", 0},
        {"Esc tras teclear", 0, 20, "ab", "type cd\nkey Esc\n", 256 + 3, "abcd", 0},
        {"numerico", 1, 10, "", "type 12a\nkey Enter\n", 1, "12", 2},
        {"numerico sin signo ni punto", 1, 10, "", "type -1.5 3\nkey Enter\n", 2, "153", 4},
        {"limite de cinco", 0, 5, "", "type abcdef\nkey Enter\n", 4, "abcde", 2},
        {"Backspace en vacio", 0, 5, "", "key Backspace\nkey Esc\n", 256 + 255, "", 1},
        {"Backspace y seguir", 0, 9, "", "type abc\nkey Backspace\ntype d\nkey Enter\n", 2, "abd",
         1},
        {"solo blancos", 0, 9, "", "key code:32 3\nkey Enter\n", 255, "", 1},
        {"blancos en medio", 0, 9, "", "type a b\nkey code:32 2\nkey Enter\n", 2, "a b", 1},
        {"acento en texto", 0, 9, "", "key code:160\nkey Enter\n", 0, "\xA0", 1},
        {"acento en numerico", 1, 9, "", "key code:160\nkey Enter\n", 255, "", 2},
        {"Tab y 255 rechazados", 0, 9, "", "type a\nkey Tab\nkey code:255\nkey Enter\n", 0, "a", 3},
        {"flecha termina", 0, 9, "", "type ab\nkey Up\n", 1, "ab", 1},
        {"F1 termina", 0, 9, "x", "key F1\n", 0, "x", 1},
        {"inicial mas largo que lmax", 0, 5, "abcdefgh",
         "type x\nkey Backspace 4\ntype yz\nkey Enter\n", 4, "abcdy", 3},
    };
    // The last case shows that lmax limits typing but does not cut the initial text: with 8
    // characters and a limit of 5, "x" is rejected, four Backspaces leave "abcd", "y" fills the
    // fifth place and "z" is rejected.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DirTemporal dir;
        // The fixed "0 1" is text colour 0 on background colour 1; the checks on fondo and color
        // below depend on it.
        Resultado r = banco(dir, c.guion,
                            "campo " + std::to_string(c.numalp) + " " + std::to_string(c.lmax) +
                                " 0 1 " + hex(c.inicial));
        auto m = campos(informe(r, "campo"));
        // Without this stop, operator[] would create empty entries and each check below would fail
        // with a confusing message. ASSERT leaves the whole test, so later cases do not run.
        ASSERT_FALSE(m.empty()) << r.errores;
        EXPECT_EQ(m["resultado"], std::to_string(c.resultado));
        EXPECT_EQ(m["texto"], hex(c.texto));
        // The bench puts marks before the field and after the larger of lmax + 1 bytes and the
        // initial text with its terminator; 1 means that none of them changed.
        EXPECT_EQ(m["centinelas"], "1");
        EXPECT_EQ(pitidos(r), c.pitidos);
        // Al volver: relleno solido en el color del fondo y color de dibujo 63 o el del texto.
        EXPECT_EQ(m["trama"], "1");
        EXPECT_EQ(m["fondo"], "1");
        EXPECT_TRUE(m["color"] == "0" || m["color"] == "15" || m["color"] == "63") << m["color"];
        sin_tecla_pendiente(r);
    }
}

// With a limit of 5, the script takes a capture at four characters, at five, and at four again
// after Backspace, so the cursor has to disappear when the field fills and return when there is
// room.
TEST(InputCadenaG, CursorSoloMientrasCabeMas) {
    DirTemporal dir;
    Resultado r = banco(dir,
                        "type abcd\nshot cuatro.png\ntype e\nshot lleno.png\nkey Backspace\n"
                        "shot borrado.png\nkey Enter\n",
                        "campo 0 5 0 1 -");
    // Checked before the images: if the keys had not been taken as expected, the captures would
    // show another state of the field.
    ASSERT_EQ(dato(r, "campo", "texto"), hex("abcd")) << r.errores;
    // Texto en negro sobre azul: lo blanco del campo es la marca del cursor.
    const char* capturas[] = {"cuatro.png", "lleno.png", "borrado.png"};
    int blancos[3];
    for (int i = 0; i < 3; i++) {
        escenario::Imagen im = escenario::lee_png(dir / capturas[i]);
        ASSERT_TRUE(im.valida()) << capturas[i];
        // The rectangle is the one the bench passes to InputCadenaG, so white elsewhere on the
        // screen does not count.
        blancos[i] = cuenta_color(im, 100, 200, 400, 215, BLANCO);
    }
    EXPECT_GT(blancos[0], 0);
    EXPECT_EQ(blancos[1], 0);
    EXPECT_GT(blancos[2], 0);
}

// Type 1 is a question and accepts only its buttons or their keys. Type 0 is a message that any
// other key or a click outside also closes, with the same 0 as CANCELAR.
TEST(Optar, ResultadosYPantallaDevueltaExacta) {
    // Botones: ACEPTAR en (170, 320)-(270, 350) con Intro, CANCELAR en (370, 320)-(470, 350)
    // con Esc.
    struct Caso {
        const char* nombre;
        int tipo;
        // In the case of ignored clicks, (320, 335) falls between the two buttons and (220, 300)
        // above ACEPTAR; only the last click, (420, 335), hits a button, so the result is 0. The
        // click at (270, 350) shows that the corner pixel belongs to ACEPTAR.
        const char* guion;
        int resultado;
    } casos[] = {
        {"pregunta: Intro es ACEPTAR", 1, "key Enter\n", 1},
        {"pregunta: Esc es CANCELAR", 1, "key Esc\n", 0},
        {"pregunta: clic en ACEPTAR", 1, "click 220 335\n", 1},
        {"pregunta: clic en CANCELAR", 1, "click 420 335\n", 0},
        {"pregunta: borde de ACEPTAR", 1, "click 270 350\n", 1},
        {"pregunta: ignora teclas y clics fuera", 1,
         "type xyz\nkey F1\nclick 10 10\nclick 320 335\nclick 220 300\nclick 420 335\n", 0},
        {"mensaje: clic en ACEPTAR", 0, "click 220 335\n", 1},
        {"mensaje: Intro es ACEPTAR", 0, "key Enter\n", 1},
        {"mensaje: clic en CANCELAR", 0, "click 420 335\n", 0},
        {"mensaje: una letra lo cierra", 0, "type q\n", 0},
        {"mensaje: tecla extendida lo cierra", 0, "key F1\n", 0},
        {"mensaje: clic fuera lo cierra", 0, "click 10 10\n", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DirTemporal dir;
        // The quotes keep the title and the two lines as three arguments; without them each word
        // would become a line of the dialog.
        Resultado r = banco(dir, c.guion,
                            "optar " + std::to_string(c.tipo) +
                                " ATENCION 'Esta seguro que desea' 'eliminar al Alumno actual.'");
        auto m = campos(informe(r, "optar"));
        ASSERT_FALSE(m.empty()) << r.errores;
        EXPECT_EQ(m["resultado"], std::to_string(c.resultado));
        // The bench compares all 640 x 480 pixels from before and after the call, so one badly
        // restored pixel is enough to fail.
        EXPECT_EQ(m["diferencias"], "0");
        // El estilo de texto de quien llama vuelve tal cual.
        EXPECT_EQ(m["letra"], "0/0/1");
        // La tecla que cerro o que se ignoro no llega a quien llamo.
        sin_tecla_pendiente(r);
    }
}

TEST(Optar, AvisoPuestoQuitadoYCajaVacia) {
    DirTemporal dir;
    // Each Enter feeds one pause of the bench: after putting the notice, after removing it and
    // after the empty box. The captures come before the Enter that would let the bench go on and
    // remove what they must show.
    Resultado r =
        banco(dir, "shot puesto.png\nkey Enter\nkey Enter\nshot vacia.png\nkey Enter\n", "aviso");
    // Cada aviso devuelve 0 al instante.
    EXPECT_EQ(dato(r, "puesto", "resultado"), "0") << r.errores;
    // A missing line would give "?" and pass this check; the check of resultado just above, on the
    // same line, rules that out.
    EXPECT_NE(dato(r, "puesto", "diferencias"), "0");
    EXPECT_EQ(informe(r, "quitado"), "resultado 0 diferencias 0");
    EXPECT_EQ(dato(r, "vacia", "resultado"), "0");
    // The same call without lines that removed the notice now draws a box, because none was up. A
    // call without lines therefore acts as a switch.
    EXPECT_NE(dato(r, "vacia", "diferencias"), "0");
    EXPECT_EQ(informe(r, "final"), "diferencias 0");
    sin_tecla_pendiente(r);

    // La caja vacia es la misma caja sin las lineas de texto.
    escenario::Imagen a = escenario::lee_png(dir / "puesto.png");
    escenario::Imagen b = escenario::lee_png(dir / "vacia.png");
    ASSERT_TRUE(a.valida() && b.valida());
    // Both captures are measured over the same area, so any white that the two boxes share cancels
    // out and the surplus has to come from the lines of text.
    EXPECT_GT(cuenta_color(a, 172, 165, 468, 313, BLANCO),
              cuenta_color(b, 172, 165, 468, 313, BLANCO));
}

TEST(Optar, TituloMasAnchoQueLaCajaSaleDeEllaSinRecortar) {
    DirTemporal dir;
    // Type 3 returns at once and the bench then pauses with the notice still up, which is when the
    // capture is taken. The Enter lets it go on to remove the notice.
    Resultado r = banco(dir, "shot ancho.png\nkey Enter\n",
                        "optar 3 'TITULO MUCHO MAS ANCHO QUE LA CAJA DEL DIALOGO, SIN RECORTE'");
    EXPECT_EQ(dato(r, "optar", "resultado"), "0") << r.errores;
    escenario::Imagen im = escenario::lee_png(dir / "ancho.png");
    ASSERT_TRUE(im.valida());
    // El fondo no tiene blanco a los lados de la caja: lo blanco de alli es el titulo.
    EXPECT_GT(cuenta_color(im, 100, 167, 169, 182, BLANCO), 0);
    EXPECT_GT(cuenta_color(im, 471, 167, 540, 182, BLANCO), 0);
    // Below the title band the left side has no white, so the white counted above belongs to the
    // title and not to something wider than the box.
    EXPECT_EQ(cuenta_color(im, 100, 190, 169, 315, BLANCO), 0);
}

TEST(Optar, PreguntaSustituyeAlAviso) {
    DirTemporal dir;
    // One click is enough: the first notice takes no input, so the click reaches the question and
    // falls on ACEPTAR.
    Resultado r = banco(dir, "click 220 335\n", "aviso_pregunta");
    EXPECT_EQ(dato(r, "pregunta", "resultado"), "1") << r.errores;
    // Al cerrarse la pregunta se ve lo que habia antes del aviso.
    EXPECT_EQ(dato(r, "pregunta", "diferencias"), "0");
    EXPECT_EQ(dato(r, "otro_aviso", "dibujado"), "1");
    sin_tecla_pendiente(r);
}

TEST(Optar, SinMemoriaNoDibujaNiRetiene) {
    // Falla la reserva de la caja, la de ACEPTAR o la de CANCELAR.
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        DirTemporal dir;
        // The script is empty because a failed question must return 0 without waiting; if it
        // waited, the run would end before the report. With n = 3 the counter lets two
        // reservations through and refuses the third.
        Resultado r = banco(dir, "", "sin_memoria " + std::to_string(n));
        EXPECT_EQ(informe(r, "pregunta"), "resultado 0 diferencias 0") << r.errores;
        EXPECT_EQ(dato(r, "aviso", "dibujado"), "1");
        EXPECT_EQ(dato(r, "quitado", "diferencias"), "0");
    }
}

// The block has four lines, each with columnas + 1 bytes. Typing overwrites, and moving up or down
// keeps the column only if it is smaller than the length of the new line: column 5 stays in
// "abcdef" but becomes 0 in "abcde".
TEST(EditComentario, SobrescrituraCursorYLineas) {
    const std::string x38(38, 'X');
    struct Caso {
        const char* nombre;
        int columnas;
        // Lines a case does not list are empty strings, so they travel as "-" and are also
        // expected to come back as "-".
        std::string lineas[4];
        // Trace of the Backspace case: two steps right in "abcd" reach column 2, Backspace removes
        // "b" and leaves "acd" with the cursor on "c", and "x" overwrites it to give "axd".
        const char* guion;
        std::string esperado[4];
    } casos[] = {
        {"Esc sin mas", 37, {"abc", "def", "", "ghi"}, "key Esc\n", {"abc", "def", "", "ghi"}},
        {"linea sin terminador: la entrada la corta, las demas no se tocan",
         37,
         {x38, "", "", x38},
         "key Esc\n",
         {std::string(37, 'X'), "", "", x38}},
        {"derecha tres veces y d", 37, {"abc"}, "key Right 3\ntype d\nkey Esc\n", {"abcd"}},
        {"una cuarta derecha no pasa del final",
         37,
         {"abc"},
         "key Right 4\ntype d\nkey Esc\n",
         {"abcd"}},
        {"Backspace cierra el hueco",
         37,
         {"abcd"},
         "key Right 2\nkey Backspace\ntype x\nkey Esc\n",
         {"axd"}},
        {"Backspace en la columna 0", 37, {"abc"}, "key Backspace\nkey Esc\n", {"abc"}},
        {"sobrescribe", 37, {"abc"}, "type x\nkey Esc\n", {"xbc"}},
        {"izquierda", 37, {"abc"}, "key Right 3\nkey Left 2\ntype Z\nkey Esc\n", {"aZc"}},
        {"codigos extendidos 9 y 11",
         37,
         {"abcd"},
         "key scan:9 3\nkey scan:11\ntype Z\nkey Esc\n",
         {"abZd"}},
        {"arriba a una linea corta va a la columna 0",
         37,
         {"abc", "abcdefgh"},
         "key Down\nkey Right 5\nkey Up\ntype Z\nkey Esc\n",
         {"Zbc", "abcdefgh"}},
        {"arriba a una linea mas larga conserva la columna",
         37,
         {"abcdef", "abcdefgh"},
         "key Down\nkey Right 5\nkey Up\ntype Z\nkey Esc\n",
         {"abcdeZ", "abcdefgh"}},
        {"abajo a una linea tan larga como la columna va a la 0",
         37,
         {"abcdefgh", "abcde"},
         "key Right 5\nkey Down\ntype Z\nkey Esc\n",
         {"abcdefgh", "Zbcde"}},
        {"Enter va a la columna 0 de la siguiente",
         37,
         {"abc", "def"},
         "key Right 2\nkey Enter\ntype Z\nkey Esc\n",
         {"abc", "Zef"}},
        {"Enter en la ultima no hace nada",
         37,
         {"", "", "", "ghi"},
         "key Down 3\nkey Right 2\nkey Enter\ntype Z\nkey Esc\n",
         {"", "", "", "ghZ"}},
        {"abajo en la ultima no hace nada",
         37,
         {"a", "", "", "ghi"},
         "key Down 4\ntype Z\nkey Esc\n",
         {"a", "", "", "Zhi"}},
        {"alarga la linea al final", 37, {"ab"}, "key Right 2\ntype cd\nkey Esc\n", {"abcd"}},
        {"linea llena de 25 no admite mas",
         25,
         {std::string(25, 'A')},
         "key Right 25\ntype B\nkey Esc\n",
         {std::string(25, 'A')}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DirTemporal dir;
        std::string args = "comentario " + std::to_string(c.columnas);
        for (const std::string& l : c.lineas)
            args += " " + hex(l);
        Resultado r = banco(dir, c.guion, args);
        // The comma depends on whether something has already been written. This works with an
        // empty first line because hex gives "-" and never an empty string.
        std::string esperado;
        for (const std::string& l : c.esperado)
            esperado += (esperado.empty() ? "" : ",") + hex(l);
        EXPECT_EQ(informe(r, "comentario"), "resultado 0 centinelas 1 lineas " + esperado)
            << r.errores;
        // Unlike InputCadenaG, the editor stays silent even when it ignores a key, such as
        // Backspace in column 0 or a letter at the end of a full line.
        EXPECT_EQ(pitidos(r), 0);
        sin_tecla_pendiente(r);
    }
}

TEST(EditComentario, SinCursorAlFinalDeUnaLineaLlena) {
    DirTemporal dir;
    std::string llena = hex(std::string(25, 'A'));
    // Twenty-four steps right put the cursor on the last "A", where it is visible; one more takes
    // it to column 25, past the text of a full line. The three "-" are needed because the bench
    // requires all four lines.
    Resultado r = banco(dir, "key Right 24\nshot antes.png\nkey Right\nshot final.png\nkey Esc\n",
                        "comentario 25 " + llena + " - - -");
    ASSERT_NE(informe(r, "comentario"), "") << r.errores;
    // Texto negro sobre gris claro: lo blanco de la primera banda es el cursor.
    escenario::Imagen a = escenario::lee_png(dir / "antes.png");
    escenario::Imagen b = escenario::lee_png(dir / "final.png");
    ASSERT_TRUE(a.valida() && b.valida());
    EXPECT_GT(cuenta_color(a, 100, 150, 400, 164, BLANCO), 0);
    EXPECT_EQ(cuenta_color(b, 100, 150, 400, 164, BLANCO), 0);
}

TEST(PideClave, NoSeVeLoEscritoYLaPantallaVuelve) {
    DirTemporal dir;
    // The typed text ends in blanks and another blank is sent by its code, so the result also
    // shows that trailing blanks are removed and the inner one stays.
    Resultado r = banco(dir, "type ab c  \nkey code:32\nshot clave.png\nkey Enter\n", "clave");
    auto m = campos(informe(r, "clave"));
    ASSERT_FALSE(m.empty()) << r.errores;
    // "ab c" sin los blancos finales.
    EXPECT_EQ(m["longitud"], "4");
    EXPECT_EQ(m["texto"], hex("ab c"));
    EXPECT_EQ(m["diferencias"], "0");
    escenario::Imagen im = escenario::lee_png(dir / "clave.png");
    ASSERT_TRUE(im.valida());
    // El campo es todo del color 63: ni el texto ni el cursor se distinguen.
    EXPECT_EQ(cuenta_color(im, 190, 280, 450, 305, BLANCO), 261 * 26);
    sin_tecla_pendiente(r);
}

TEST(PideClave, ConUnAvisoPuestoOSinMemoria) {
    {
        // El aviso que hubiera se quita antes de poner la caja de la clave.
        DirTemporal dir;
        Resultado r = banco(dir, "type clave\nkey Enter\n", "clave aviso");
        EXPECT_EQ(informe(r, "clave"), "longitud 5 texto " + hex("clave") + " diferencias 0")
            << r.errores;
        sin_tecla_pendiente(r);
    }
    {
        // Sin caja no se pide nada, no se pinta nada ni queda una caja puesta.
        DirTemporal dir;
        // The first reservation fails, so PideClave has to return an empty string without reading
        // keys. An empty script shows it: a wait inside would end the run before the report line.
        Resultado r = banco(dir, "", "clave sin_memoria");
        EXPECT_EQ(informe(r, "clave"), "longitud 0 texto - diferencias 0") << r.errores;
        sin_tecla_pendiente(r);
    }
}

TEST(Ponicono, OrientacionesYTransparencia) {
    // Los iconos como se listan: fila r, columna k.
    const char* flecha[18] = {"333333333033333333", "333333330403333333", "333333304440333333",
                              "333333044444033333", "333330444444403333", "333304444444440333",
                              "333044444444444033", "330000044444000003", "333333044444033333",
                              "333333044444033333", "333333044444033333", "333333044444033333",
                              "333333044444033333", "333333044444033333", "333333044444033333",
                              "333333044444033333", "333333044444033333", "333333000000033333"};
    // Only ten rows are given; the other eight pointers of the array are null and count as fully
    // transparent rows.
    const char* led_off[18] = {"333000033333333333", "330777703333333333", "3074cc470333333333",
                               "074c44448033333333", "074444448033333333", "0744444c8033333333",
                               "074444cc8033333333", "3084ccc80333333333", "330888803333333333",
                               "333000033333333333"};
    const char* led_on[18] = {"333000033333333333", "330777703333333333", "307bddb70333333333",
                              "07bdbbbb8033333333", "07bbbbbb8033333333", "07bbbbbd8033333333",
                              "07bbbbdd8033333333", "308bddd80333333333", "330888803333333333",
                              "333000033333333333"};
    // The null check covers the missing rows of the two led icons, which would otherwise be read
    // through a null pointer.
    auto valor = [](const char** t, int fila, int col) { return t[fila] ? t[fila][col] : '3'; };
    // Lo esperado en el pixel (i, j) para cada orientacion; el 3 deja el fondo (15).
    auto esperado = [&](const char** t, int pos) {
        // Follows the order of the bench: row by row with a comma between rows, each pixel as one
        // hexadecimal digit. The tip of the arrow, row 0 and column 9 of the list, lands at (0, 9)
        // for position 1, (9, 17) for 2, (17, 9) for 3 and (9, 0) for 4.
        std::string s;
        for (int j = 0; j < 18; j++) {
            if (j) s += ',';
            for (int i = 0; i < 18; i++) {
                char v = '3';
                if (pos == 1) v = valor(t, i, j);
                if (pos == 2) v = valor(t, 17 - j, i);
                if (pos == 3) v = valor(t, 17 - i, j);
                if (pos == 4) v = valor(t, j, i);
                s += v == '3' ? 'f' : v;
            }
        }
        return s;
    };
    // Positions 0 and 5 are just outside the valid range. There v stays at "3" for every pixel, so
    // the expected result is the untouched background.
    for (int pos : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(pos);
        DirTemporal dir;
        Resultado r = banco(dir, "", "icono " + std::to_string(pos));
        EXPECT_EQ(informe(r, "flecha"), "pixeles " + esperado(flecha, pos) + " fuera 0");
        EXPECT_EQ(informe(r, "led_off"), "pixeles " + esperado(led_off, pos) + " fuera 0");
        EXPECT_EQ(informe(r, "led_on"), "pixeles " + esperado(led_on, pos) + " fuera 0");
    }
}

// The bench counts pixels other than 15 in the rectangle of the graph, over a background of
// coloured stripes. A count of 0 therefore also shows that the whole rectangle was repainted, even
// with no values at all.
TEST(MuestraGraficas, SoloFondoSinValoresPositivos) {
    struct Caso {
        const char* valores;
        // The case with 2000000000 must still draw bars: the value fits in 32 signed bits, but
        // merely doubling it does not, so scaling it needs care with the width of the type.
        bool barras;
    } casos[] = {
        {"", false}, {"0 0 0", false}, {"-5 -2", false}, {"5 10 0", true}, {"2000000000 1", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valores);
        DirTemporal dir;
        Resultado r = banco(dir, "", std::string("grafica ") + c.valores);
        std::string l = dato(r, "grafica", "distintos");
        // Needed because "?" is also different from "0" and would pass as a graph with bars.
        ASSERT_NE(l, "?") << r.errores;
        EXPECT_EQ(l != "0", c.barras) << l;
    }
}

TEST(Optar, Capturas) {
    DirTemporal dir;
    // "q" closes the message, the click accepts the question, and the two Enter keys feed the
    // pauses after the notice and after the icons. Each capture comes just before the input that
    // removes its screen.
    Resultado r = banco(dir,
                        "shot mensaje.png\nkey q\nshot pregunta.png\nclick 220 335\n"
                        "shot aviso.png\nkey Enter\nshot iconos.png\nkey Enter\n",
                        "muestra");
    // This mode ends by returning, without the last wait of the others, so the expected state is 0
    // and not 124.
    EXPECT_EQ(r.estado, 0) << r.errores;
    // Each pair holds the name used in the script and the name under which the capture is kept.
    const char* nombres[][2] = {{"mensaje.png", "dialogo_mensaje.png"},
                                {"pregunta.png", "dialogo_pregunta.png"},
                                {"aviso.png", "dialogo_aviso.png"},
                                {"iconos.png", "dialogo_iconos.png"}};
    for (auto& n : nombres) {
        // An unreadable capture stops the test here, before it is handed on under its final name.
        ASSERT_TRUE(escenario::lee_png(dir / n[0]).valida()) << n[0];
        escenario::guarda_captura(dir / n[0], n[1]);
    }
}
