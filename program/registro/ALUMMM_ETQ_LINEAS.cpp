// Las nueve lineas de la etiqueta de un alumno, tal como se imprimen; las usan la tirada de
// etiquetas del programa y la herramienta de datos.
#include <cstring>
#include <string>

#include "ALUM_GST_CAMPOS.h"

namespace {

// Un campo de texto del registro hasta su terminador, sin pasar nunca de su tamano.
template <size_t N> std::string Campo(const char (&c)[N]) {
    return std::string(c, strnlen(c, N));
}

} // namespace

void ImprimeEtiquetaAlum(FILE* f, const AntiguosAlumnos& a) {
    std::string linea;
    char codigo[16];
    const CampoAlum& c = CAMPOS_ALUM[CAMPO_CODIGOR];
    alum_formatea(c, a, 0, c.impreso, codigo, sizeof codigo);
    fputs("\n\r", f);
    fprintf(f, "N\xA7 Alumno:  %s\n\r", codigo);
    fputs("\n\r", f);
    linea = Campo(a.Nombre) + ' ' + Campo(a.Apellidos);
    if (linea.size() > 32) linea.resize(32);
    fprintf(f, "%-32s   \n\r", linea.c_str());
    fprintf(f, "%-32s   \n\r", Campo(a.Direccion).c_str());
    fputs("\n\r", f);
    linea = Campo(a.Localidad) + " (" + Campo(a.Provincia) + ')';
    fprintf(f, "%-32s   \n\r", linea.c_str());
    // La etiqueta escribe el codigo postal con signo y sin ceros delante, no como los listados.
    fprintf(f, "C.P. %5ld\n\r", (long)(int32_t)a.CodPostal);
    fputs("\n\r", f);
}
