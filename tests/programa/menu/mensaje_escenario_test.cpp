// El mensaje de puntos del panel: lleva la fecha del arranque y la hora, avanza una columna de
// puntos por tic y cambia la hora cuando cambia el minuto.
#include <gtest/gtest.h>

#include <string>

#include "menu_comun.h"

using escenario::DirTemporal;

namespace {

const char* const SALIR = "key Home\nkey Up\nkey Enter\n";
const unsigned ENCENDIDO = escenario::color_ega(60); // DigFg
const unsigned APAGADO = 0x616D79;                   // DigBg: el registro 56 ajustado

std::string Texto(const char* hora, const char* fecha = "02-03-2026") {
    return std::string("Hoy es ") + fecha + " y son las " + hora +
           "   (Cualquier consulta en: www.example.org/antiguos-alumnos)     ";
}

// Columna de puntos del texto a la que corresponde el principio de la ventana, o -1.
int Desplazamiento(const escenario::Imagen& im, const std::string& texto) {
    std::string fuente =
        escenario::lee_fichero(std::string(FUENTES_DIR) + "/instalacion/fonts/vent_msg.fnt");
    int total = int(texto.size()) * 8;
    for (int k = 0; k < total; k++) {
        bool igual = true;
        for (int i = 0; i < 88 && igual; i++) {
            int col = (k + i) % total;
            unsigned char letra = (unsigned char)texto[size_t(col / 8)];
            for (int j = 0; j < 8 && igual; j++) {
                bool si = (unsigned char)fuente[16 * letra + j] & (0x80 >> (col % 8));
                igual = im.pixel(117 + 2 * i, 291 + 2 * j) == (si ? ENCENDIDO : APAGADO);
            }
        }
        if (igual) return k;
    }
    return -1;
}

} // namespace

TEST(Mensaje, AvanzaUnaColumnaPorTicConLaFechaYLaHora) {
    DirTemporal dir;
    escenario::Resultado r =
        escenario::ejecuta(dir,
                           "wait 500\nshot " + dir / "m1.png\nwait 1000\nshot " + dir / "m2.png\n" +
                               "wait 2000\nshot " + dir / "m3.png\n" + SALIR,
                           "/BLINK", "2026-03-02 10:30:57");
    ASSERT_EQ(0, r.estado) << r.errores;
    int k1 = Desplazamiento(escenario::lee_png(dir / "m1.png"), Texto("10:30"));
    int k2 = Desplazamiento(escenario::lee_png(dir / "m2.png"), Texto("10:30"));
    ASSERT_GE(k1, 0);
    ASSERT_GE(k2, 0);
    // Un segundo son 18,2 tics.
    EXPECT_GE(k2 - k1, 17);
    EXPECT_LE(k2 - k1, 20);
    // Pasado el minuto, el mismo texto con la hora nueva sigue donde iba.
    int k3 = Desplazamiento(escenario::lee_png(dir / "m3.png"), Texto("10:31"));
    ASSERT_GE(k3, 0);
    EXPECT_GE(k3 - k2, 35);
    EXPECT_LE(k3 - k2, 40);
}

// Pasada la medianoche el mensaje dice el dia nuevo, no el del arranque, y sigue donde iba.
TEST(Mensaje, PasadaLaMedianocheLlevaLaFechaNueva) {
    DirTemporal dir;
    escenario::Resultado r = escenario::ejecuta(
        dir, "wait 500\nshot " + dir / "m1.png\nwait 3000\nshot " + dir / "m2.png\n" + SALIR,
        "/BLINK", "2024-03-05 23:59:58");
    ASSERT_EQ(0, r.estado) << r.errores;
    int k1 = Desplazamiento(escenario::lee_png(dir / "m1.png"), Texto("23:59", "05-03-2024"));
    int k2 = Desplazamiento(escenario::lee_png(dir / "m2.png"), Texto("00:00", "06-03-2024"));
    ASSERT_GE(k1, 0);
    ASSERT_GE(k2, 0);
    EXPECT_GE(k2 - k1, 52);
    EXPECT_LE(k2 - k1, 57);
    escenario::guarda_captura(dir / "m2.png", "mensaje_medianoche.png");
}
