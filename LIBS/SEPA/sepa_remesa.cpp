// La remesa de recibos de un registro de antiguos alumnos (ver sepa_remesa.h).
#include "sepa_remesa.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <unordered_map>

#include "ALUM_GST_CAMPOS.h"
#include "BDatos.h"
#include "dos_cp850.h"
#include "sepa_ampliados.h"
#include "sepa_bloque.h"
#include "sepa_mensaje.h"
#include "sepa_texto.h"
#include "sistema.h"

namespace {

// The sizeof operand is not evaluated, so the null pointer is never followed. If the record layout
// changes size, the build stops here instead of blocks being read or written at the wrong length.
static_assert(sizeof(((AntiguosAlumnos*)nullptr)->FuturaAmpliacion) == BLOQUE_ZONA,
              "la zona del bloque es FuturaAmpliacion");

// Fixed-width record fields may fill their array with no closing zero, so the scan stops at the
// first zero or at n, whichever comes first.
std::string texto_de(const char* p, size_t n) {
    size_t k = 0;
    while (k < n && p[k])
        k++;
    return std::string(p, k);
}

// Un fichero que solo aparece entero: se escribe con otro nombre a su lado, creado de nuevo
// (nunca a traves de un enlace), se lleva al disco y solo entonces toma su nombre.
struct Salida {
    // State for undoing: a non-empty temporal names a file still to be renamed or deleted, and fd
    // is -1 whenever nothing is open. salida_crea, salida_pon and salida_deshace all keep to this.
    std::string destino, raiz, nombre, temporal;
    int fd = -1;
};

// "datos/REMESA.xml" gives "datos", "/REMESA.xml" gives "/" and not an empty string, and a bare
// "REMESA.xml" gives ".". Both kinds of slash count.
std::string carpeta_de(const std::string& ruta) {
    size_t barra = ruta.find_last_of("/\\");
    if (barra == std::string::npos) return ".";
    return barra == 0 ? ruta.substr(0, 1) : ruta.substr(0, barra);
}

std::string hoja_de(const std::string& ruta) {
    size_t barra = ruta.find_last_of("/\\");
    return barra == std::string::npos ? ruta : ruta.substr(barra + 1);
}

// dato points to the open descriptor. This is how mensaje_pain008_por_tramos writes straight to
// the file without holding the whole message.
bool escribe_fd(void* dato, const char* p, size_t n) {
    return sis_escribe_todo(*static_cast<int*>(dato), p, n);
}

// texto, o el mensaje m si texto es nulo.
bool salida_crea(Salida& s, const std::string& destino, const std::string* texto, const Mensaje& m,
                 std::string& error) {
    // On failure the descriptor and the temporary file may be left behind: the caller must then
    // call salida_deshace.
    s.destino = destino;
    s.raiz = carpeta_de(destino);
    s.nombre = hoja_de(destino);
    if (sis_es_enlace(destino)) {
        error = destino + " es un enlace simbólico, y no se escribe a través de enlaces";
        return false;
    }
    InfoFichero info;
    // A destination for which sis_info returns false goes on, as when there is no file yet; an
    // existing normal file is replaced later by the rename.
    if (sis_info(destino, info) && !info.normal) {
        error = destino + (info.directorio ? " es un directorio" : " no es un fichero normal");
        return false;
    }
    s.fd = sis_crea_junto(s.raiz, s.nombre, "nuevo", s.temporal);
    if (s.fd < 0) {
        error = "no se puede crear " + destino + ".nuevo: " + sis_texto_error(errno);
        return false;
    }
    bool escrito = texto ? sis_escribe_todo(s.fd, texto->data(), texto->size())
                         : mensaje_pain008_por_tramos(m, escribe_fd, &s.fd);
    // The data must be on disk before the rename. Otherwise a power cut could leave the final name
    // pointing at an empty or partial file.
    if (!escrito || !sis_sincroniza(s.fd)) {
        error = "no se puede escribir " + destino + ": " + sis_texto_error(errno);
        return false;
    }
    bool cerrado = sis_cierra(s.fd);
    // Cleared even when the close failed, so that salida_deshace does not close the same
    // descriptor twice.
    s.fd = -1;
    if (!cerrado) {
        error = "no se puede escribir " + destino + ": " + sis_texto_error(errno);
        return false;
    }
    return true;
}

// Can be called at any stage and more than once: a Salida never created, or already undone, has
// nothing to close or delete. After salida_pon the temporal is empty, so the file in place is left
// alone.
void salida_deshace(Salida& s) {
    if (s.fd >= 0) sis_cierra(s.fd);
    s.fd = -1;
    if (!s.temporal.empty()) sis_borra_dentro(s.raiz, s.temporal);
    s.temporal.clear();
}

// Call only after salida_crea returned true, since it relies on a complete and closed temporary
// file. If the rename fails, temporal is kept so salida_deshace can still delete it.
bool salida_pon(Salida& s, std::string& error) {
    if (!sis_renombra_dentro(s.raiz, s.temporal, s.nombre)) {
        error = "no se puede poner " + s.destino + " en su sitio: " + sis_texto_error(errno);
        return false;
    }
    s.temporal.clear();
    return true;
}

// Referencias de mandato de la remesa: ALUM-AAAAMMDDhhmmss-NNNNNN, la marca de la primera
// remesa que la dio y un numero. Cada remesa sigue tras la mayor que haya en el registro (aunque
// el reloj vaya hacia atras), asi que una referencia dada no se repite mientras su ficha exista
// y, borrada, solo si otra remesa se hiciera en el mismo segundo.
struct Referencias {
    std::string marca;
    long siguiente = 1;
    // Las del registro y la primera ficha (desde 1) que tiene cada una; las repetidas, todas.
    std::unordered_map<std::string, long> usadas;
    std::map<std::string, std::vector<long>> repetidas;

    void mira(const std::string& r, long posicion) {
        // emplace keeps the first position when the reference is already there. Cards 3, 8 and 12
        // with one reference leave 3 in usadas and {3, 8, 12} in repetidas, the first being added
        // when the second turns up.
        auto x = usadas.emplace(r, posicion);
        if (!x.second) {
            std::vector<long>& v = repetidas[r];
            if (v.empty()) v.push_back(x.first->second);
            v.push_back(posicion);
        }
        if (r.size() < 27 || r.compare(0, 5, "ALUM-") != 0 || r[19] != '-') return;
        std::string m = r.substr(5, 14), n = r.substr(20);
        for (char c : m + n)
            if (c < '0' || c > '9') return;
        long k = std::stol(n.size() > 9 ? n.substr(n.size() - 9) : n);
        if (m > marca) {
            marca = m;
            siguiente = k + 1;
        } else if (m == marca && k >= siguiente) {
            siguiente = k + 1;
        }
    }
    // Tries numbers until one is not in usadas, and records it there at once, so two cards in the
    // same run cannot get the same reference.
    std::string nueva(long posicion) {
        for (;;) {
            char b[32];
            // At least six digits: 7 gives 000007. Beyond 999999 the number grows wider and is not
            // cut.
            snprintf(b, sizeof b, "%06ld", siguiente++);
            std::string r = "ALUM-" + marca + "-" + b;
            if (usadas.emplace(r, posicion).second) return r;
        }
    }
};

// Drops everything that is not a digit, not just hyphens: "2024-05-31T10:20:30" gives
// "20240531102030".
std::string sin_guiones(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

std::string fecha_hoy(void) {
    struct tm tm {};
    int centesimas = 0;
    sis_ahora(tm, centesimas);
    char b[16];
    strftime(b, sizeof b, "%Y-%m-%d", &tm);
    return b;
}

std::string ahora_texto(void) {
    struct tm tm {};
    int centesimas = 0;
    sis_ahora(tm, centesimas);
    char b[32];
    strftime(b, sizeof b, "%Y-%m-%dT%H:%M:%S", &tm);
    return b;
}

std::string relleno(const std::string& s, size_t ancho) {
    // Por caracteres de UTF-8.
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. "José" is five bytes
    // but four characters, so a width of 32 adds 28 blanks and the columns line up. Longer text is
    // not cut.
    for (char c : s)
        if (((unsigned char)c & 0xC0) != 0x80) n++;
    return n >= ancho ? s : s + std::string(ancho - n, ' ');
}

// One report row, used both for the charged cards and for those left out, so the two lists share
// their columns.
std::string linea(long posicion, const std::string& nombre, const std::string& resto) {
    char pos[32];
    snprintf(pos, sizeof pos, "%6ld  ", posicion);
    return pos + relleno(nombre.empty() ? "(sin nombre)" : nombre, 32) + "  " + resto + "\n";
}

// Una ficha que recibe un mandato nuevo.
struct Nuevo {
    // Kept in memory during the second pass and saved to the card only once both output files are
    // complete on disk.
    long posicion;
    std::string mandato, fecha_firma;
};

} // namespace

std::string informe_ruta_txt(const std::string& ruta_xml) {
    std::string h = hoja_de(ruta_xml);
    size_t n = h.size();
    // Only ".xml" and ".XML" are replaced: "REMESA.Xml" gives "REMESA.Xml.txt". A file called just
    // ".xml" keeps its name and gains ".txt".
    if (n > 4 && (h.compare(n - 4, 4, ".xml") == 0 || h.compare(n - 4, 4, ".XML") == 0))
        return ruta_xml.substr(0, ruta_xml.size() - 4) + ".txt";
    return ruta_xml + ".txt";
}

std::string nombre_ficha_utf8(const char* nombre, size_t n1, const char* apellidos, size_t n2) {
    // Blanks are trimmed while the text is still one byte per character, then converted. A card
    // with both fields blank gives an empty string, which linea shows as "(sin nombre)".
    std::string t = texto_de(nombre, n1) + " " + texto_de(apellidos, n2), r;
    for (char c : t) {
        if (c == ' ' && (r.empty() || r.back() == ' ')) continue;
        r += c;
    }
    while (!r.empty() && r.back() == ' ')
        r.pop_back();
    return cp850_a_utf8(r);
}

// Checks the settings and the request, reads the register twice, builds message and report in
// memory, and only then writes. Two passes are needed because the account order and the repeated
// references depend on all the cards. Every early return leaves estado at 2.
InformeRemesa remesa_escribe(BDatos& bd, const AjustesSepa& ajustes, const PeticionRemesa& p) {
    InformeRemesa r;
    r.ruta_xml = p.salida;
    r.ruta_txt = informe_ruta_txt(p.salida);
    // Records the error in r itself and also returns a copy. That lets lee and the
    // empty-remittance case call it just for its effect and then return r.
    auto mal = [&](const std::string& m) {
        r.estado = 2;
        r.error = m;
        return r;
    };
    // A copy, so whatever the check does to it stays out of the caller's settings.
    AjustesSepa a = ajustes;
    std::string motivo;
    if (!sepa_comprueba_acreedor(a, motivo)) return mal(motivo);

    // La peticion.
    std::string hoy = p.hoy.empty() ? fecha_hoy() : p.hoy;
    long dia_cobro = 0, dia_hoy = 0;
    if (!fecha_valida(p.fecha_cobro, &dia_cobro))
        return mal("la fecha de cobro «" + p.fecha_cobro + "» no es una fecha AAAA-MM-DD");
    fecha_valida(hoy, &dia_hoy);
    // Compared as day numbers, so collecting today is accepted and yesterday is not.
    if (dia_cobro < dia_hoy)
        return mal("la fecha de cobro " + p.fecha_cobro + " ya ha pasado (hoy es " + hoy + ")");
    // The settings give the default and a non-empty request replaces it. The test for a positive
    // amount comes afterwards, so it covers both sources.
    int64_t importe = a.importe;
    if (!p.importe.empty() && !importe_de(p.importe, importe))
        return mal("el importe es una cantidad de euros positiva con dos decimales como mucho "
                   "(25,00), no «" +
                   p.importe + "»");
    if (importe <= 0)
        return mal("falta el importe de cada recibo: --importe o «importe» en la sección "
                   "[remesa] de alumnos.conf");
    std::string secuencia = p.secuencia.empty() ? a.secuencia : p.secuencia;
    if (!secuencia_valida(secuencia))
        return mal("la secuencia es RCUR, FRST u OOFF, no «" + secuencia + "»");
    std::string concepto = a.concepto;
    if (!p.concepto.empty()) {
        // Throwaway settings: the concept from the request goes through the same check as a
        // configured one, without touching a.
        AjustesSepa prueba;
        if (!sepa_pon_clave(prueba, "remesa", "concepto", p.concepto, motivo))
            return mal("--concepto: " + motivo);
        concepto = p.concepto;
    }
    if (r.ruta_txt == r.ruta_xml) return mal("el mensaje y su informe serían el mismo fichero");

    // Primera vuelta: las cuentas (para el orden) y los mandatos que ya hay.
    long n = bd.Registros();
    AntiguosAlumnos reg;
    std::vector<CuentaFicha> cuentas;
    cuentas.reserve((size_t)(n > 0 ? n : 0));
    Referencias refs;
    // Loads card k, counted from 0, into the shared reg, overwriting the one before. Messages
    // count from 1. On failure the error is already in r, so the caller just returns r.
    auto lee = [&](long k) {
        if (bd.LeeReg(&reg, k) == 0) return true;
        mal("no se puede leer la ficha " + std::to_string(k + 1) + ": " + cp850_a_utf8(bd.cError));
        return false;
    };
    // Every card adds exactly one entry to cuentas, valid or not, because the second pass finds a
    // card's account by the same index k.
    for (long k = 0; k < n; k++) {
        if (!lee(k)) return r;
        CuentaFicha c;
        c.oficina = reg.CC.Oficina;
        c.sucursal = reg.CC.Sucursal;
        c.dc = reg.CC.DigControl;
        c.numero = reg.CC.NumCuenta;
        cuentas.push_back(c);
        // A mandate counts as in use only when its block reads as good; damaged blocks are dealt
        // with in the second pass.
        BloqueAmpliacion b;
        if (bloque_lee(reg.FuturaAmpliacion, sizeof reg.FuturaAmpliacion, b) == BLOQUE_BUENO &&
            !b.mandato.empty())
            refs.mira(b.mandato, k + 1);
    }
    // One order is chosen for the whole register from all its accounts together, and then applied
    // to each card.
    EleccionOrden orden = orden_ccc_elige(cuentas, a.orden);
    r.orden = orden.porque;

    std::string ahora = p.ahora.empty() ? ahora_texto() : p.ahora;
    std::string marca = sin_guiones(ahora);
    // Both are plain digits, so for equal lengths comparing them as text is comparing them in
    // time. A later stamp starts its own numbering at 1.
    if (marca > refs.marca) {
        refs.marca = marca;
        refs.siguiente = 1;
    }
    Mensaje m;
    // With stamp 20240531102030 and collection on 2024-06-15 this is
    // "REM-20240531102030-20240615", 27 characters. Adding "-RCUR" for the payment id makes 32,
    // under the 35 the format allows.
    m.id = "REM-" + marca + "-" + sin_guiones(p.fecha_cobro);
    m.creado = ahora;
    m.acreedor = translitera_utf8(a.nombre, 70);
    m.identificador = a.identificador;
    m.iban = a.iban;
    m.bic = a.bic;
    m.id_pago = m.id + "-" + secuencia;
    m.secuencia = secuencia;
    m.fecha_cobro = p.fecha_cobro;
    m.concepto = translitera_utf8(concepto, 140);

    // Segunda vuelta: que ficha se cobra y con que mandato, y cual no y por que.
    std::vector<Nuevo> nuevas;
    std::string recibos;
    for (long k = 0; k < n; k++) {
        if (!lee(k)) return r;
        long posicion = k + 1;
        // Two forms of the name: this one keeps accents for the report, while nombre_sepa is
        // reduced to the SEPA set and 70 characters for the message.
        std::string nombre =
            nombre_ficha_utf8(reg.Nombre, sizeof reg.Nombre, reg.Apellidos, sizeof reg.Apellidos);
        std::string nombre_sepa =
            translitera_cp850(texto_de(reg.Nombre, sizeof reg.Nombre) + " " +
                                  texto_de(reg.Apellidos, sizeof reg.Apellidos),
                              70);
        BloqueAmpliacion b;
        EstadoBloque eb = bloque_lee(reg.FuturaAmpliacion, sizeof reg.FuturaAmpliacion, b);
        // El IBAN de la pagina Mas datos, si lo tiene, en vez de la cuenta de la ficha.
        CuentaComprobada c = cuenta_de_cobro(cuentas[(size_t)k], b.iban, orden.orden);
        // Empty means the card is charged. The chain below keeps the first reason found, so a card
        // with several problems shows only one.
        std::string fuera;
        long firma = 0;
        // Starts at end(), so a card with no mandate can never be taken for a repeated one.
        auto repetida = refs.repetidas.end();
        if (!b.mandato.empty()) repetida = refs.repetidas.find(b.mandato);
        if (c.estado != CUENTA_VALIDA) {
            fuera = cuenta_estado_texto(c);
        } else if (nombre_sepa.empty()) {
            fuera = "sin nombre";
        } else if (eb == BLOQUE_DANADO) {
            fuera = "datos del mandato dañados (véalo con «alumnos-datos verifica»)";
        } else if (repetida != refs.repetidas.end()) {
            // Every card sharing the reference is left out, the first one included, and each one's
            // reason lists the positions of the others.
            fuera = "la referencia de mandato " + b.mandato + " está también en la ficha";
            for (long q : repetida->second)
                if (q != posicion) fuera += " " + std::to_string(q);
        } else {
            // The date from the settings stands in only when the card has none. It changes the
            // copy in memory; it reaches the card only along with a new mandate.
            if (b.fecha_firma.empty()) b.fecha_firma = a.fecha_firma;
            fecha_valida(b.fecha_firma, &firma);
            // A mandate signed on the collection day itself is accepted.
            if (firma > dia_cobro)
                fuera = "el mandato se firmó el " + b.fecha_firma + ", después del cobro";
        }
        if (!fuera.empty()) {
            r.fuera.push_back({posicion, nombre, fuera});
            continue;
        }
        // New references are given out only past this point, so cards left out use up no number
        // and are not modified.
        bool nuevo = b.mandato.empty();
        if (nuevo) {
            b.mandato = refs.nueva(posicion);
            nuevas.push_back({posicion, b.mandato, b.fecha_firma});
        }
        recibos += linea(posicion, nombre,
                         iban_en_grupos(c.iban) + "  " + b.mandato + (nuevo ? " (nuevo)" : ""));
        Adeudo ad;
        char num[32];
        // Taken before the debit is added, so the first one is 000001. Numbers follow the order of
        // charged cards, not their positions in the register.
        snprintf(num, sizeof num, "%06zu", m.adeudos.size() + 1);
        ad.id = "REM-" + marca + "-" + num;
        ad.centimos = importe;
        ad.mandato = b.mandato;
        ad.fecha_firma = b.fecha_firma;
        ad.nombre = nombre_sepa;
        ad.iban = c.iban;
        if (c.guardado) ad.bic = b.bic; // el BIC es el del banco de ese IBAN
        m.adeudos.push_back(std::move(ad));
    }
    r.mensaje = m.id;
    r.recibos = (long)m.adeudos.size();
    r.total = mensaje_total(m);
    r.mandatos_nuevos = (long)nuevas.size();

    // Written straight into the result before any file is touched, so the caller gets the report
    // even when nothing can be charged or a later write fails.
    std::string& t = r.texto;
    t += "Remesa de recibos SEPA (adeudos directos CORE)\n";
    t += "Mensaje: " + m.id + "  (" + hoja_de(r.ruta_xml) + ")\n";
    t += "Acreedor: " + a.nombre + "  (" + m.identificador + ")\n";
    t += "Cuenta del acreedor: " + iban_en_grupos(m.iban) + "\n";
    t += "Fecha de cobro: " + m.fecha_cobro + "  Secuencia: " + m.secuencia +
         "  Importe de cada recibo: " + importe_texto(importe, ',') + " EUR\n";
    t += "Cuentas: " + r.orden + "\n\n";
    t += "Recibos: " + std::to_string(r.recibos) + ", total " + importe_texto(r.total, ',') +
         " EUR\n";
    t += recibos;
    // Swapping with an empty string frees the memory at once; clear() could keep it reserved.
    std::string().swap(recibos);
    t += "Mandatos nuevos, guardados en sus fichas: " + std::to_string(r.mandatos_nuevos) + "\n\n";
    t += "Fichas que no se cobran: " + std::to_string(r.fuera.size()) + "\n";
    for (const FichaFuera& f : r.fuera)
        t += linea(f.posicion, f.nombre, f.motivo);
    // The list of cards left out is already in r, so the caller can show why there was nothing to
    // collect.
    if (m.adeudos.empty()) {
        mal("ninguna ficha se puede cobrar: todas tienen algo en la lista de las que no se "
            "cobran");
        return r;
    }

    // Los dos ficheros enteros con su nombre de paso; despues los mandatos nuevos en sus
    // fichas, todos en una operacion; y solo entonces los ficheros en su sitio. Un fallo a
    // medias deja, como mucho, mandatos guardados que la siguiente remesa usara: nunca una
    // remesa con mandatos que el registro no tiene.
    Salida sx, st;
    // Both are always passed, whichever step failed, because salida_deshace does nothing for a
    // file that was not created.
    auto deshaz = [&](const std::string& m) {
        salida_deshace(sx);
        salida_deshace(st);
        return mal(m);
    };
    std::string error;
    // The null text makes the first call stream the message m; the second writes the report and
    // does not use m. If the first fails, the second is not tried.
    if (!salida_crea(sx, r.ruta_xml, nullptr, m, error) ||
        !salida_crea(st, r.ruta_txt, &r.texto, m, error))
        return deshaz(error + "; no se ha escrito nada");
    // Todos los mandatos nuevos, una sola operacion del registro: todos o ninguno.
    if (!nuevas.empty() && bd.EmpiezaOperacion() != 0)
        return deshaz("no se pudieron guardar los mandatos nuevos: " + cp850_a_utf8(bd.cError) +
                      "; no se ha escrito la remesa");
    // Each card is read again, because reg holds whichever card was read last. With no new
    // mandates the loop does nothing and no operation is opened.
    for (const Nuevo& f : nuevas) {
        BloqueAmpliacion b;
        bool bien = bd.LeeReg(&reg, f.posicion - 1) == 0;
        if (bien) {
            // The existing block is loaded first so its other data, such as the stored IBAN and
            // BIC, are written back along with the mandate and its date.
            bloque_lee(reg.FuturaAmpliacion, sizeof reg.FuturaAmpliacion, b);
            b.mandato = f.mandato;
            b.fecha_firma = f.fecha_firma;
            bien = bloque_escribe(b, reg.FuturaAmpliacion, sizeof reg.FuturaAmpliacion, &motivo) &&
                   bd.EscribeReg(&reg, f.posicion - 1) == 0;
        }
        if (!bien) {
            // Taken before AcabaOperacion(false), so nothing that call does to cError can change
            // the message.
            std::string causa = cp850_a_utf8(bd.cError);
            bd.AcabaOperacion(false);
            return deshaz("no se pudo guardar el mandato de la ficha " +
                          std::to_string(f.posicion) + ": " + causa +
                          "; no se ha guardado ningún mandato nuevo ni se ha escrito la remesa");
        }
    }
    // From here on the mandates belong to the register. Until this succeeds, both outputs exist
    // only under their temporary names and can still be discarded.
    if (!nuevas.empty() && bd.AcabaOperacion(true) != 0)
        return deshaz("no se pudieron guardar los mandatos nuevos: " + cp850_a_utf8(bd.cError) +
                      "; no se ha guardado ninguno ni se ha escrito la remesa");
    if (!salida_pon(sx, error) || !salida_pon(st, error)) return deshaz(error);
    // A rename is sure to survive a power cut only once the directory is synced. One call is
    // enough, as both files share the folder. By now they are in place, so a failure is a warning
    // and not an error.
    if (!sis_sincroniza_directorio(sx.raiz))
        r.aviso = "el directorio de " + r.ruta_xml +
                  " no se pudo llevar al disco: " + sis_texto_error(errno);
    // The only place where estado becomes 0, so a caller seeing 0 knows that the mandates were
    // saved and both files renamed.
    r.estado = 0;
    return r;
}
