// Fechas de las pantallas: DD-MM-AAAA a la vista, AAAA-MM-DD guardadas.
#include "ALUM_UTL_FECHA.h"

#include <cstdio>
#include <cstring>

#include "sepa_texto.h"

int FechaTecleada(const char* tecleado, std::string& iso) {
    int d = 0, m = 0, a = 0;
    char s1 = 0, s2 = 0, resto = 0;
    // Exactly five conversions are required: a sixth means something follows the year, so
    // "1-2-20245" gives -1.
    if (std::sscanf(tecleado, " %2d%c%2d%c%4d%c", &d, &s1, &m, &s2, &a, &resto) != 5 || s1 != s2 ||
        !std::strchr("-/.", s1) || a < 1000)
        return -1;
    char f[40];
    std::snprintf(f, sizeof f, "%04d-%02d-%02d", a, m, d);
    // iso is overwritten even when the day does not exist; only the -1 return leaves it untouched.
    iso = f;
    return fecha_valida(iso) ? 1 : 0;
}

std::string FechaVista(const std::string& iso) {
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-') return iso;
    return iso.substr(8, 2) + "-" + iso.substr(5, 2) + "-" + iso.substr(0, 4);
}
