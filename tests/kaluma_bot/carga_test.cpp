// Cargador de los ficheros de definicion: campos numericos, registros, reglas del fichero,
// sustitucion de la tabla y ficheros rechazados.
#include <cstdio>
#include <random>

#include "comun_kaluma.h"

using kaluma::Trabajo;

namespace {

// Lee un campo de los bytes dados; devuelve el valor y deja el terminador en *fin.
long campo(const std::string& bytes, char* fin) {
    // Un fichero temporal y no fmemopen, que Windows no tiene.
    FILE* f = std::tmpfile();
    fwrite(bytes.data(), 1, bytes.size(), f);
    rewind(f);
    long v = ObtenNumero(f, fin);
    fclose(f);
    return v;
}

// Botones de la secuencia s (desde 1) tal como quedaron en la tabla.
std::vector<Kaluma_Boton> secuencia(int s) {
    std::vector<Kaluma_Boton> v;
    for (int i = 0; i < n_Botones_Secuencia[s - 1]; i++)
        v.push_back(Botones[P_Sec(s - 1) + i]);
    return v;
}

std::string boton(int x1, int y1, int x2, int y2, int isc = 0, int sc = 0) {
    return "$" + std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," +
           std::to_string(y2) + ",7,15,8,2,0," + std::to_string(isc) + "," + std::to_string(sc) +
           "\n";
}

struct Carga : ::testing::Test {
    Trabajo t;
    int carga(const std::string& bytes) {
        t.escribe("obj.img", bytes);
        return carga_botones("obj.img");
    }
    void TearDown() override { Libera_Memoria(); }
};

TEST(ObtenNumero, ReglasDelCampo) {
    struct Caso {
        const char* bytes;
        long valor;
        char terminador;
    } casos[] = {
        {" 1 2-,", -12, ','},
        {",", 0, ','},
        {"0x1F,", 1, ','},
        {"+7\n", 7, '\n'},
        {"12", 12, char(0xFF)},
        {"3\r\n", 3, '\n'},
        {"-0,", 0, ','},
        {"1-2-3,", -123, ','},
        {"4\xFF"
         "5,",
         4, char(0xFF)},
        {"\xB2\xB3"
         "9,",
         9, ','},                // bytes desde 0x80 no son cifras
        {"4294967297,", 1, ','}, // 32 bits que dan la vuelta
        {"2147483648,", -2147483648L, ','},
    };
    for (const Caso& c : casos) {
        char fin = 0;
        EXPECT_EQ(campo(c.bytes, &fin), c.valor) << c.bytes;
        EXPECT_EQ(fin, c.terminador) << c.bytes;
    }
}

TEST_F(Carga, BotonesEnElOrdenDelFichero) {
    ASSERT_EQ(carga("* comentario con # ! $ que no cuenta\n"
                    "#2\n"
                    "!1,2\n"
                    "$10,20,110,45,7,15,8,2,0,65,0\n"
                    "   $120,20,220,45,7,15,8,2,0,0,59\n"
                    "!2,1\n"
                    "$300,400,380,430\n" // el registro sigue en la linea siguiente
                    "1,2,3,-3,2,27,0\n"),
              0);
    EXPECT_EQ(memoria_asignada, 1);
    ASSERT_EQ(Secuencias, 2);
    EXPECT_EQ(n_Botones_Secuencia[0], 2);
    EXPECT_EQ(n_Botones_Secuencia[1], 1);
    EXPECT_EQ(P_Sec(0), 0);
    EXPECT_EQ(P_Sec(1), 2);
    EXPECT_EQ(P_Sec(2), 3);

    Kaluma_Boton b = secuencia(1)[0];
    EXPECT_EQ(+b.Left, 10);
    EXPECT_EQ(+b.Up, 20);
    EXPECT_EQ(+b.Right, 110);
    EXPECT_EQ(+b.Down, 45);
    EXPECT_EQ(+b.Isc, 65);
    EXPECT_EQ(+b.Sc, 0);
    EXPECT_EQ(+secuencia(1)[1].Sc, 59);

    b = secuencia(2)[0];
    EXPECT_EQ(+b.Left, 300);
    EXPECT_EQ(+b.Down, 430);
    EXPECT_EQ(+b.Cdf, 1);
    EXPECT_EQ(+b.Cb1, 2);
    EXPECT_EQ(+b.Cb2, 3);
    EXPECT_EQ(+b.Ab, -3);
    EXPECT_EQ(+b.Pb, 2);
    EXPECT_EQ(+b.Isc, 27);
}

TEST_F(Carga, MarcadoresDentroDeUnaLineaYRegistrosDeOtroLector) {
    // Los marcos, textos y grupos no son del cargador; un marcador tras espacios, en medio de
    // una linea, si cuenta (un marcador dentro de un campo no).
    ASSERT_EQ(carga("#1,  !1,1,   $1,2,3,4,5,6,7,8,9,10,11\n"
                    "\xAD"
                    "30\n"
                    "&0,0,639,479,7,15,8,-3,0\n"
                    "|40,30,2,5,0,14, Antiguos alumnos\n"),
              0);
    ASSERT_EQ(Secuencias, 1);
    Kaluma_Boton b = secuencia(1)[0];
    EXPECT_EQ(+b.Left, 1);
    EXPECT_EQ(+b.Sc, 11);
}

TEST_F(Carga, CamposQueDesbordanSuAnchoSeTruncan) {
    ASSERT_EQ(carga("#1\n!1,1\n$70000,-1,32768,5,256,-1,300,200,-129,321,65\n"), 0);
    Kaluma_Boton b = secuencia(1)[0];
    EXPECT_EQ(+b.Left, 4464);
    EXPECT_EQ(+b.Up, -1);
    EXPECT_EQ(+b.Right, -32768);
    EXPECT_EQ(+b.Cdf, 0);
    EXPECT_EQ(+b.Cb1, 255);
    EXPECT_EQ(+b.Cb2, 44);
    EXPECT_EQ(+b.Ab, -56);
    EXPECT_EQ(+b.Pb, 127);
    EXPECT_EQ(+b.Isc, 65);

    // Tambien la cuenta de secuencias, el numero de secuencia y su cuenta de botones.
    ASSERT_EQ(carga("#65537\n!65537,65538\n" + boton(1, 1, 9, 9) + boton(2, 2, 8, 8)), 0);
    EXPECT_EQ(Secuencias, 1);
    EXPECT_EQ(n_Botones_Secuencia[0], 2);
    EXPECT_EQ(+secuencia(1)[1].Left, 2);
}

TEST_F(Carga, ElByteFFTerminaElFichero) {
    ASSERT_EQ(carga("#1\n!1,1\n$1,2,3,4,5,6,7,8,9,10,11\n\xFF"
                    "#5\n!2,3\n"),
              0);
    EXPECT_EQ(Secuencias, 1);
    // Cortado antes del boton declarado: le falta ese boton.
    EXPECT_EQ(carga("#1\n!1,1\n\xFF$1,2,3,4,5,6,7,8,9,10,11\n"), 5);
}

TEST_F(Carga, FinDeLineaDelDos) {
    ASSERT_EQ(carga("#1\r\n!1,1\r\n$1,2,3,4,5,6,7,8,9,10,11\r\n"), 0);
    EXPECT_EQ(+secuencia(1)[0].Sc, 11);
}

TEST_F(Carga, UnaSegundaCargaSustituyeLaTabla) {
    ASSERT_EQ(carga("#2\n!1,1\n" + boton(1, 1, 9, 9, 65) + "!2,1\n" + boton(2, 2, 8, 8, 66)), 0);
    ASSERT_EQ(carga("#1\n!1,2\n" + boton(5, 5, 50, 50, 67) + boton(6, 6, 60, 60, 68)), 0);
    EXPECT_EQ(Secuencias, 1);
    ASSERT_EQ(n_Botones_Secuencia[0], 2);
    EXPECT_EQ(+secuencia(1)[0].Isc, 67);
    EXPECT_EQ(+secuencia(1)[1].Isc, 68);
}

TEST_F(Carga, FicheroQueNoExiste) {
    ASSERT_EQ(carga("#1\n!1,1\n" + boton(1, 1, 9, 9)), 0);
    EXPECT_EQ(carga_botones("systm\\no_existe.img"), 6);
    EXPECT_EQ(memoria_asignada, 0);
    EXPECT_EQ(Botones, nullptr);
    EXPECT_EQ(n_Botones_Secuencia, nullptr);
    EXPECT_EQ(Secuencias, 0);
}

TEST_F(Carga, FicherosQueRompenLasReglasSeRechazan) {
    std::string b = boton(1, 1, 9, 9);
    std::string muchos;
    for (int i = 0; i < 2185; i++)
        muchos += b;
    const struct {
        const char* que;
        std::string bytes;
    } casos[] = {
        {"sin #", "!1,1\n" + b},
        {"sin nada", "* solo un comentario\n"},
        {"! antes de #", "!1,1\n#1\n" + b},
        {"secuencia 0", "#1\n!0,1\n" + b},
        {"secuencia mayor que #", "#1\n!2,1\n" + b},
        {"secuencias desordenadas", "#2\n!2,1\n" + b + "!1,1\n" + b},
        {"secuencia repetida", "#2\n!1,1\n" + b + "!1,1\n" + b},
        {"falta una secuencia", "#2\n!1,1\n" + b},
        {"mas $ que botones", "#1\n!1,1\n" + b + b},
        {"$ antes de todo !", "#1\n" + b + "!1,1\n" + b},
        {"menos $ que botones", "#2\n!1,2\n" + b + "!2,1\n" + b},
        {"faltan $ al final", "#1\n!1,2\n" + b},
        {"primer ! sin botones", "#1\n!1,0\n"},
        {"cuenta negativa", "#2\n!1,2\n" + b + b + "!2,-1\n"},
        {"# cero", "#0\n"},
        {"# negativo", "#-3\n!1,1\n" + b},
        {"# de 16 bits: 4464 secuencias que faltan", "#70000\n!1,1\n" + b},
        {"cuenta de 16 bits negativa", "#1\n!1,40000\n" + b},
        {"dos #", "#1\n!1,1\n" + b + "#1\n"},
        {"mas de 2184 botones", "#1\n!1,2185\n" + muchos},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(carga(c.bytes), 5) << c.que;
        EXPECT_EQ(memoria_asignada, 0) << c.que;
        EXPECT_EQ(Secuencias, 0) << c.que;
        EXPECT_EQ(Botones, nullptr) << c.que;
    }
}

TEST_F(Carga, ElMaximoDeBotones) {
    std::string todo = "#1\n!1,2184\n";
    for (int i = 0; i < 2184; i++)
        todo += boton(i, 0, i, 0, 0, i % 256);
    ASSERT_EQ(carga(todo), 0);
    EXPECT_EQ(n_Botones_Secuencia[0], 2184);
    EXPECT_EQ(+secuencia(1)[2183].Left, 2183);
}

TEST_F(Carga, VolcadoDeLaTabla) {
    ASSERT_EQ(carga("#2\n!1,1\n$10,20,30,40,1,2,3,-4,2,65,0\n!2,1\n$1,2,3,4,200,0,0,5,0,0,59\n"),
              0);
    ::testing::internal::CaptureStdout();
    despliega_datos();
    std::string s = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(s.find("!0,00 U/L/R/D: 20-10-30-40, C: 1-2-3 Ab/Pb -4-2, Isc-Sc 065000\n"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("!1,00 U/L/R/D: 2-1-3-4, C: 200-0-0 Ab/Pb 5-0, Isc-Sc 000059\n"),
              std::string::npos)
        << s;
}

// Ficheros al azar hechos de marcadores, cifras y separadores: el cargador nunca lee ni escribe
// fuera de sus tablas (lo vigilan los sanitizadores) y lo que acepta cumple el invariante.
TEST_F(Carga, FicherosAlAzar) {
    std::mt19937 azar(20260302);
    const char piezas[] = "#!$*&|,,,\n\n-0123456789 \xAD\xFF\r";
    for (int vuelta = 0; vuelta < 3000; vuelta++) {
        std::string bytes;
        int n = 1 + int(azar() % 80);
        for (int i = 0; i < n; i++)
            bytes += piezas[azar() % (sizeof piezas - 1)];
        int r = carga(bytes);
        ASSERT_TRUE(r == 0 || r == 5) << r;
        if (r == 0) {
            ASSERT_GE(Secuencias, 1);
            long total = 0;
            for (int s = 0; s < Secuencias; s++) {
                ASSERT_GE(n_Botones_Secuencia[s], 0);
                total += n_Botones_Secuencia[s];
            }
            ASSERT_GE(total, 1);
            EXPECT_EQ(P_Sec(Secuencias), total);
            // La tabla tiene sitio para todos: leer el ultimo no sale de ella.
            Kaluma_Boton ultimo = Botones[total - 1];
            EXPECT_LE(+ultimo.Ab, 127);
        } else {
            ASSERT_EQ(memoria_asignada, 0);
        }
    }
}

} // namespace
