// Motor de ficheros de registros: apertura, lectura, escritura, insercion y avisos de error.
//
// Todo acceso al fichero va por la tabla de acceso (lecturas y escrituras por desplazamiento sobre
// el descriptor del flujo abierto), sin memorias intermedias, y cada operacion que escribe acaba
// llevando sus cambios al disco (una sola vez, salvo donde el orden importa): al volver, el cambio
// sobrevive a un corte de luz. El flujo de stdio solo se usa para abrir y cerrar.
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
    handle_BDatos = nullptr;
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
    if (rError != 1 && handle_BDatos) fclose(handle_BDatos);
    handle_BDatos = nullptr;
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
    // Con un fichero ya abierto se cierra antes, para no perder el flujo.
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

    errno = 0;
    FILE* f = dos_fopen(file, "r+b");
    int causa = errno;
    if (f) {
        Header h;
        bool completa = bd_lee(fileno(f), &h, sizeof h, 0);
        if (completa && h.SizeReg == sizereg && h.VerHi == 1) {
            BDatosHeader = h;
            handle_BDatos = f;
            return 0;
        }
        fclose(f);
        rError = 1;
        // Las cuentas de un fichero rechazado no sirven para nada.
        BDatosHeader.NRegistros = 0;
        BDatosHeader.NRegTotal = 0;
        return Falla(BD_VERSION);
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
    std::string nuevo = std::string(file) + ".nuevo";
    // Uno que quedo de antes (o un enlace plantado en su sitio) se quita, no se sigue: el nuevo
    // se crea siempre de cero.
    dos_remove(nuevo.c_str());
    f = dos_fopen(nuevo.c_str(), "wbx");
    if (!f) {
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
    bool escrita =
        bd_escribe(fileno(f), &BDatosHeader, sizeof BDatosHeader, 0) && bd_sincroniza(fileno(f));
    escrita = fclose(f) == 0 && escrita;
    escrita = escrita && dos_rename(nuevo.c_str(), file) == 0;
    if (!escrita) {
        dos_remove(nuevo.c_str());
        rError = 1;
        return Falla(BD_NO_INICIALIZA);
    }
    f = bd_acceso.sincroniza_directorio(dos_ruta(file, true).c_str()) ? dos_fopen(file, "r+b")
                                                                      : nullptr;
    if (!f) {
        bd_anota(false);
        rError = 1;
        return Falla(BD_NO_INICIALIZA);
    }
    handle_BDatos = f;
    return 0;
}

void BDatos::CerrarReg() {
    if (rError == 1) return;
    if (handle_BDatos) fclose(handle_BDatos);
    handle_BDatos = nullptr;
    rError = 1;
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
    int fd = fileno(handle_BDatos);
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
    int fd = fileno(handle_BDatos);
    int64_t S = (uint16_t)BDatosHeader.SizeReg;
    BTree e;
    if (!bd_lee_entrada(fd, S, pos, e) || e.code != BD_ENTRADA_VIVA || e.pos < 0)
        return Falla(BD_POSICION);
    // Solo sobre un hueco que esta entero en el fichero: una entrada danada no lo alarga.
    int64_t desp = bd_desp_registro(S, e.pos);
    if (desp + S > bd_longitud(fd)) return Falla(BD_POSICION);
    // Los mismos bytes que ya tiene el hueco: nada que escribir ni que llevar al disco. Salvo
    // tras una escritura cuyo paso al disco fallo: lo que se lee puede no estar en el disco.
    static bool sin_confirmar = false;
    std::string ahora((size_t)S, '\0');
    if (!sin_confirmar && bd_lee(fd, &ahora[0], (size_t)S, desp) &&
        memcmp(ahora.data(), dato, (size_t)S) == 0)
        return 0;
    bd_causa = 0;
    if (!bd_escribe(fd, dato, (size_t)S, desp)) return Falla(BD_POSICION);
    sin_confirmar = !bd_sincroniza(fd);
    if (sin_confirmar) return Falla(BD_POSICION);
    return 0;
}

void BDatos::SalvaDatosUsuario(const void* Datos) {
    Empieza();
    if (rError == 1) {
        Falla(BD_SIN_FICHERO);
        return;
    }
    memcpy(BDatosHeader.MyHeader.Other, Datos, sizeof BDatosHeader.MyHeader.Other);
    int fd = fileno(handle_BDatos);
    if (!bd_escribe(fd, &BDatosHeader, sizeof BDatosHeader, 0) || !bd_sincroniza(fd))
        Falla(BD_POSICION);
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
    int fd = fileno(handle_BDatos);
    int64_t N = BDatosHeader.NRegistros, T = BDatosHeader.NRegTotal;
    int64_t S = (uint16_t)BDatosHeader.SizeReg;
    if (ab == 1 && pos == N - 1) pos = N;
    if (pos < 0 || pos > N) return Falla(BD_POSICION);
    // Cuentas imposibles o huecos que faltan: no se toca nada.
    if (N < 0 || T < N || T >= INT32_MAX || bd_longitud(fd) < bd_desp_entrada(S, T))
        return Falla(BD_POSICION);

    // Hueco para los bytes: el libre mas reciente, o uno nuevo al final.
    int64_t s;
    if (T > N) {
        BTree libre;
        if (!bd_lee_entrada(fd, S, N, libre) || libre.pos < 0 || libre.pos >= T)
            return Falla(BD_POSICION);
        s = libre.pos;
    } else {
        s = N;
    }

    int64_t t = N == 0 ? 0 : (pos + ab < N ? pos + ab : pos);

    // Los bytes del registro van antes que las entradas (el fichero queda igual al final), y
    // llegan al disco antes de que se escriba ninguna: sobre un hueco libre no cambian nada que
    // se lea, y tras un corte de luz ninguna entrada designa un hueco sin sus bytes nuevos (se
    // veria el registro borrado de antes, o uno a medias). Un hueco nuevo lleva antes, ya en el
    // disco, su entrada como libre que se designa a si misma: un corte que dejara el hueco
    // entero sin ella dejaria una entrada a ceros, que se tomaria por viva. Un hueco nuevo que no
    // cabe en el disco se quita y deja el fichero como estaba, sin entradas movidas que reparar.
    int64_t longitud = bd_longitud(fd);
    bool escrito = true;
    if (s == T) {
        BTree propia;
        propia.code = BD_ENTRADA_LIBRE;
        propia.pos = (int32_t)s;
        escrito = bd_escribe_entrada(fd, S, s, propia) && bd_sincroniza(fd);
    }
    escrito = escrito && bd_escribe(fd, dato, (size_t)S, bd_desp_registro(S, s));
    if (!escrito || !bd_sincroniza(fd)) {
        if (s == T && !bd_acorta(fd, longitud)) {
            // Sin poder acortarlo solo queda mas largo de lo que dice la cabecera.
        }
        return Falla(BD_POSICION);
    }

    Header antes = BDatosHeader;
    BDatosHeader.NRegistros = (int32_t)(N + 1);
    if (s == T) BDatosHeader.NRegTotal = (int32_t)(T + 1);

    bool ok = true;
    if (pos + ab < N) ok = bd_desplaza_arriba(fd, S, t, N);
    BTree nueva;
    nueva.code = BD_ENTRADA_VIVA;
    nueva.pos = (int32_t)s;
    ok = ok && bd_escribe_entrada(fd, S, t, nueva);
    ok = ok && bd_escribe(fd, &BDatosHeader, sizeof BDatosHeader, 0);
    if (!ok) {
        // La cabecera en memoria sigue siendo la del disco.
        BDatosHeader = antes;
        return Falla(BD_POSICION);
    }
    NRegActual = (long)t;
    // Escrito todo, pero sin la certeza de que este en el disco: se avisa.
    if (!bd_sincroniza(fd)) return Falla(BD_POSICION);
    return 0;
}

int BDatos::DelReg(long pos) {
    Empieza();
    if (rError == 1) return Falla(BD_SIN_FICHERO);
    int fd = fileno(handle_BDatos);
    int64_t N = BDatosHeader.NRegistros, T = BDatosHeader.NRegTotal;
    int64_t S = (uint16_t)BDatosHeader.SizeReg;
    if (pos > N - 1 || pos < 0) return Falla(BD_POSICION);
    if (T < N || bd_longitud(fd) < bd_desp_entrada(S, T)) return Falla(BD_POSICION);

    BTree e;
    if (!bd_lee_entrada(fd, S, pos, e)) return Falla(BD_POSICION);
    Header antes = BDatosHeader;
    BDatosHeader.NRegistros = (int32_t)(N - 1);
    bool ok = bd_desplaza_abajo(fd, S, pos, N - 1);
    e.code = BD_ENTRADA_LIBRE;
    ok = ok && bd_escribe_entrada(fd, S, N - 1, e);
    ok = ok && bd_escribe(fd, &BDatosHeader, sizeof BDatosHeader, 0);
    if (!ok) {
        BDatosHeader = antes;
        return Falla(BD_POSICION);
    }
    NRegActual = (long)(N - 2);
    if (!bd_sincroniza(fd)) return Falla(BD_POSICION);
    return 0;
}
