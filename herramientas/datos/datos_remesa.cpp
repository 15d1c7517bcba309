// alumnos-datos remesa: la remesa de recibos SEPA de un registro, con el cerrojo de su
// directorio (guarda los mandatos nuevos en las fichas).
#include <cstdio>

#include "ALUM_GST.h"
#include "BDatos.h"
#include "datos_sepa.h"
#include "dos_cp850.h"
#include "papel.h"
#include "sepa_ajustes.h"
#include "sepa_remesa.h"
#include "sistema.h"

// Turns the command line of one order into a call and an exit status. orden_sepa sorts the
// arguments into positional ones and a PeticionRemesa, then hands cuentas to orden_cuentas and
// remesa to orden_remesa. The latter reads the paper settings, rules out clashing paths, goes
// through the AyudasDatos callbacks and only then opens the register for remesa_escribe. Each step
// returns at once on failure, so later ones can rely on it.
int orden_cuentas(const std::string& ruta, const AyudasDatos& ayudas);

namespace {

const char* const USO_REMESA =
    "remesa FICHERO -o REMESA.xml --fecha AAAA-MM-DD [--importe 25,00] [--concepto TEXTO] "
    "[--secuencia RCUR|FRST|OOFF]";

int uso(const std::string& m) {
    fprintf(stderr, "alumnos-datos: %s\nPruebe «alumnos-datos --help».\n", m.c_str());
    return USO;
}

int orden_remesa(const std::string& ruta, const PeticionRemesa& p, const AyudasDatos& ayudas) {
    AjustesPapel papel;
    std::string error;
    if (!papel_lee_configuracion(papel_fichero_configuracion(), papel, error)) {
        fprintf(stderr, "alumnos-datos: %s; no se ha escrito nada\n", error.c_str());
        return USO;
    }
    // Both outputs are compared, since the text report has its own path derived from p.salida;
    // this must precede anything that could write over the register.
    if (sis_mismo_fichero(p.salida, ruta) || sis_mismo_fichero(informe_ruta_txt(p.salida), ruta))
        return uso("la remesa no puede ir al mismo fichero de registros");
    std::string real;
    // A nonzero result is already the exit status and is passed on unchanged; on success, real is
    // the path used for analysis and opening.
    if (int e = ayudas.prepara_escritura(ruta, "remesa", real)) return e;
    Analisis a = analiza(real);
    a.ruta = ruta;
    if (int e = ayudas.alumnos_legibles(a, "remesa")) return e;
    std::string nombre;
    if (!ayudas.ruta_para_bdatos(real, nombre, error)) return uso(error);
    BDatos bd;
    if (bd.AbrirReg(nombre.c_str(), (long)sizeof(AntiguosAlumnos)) != 0) {
        fprintf(stderr, "alumnos-datos: %s: %s; no se ha escrito nada\n", ruta.c_str(),
                cp850_a_utf8(bd.cError).c_str());
        return USO;
    }
    InformeRemesa r = remesa_escribe(bd, ajustes_sepa, p);
    // Closed before r is examined, so the success and failure returns below both leave the
    // register closed.
    bd.CerrarReg();
    // El informe tambien cuando nada se puede cobrar: dice por que.
    if (!r.texto.empty()) fputs(r.texto.c_str(), stdout);
    // Flushed so that the report comes out before the unbuffered stderr messages when both share a
    // destination.
    fflush(stdout);
    if (r.estado != 0) {
        fprintf(stderr, "alumnos-datos: %s. No se ha escrito la remesa.\n", r.error.c_str());
        return USO;
    }
    printf("\nEscritos %s y %s.\n", r.ruta_xml.c_str(), r.ruta_txt.c_str());
    if (!r.aviso.empty()) fprintf(stderr, "alumnos-datos: aviso: %s\n", r.aviso.c_str());
    return BIEN;
}

} // namespace

int orden_sepa(const std::vector<std::string>& args, const AyudasDatos& ayudas) {
    const std::string& orden = args[0];
    std::vector<std::string> pos;
    PeticionRemesa p;
    // Long and short names point at the same string, so a repeated option keeps its last value.
    struct Opcion {
        const char* nombre;
        std::string* valor;
    } opciones[] = {{"-o", &p.salida},           {"--salida", &p.salida},
                    {"--fecha", &p.fecha_cobro}, {"--importe", &p.importe},
                    {"--concepto", &p.concepto}, {"--secuencia", &p.secuencia}};
    for (size_t i = 1; i < args.size(); i++) {
        const Opcion* o = nullptr;
        for (const Opcion& x : opciones)
            if (args[i] == x.nombre) o = &x;
        // With cuentas, even a listed option falls through to the unknown-option error. With
        // remesa, "-o r.xml" consumes two arguments through ++i, whereas a lone "-" counts as
        // positional.
        if (o && orden == "remesa") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return uso(args[i] + " necesita un valor");
            *o->valor = args[++i];
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            return uso("opción desconocida para " + orden + ": " + args[i]);
        } else {
            pos.push_back(args[i]);
        }
    }
    if (orden == "cuentas") {
        if (pos.size() != 1) return uso("uso: alumnos-datos cuentas FICHERO");
        return orden_cuentas(pos[0], ayudas);
    }
    if (pos.size() != 1) return uso(std::string("uso: alumnos-datos ") + USO_REMESA);
    if (p.salida.empty()) return uso("remesa necesita -o REMESA.xml");
    if (p.fecha_cobro.empty()) return uso("remesa necesita --fecha AAAA-MM-DD, la del cobro");
    return orden_remesa(pos[0], p, ayudas);
}
