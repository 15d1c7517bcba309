// Lector de ficheros INI de la version de Windows (ver ini.h): [seccion], clave = valor (o
// clave: valor), comentarios en lineas que empiezan por ; o # y tras un ; despues de un blanco.
#include "ini.h"

#include <cctype>
#include <string>

namespace {

std::string recorta(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && isspace((unsigned char)s[a]))
        a++;
    while (b > a && isspace((unsigned char)s[b - 1]))
        b--;
    return s.substr(a, b - a);
}

// Quita un comentario ";" que va tras un blanco.
std::string sin_comentario(const std::string& s) {
    for (size_t i = 1; i < s.size(); i++)
        if (s[i] == ';' && isspace((unsigned char)s[i - 1])) return s.substr(0, i);
    return s;
}

} // namespace

extern "C" int ini_parse_stream(ini_reader reader, void* stream, ini_handler handler, void* user) {
    std::string seccion, l;
    int linea = 0, error = 0;
    auto falla = [&] {
        if (!error) error = linea;
    };
    auto procesa = [&](const std::string& entera) {
        linea++;
        std::string s = recorta(entera);
        if (linea == 1 && s.compare(0, 3, "\xEF\xBB\xBF") == 0) s = recorta(s.substr(3));
        if (s.empty() || s[0] == ';' || s[0] == '#') return;
        if (s[0] == '[') {
            size_t fin = s.find(']');
            if (fin == std::string::npos) return falla();
            seccion = recorta(s.substr(1, fin - 1));
            return;
        }
        size_t igual = s.find_first_of("=:");
        if (igual == std::string::npos) return falla();
        std::string clave = recorta(s.substr(0, igual));
        std::string valor = recorta(sin_comentario(s.substr(igual + 1)));
        if (!handler(user, seccion.c_str(), clave.c_str(), valor.c_str())) falla();
    };
    char trozo[512];
    while (reader(trozo, int(sizeof trozo), stream)) {
        // Una linea larga llega en varios trozos.
        l += trozo;
        if (l.empty() || l.back() != '\n') continue;
        procesa(l);
        l.clear();
    }
    if (!l.empty()) procesa(l); // la ultima, sin fin de linea
    return error;
}
