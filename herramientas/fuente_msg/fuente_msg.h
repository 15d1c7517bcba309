// Paso de los dibujos legibles de letras (letras.txt) a los 4096 bytes de fonts\vent_msg.fnt:
// 256 letras de 16 filas, un byte por fila, el bit 7 la columna de la izquierda.
#pragma once
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

// Devuelve true y llena fuente; si el texto esta mal, false y el motivo en error.
inline bool genera_fuente_msg(const std::string& texto, unsigned char fuente[4096],
                              std::string* error) {
    std::memset(fuente, 0, 4096);
    std::istringstream entrada(texto);
    std::string linea;
    int letra = -1, fila = 0, numero = 0;
    bool vista[256] = {};
    auto falla = [&](const std::string& motivo) {
        if (error) *error = "linea " + std::to_string(numero) + ": " + motivo;
        return false;
    };
    while (std::getline(entrada, linea)) {
        numero++;
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (linea.empty() || linea[0] == '#') continue;
        if (linea.compare(0, 6, "letra ") == 0) {
            if (letra >= 0 && fila != 8) return falla("letra incompleta");
            unsigned codigo = 0;
            if (std::sscanf(linea.c_str() + 6, "0x%x", &codigo) != 1 || codigo > 255)
                return falla("codigo de letra no valido");
            if (vista[codigo]) return falla("letra repetida");
            vista[codigo] = true;
            letra = int(codigo);
            fila = 0;
            continue;
        }
        if (letra < 0) return falla("fila sin letra");
        if (fila >= 8) return falla("mas de 8 filas");
        if (linea.size() != 8) return falla("la fila no tiene 8 columnas");
        unsigned char byte = 0;
        for (int c = 0; c < 8; c++) {
            if (linea[c] == '#')
                byte |= (unsigned char)(0x80 >> c);
            else if (linea[c] != '.')
                return falla("caracter no valido en la fila");
        }
        fuente[16 * letra + fila] = byte;
        fila++;
    }
    if (letra >= 0 && fila != 8) return falla("letra incompleta al final");
    return true;
}
