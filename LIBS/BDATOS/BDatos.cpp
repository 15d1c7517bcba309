// Motor de ficheros de registros: apertura, lectura, escritura, insercion y avisos de error.
//
// Todo acceso al fichero va por la tabla de acceso (lecturas y escrituras por desplazamiento sobre
// el descriptor abierto), sin memorias intermedias. Cada operacion que escribe va entre
// bd_empieza y bd_confirma: al volver, el cambio entero esta en el disco, y un corte a medias
// deja el fichero, al abrirlo, como estaba antes.
#include "BDatos.h"
#include "BDatos_es.h"

#include "dos_cp850.h"
#include "dos_ficheros.h"
#include "sistema.h"

#include <cerrno>
#include <cstring>
#include <string>

const char* const MensajesBDatos[9] = {
    "No hay errores",
    "Imposible inicializar base de datos",
    "No se puede abrir el fichero",
    "Version de fich. incompatible",
    "No se pudo acceder a esa posici\xA2n.",
    "No hay base de datos en uso...",
    "Tama\xA4os de estructuras no coinciden",
    "Memoria insuficiente. Operaci\xA2n cancelada",
    "Acceso de operacion no permitida.",
};

BDatos::BDatos() {
    lError = 0;
    cError[0] = 0;
    memset(&MyHeader, 0, sizeof MyHeader);
    handle_BDatos = -1;
    memset(&BDatosHeader, 0, sizeof BDatosHeader);
    memcpy(BDatosHeader.NBD, "BDatos::ZQ::", 13);
    BDatosHeader.Eof_Code = 0x1A;
    BDatosHeader.VerHi = 1;
    BDatosHeader.VerLow = 0;
    BDatosHeader.NRegistros = 0;
    BDatosHeader.NRegTotal = 0;
    BDatosHeader.SizeReg = 0;
    NRegActual = 0;
    memset(filename, 0, sizeof filename);
    rError = 1;
    A = nullptr;
    B = nullptr;
    eSistema = 0;
    cCausa[0] = 0;
}

BDatos::~BDatos() {
    CerrarReg();
    delete[] A;
    delete[] B;
}

int BDatos::Falla(int code) {
    lError = (char)code;
    ObtenError(code);
    // La causa en el sistema va aparte: el texto del codigo no cambia.
    eSistema = bd_causa;
    bd_causa = 0;
    cCausa[0] = 0;
    if (eSistema != 0) {
        std::string t;
        utf8_a_cp850(sis_texto_error(eSistema), t);
        strncpy(cCausa, t.c_str(), sizeof cCausa - 1);
        cCausa[sizeof cCausa - 1] = 0;
    }
    return 1;
}

// Cada operacion empieza sin causa pendiente de un fallo que no llego a ser error.
void BDatos::Empieza() {
    bd_causa = 0;
}

void BDatos::ObtenError(int code) {
    if (code < 0 || code > 8) return;
    strncpy(cError, MensajesBDatos[code], sizeof cError - 1);
    cError[sizeof cError - 1] = 0;
}

int BDatos::AbrirReg(const char* file, long sizereg) {
    // Con un fichero ya abierto se cierra antes, para no perder el descriptor.
    if (rError != 1) CerrarReg();
    Empieza();
    // El nombre, para quien avisa de un fichero danado.
    strncpy(filename, file ? file : "", sizeof filename - 1);
    filename[sizeof filename - 1] = 0;
    memcpy(&BDatosHeader.MyHeader, &MyHeader, sizeof MyHeader);
    rError = 0;
    // Las cuentas de bytes de las lecturas y escrituras son de 16 bits sin signo.
    if (!file || sizereg < 0 || sizereg > 65535) {
        rError = 1;
        return Falla(BD_NO_INICIALIZA);
    }

    // Siempre el del directorio de trabajo: es el que se cambia.
    std::string ruta = dos_ruta(file, true);
    errno = 0;
    int fd = bd_acceso.abre(ruta.c_str(), SIS_LEER_ESCRIBIR);
    int causa = errno;
    bool solo_lectura = false;
    if (fd < 0 && bd_diario_caliente(ruta)) {
        // Con una operacion a medias y sin poder escribirlo: solo para leerlo, deshecho.
        fd = bd_acceso.abre(ruta.c_str(), SIS_SOLO_LEER);
        solo_lectura = fd >= 0;
    }
    if (fd >= 0) {
        Header h;
        bool completa = bd_diario_asocia(fd, ruta, solo_lectura) && bd_lee(fd, &h, sizeof h, 0);
        if (completa && h.SizeReg == sizereg && h.VerHi == 1) {
            BDatosHeader = h;
            handle_BDatos = fd;
            return 0;
        }
        bool deshecho = bd_causa == 0 || completa;
        bd_diario_suelta(fd);
        bd_acceso.cierra(fd);
        rError = 1;
        // Las cuentas de un fichero rechazado no sirven para nada.
        BDatosHeader.NRegistros = 0;
        BDatosHeader.NRegTotal = 0;
        return Falla(deshecho ? BD_VERSION : BD_NO_INICIALIZA);
    }

    // Un fichero que existe pero no se deja abrir no se crea de nuevo encima: se perderia.
    if (dos_access(file, 0) == 0) {
        rError = 1;
        bd_causa = causa;
        return Falla(BD_NO_INICIALIZA);
    }
    // El fichero nuevo se escribe entero con otro nombre, se lleva al disco y solo entonces
    // toma el suyo: tras un corte de luz no queda nunca, con el nombre bueno, un fichero vacio o
    // a medio escribir que la apertura siguiente rechazaria como de otra version.
    std::string nuevo = dos_ruta((std::string(file) + ".nuevo").c_str(), true);
    // Uno que quedo de antes (o un enlace plantado en su sitio) se quita, no se sigue: el nuevo
    // se crea siempre de cero. Un diario que quedara de un fichero que ya no esta no es suyo.
    bd_acceso.borra(nuevo.c_str());
    bd_acceso.borra(bd_ruta_diario(ruta).c_str());
    fd = bd_acceso.abre(nuevo.c_str(), SIS_CREAR_NUEVO);
    if (fd < 0) {
        rError = 1;
        bd_causa = errno;
        return Falla(BD_NO_INICIALIZA);
    }
    // Un fichero nuevo lleva siempre la identificacion de fabrica, abra lo que abriera antes
    // este objeto.
    memcpy(BDatosHeader.NBD, "BDatos::ZQ::", 13);
    BDatosHeader.Eof_Code = 0x1A;
    BDatosHeader.VerHi = 1;
    BDatosHeader.VerLow = 0;
    BDatosHeader.SizeReg = (int32_t)sizereg;
    BDatosHeader.NRegistros = 0;
    BDatosHeader.NRegTotal = 0;
    bool escrita = bd_escribe(fd, &BDatosHeader, sizeof BDatosHeader, 0) && bd_sincroniza(fd);
    escrita = bd_anota(bd_acceso.cierra(fd)) && escrita;
    escrita = escrita && bd_anota(bd_acceso.renombra(nuevo.c_str(), ruta.c_str()));
    if (!escrita) {
        bd_acceso.borra(nuevo.c_str());
        rError = 1;
        return Falla(BD_NO_INICIALIZA);
    }
    fd = bd_anota(bd_acceso.sincroniza_directorio(ruta.c_str()))
             ? bd_acceso.abre(ruta.c_str(), SIS_LEER_ESCRIBIR)
             : -1;
    if (fd < 0 || !bd_diario_asocia(fd, ruta, false)) {
        bd_anota(false);
        if (fd >= 0) bd_acceso.cierra(fd);
        rError = 1;
        return Falla(BD_NO_INICIALIZA);
    }
    handle_BDatos = fd;
    return 0;
}

void BDatos::CerrarReg() {
    if (rError == 1) return;
    if (handle_BDatos >= 0) {
        bd_diario_suelta(handle_BDatos);
        bd_acceso.cierra(handle_BDatos);
    }
    handle_BDatos = -1;
    rError = 1;
}

int BDatos::Anula(const Header& antes, int code) {
    bd_anula(handle_BDatos);
    BDatosHeader = antes;
    return Falla(code);
}

int BDatos::EmpiezaOperacion() {
    Empieza();
    if (rError == 1) return Falla(BD_SIN_FICHERO);
    if (!bd_empieza(handle_BDatos)) return Falla(BD_POSICION);
    return 0;
}

int BDatos::AcabaOperacion(bool confirma) {
    Empieza();
    if (rError == 1) return Falla(BD_SIN_FICHERO);
    if (confirma && bd_confirma(handle_BDatos)) return 0;
    if (!confirma) bd_anula(handle_BDatos);
    // Deshecha: la cabecera en memoria, la del fichero otra vez.
    Header h;
    if (bd_lee(handle_BDatos, &h, sizeof h, 0)) BDatosHeader = h;
    return confirma ? Falla(BD_POSICION) : 0;
}

long BDatos::Registros() {
    return BDatosHeader.NRegistros;
}
long BDatos::NRegTotal() {
    return BDatosHeader.NRegTotal;
}
long BDatos::RegActual() {
    return NRegActual;
}

int BDatos::LeeReg(void* dato, long pos) {
    Empieza();
    if (rError == 1) return Falla(BD_SIN_FICHERO);
    if (pos < 0 || pos >= BDatosHeader.NRegistros) return Falla(BD_POSICION);
    NRegActual = pos;
    int fd = handle_BDatos;
    int64_t S = (uint16_t)BDatosHeader.SizeReg;
    BTree e;
    if (!bd_lee_entrada(fd, S, pos, e) || e.code != BD_ENTRADA_VIVA || e.pos < 0)
        return Falla(BD_POSICION);
    // Un fichero recortado por otro no devuelve medio registro como si fuera bueno.
    if (!bd_lee(fd, dato, (size_t)S, bd_desp_registro(S, e.pos))) return Falla(BD_POSICION);
    return 0;
}

int BDatos::EscribeReg(const void* dato, long pos) {
    Empieza();
    if (rError == 1) return Falla(BD_SIN_FICHERO);
    if (pos < 0 || pos >= BDatosHeader.NRegistros) return Falla(BD_POSICION);
    NRegActual = pos;
    int fd = handle_BDatos;
    int64_t S = (uint16_t)BDatosHeader.SizeReg;
    Header antes = BDatosHeader;
    // Los mismos bytes que ya tiene el hueco: nada que escribir ni que llevar al disco (ni
    // diario). Salvo tras una escritura cuyo paso al disco fallo: lo que se lee puede no estar en
    // el disco.
    static bool sin_confirmar = false;
    BTree e;
    if (!sin_confirmar && bd_lee_entrada(fd, S, pos, e) && e.code == BD_ENTRADA_VIVA &&
        e.pos >= 0) {
        int64_t d = bd_desp_registro(S, e.pos);
        std::string ahora((size_t)S, '\0');
        if (d + S <= bd_longitud(fd) && bd_lee(fd, &ahora[0], (size_t)S, d) &&
            memcmp(ahora.data(), dato, (size_t)S) == 0)
            return 0;
    }
    if (!bd_empieza(fd)) return Falla(BD_POSICION);
    if (!bd_lee_entrada(fd, S, pos, e) || e.code != BD_ENTRADA_VIVA || e.pos < 0)
        return Anula(antes, BD_POSICION);
    // Solo sobre un hueco que esta entero en el fichero: una entrada danada no lo alarga.
    int64_t desp = bd_desp_registro(S, e.pos);
    if (desp + S > bd_longitud(fd)) return Anula(antes, BD_POSICION);
    bd_causa = 0;
    if (!bd_escribe(fd, dato, (size_t)S, desp)) return Anula(antes, BD_POSICION);
    sin_confirmar = !bd_confirma(fd);
    if (sin_confirmar) return Falla(BD_POSICION);
    return 0;
}

void BDatos::SalvaDatosUsuario(const void* Datos) {
    Empieza();
    if (rError == 1) {
        Falla(BD_SIN_FICHERO);
        return;
    }
    Header antes = BDatosHeader;
    memcpy(BDatosHeader.MyHeader.Other, Datos, sizeof BDatosHeader.MyHeader.Other);
    int fd = handle_BDatos;
    if (!bd_empieza(fd)) {
        BDatosHeader = antes;
        Falla(BD_POSICION);
        return;
    }
    if (!bd_escribe(fd, &BDatosHeader, sizeof BDatosHeader, 0)) {
        Anula(antes, BD_POSICION);
        return;
    }
    if (!bd_confirma(fd)) {
        BDatosHeader = antes;
        Falla(BD_POSICION);
    }
}

void BDatos::CargaDatosUsuario(void* Datos, unsigned char size) {
    // El bloque tiene 200 bytes: nunca se copia mas alla.
    size_t n = size;
    if (n > sizeof BDatosHeader.MyHeader.Other) n = sizeof BDatosHeader.MyHeader.Other;
    memcpy(Datos, BDatosHeader.MyHeader.Other, n);
}

int BDatos::InsReg(const void* dato, long pos, char ab) {
    Empieza();
    if (rError == 1) return Falla(BD_SIN_FICHERO);
    ab = ab ? 1 : 0;
    int fd = handle_BDatos;
    int64_t N = BDatosHeader.NRegistros, T = BDatosHeader.NRegTotal;
    int64_t S = (uint16_t)BDatosHeader.SizeReg;
    if (ab == 1 && pos == N - 1) pos = N;
    if (pos < 0 || pos > N) return Falla(BD_POSICION);
    Header antes = BDatosHeader;
    if (!bd_empieza(fd)) return Falla(BD_POSICION);
    // Cuentas imposibles o huecos que faltan: no se toca nada.
    if (N < 0 || T < N || T >= INT32_MAX || bd_longitud(fd) < bd_desp_entrada(S, T))
        return Anula(antes, BD_POSICION);

    // Hueco para los bytes: el libre mas reciente, o uno nuevo al final.
    int64_t s;
    if (T > N) {
        BTree libre;
        if (!bd_lee_entrada(fd, S, N, libre) || libre.pos < 0 || libre.pos >= T)
            return Anula(antes, BD_POSICION);
        s = libre.pos;
    } else {
        s = N;
    }

    int64_t t = N == 0 ? 0 : (pos + ab < N ? pos + ab : pos);

    // Todo va al fichero de una vez al confirmar; el orden de aqui solo deja los mismos bytes de
    // siempre (un hueco nuevo lleva su entrada como libre que se designa a si misma, que despues
    // se reescribe).
    bool ok = true;
    if (s == T) {
        BTree propia;
        propia.code = BD_ENTRADA_LIBRE;
        propia.pos = (int32_t)s;
        ok = bd_escribe_entrada(fd, S, s, propia);
    }
    ok = ok && bd_escribe(fd, dato, (size_t)S, bd_desp_registro(S, s));

    BDatosHeader.NRegistros = (int32_t)(N + 1);
    if (s == T) BDatosHeader.NRegTotal = (int32_t)(T + 1);

    if (ok && pos + ab < N) ok = bd_desplaza_arriba(fd, S, t, N);
    BTree nueva;
    nueva.code = BD_ENTRADA_VIVA;
    nueva.pos = (int32_t)s;
    ok = ok && bd_escribe_entrada(fd, S, t, nueva);
    ok = ok && bd_escribe(fd, &BDatosHeader, sizeof BDatosHeader, 0);
    if (!ok) return Anula(antes, BD_POSICION);
    if (!bd_confirma(fd)) {
        // La cabecera en memoria sigue siendo la del disco.
        BDatosHeader = antes;
        return Falla(BD_POSICION);
    }
    NRegActual = (long)t;
    return 0;
}

int BDatos::DelReg(long pos) {
    Empieza();
    if (rError == 1) return Falla(BD_SIN_FICHERO);
    int fd = handle_BDatos;
    int64_t N = BDatosHeader.NRegistros, T = BDatosHeader.NRegTotal;
    int64_t S = (uint16_t)BDatosHeader.SizeReg;
    if (pos > N - 1 || pos < 0) return Falla(BD_POSICION);
    Header antes = BDatosHeader;
    if (!bd_empieza(fd)) return Falla(BD_POSICION);
    if (T < N || bd_longitud(fd) < bd_desp_entrada(S, T)) return Anula(antes, BD_POSICION);

    BTree e;
    if (!bd_lee_entrada(fd, S, pos, e)) return Anula(antes, BD_POSICION);
    BDatosHeader.NRegistros = (int32_t)(N - 1);
    bool ok = bd_desplaza_abajo(fd, S, pos, N - 1);
    e.code = BD_ENTRADA_LIBRE;
    ok = ok && bd_escribe_entrada(fd, S, N - 1, e);
    ok = ok && bd_escribe(fd, &BDatosHeader, sizeof BDatosHeader, 0);
    if (!ok) return Anula(antes, BD_POSICION);
    if (!bd_confirma(fd)) {
        BDatosHeader = antes;
        return Falla(BD_POSICION);
    }
    NRegActual = (long)(N - 2);
    return 0;
}
