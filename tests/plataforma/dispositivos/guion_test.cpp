// Lectura de guiones: nombres de teclas, type en la pagina 850 y errores que nombran la linea.
#include "guion.h"

#include <gtest/gtest.h>

namespace {

// EXPECT_TRUE lets the function go on after a failed parse, since a gtest ASSERT cannot be used
// where a value is returned. The caller may then get an empty vector, so it must check the size
// before indexing. "g" is the name that error messages start with, and "/base" is the directory
// put before relative shot paths.
std::vector<OrdenGuion> analiza(const std::string& texto) {
    std::vector<OrdenGuion> o;
    std::string error;
    EXPECT_TRUE(guion_analiza(texto, "g", "/base", o, error)) << error;
    return o;
}

} // namespace

TEST(Guion, TeclasConNombreCodigoYCaracter) {
    struct Caso {
        const char* linea;
        // Keys with no character have codigo 0 and are told apart by scan alone, while plain
        // characters carry scan 0. Enter, Esc, Tab and Backspace fill both.
        int codigo, scan;
    } casos[] = {
        {"key Enter", 13, 28},     {"key esc", 27, 1},       {"key Tab", 9, 15},
        {"key ShiftTab", 0, 15},   {"key Backspace", 8, 14}, {"key Up", 0, 72},
        {"key Down", 0, 80},       {"key Left", 0, 75},      {"key Right", 0, 77},
        {"key Home", 0, 71},       {"key End", 0, 79},       {"key PgUp", 0, 73},
        {"key PgDn", 0, 81},       {"key Ins", 0, 82},       {"key Del", 0, 83},
        {"key F1", 0, 59},         {"key F10", 0, 68},       {"key F11", 0, 133},
        {"key F12", 0, 134},       {"key scan:15", 0, 15},   {"key code:200", 200, 0},
        {"key a", 'a', 0},         {"key #", '#', 0},        {"key \xC3\xB1", 0xA4, 0},
        {"key \xC3\x93", 0xE0, 0},
    };
    for (const Caso& c : casos) {
        std::vector<OrdenGuion> o = analiza(c.linea);
        // Fatal on purpose: o[0] below would be out of bounds if the line gave no order.
        ASSERT_EQ(o.size(), 1u) << c.linea;
        EXPECT_EQ(o[0].tipo, OrdenGuion::TECLA) << c.linea;
        EXPECT_EQ(o[0].a, c.codigo) << c.linea;
        EXPECT_EQ(o[0].b, c.scan) << c.linea;
    }
}

TEST(Guion, OrdenesComentariosYRepeticiones) {
    std::vector<OrdenGuion> o = analiza("# comentario\n"
                                        "\n"
                                        "key Down 3\r\n"
                                        "type Jos\xC3\xA9 #1\n"
                                        "  click 0 479\n"
                                        "rclick 639 0\n"
                                        "move 10 20\n"
                                        "wait 1500\n"
                                        "shot sub/a.png\n"
                                        "shot /abs/b.png\n");
    // Repetitions and text are expanded while parsing: "key Down 3" gives 3 orders, "José #1" one
    // for each of its 7 characters, and the last six lines one each. The comment and the blank
    // line give none.
    ASSERT_EQ(o.size(), 3u + 7u + 6u);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(o[i].b, 80);
    std::string tecleado;
    for (int i = 3; i < 10; i++)
        tecleado += char(o[i].a);
    EXPECT_EQ(tecleado, "Jos\x82 #1"); // é es 0x82; el # de type es texto
    EXPECT_EQ(o[10].tipo, OrdenGuion::CLIC);
    EXPECT_EQ(o[10].a, 0);
    EXPECT_EQ(o[10].b, 479);
    EXPECT_EQ(o[10].linea, 5);
    EXPECT_EQ(o[11].tipo, OrdenGuion::CLIC_DERECHO);
    EXPECT_EQ(o[12].tipo, OrdenGuion::MUEVE);
    EXPECT_EQ(o[13].tipo, OrdenGuion::ESPERA);
    EXPECT_EQ(o[13].a, 1500);
    // Only the relative path gets the base directory; the absolute one below stays as written.
    EXPECT_EQ(o[14].fichero, "/base/sub/a.png");
    EXPECT_EQ(o[15].fichero, "/abs/b.png");
}

TEST(Guion, ErroresNombranLaLinea) {
    struct Caso {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"key a\nbaila 3\n", "g:2: orden desconocida \"baila\""},
        {"\n\nkey Intro\n", "g:3: tecla desconocida"},
        {"click 640 10\n", "g:1: coordenadas fuera de la pantalla"},
        {"move 10 480\n", "g:1: coordenadas fuera de la pantalla"},
        {"click -1 10\n", "g:1: coordenadas fuera"},
        {"click 10\n", "g:1: uso: click X Y"},
        {"wait\n", "g:1: uso: wait"},
        {"wait -5\n", "g:1: uso: wait"},
        {"key a 0\n", "g:1: n\u00famero de veces"},
        {"key scan:300\n", "g:1: c\u00f3digo de scan"},
        {"type \xE2\x82\xAC\n", "g:1: car\u00e1cter fuera de la p\u00e1gina de c\u00f3digos 850"},
        {"shot\n", "g:1: uso: shot"},
        {"key\n", "g:1: uso: key"},
    };
    for (const Caso& c : casos) {
        std::vector<OrdenGuion> o;
        std::string error;
        EXPECT_FALSE(guion_analiza(c.texto, "g", "/b", o, error)) << c.texto;
        // Compares just the start of the message, so an expected text may stop early, but name and
        // line number must come first.
        EXPECT_EQ(error.compare(0, strlen(c.esperado), c.esperado), 0) << error;
        // Nothing is handed over from a bad script, not even the valid "key a" that precedes
        // "baila 3".
        EXPECT_TRUE(o.empty());
    }
    std::vector<OrdenGuion> o;
    std::string error;
    EXPECT_FALSE(guion_lee("/no/existe/guion.txt", "/b", o, error));
    EXPECT_NE(error.find("/no/existe/guion.txt"), std::string::npos);
    // Un dispositivo sin fin o una carpeta no son un guion: se dice al momento.
    for (const char* ruta : {"/dev/zero", "/tmp"}) {
        EXPECT_FALSE(guion_lee(ruta, "/b", o, error)) << ruta;
        // error is reused between calls, so finding this path shows that the message was written
        // anew.
        EXPECT_NE(error.find(ruta), std::string::npos) << error;
    }
}
