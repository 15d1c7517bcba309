// Un texto largo partido en las lineas de la caja de dialogo.
#include "ALUM_UTL_LINEAS.h"

#include "plataforma.h"

int LineasDeCaja(const std::string& texto, std::string* lineas, int max) {
    // La letra de la caja y su ancho util (la caja deja 296 pixels; un margen a cada lado).
    struct textsettingstype antes;
    gettextsettings(&antes);
    settextstyle(SMALL_FONT, HORIZ_DIR, 6);
    const int ANCHO = 286;
    int n = 0;
    size_t p = 0;
    while (p < texto.size() && n < max) {
        // Tantas palabras como quepan; una palabra que sola no cabe se corta.
        size_t corte = std::string::npos;
        for (size_t fin = p; fin <= texto.size(); fin++) {
            if (fin < texto.size() && texto[fin] != ' ') continue;
            if (textwidth(texto.substr(p, fin - p).c_str()) > ANCHO) break;
            corte = fin;
        }
        if (corte == std::string::npos) {
            corte = p + 1;
            while (corte < texto.size() &&
                   textwidth(texto.substr(p, corte + 1 - p).c_str()) <= ANCHO)
                corte++;
        }
        lineas[n++] = texto.substr(p, corte - p);
        p = corte;
        while (p < texto.size() && texto[p] == ' ')
            p++;
    }
    settextstyle(antes.font, antes.direction, antes.charsize);
    return n;
}
