// alumnos-datos correos: "Nombre Apellidos <correo>" de cada ficha con correo.
#include "datos_correos.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ALUM_GST.h"
#include "dos_cp850.h"
#include "sepa_bloque.h"
#include "sepa_remesa.h"
#include "sistema.h"

// Prints the mail addresses found in the records, ready to paste as recipients. orden_correos
// reads the records in order, takes name and address from each, has direccion_correo join them,
// and writes the list once reading has ended well. A name with special signs is quoted, with a
// backslash before quotes and backslashes: Ana "Nita" becomes "Ana \"Nita\"".
std::string direccion_correo(const std::string& nombre, const std::string& correo) {
    if (nombre.empty()) return "<" + correo + ">";
    // Los signos que en una lista de destinatarios separan o rompen una direccion.
    bool comillas = nombre.find_first_of("()<>[]:;@\\,.\"") != std::string::npos;
    if (!comillas) return nombre + " <" + correo + ">";
    std::string q = "\"";
    for (char c : nombre) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\" <" + correo + ">";
}

int orden_correos(const Analisis& a, char separador) {
    int fd = sis_abre(a.ruta, SIS_SOLO_LEER);
    if (fd < 0) {
        fprintf(stderr, "alumnos-datos: %s: %s\n", a.ruta.c_str(), sis_texto_error(errno).c_str());
        return USO;
    }
    std::vector<char> bytes;
    std::vector<std::string> lista;
    long danados = 0;
    bool leido = true;
    for (int64_t k = 0; k < a.h.NRegistros; k++) {
        leido = lee_registro(fd, a, a.entradas[(size_t)k].pos, bytes);
        if (!leido) break;
        AntiguosAlumnos r;
        memcpy(&r, bytes.data(), sizeof r);
        BloqueAmpliacion b;
        // A damaged block costs that record only; it is counted for the warning at the end.
        if (bloque_lee(r.FuturaAmpliacion, sizeof r.FuturaAmpliacion, b) == BLOQUE_DANADO) {
            danados++;
            continue;
        }
        if (b.correo.empty()) continue;
        std::string nombre =
            nombre_ficha_utf8(r.Nombre, sizeof r.Nombre, r.Apellidos, sizeof r.Apellidos);
        lista.push_back(direccion_correo(nombre, cp850_a_utf8(b.correo)));
    }
    // Closed before leido is checked, so the failure path releases the descriptor too.
    sis_cierra(fd);
    if (!leido) {
        fprintf(stderr, "alumnos-datos: fallo al leer %s\n", a.ruta.c_str());
        return USO;
    }
    std::string t;
    for (const std::string& d : lista) {
        // Separator 0 ends each address with a newline; a comma gives "A, B", and a tab goes
        // without the extra blank.
        if (separador == 0)
            t += d + "\n";
        else
            t += (t.empty() ? "" : std::string(1, separador) + (separador == '\t' ? "" : " ")) + d;
    }
    if (separador != 0 && !t.empty()) t += "\n";
    // The flush brings out write errors that buffering would otherwise hide until after the status
    // is decided.
    if (fwrite(t.data(), 1, t.size(), stdout) != t.size() || fflush(stdout) != 0) {
        fprintf(stderr, "alumnos-datos: fallo al escribir en la salida estándar\n");
        return USO;
    }
    // Warnings go to stderr, apart from the list, and leave the status at BIEN.
    if (danados > 0)
        fprintf(stderr,
                "alumnos-datos: %ld fichas tienen los datos ampliados dañados y no salen; "
                "véalas con «alumnos-datos verifica»\n",
                danados);
    if (lista.empty())
        fprintf(stderr, "alumnos-datos: ninguna ficha de %s tiene correo\n", a.ruta.c_str());
    return BIEN;
}
