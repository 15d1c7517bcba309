// La remesa de recibos de un registro de antiguos alumnos (ver sepa_remesa.h).
#include "sepa_remesa.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "ALUM_GST.h"
#include "BDatos.h"
#include "dos_cp850.h"
#include "sepa_ampliados.h"
#include "sepa_bloque.h"
#include "sepa_mensaje.h"
#include "sepa_texto.h"
#include "sistema.h"

namespace {

static_assert(sizeof(((AntiguosAlumnos*)nullptr)->FuturaAmpliacion) == BLOQUE_ZONA,
              "la zona del bloque es FuturaAmpliacion");

std::string texto_de(const char* p, size_t n) {
    size_t k = 0;
    while (k < n && p[k])
        k++;
    return std::string(p, k);
}

// Un fichero que solo aparece entero: se escribe con otro nombre a su lado, creado de nuevo
// (nunca a traves de un enlace), se lleva al disco y solo entonces toma su nombre.
struct Salida {
    std::string destino, raiz, nombre, temporal;
    int fd = -1;
};

std::string carpeta_de(const std::string& ruta) {
    size_t barra = ruta.find_last_of("/\\");
    if (barra == std::string::npos) return ".";
    return barra == 0 ? ruta.substr(0, 1) : ruta.substr(0, barra);
}

std::string hoja_de(const std::string& ruta) {
    size_t barra = ruta.find_last_of("/\\");
    return barra == std::string::npos ? ruta : ruta.substr(barra + 1);
}

bool salida_crea(Salida& s, const std::string& destino, const std::string& texto,
                 std::string& error) {
    s.destino = destino;
    s.raiz = carpeta_de(destino);
    s.nombre = hoja_de(destino);
    if (sis_es_enlace(destino)) {
        error = destino + " es un enlace simbólico, y no se escribe a través de enlaces";
        return false;
    }
    InfoFichero info;
    if (sis_info(destino, info) && !info.normal) {
        error = destino + (info.directorio ? " es un directorio" : " no es un fichero normal");
        return false;
    }
    s.fd = sis_crea_junto(s.raiz, s.nombre, "nuevo", s.temporal);
    if (s.fd < 0) {
        error = "no se puede crear " + destino + ".nuevo: " + sis_texto_error(errno);
        return false;
    }
    if (!sis_escribe_todo(s.fd, texto.data(), texto.size()) || !sis_sincroniza(s.fd)) {
        error = "no se puede escribir " + destino + ": " + sis_texto_error(errno);
        return false;
    }
    bool cerrado = sis_cierra(s.fd);
    s.fd = -1;
    if (!cerrado) {
        error = "no se puede escribir " + destino + ": " + sis_texto_error(errno);
        return false;
    }
    return true;
}

void salida_deshace(Salida& s) {
    if (s.fd >= 0) sis_cierra(s.fd);
    s.fd = -1;
    if (!s.temporal.empty()) sis_borra_dentro(s.raiz, s.temporal);
    s.temporal.clear();
}

bool salida_pon(Salida& s, std::string& error) {
    if (!sis_renombra_dentro(s.raiz, s.temporal, s.nombre)) {
        error = "no se puede poner " + s.destino + " en su sitio: " + sis_texto_error(errno);
        return false;
    }
    s.temporal.clear();
    return true;
}

// Lo que se sabe de cada ficha para la remesa.
struct Ficha {
    long posicion;
    std::string nombre_utf8, nombre_sepa;
    CuentaFicha cuenta;
    EstadoBloque bloque;
    std::string mandato, fecha_firma;
    std::string iban, bic; // los de la pagina Mas datos
};

// Referencias de mandato de la remesa: ALUM-AAAAMMDDhhmmss-NNNNNN, la marca de la primera
// remesa que la dio y un numero. Cada remesa sigue tras la mayor que haya en el registro (aunque
// el reloj vaya hacia atras), asi que una referencia dada no se repite mientras su ficha exista
// y, borrada, solo si otra remesa se hiciera en el mismo segundo.
struct Referencias {
    std::string marca;
    long siguiente = 1;
    std::set<std::string> usadas;

    void mira(const std::string& r) {
        usadas.insert(r);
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
    std::string nueva() {
        for (;;) {
            char b[16];
            snprintf(b, sizeof b, "%06ld", siguiente++);
            std::string r = "ALUM-" + marca + "-" + b;
            if (usadas.insert(r).second) return r;
        }
    }
};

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
    for (char c : s)
        if (((unsigned char)c & 0xC0) != 0x80) n++;
    return n >= ancho ? s : s + std::string(ancho - n, ' ');
}

std::string informe_texto(const InformeRemesa& r, const AjustesSepa& a, const Mensaje& m,
                          int64_t importe) {
    std::string t;
    t += "Remesa de recibos SEPA (adeudos directos CORE)\n";
    t += "Mensaje: " + m.id + "  (" + hoja_de(r.ruta_xml) + ")\n";
    t += "Acreedor: " + a.nombre + "  (" + m.identificador + ")\n";
    t += "Cuenta del acreedor: " + iban_en_grupos(m.iban) + "\n";
    t += "Fecha de cobro: " + m.fecha_cobro + "  Secuencia: " + m.secuencia +
         "  Importe de cada recibo: " + importe_texto(importe, ',') + " EUR\n";
    t += "Cuentas: " + r.orden + "\n\n";
    t += "Recibos: " + std::to_string(r.cobradas.size()) + ", total " +
         importe_texto(r.total, ',') + " EUR\n";
    for (const FichaCobrada& c : r.cobradas) {
        char pos[32];
        snprintf(pos, sizeof pos, "%6ld  ", c.posicion);
        t += pos + relleno(c.nombre, 40) + "  " + iban_en_grupos(c.iban) + "  " + c.mandato +
             (c.mandato_nuevo ? " (nuevo)" : "") + "\n";
    }
    t += "Mandatos nuevos, guardados en sus fichas: " + std::to_string(r.mandatos_nuevos) + "\n\n";
    t += "Fichas que no se cobran: " + std::to_string(r.fuera.size()) + "\n";
    for (const FichaFuera& f : r.fuera) {
        char pos[32];
        snprintf(pos, sizeof pos, "%6ld  ", f.posicion);
        t += pos + relleno(f.nombre.empty() ? "(sin nombre)" : f.nombre, 40) + "  " + f.motivo +
             "\n";
    }
    return t;
}

} // namespace

std::string informe_ruta_txt(const std::string& ruta_xml) {
    std::string h = hoja_de(ruta_xml);
    size_t n = h.size();
    if (n > 4 && (h.compare(n - 4, 4, ".xml") == 0 || h.compare(n - 4, 4, ".XML") == 0))
        return ruta_xml.substr(0, ruta_xml.size() - 4) + ".txt";
    return ruta_xml + ".txt";
}

std::string nombre_ficha_utf8(const char* nombre, size_t n1, const char* apellidos, size_t n2) {
    std::string t = texto_de(nombre, n1) + " " + texto_de(apellidos, n2), r;
    for (char c : t) {
        if (c == ' ' && (r.empty() || r.back() == ' ')) continue;
        r += c;
    }
    while (!r.empty() && r.back() == ' ')
        r.pop_back();
    return cp850_a_utf8(r);
}

InformeRemesa remesa_escribe(BDatos& bd, const AjustesSepa& ajustes, const PeticionRemesa& p) {
    InformeRemesa r;
    r.ruta_xml = p.salida;
    r.ruta_txt = informe_ruta_txt(p.salida);
    auto mal = [&](const std::string& m) {
        r.estado = 2;
        r.error = m;
        return r;
    };
    AjustesSepa a = ajustes;
    std::string motivo;
    if (!sepa_comprueba_acreedor(a, motivo)) return mal(motivo);

    // La peticion.
    std::string hoy = p.hoy.empty() ? fecha_hoy() : p.hoy;
    long dia_cobro = 0, dia_hoy = 0;
    if (!fecha_valida(p.fecha_cobro, &dia_cobro))
        return mal("la fecha de cobro «" + p.fecha_cobro + "» no es una fecha AAAA-MM-DD");
    fecha_valida(hoy, &dia_hoy);
    if (dia_cobro < dia_hoy)
        return mal("la fecha de cobro " + p.fecha_cobro + " ya ha pasado (hoy es " + hoy + ")");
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
        AjustesSepa prueba;
        if (!sepa_pon_clave(prueba, "remesa", "concepto", p.concepto, motivo))
            return mal("--concepto: " + motivo);
        concepto = p.concepto;
    }
    if (r.ruta_txt == r.ruta_xml) return mal("el mensaje y su informe serían el mismo fichero");

    // Las fichas.
    std::vector<Ficha> fichas;
    long n = bd.Registros();
    fichas.reserve((size_t)(n > 0 ? n : 0));
    AntiguosAlumnos reg;
    std::vector<CuentaFicha> cuentas;
    cuentas.reserve(fichas.capacity());
    Referencias refs;
    std::map<std::string, std::vector<long>> por_mandato;
    for (long k = 0; k < n; k++) {
        if (bd.LeeReg(&reg, k) != 0)
            return mal("no se puede leer la ficha " + std::to_string(k + 1) + ": " +
                       cp850_a_utf8(bd.cError));
        Ficha f;
        f.posicion = k + 1;
        f.nombre_utf8 =
            nombre_ficha_utf8(reg.Nombre, sizeof reg.Nombre, reg.Apellidos, sizeof reg.Apellidos);
        f.nombre_sepa = translitera_cp850(texto_de(reg.Nombre, sizeof reg.Nombre) + " " +
                                              texto_de(reg.Apellidos, sizeof reg.Apellidos),
                                          70);
        f.cuenta.oficina = reg.CC.Oficina;
        f.cuenta.sucursal = reg.CC.Sucursal;
        f.cuenta.dc = reg.CC.DigControl;
        f.cuenta.numero = reg.CC.NumCuenta;
        BloqueAmpliacion b;
        f.bloque = bloque_lee(reg.FuturaAmpliacion, sizeof reg.FuturaAmpliacion, b);
        f.mandato = b.mandato;
        f.fecha_firma = b.fecha_firma;
        f.iban = b.iban;
        f.bic = b.bic;
        if (!f.mandato.empty()) {
            refs.mira(f.mandato);
            por_mandato[f.mandato].push_back(f.posicion);
        }
        cuentas.push_back(f.cuenta);
        fichas.push_back(std::move(f));
    }
    EleccionOrden orden = orden_ccc_elige(cuentas, a.orden);
    r.orden = orden.porque;

    std::string ahora = p.ahora.empty() ? ahora_texto() : p.ahora;
    std::string marca = sin_guiones(ahora);
    if (marca > refs.marca) {
        refs.marca = marca;
        refs.siguiente = 1;
    }
    Mensaje m;
    m.id = "REM-" + marca + "-" + sin_guiones(p.fecha_cobro);
    m.creado = ahora;
    m.acreedor = translitera_utf8(a.nombre, 70);
    m.identificador = a.identificador;
    m.iban = a.iban;
    m.bic = a.bic;
    m.id_pago = m.id + "-" + secuencia;
    m.secuencia = secuencia;
    m.fecha_cobro = p.fecha_cobro;
    std::string ustrd = translitera_utf8(concepto, 140);
    std::vector<size_t> nuevas; // fichas que reciben un mandato nuevo
    for (size_t i = 0; i < fichas.size(); i++) {
        Ficha& f = fichas[i];
        CuentaComprobada c = cuenta_de_cobro(f.cuenta, f.iban, orden.orden);
        std::string fuera;
        long firma = 0;
        if (c.estado != CUENTA_VALIDA) {
            fuera = cuenta_estado_texto(c);
        } else if (f.nombre_sepa.empty()) {
            fuera = "sin nombre";
        } else if (f.bloque == BLOQUE_DANADO) {
            fuera = "datos del mandato dañados (véalo con «alumnos-datos verifica»)";
        } else if (!f.mandato.empty() && por_mandato[f.mandato].size() > 1) {
            fuera = "la referencia de mandato " + f.mandato + " está también en la ficha";
            for (long q : por_mandato[f.mandato])
                if (q != f.posicion) fuera += " " + std::to_string(q);
        } else {
            if (f.fecha_firma.empty()) f.fecha_firma = a.fecha_firma;
            fecha_valida(f.fecha_firma, &firma);
            if (firma > dia_cobro)
                fuera = "el mandato se firmó el " + f.fecha_firma + ", después del cobro";
        }
        if (!fuera.empty()) {
            r.fuera.push_back({f.posicion, f.nombre_utf8, fuera});
            continue;
        }
        FichaCobrada cob;
        cob.posicion = f.posicion;
        cob.nombre = f.nombre_utf8;
        cob.iban = c.iban;
        if (f.mandato.empty()) {
            f.mandato = refs.nueva();
            cob.mandato_nuevo = true;
            nuevas.push_back(i);
        }
        cob.mandato = f.mandato;
        Adeudo ad;
        char num[32];
        snprintf(num, sizeof num, "%06zu", m.adeudos.size() + 1);
        ad.id = "REM-" + marca + "-" + num;
        ad.centimos = importe;
        ad.mandato = f.mandato;
        ad.fecha_firma = f.fecha_firma;
        ad.nombre = f.nombre_sepa;
        ad.iban = c.iban;
        if (c.guardado) ad.bic = f.bic; // el BIC es el del banco de ese IBAN
        ad.concepto = ustrd;
        m.adeudos.push_back(std::move(ad));
        r.cobradas.push_back(std::move(cob));
    }
    r.mensaje = m.id;
    r.total = mensaje_total(m);
    r.mandatos_nuevos = (long)nuevas.size();
    r.texto = informe_texto(r, a, m, importe);
    if (m.adeudos.empty()) {
        mal("ninguna ficha se puede cobrar: todas tienen algo en la lista de las que no se "
            "cobran");
        return r;
    }

    // Los dos ficheros enteros con su nombre de paso; despues los mandatos nuevos en sus
    // fichas; y solo entonces los ficheros en su sitio. Un fallo a medias deja, como mucho,
    // mandatos guardados que la siguiente remesa usara: nunca una remesa con mandatos que el
    // registro no tiene.
    Salida sx, st;
    std::string error;
    if (!salida_crea(sx, r.ruta_xml, mensaje_pain008(m), error) ||
        !salida_crea(st, r.ruta_txt, r.texto, error)) {
        salida_deshace(sx);
        salida_deshace(st);
        return mal(error + "; no se ha escrito nada");
    }
    long guardados = 0;
    for (size_t i : nuevas) {
        const Ficha& f = fichas[i];
        BloqueAmpliacion b;
        bool bien = bd.LeeReg(&reg, f.posicion - 1) == 0;
        if (bien) {
            bloque_lee(reg.FuturaAmpliacion, sizeof reg.FuturaAmpliacion, b);
            b.mandato = f.mandato;
            b.fecha_firma = f.fecha_firma;
            bien = bloque_escribe(b, reg.FuturaAmpliacion, sizeof reg.FuturaAmpliacion, &motivo) &&
                   bd.EscribeReg(&reg, f.posicion - 1) == 0;
        }
        if (!bien) {
            salida_deshace(sx);
            salida_deshace(st);
            return mal("no se pudo guardar el mandato de la ficha " + std::to_string(f.posicion) +
                       ": " + cp850_a_utf8(bd.cError) + "; se guardaron " +
                       std::to_string(guardados) + " mandatos nuevos de " +
                       std::to_string(nuevas.size()) +
                       " (la próxima remesa los usa) y no se ha escrito la remesa");
        }
        guardados++;
    }
    if (!salida_pon(sx, error) || !salida_pon(st, error)) {
        salida_deshace(sx);
        salida_deshace(st);
        return mal(error);
    }
    if (!sis_sincroniza_directorio(sx.raiz))
        r.aviso = "el directorio de " + r.ruta_xml +
                  " no se pudo llevar al disco: " + sis_texto_error(errno);
    r.estado = 0;
    return r;
}
