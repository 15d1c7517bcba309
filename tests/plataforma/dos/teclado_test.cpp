// Teclado de la BIOS: teclas extendidas, tecla devuelta y memoria de 15 teclas.
#include "bios.h"
#include "dispositivo.h"

#include <gtest/gtest.h>

TEST(Teclado, ExtendidaDaCeroYScanYLaDevueltaVaPrimero) {
    vacia_teclado();
    ASSERT_TRUE(teclado_mete(0, 72));
    ASSERT_TRUE(teclado_mete('a', 30));
    EXPECT_EQ(kbhit(), 1);
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(kbhit(), 1); // el segundo byte aun espera
    EXPECT_EQ(getch(), 72);
    // Una sola tecla de vuelta; se lee antes que la memoria.
    EXPECT_EQ(ungetch('X'), 'X');
    EXPECT_EQ(ungetch('Y'), EOF);
    EXPECT_EQ(getch(), 'X');
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(kbhit(), 0);
    // El codigo de scan solo, devuelto como hace el despachador con una tecla extendida.
    EXPECT_EQ(ungetch(59), 59);
    EXPECT_EQ(getch(), 59);
}

TEST(Teclado, MemoriaDeQuinceTeclasYVaciado) {
    vacia_teclado();
    for (int i = 0; i < 15; i++)
        EXPECT_TRUE(teclado_mete(uint8_t('a' + i), 0));
    EXPECT_FALSE(teclado_mete('z', 0)); // llena: se pierde, como en la BIOS
    for (int i = 0; i < 15; i++)
        EXPECT_EQ(getch(), 'a' + i);
    EXPECT_EQ(kbhit(), 0);
    teclado_mete(0, 80);
    EXPECT_EQ(getch(), 0);
    ungetch('q');
    vacia_teclado(); // se lleva tambien el byte pendiente y la devuelta
    EXPECT_EQ(kbhit(), 0);
}
