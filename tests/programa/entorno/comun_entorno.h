// Ayudas de las pruebas del editor del entorno: ficheros de registros hechos a mano, lectura
// del registro 0 y colores de pantalla con la paleta que deja el arranque.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "KALUMA_BOT.h"
#include "escenario.h"

namespace entorno {

inline void pon32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++)
        s[at + i] = char((v >> (8 * i)) & 0xFF);
}
inline uint32_t lee32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; i++)
        v |= uint32_t((unsigned char)s[at + i]) << (8 * i);
    return v;
}

// Un fichero de registros con los registros dados, uno por hueco y en orden.
inline std::string FicheroRegistros(int tam, const std::vector<std::string>& registros) {
    std::string f(245, '\0');
    std::memcpy(&f[0], "BDatos::ZQ::", 12);
    f[13] = 0x1A;
    f[14] = 1;
    pon32(f, 233, uint32_t(registros.size()));
    pon32(f, 237, uint32_t(registros.size()));
    pon32(f, 241, uint32_t(tam));
    for (size_t k = 0; k < registros.size(); k++) {
        std::string e(5, '\0');
        e[0] = 0x20;
        pon32(e, 1, uint32_t(k));
        std::string r = registros[k];
        r.resize(size_t(tam), '\0');
        f += e + r;
    }
    return f;
}

// El registro de la posicion 0 (vacio si no lo hay).
inline std::string Registro0(const std::string& f) {
    if (f.size() < 250) return "";
    uint32_t tam = lee32(f, 241);
    if (lee32(f, 233) == 0 || f[245] != 0x20) return "";
    size_t at = 250 + size_t(lee32(f, 246)) * (tam + 5);
    if (f.size() < at + tam) return "";
    return f.substr(at, tam);
}

// Un campo de texto de n bytes relleno de ceros.
inline std::string Campo(const std::string& texto, size_t n) {
    std::string s = texto;
    s.resize(n, '\0');
    return s;
}

// Un elemento de tema (84 bytes).
inline std::string Elemento(const std::string& nombre, int prop, int color, int fondo, int tamano,
                            const std::string& fuente) {
    return Campo(nombre, 40) + char(prop) + char(color) + char(fondo) + char(tamano) +
           Campo(fuente, 40);
}

// Los nombres de los siete elementos, en la pagina 850.
inline const std::vector<std::string>& NombresElementos() {
    static const std::vector<std::string> n = {
        "Fondo de pantalla",
        "Texto normal",
        "Texto se\xA4"
        "alado",
        "Digitos (numeros grandes)",
        "Digitos (borde del n\xA3mero)",
        "Fuente del Protector",
        "Letrero digital",
    };
    return n;
}

// Salida del editor como linea de guion: un clic en su boton de guardar y salir (secuencia 3,
// boton 1 del fichero de objetos instalado), lleve la tecla que lleve.
inline std::string Sale() {
    static std::string linea;
    if (!linea.empty()) return linea;
    dos_pon_directorios(std::string(FUENTES_DIR) + "/instalacion",
                        std::string(FUENTES_DIR) + "/instalacion");
    if (carga_botones("systm\\alum.img") == 0 && Secuencias >= 3 && n_Botones_Secuencia[2] >= 1) {
        const Kaluma_Boton& b = Botones[P_Sec(2)];
        linea = "click " + std::to_string((b.Left + b.Right) / 2) + " " +
                std::to_string((b.Up + b.Down) / 2) + "\n";
    }
    Libera_Memoria();
    return linea;
}

// Color que muestra la pantalla para un color de dibujo, con los tres registros que retoca el
// arranque y sin la animacion del tic (/BLINK).
inline unsigned ColorPantalla(int c) {
    static const int registro[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    auto rgb6 = [](int r, int g, int b) {
        auto e = [](int v) { return unsigned((v << 2) | (v >> 4)); };
        return (e(r) << 16) | (e(g) << 8) | e(b);
    };
    int reg = registro[c & 15];
    if (reg == 63) return rgb6(56, 58, 59);
    if (reg == 7) return rgb6(30, 37, 43);
    if (reg == 56) return rgb6(24, 27, 30);
    return escenario::color_ega(reg);
}

} // namespace entorno
