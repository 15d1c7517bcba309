// alumnos-datos cuentas: el estado de la cuenta de cada ficha, sin cambiar nada; y los bloques
// de datos ampliados danados que dice verifica.
#include <cstdio>
#include <cstring>

#include "ALUM_GST_CAMPOS.h"
#include "datos_sepa.h"
#include "papel.h"
#include "sepa_ajustes.h"
#include "sepa_ampliados.h"
#include "sepa_bloque.h"
#include "sepa_remesa.h"
#include "sistema.h"

namespace {

// The field sizes go along with the texts because a text that fills its field is stored without a
// terminator. A blank name becomes "(sin nombre)", so neither the listing nor the damage messages
// show an empty gap.
std::string nombre_de(const AntiguosAlumnos& r) {
    std::string n = nombre_ficha_utf8(r.Nombre, sizeof r.Nombre, r.Apellidos, sizeof r.Apellidos);
    return n.empty() ? "(sin nombre)" : n;
}

// Pads with blanks up to a width counted in characters; a text that is already wide enough comes
// back uncut and pushes its line to the right.
std::string relleno(const std::string& s, size_t ancho) {
    size_t n = 0;
    // In UTF-8 the continuation bytes have the form 10xxxxxx and are skipped, so "Peña" (5 bytes)
    // counts as 4 and gets 4 blanks for a width of 8.
    for (char c : s)
        if (((unsigned char)c & 0xC0) != 0x80) n++;
    return n >= ancho ? s : s + std::string(ancho - n, ' ');
}

CuentaFicha cuenta_de(const AntiguosAlumnos& r) {
    CuentaFicha c;
    c.oficina = r.CC.Oficina;
    c.sucursal = r.CC.Sucursal;
    c.dc = r.CC.DigControl;
    c.numero = r.CC.NumCuenta;
    return c;
}

// Nombre y cuenta de cada ficha del registro (ya comprobado), en su orden; false si no se pudo
// leer.
bool lee_cuentas(const Analisis& a, std::vector<std::string>& nombres,
                 std::vector<CuentaFicha>& cuentas, std::vector<std::string>& ibanes) {
    int fd = sis_abre(a.ruta, SIS_SOLO_LEER);
    if (fd < 0) return false;
    std::vector<char> bytes;
    bool bien = true;
    // The live entries come first in the index, so the first NRegistros of them give the order of
    // the records, and pos says which slot holds each one. The index has that many entries only
    // because the caller has already rejected a file with problems.
    for (int64_t k = 0; bien && k < a.h.NRegistros; k++) {
        bien = lee_registro(fd, a, a.entradas[(size_t)k].pos, bytes);
        if (!bien) break;
        AntiguosAlumnos r;
        // The copy takes sizeof r bytes from a buffer of a.S bytes, so the record size must have
        // been checked before.
        memcpy(&r, bytes.data(), sizeof r);
        // The three vectors grow together and share the index k. After a failed read they hold
        // only the records read so far.
        nombres.push_back(nombre_de(r));
        cuentas.push_back(cuenta_de(r));
        ibanes.push_back(bloque_valor(r.FuturaAmpliacion, sizeof r.FuturaAmpliacion, "IBAN"));
    }
    sis_cierra(fd);
    return bien;
}

} // namespace

int orden_cuentas(const std::string& ruta, const AyudasDatos& ayudas) {
    Analisis a = analiza(ruta);
    // A nonzero result is already the exit status, with its message printed.
    if (int e = ayudas.alumnos_legibles(a, "cuentas")) return e;
    AjustesPapel papel;
    std::string error;
    if (!papel_lee_configuracion(papel_fichero_configuracion(), papel, error)) {
        fprintf(stderr, "alumnos-datos: %s\n", error.c_str());
        return USO;
    }
    std::vector<std::string> nombres;
    std::vector<CuentaFicha> cuentas;
    std::vector<std::string> ibanes; // los guardados en la pagina Mas datos
    if (!lee_cuentas(a, nombres, cuentas, ibanes)) {
        fprintf(stderr, "alumnos-datos: fallo al leer %s\n", ruta.c_str());
        return USO;
    }
    // The order is chosen once from all the accounts and then applied to each, which is why the
    // whole file is loaded before the first line is printed.
    EleccionOrden e = orden_ccc_elige(cuentas, ajustes_sepa.orden);
    printf("Cuentas de %s (%s)\n", ruta.c_str(), e.porque.c_str());
    long cuantas[6] = {0, 0, 0, 0, 0, 0};
    std::string linea;
    for (size_t k = 0; k < cuentas.size(); k++) {
        CuentaComprobada c = cuenta_de_cobro(cuentas[k], ibanes[k], e.orden);
        // The state is the index into the six counters, so a state numbered above 5 would need a
        // larger array.
        cuantas[c.estado]++;
        char pos[32];
        snprintf(pos, sizeof pos, "%6zu  ", k + 1);
        linea = pos + relleno(nombres[k], 36) + "  ";
        if (c.estado == CUENTA_VALIDA)
            linea += relleno(cuenta_estado_texto(c), 8) + "  " + iban_en_grupos(c.iban) +
                     (c.guardado ? "  (IBAN de «Más datos»)" : "");
        else
            linea += cuenta_estado_texto(c);
        printf("%s\n", linea.c_str());
    }
    std::string no_sepa =
        cuantas[CUENTA_NO_SEPA] == 0
            ? ""
            : "; IBAN fuera de la zona SEPA: " + std::to_string(cuantas[CUENTA_NO_SEPA]);
    printf("Válidas: %ld; sin cuenta: %ld; DC incorrecto: %ld; entidad y oficina cambiadas: %ld; "
           "fuera de rango: %ld%s (de %zu fichas)\n",
           cuantas[CUENTA_VALIDA], cuantas[CUENTA_VACIA], cuantas[CUENTA_DC_MAL],
           cuantas[CUENTA_CAMBIADA], cuantas[CUENTA_FUERA_RANGO], no_sepa.c_str(), cuentas.size());
    if (fflush(stdout) != 0) {
        fprintf(stderr, "alumnos-datos: fallo al escribir en la salida estándar\n");
        return USO;
    }
    return BIEN;
}

std::vector<std::string> bloques_danados(const Analisis& a) {
    std::vector<std::string> r;
    // Other record classes have no such block. A file rejected by its version or length also stops
    // here, because its S is still 0.
    if (a.S != (int64_t)sizeof(AntiguosAlumnos)) return r;
    int fd = sis_abre(a.ruta, SIS_SOLO_LEER);
    if (fd < 0) return r;
    std::vector<char> bytes;
    long mas = 0;
    int64_t vivos = a.h.NRegistros < 0 ? 0 : a.h.NRegistros;
    // The verification calls this even when the index is broken, so both the header count and the
    // entries present set a limit: a count of 10 with 8 entries reads 8.
    for (int64_t k = 0; k < vivos && k < (int64_t)a.entradas.size(); k++) {
        if (!lee_registro(fd, a, a.entradas[(size_t)k].pos, bytes)) continue;
        AntiguosAlumnos f;
        memcpy(&f, bytes.data(), sizeof f);
        BloqueAmpliacion b;
        std::string motivo;
        if (bloque_lee(f.FuturaAmpliacion, sizeof f.FuturaAmpliacion, b, &motivo) != BLOQUE_DANADO)
            continue;
        // Only the first 50 are described and the rest are counted: 53 damaged records give 50
        // texts and a last one that says 3 more.
        if (r.size() < 50)
            r.push_back("la ficha " + std::to_string(k + 1) + " (" + nombre_de(f) +
                        ") tiene los datos ampliados (el mandato) dañados: " + motivo +
                        "; se tratan como si no tuviera y no se cobra en una remesa");
        else
            mas++;
    }
    sis_cierra(fd);
    if (mas)
        r.push_back("... y " + std::to_string(mas) + " fichas más con los datos ampliados dañados");
    return r;
}
