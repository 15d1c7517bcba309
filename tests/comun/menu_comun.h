// Ayudas de las pruebas del menu principal: botones de systm\alumMP.img, el anillo de la
// entrada elegida en una captura y comparacion de zonas entre capturas.
#pragma once
#include <string>
#include <vector>

#include "KALUMA_BOT.h"
#include "escenario.h"

namespace menu {

// Rectangulos de los botones de una secuencia de un fichero de objetos instalado (el del menu si
// no se dice otro).
inline std::vector<Kaluma_Boton> BotonesSecuencia(int sec,
                                                  const char* fichero = "systm\\alumMP.img") {
    std::vector<Kaluma_Boton> v;
    // Ruta del DOS: se busca en el arbol de instalacion de las fuentes.
    dos_pon_directorios(std::string(FUENTES_DIR) + "/instalacion",
                        std::string(FUENTES_DIR) + "/instalacion");
    if (carga_botones(fichero) != 0) return v;
    for (int i = 0; sec >= 1 && sec <= Secuencias && i < n_Botones_Secuencia[sec - 1]; i++)
        v.push_back(Botones[P_Sec(sec - 1) + i]);
    Libera_Memoria();
    return v;
}

// Un clic en el centro del boton n (desde 1) de una secuencia, como linea de guion.
inline std::string ClicEnBoton(int sec, int n, const char* fichero = "systm\\alumMP.img") {
    std::vector<Kaluma_Boton> bs = BotonesSecuencia(sec, fichero);
    if (n < 1 || size_t(n) > bs.size()) return "";
    const Kaluma_Boton& b = bs[size_t(n) - 1];
    return "click " + std::to_string((b.Left + b.Right) / 2) + " " +
           std::to_string((b.Up + b.Down) / 2) + "\n";
}

// Salida del editor del entorno: su boton de guardar y salir (secuencia 3, boton 1).
inline std::string SaleDelEntorno() {
    return ClicEnBoton(3, 1, "systm\\alum.img");
}

// Color 11 sin animacion (con /BLINK): el registro 59 de la paleta por omision.
inline unsigned ColorAnillo() {
    return escenario::color_ega(59);
}

// Botones (desde 1) de la secuencia que llevan el anillo de la seleccion en la captura.
inline std::vector<int> ConAnillo(const escenario::Imagen& im, int sec) {
    std::vector<int> r;
    std::vector<Kaluma_Boton> bs = BotonesSecuencia(sec);
    for (size_t i = 0; i < bs.size(); i++) {
        const Kaluma_Boton& b = bs[i];
        int medio = (b.Up + b.Down) / 2;
        bool hay = false;
        for (int x = b.Left; x <= b.Left + b.Ab && !hay; x++)
            hay = im.pixel(x, medio) == ColorAnillo();
        if (hay) r.push_back(int(i) + 1);
    }
    return r;
}

// true si las dos capturas son iguales en el rectangulo (bordes incluidos).
inline bool ZonaIgual(const escenario::Imagen& a, const escenario::Imagen& b, int x0, int y0,
                      int x1, int y1) {
    if (!a.valida() || !b.valida()) return false;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

} // namespace menu
