// La lista de tramas del selector y el paso de valores entre el tema y la configuracion, sin
// pantalla.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ALUMMM.h"
#include "ALUM_CFG.h"

TEST(EntornoTabla, LasDoceTramasYLasListasVacias) {
    const char* tramas[12] = {"Sin Fondo",
                              "Fondo Solido",
                              "Lineas Horizontales",
                              "Lineas Inclinadas ////",
                              "Lineas Inclinadas2 ////",
                              "Lineas Inclinadas3 \\\\\\\\",
                              "Lineas Inclinadas4 \\\\\\\\",
                              "Crusado suave",
                              "Crusado Grueso",
                              "Lineas intercaladas",
                              "Punteado",
                              "Lineas semi-juntas"};
    CargaFuentesElemento(0);
    ASSERT_EQ(NumFuentes, 12);
    for (int i = 0; i < 12; i++)
        EXPECT_STREQ(Fuentes[i], tramas[i]) << i;
    EXPECT_EQ(std::strlen(Fuentes[5]), 23u); // cuatro barras invertidas

    // Los demas elementos no tienen lista y no tocan la que habia.
    std::strcpy(Fuentes[0], "marca");
    for (int e = 1; e < 7; e++) {
        NumFuentes = 99;
        CargaFuentesElemento(e);
        EXPECT_EQ(NumFuentes, 0) << e;
    }
    EXPECT_STREQ(Fuentes[0], "marca");
    EXPECT_STREQ(Fuentes[11], "Lineas semi-juntas");
}

TEST(EntornoTabla, LasRutasNoPasanDeSuCampo) {
    CONFIG guardada = Config;
    THEMES tema = Tema;

    // Una ruta de la configuracion mas larga que el campo del tema se corta y queda terminada.
    std::string larga(79, 'p');
    std::memset(Config.Prot_fnt, 0, sizeof Config.Prot_fnt);
    std::memcpy(Config.Prot_fnt, larga.data(), larga.size());
    TemaDesdeConfig();
    EXPECT_EQ(std::string(Tema.Elementos[5].Fuente), std::string(39, 'p'));
    EXPECT_STREQ(Tema.Elementos[6].Elementos, "Letrero digital") << "nada fuera del campo";

    // Una fuente del tema sin NUL llega entera y terminada a la configuracion.
    std::memset(Tema.Elementos[6].Fuente, 'v', sizeof Tema.Elementos[6].Fuente);
    std::memset(Config.Vent_msg, 'x', sizeof Config.Vent_msg);
    ConfigDesdeTema();
    EXPECT_EQ(std::string(Config.Vent_msg), std::string(40, 'v'));
    EXPECT_EQ(Config.Vent_msg[79], 0);

    Config = guardada;
    Tema = tema;
}
