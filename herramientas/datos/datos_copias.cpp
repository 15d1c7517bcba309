// alumnos-datos copias y restaura: las copias del dia de un directorio de trabajo
// (copias/AAAA-MM-DD), y la vuelta a una de ellas bajo el cerrojo del programa, guardando antes
// lo que se reemplaza como otra copia con la hora en el nombre.
#include "datos_copias.h"

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "BDatos_copias.h"
#include "BDatos_es.h"
#include "datos_fichero.h"
#include "datos_salida.h"
#include "dos_ficheros.h"
#include "papel.h"
#include "sistema.h"

namespace {

// Shows the copies kept under the copias/ of a work directory and puts a chosen one back. Both
// commands get their directory through lee_dir and report usage errors through mal. Restoring
// works in a fixed order: take the lock, undo what was left half done, save the present state
// under a new name, then replace and compare file by file. Two further functions serve commands
// that work on a record file: one switches on the day's copy, the other undoes an interrupted
// operation before a read. FICHEROS, with paths relative to the work directory, says what gets
// copied and recovered.
const std::vector<std::string> FICHEROS = {"datos/alum.dbf", "datos/config.cfg",
                                           "datos/themes.cfg"};

// Returns the exit status as well as printing, so a failed check can end the command in one return
// statement.
int mal(const std::string& m) {
    fprintf(stderr, "alumnos-datos: %s\n", m.c_str());
    return USO;
}

// El directorio de trabajo de --dir DIR, o el que usa el programa; el resto en pos.
bool lee_dir(const std::vector<std::string>& args, std::string& dir, std::vector<std::string>& pos,
             std::string& error) {
    for (size_t i = 0; i < args.size(); i++) {
        if (args[i] == "--dir") {
            // An empty value is refused here because an empty dir means "not given" further down
            // and would silently select the default directory.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "--dir necesita un directorio";
                return false;
            }
            dir = args[++i];
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            // The length test lets a lone "-" through as a positional argument; anything longer
            // that starts with a dash and is not --dir stops the command.
            error = "opción desconocida: " + args[i];
            return false;
        } else {
            pos.push_back(args[i]);
        }
    }
    if (dir.empty()) dir = sis_directorio_datos() + "/alumnos";
    if (!sis_es_directorio(dir)) {
        error = "no hay ningún directorio de trabajo en " + dir;
        return false;
    }
    return true;
}

int dias_de_alumnos_conf() {
    AjustesPapel a;
    std::string error;
    // Un fichero con errores lo dicen las ordenes que lo usan; aqui, los dias de siempre.
    if (!papel_lee_configuracion(papel_fichero_configuracion(), a, error)) return 30;
    return a.dias_copias;
}

bool mismos_bytes(const std::string& a, const std::string& b) {
    int fa = sis_abre(a, SIS_SOLO_LEER), fb = sis_abre(b, SIS_SOLO_LEER);
    // Lengths are compared first: if they differ, or either file did not open, l becomes 0 and the
    // loop never runs. Two empty files count as equal.
    bool iguales = fa >= 0 && fb >= 0 && sis_longitud(fa) == sis_longitud(fb);
    std::vector<char> x(1 << 20), y(1 << 20);
    for (int64_t p = 0, l = iguales ? sis_longitud(fa) : 0; iguales && p < l;
         p += (int64_t)x.size()) {
        // The last block may be short: 2,500,000 bytes are compared as 1,048,576, 1,048,576 and
        // 402,848.
        size_t n = (size_t)(l - p < (int64_t)x.size() ? l - p : (int64_t)x.size());
        // A failed read counts as a difference, so true means both files were read to the end and
        // matched.
        iguales = sis_lee_en(fa, x.data(), n, p) && sis_lee_en(fb, y.data(), n, p) &&
                  memcmp(x.data(), y.data(), n) == 0;
    }
    if (fa >= 0) sis_cierra(fa);
    if (fb >= 0) sis_cierra(fb);
    return iguales;
}

} // namespace

void activa_copias_de(const std::string& real) {
    std::string datos = directorio_de(real);
    // Case is ignored so that a DATOS directory counts too. With a file in a directory of another
    // name no copy is activated, since its parent is not taken for a work directory.
    if (strcasecmp(nombre_de(datos).c_str(), "datos") != 0) return;
    copias_activa(directorio_de(datos), FICHEROS, dias_de_alumnos_conf(), nullptr);
}

void recupera_si_se_puede(const std::string& ruta) {
    // Without a pending journal there is nothing to undo, so the lock is not even tried.
    if (ruta.empty() || !bd_diario_caliente(ruta)) return;
    std::string real = sis_ruta_real(ruta);
    if (real.empty()) return;
    Cerrojo c;
    DuenoCerrojo dueno;
    // A busy lock and a failure to take it end alike: a warning, and the caller goes on to read
    // the file as it stands.
    if (dos_cerrojo_datos(directorio_de(real), "alumnos-datos", c, dueno) != CERROJO_TOMADO) {
        fprintf(stderr,
                "alumnos-datos: %s tiene una operación en curso (o a medias sin poder "
                "deshacerla); se lee tal como está.\n",
                ruta.c_str());
        return;
    }
    bd_recupera(real);
    sis_suelta_cerrojo(c);
}

int orden_copias(const std::vector<std::string>& args) {
    std::string dir, error;
    std::vector<std::string> pos;
    if (!lee_dir(args, dir, pos, error)) return mal(error);
    if (!pos.empty()) return mal("uso: alumnos-datos copias [--dir DIR]");
    std::vector<CopiaGuardada> v = copias_lista(dir);
    // Having no copies is a normal answer, not an error, so the status is still BIEN.
    if (v.empty()) {
        printf("No hay copias en %s/copias.\n", dir.c_str());
        return BIEN;
    }
    printf("Copias en %s/copias:\n", dir.c_str());
    for (const CopiaGuardada& c : v) {
        // A negative count marks a copy without a known number of records; zero is printed as a
        // real count.
        std::string registros =
            c.registros < 0 ? "sin registro" : std::to_string(c.registros) + " registros";
        printf("  %-17s  %-16s  %lld bytes\n", c.nombre.c_str(), registros.c_str(),
               (long long)c.bytes);
    }
    return BIEN;
}

int orden_restaura(const std::vector<std::string>& args) {
    std::string dir, error;
    std::vector<std::string> pos;
    if (!lee_dir(args, dir, pos, error)) return mal(error);
    if (pos.size() != 1) return mal("uso: alumnos-datos restaura AAAA-MM-DD [--dir DIR]");
    const std::string nombre = pos[0];
    std::string copia = dir + "/copias/" + nombre;
    // The name is validated before the directory built from it is looked up, as it comes straight
    // from the command line.
    if (!copias_nombre_valido(nombre) || !sis_es_directorio(copia))
        return mal("no hay ninguna copia " + nombre + " en " + dir +
                   "/copias (véalas con «alumnos-datos copias»)");
    // Looks for the directory under the spelling it already has; dir/datos is the fallback when
    // none is found.
    std::string datos = copias_busca(dir, "datos");
    if (datos.empty()) datos = dir + "/datos";
    Cerrojo cerrojo;
    DuenoCerrojo dueno;
    ResultadoCerrojo r = dos_cerrojo_datos(datos, "alumnos-datos restaura", cerrojo, dueno);
    // Being in use has its own status, EN_USO, so a caller can tell it from the USO that mal gives
    // for other refusals.
    if (r == CERROJO_OCUPADO) {
        fprintf(stderr,
                "alumnos-datos: el directorio %s está en uso por %s; ciérrelo antes de "
                "restaurar. No se ha tocado nada.\n",
                datos.c_str(), dos_dueno_cerrojo(dueno).c_str());
        return EN_USO;
    }
    if (r == CERROJO_FALLO)
        return mal("no se puede tomar el cerrojo de " + datos + ": " + sis_texto_error(errno) +
                   ". No se ha tocado nada.");
    sis_errores_sin_senales();

    CopiaGuardada c;
    for (const CopiaGuardada& x : copias_lista(dir))
        if (x.nombre == nombre) c = x;
    // This covers two cases: a copy with no files, and a name that the listing did not return,
    // which leaves c as it was constructed.
    if (c.ficheros.empty())
        return mal("la copia " + nombre +
                   " no tiene ficheros que restaurar. No se ha tocado nada.");
    // Lo que quedo a medias se deshace, y lo de ahora se guarda antes de reemplazarlo.
    for (const std::string& f : FICHEROS)
        if (!copias_busca(dir, f).empty() && !bd_recupera(copias_busca(dir, f)))
            return mal(dir + "/" + f + ": una operación a medias no se puede deshacer: " +
                       sis_texto_error(errno) + ". No se ha tocado nada.");
    std::string antes = copias_ahora(), motivo;
    // Nothing is replaced unless this copy succeeds; its name, antes, is what the closing messages
    // give the user for going back.
    if (!copias_haz(dir, FICHEROS, antes, motivo))
        return mal("no se pudo guardar el estado de ahora (" + motivo + "). No se ha tocado nada.");

    int malos = 0;
    for (const std::string& f : c.ficheros) {
        // Sobre el que hay, aunque tenga otras mayusculas (DATOS/ALUM.DBF del DOS).
        std::string destino = copias_busca(dir, "datos/" + f);
        if (destino.empty()) destino = datos + "/" + f;
        // The copy is written beside the destination, as in alum.dbf.restaura, and renamed over it
        // once complete, so a failed copy leaves the present file's contents in place.
        std::string paso = destino + ".restaura";
        sis_borra(paso);
        bool bien = copias_copia_fichero(copia + "/" + f, paso, motivo);
        // Un diario del fichero de antes no es del que llega.
        sis_borra(bd_ruta_diario(destino));
        bien = bien && sis_renombra(paso, destino);
        if (bien) bd_acceso.sincroniza_directorio(destino.c_str());
        if (!bien) {
            if (motivo.empty()) motivo = sis_texto_error(errno);
            sis_borra(paso);
        }
        // Se comprueba lo que quedo: los bytes de la copia, y un fichero de registros sano.
        Analisis a = bien ? analiza(destino) : Analisis();
        // The order matters: after a failed step a is an empty Analisis, and !bien settles the
        // result before it is looked at. One bad file is counted and the loop goes on with the
        // rest.
        if (!bien || !mismos_bytes(copia + "/" + f, destino) || !a.es_registros ||
            !problemas(a).empty()) {
            fprintf(stderr, "alumnos-datos: %s no quedó como en la copia%s\n", destino.c_str(),
                    bien ? "" : (": " + motivo).c_str());
            malos++;
            continue;
        }
        printf("Restaurado %s: %d registros, comprobado.\n", destino.c_str(), (int)a.h.NRegistros);
    }
    for (const std::string& f : FICHEROS) {
        std::string n = nombre_de(f);
        bool esta = false;
        // The copy lists bare names, so datos/config.cfg is compared as config.cfg.
        for (const std::string& x : c.ficheros)
            esta = esta || x == n;
        if (!esta && !copias_busca(dir, f).empty())
            printf("%s no está en la copia: se deja como está.\n", f.c_str());
    }
    printf("Lo que había antes queda en %s/copias/%s.\n", dir.c_str(), antes.c_str());
    sis_suelta_cerrojo(cerrojo);
    // One bad file is enough for PROBLEMAS, though files already restored stay restored.
    if (malos) {
        fprintf(stderr, "alumnos-datos: lo de antes sigue en %s/copias/%s\n", dir.c_str(),
                antes.c_str());
        return PROBLEMAS;
    }
    return BIEN;
}
