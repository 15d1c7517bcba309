// Cortes de luz simulados: el motor trabaja sobre un disco en memoria que anota cada escritura,
// cada paso al disco y cada cambio de nombres; un corte en un momento al azar deja lo que ya
// estaba en el disco y, de lo de despues, unos sectores al azar en un orden al azar. Antes del
// corte, cualquier llamada puede fallar (EIO o ENOSPC). Al abrir de nuevo (que deshace una
// operacion a medias) el fichero tiene que ser, byte a byte, el de antes de la operacion o el
// de despues, sin reparar nada.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "datos_fichero.h"
#include "disco_memoria.h"
#include "modelo.h"

namespace {

const int32_t S = 1337;
const char* const RUTA = "datos\\luz.dbf";
const int32_t S_AJUSTES = 669;
const char* const RUTA_AJUSTES = "datos\\config.cfg";

// Registro reconocible: su identidad en los bytes 0 a 3, la clave de orden en el 8 y el resto
// segun identidad y version, de modo que dos versiones difieren en casi todos sus bytes.
std::string registro(int id, int version, unsigned char clave, int32_t s = S) {
    std::string r((size_t)s, '\0');
    modelo::pon32(r, 0, id);
    modelo::pon32(r, 4, version);
    r[8] = (char)clave;
    for (int32_t i = 9; i < s; i++)
        r[(size_t)i] = (char)('A' + (id * 7 + version * 13 + i) % 26);
    return r;
}

int por_clave(const void* a, const void* b) {
    return (int)static_cast<const unsigned char*>(a)[8] -
           (int)static_cast<const unsigned char*>(b)[8];
}

// Los registros de AnadeLote, uno tras otro de un texto.
struct Lote {
    const std::string* datos;
    size_t i;
};
int siguiente_del_lote(void* dato, void* registro) {
    Lote& l = *static_cast<Lote*>(dato);
    if (l.i + S > l.datos->size()) return 0;
    memcpy(registro, l.datos->data() + l.i, S);
    l.i += S;
    return 1;
}

enum Operacion {
    EDITA,
    INSERTA,
    BORRA,
    ORDENA,
    ORDENA_SIN_PROYECCION,
    COMPACTA,
    DATOS_USUARIO,
    AJUSTES,
    CREA,
    REPARA,
    LOTE,
    ANADE_LOTE,
    NUM_OPERACIONES
};
const char* const NOMBRES[] = {"EscribeReg",
                               "InsReg",
                               "DelReg",
                               "SortReg (proyectado)",
                               "SortReg",
                               "ShortReg",
                               "SalvaDatosUsuario",
                               "ajustes",
                               "fichero nuevo",
                               "repara",
                               "lote",
                               "AnadeLote"};

// Lo que se hace en una operacion; se repite igual con un fallo.
struct Paso {
    Operacion op = EDITA;
    long pos = 0;
    char ab = 0;
    std::string datos;
    std::string nombre_dos, ruta; // fichero nuevo
    Analisis analisis;            // repara
    Reparacion reparacion;
};

const std::string NO = "\x01no";

// Los bytes que deja una imagen del disco en la ruta tras abrirla con el motor (que deshace lo
// que quedo a medias), o un texto de error que empieza por \x01.
std::string tras_abrir(const disco::Imagen& im, const char* ruta_dos, int32_t s,
                       const std::string& ruta) {
    disco::Estado guardado = disco::estado();
    disco::estado().ahora = im;
    disco::estado().anota = false;
    disco::estado().falla_en = 0;
    std::string r;
    {
        BDatos bd;
        if (im.de(ruta) == NO)
            r = NO;
        else if (bd.AbrirReg(ruta_dos, s) != 0)
            r = std::string("\x01no se abre: ") + bd.cError;
        else
            r = disco::estado().ahora.de(ruta);
    }
    disco::estado() = guardado;
    return r;
}

std::string que_es(const std::string& r, const std::string& antes, const std::string& despues) {
    if (r == antes) return "antes";
    if (r == despues) return "despues";
    if (!r.empty() && r[0] == '\x01') return r.substr(1);
    return "ni el de antes ni el de despues (" + std::to_string(r.size()) + " bytes)";
}

struct Campana {
    std::mt19937 azar;
    std::string dir;
    BDatos bd, ajustes;
    int ultimo = 0, nuevos = 0, cortes = 0, fallos = 0;
    int por_operacion[NUM_OPERACIONES] = {0};

    std::string ruta_de(Operacion op) const {
        return dir + (op == AJUSTES ? "/datos/config.cfg" : "/datos/luz.dbf");
    }

    Paso elige() {
        Paso p;
        long N = bd.Registros();
        int dado = (int)(azar() % 100);
        p.op = dado < 25   ? EDITA
               : dado < 45 ? (N < 60 ? INSERTA : BORRA)
               : dado < 60 ? (N > 15 ? BORRA : INSERTA)
               : dado < 67 ? ORDENA
               : dado < 71 ? ORDENA_SIN_PROYECCION
               : dado < 78 ? COMPACTA
               : dado < 82 ? DATOS_USUARIO
               : dado < 90 ? AJUSTES
               : dado < 94 ? CREA
               : dado < 97 ? REPARA
               : dado < 98 ? LOTE
                           : ANADE_LOTE;
        if (p.op == COMPACTA && bd.NRegTotal() == N) p.op = BORRA;
        p.pos = N > 0 ? (long)(azar() % N) : 0;
        if (p.op == EDITA) {
            std::string r((size_t)S, '\0');
            bd.LeeReg(&r[0], p.pos);
            int id = modelo::lee32(r, 0);
            p.datos = registro(id, modelo::lee32(r, 4) + 1, (unsigned char)azar());
            // A veces solo cambia un byte: el motor no debe escribir de mas ni de menos.
            if (azar() % 4 == 0) {
                p.datos = r;
                p.datos[100] ^= 1;
            }
        } else if (p.op == INSERTA) {
            p.datos = registro(++ultimo, 0, (unsigned char)azar());
            p.ab = (char)(azar() % 2);
            // Muchas veces al principio: mueve todas las entradas.
            if (azar() % 3 == 0) p.pos = 0;
        } else if (p.op == DATOS_USUARIO) {
            p.datos.assign(200, (char)azar());
        } else if (p.op == AJUSTES) {
            p.datos = registro(1, (int)(azar() % 100000), 0, S_AJUSTES);
        } else if (p.op == CREA) {
            std::string n = "nuevo" + std::to_string(++nuevos) + ".dbf";
            p.nombre_dos = "datos\\" + n;
            p.ruta = dir + "/datos/" + n;
        } else if (p.op == REPARA) {
            prepara_reparacion(p);
        } else if (p.op == LOTE) {
            // Varias altas al final, una ficha cambiada y un alta al principio, como una sola
            // operacion; con poca memoria, lo anadido va al fichero antes de confirmar.
            for (int k = 0; k < 6; k++)
                p.datos += registro(++ultimo, 0, (unsigned char)azar());
            p.ab = (char)(azar() % 2);
        } else if (p.op == ANADE_LOTE) {
            // La importacion: altas al final, pasando de la memoria al fichero a mitad.
            for (int k = 0; k < 5; k++)
                p.datos += registro(++ultimo, 0, (unsigned char)azar());
        }
        return p;
    }

    // Un fichero danado que repara deja bien: copia del de ahora con el numero de registros
    // de menos y bytes sueltos al final, analizado fuera del disco en memoria.
    void prepara_reparacion(Paso& p) {
        std::string f = disco::estado().ahora.de(ruta_de(EDITA));
        int32_t n = modelo::lee32(f, 233);
        if (n > 0) modelo::pon32(f, 233, n - 1);
        f += std::string(7, 'x');
        p.ruta = dir + "/repara.dbf";
        {
            std::ofstream o(p.ruta, std::ios::binary);
            o << f;
        }
        AccesoFichero memoria = bd_acceso;
        bd_acceso = bd_acceso_sistema;
        p.analisis = analiza(p.ruta);
        p.reparacion = planea_reparacion(p.analisis);
        bd_acceso = memoria;
        // El mismo fichero danado, en el disco en memoria.
        bool anota = disco::estado().anota;
        disco::estado().anota = false;
        disco::borra(p.ruta.c_str());
        int fd = disco::abre(p.ruta.c_str(), SIS_CREAR_NUEVO);
        disco::escribe(fd, f.data(), f.size(), 0);
        disco::cierra(fd);
        disco::estado().anota = anota;
    }

    // Hace el paso sobre b (el registro) o a (los ajustes); 0 si fue bien.
    int hace(const Paso& p, BDatos& b, BDatos& a) {
        switch (p.op) {
        case EDITA:
            return b.EscribeReg(p.datos.data(), p.pos);
        case INSERTA:
            return b.InsReg(p.datos.data(), p.pos, p.ab);
        case BORRA:
            return b.DelReg(p.pos);
        case ORDENA:
        case ORDENA_SIN_PROYECCION: {
            disco::estado().proyeccion = p.op == ORDENA;
            int r = b.SortReg(por_clave);
            disco::estado().proyeccion = true;
            return r;
        }
        case COMPACTA:
            return b.ShortReg();
        case DATOS_USUARIO:
            b.lError = 0;
            b.SalvaDatosUsuario(p.datos.data());
            return b.lError;
        case AJUSTES:
            return a.EscribeReg(p.datos.data(), 0);
        case CREA: {
            BDatos n;
            return n.AbrirReg(p.nombre_dos.c_str(), S);
        }
        case LOTE: {
            if (!bd_empieza(BDatosPrueba::descriptor(b))) return 1;
            int r = 0;
            for (int k = 0; r == 0 && k < 5; k++)
                r = b.InsReg(p.datos.data() + (size_t)k * S, b.Registros() - 1, 1);
            std::string v((size_t)S, '\0');
            if (r == 0) r = b.LeeReg(&v[0], 0);
            v[50] ^= 1;
            if (r == 0) r = b.EscribeReg(v.data(), 0);
            if (r == 0 && p.ab) r = b.InsReg(p.datos.data() + 5 * (size_t)S, 0, 0);
            if (r != 0) {
                bd_anula(BDatosPrueba::descriptor(b));
                return 1;
            }
            return bd_confirma(BDatosPrueba::descriptor(b)) ? 0 : 1;
        }
        case ANADE_LOTE: {
            Lote l{&p.datos, 0};
            return b.AnadeLote(siguiente_del_lote, &l, (long)(p.datos.size() / S));
        }
        case REPARA: {
            int fd = bd_acceso.abre(p.ruta.c_str(), SIS_LEER_ESCRIBIR);
            if (fd < 0) return 1;
            bool bien = bd_diario_asocia(fd, p.ruta, false) &&
                        aplica_reparacion(fd, p.analisis, p.reparacion);
            bd_diario_suelta(fd);
            bd_acceso.cierra(fd);
            return bien ? 0 : 1;
        }
        default:
            return 1;
        }
    }

    std::string ruta_paso(const Paso& p) const {
        return p.op == CREA || p.op == REPARA ? p.ruta : ruta_de(p.op);
    }

    // Un corte en el suceso dado de la lista, partiendo de antes: al abrir, antes o despues.
    void corta(const Paso& p, const disco::Imagen& antes, const disco::Imagen& despues,
               const std::vector<disco::Suceso>& sucesos, size_t corte, const char* como) {
        disco::Imagen im = disco::tras_corte(antes, sucesos, corte, azar);
        const std::string ruta = ruta_paso(p);
        std::string a = antes.de(ruta), d = despues.de(ruta);
        std::string r;
        if (p.op == CREA) {
            // Un fichero nuevo no se abre (se crearia): o no esta o esta entero.
            r = im.de(ruta);
        } else {
            const char* dos = p.op == AJUSTES ? RUTA_AJUSTES : RUTA;
            int32_t s = p.op == AJUSTES ? S_AJUSTES : S;
            if (p.op == REPARA) {
                // Se abre como lo abre la herramienta tras tomar el cerrojo.
                disco::Estado guardado = disco::estado();
                disco::estado().ahora = im;
                disco::estado().anota = false;
                disco::estado().falla_en = 0;
                bool bien = bd_recupera(ruta);
                r = bien ? disco::estado().ahora.de(ruta) : "\x01no se deshace";
                disco::estado() = guardado;
            } else {
                r = tras_abrir(im, dos, s, ruta);
            }
        }
        cortes++;
        std::string q = que_es(r, a, d);
        ASSERT_TRUE(q == "antes" || q == "despues")
            << NOMBRES[p.op] << " " << como << ", corte en el suceso " << corte << " de "
            << sucesos.size() << ": el fichero es " << q;
    }

    // El paso otra vez desde antes, con la llamada numero n fallando: lo que queda sin corte y
    // tras cortes despues del fallo es el fichero de antes o el de despues.
    void con_fallo(const Paso& p, const disco::Estado& estado_antes, const disco::Imagen& despues,
                   long n) {
        disco::estado() = estado_antes;
        disco::estado().anota = false;
        BDatos b, a;
        ASSERT_EQ(b.AbrirReg(RUTA, S), 0);
        ASSERT_EQ(a.AbrirReg(RUTA_AJUSTES, S_AJUSTES), 0);
        disco::estado().sucesos.clear();
        disco::estado().anota = true;
        disco::estado().llamadas = 0;
        disco::estado().falla_en = n;
        disco::estado().error = azar() % 2 ? EIO : ENOSPC;
        hace(p, b, a);
        disco::estado().falla_en = 0;
        disco::estado().anota = false;
        b.CerrarReg();
        a.CerrarReg();
        fallos++;
        const std::vector<disco::Suceso> sucesos = disco::estado().sucesos;
        // Sin corte: lo que queda en el disco despues de volver (y cerrar).
        const std::string como = "con un fallo en la llamada " + std::to_string(n);
        corta(p, estado_antes.ahora, despues, sucesos, sucesos.size(), como.c_str());
        if (::testing::Test::HasFatalFailure()) return;
        for (int k = 0; k < 2; k++) {
            corta(p, estado_antes.ahora, despues, sucesos, azar() % (sucesos.size() + 1),
                  como.c_str());
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
};

void pon_registros(Campana& c, int n) {
    for (int i = 0; i < n; i++)
        ASSERT_EQ(c.bd.InsReg(registro(++c.ultimo, 0, (unsigned char)c.azar()).data(), i - 1, 1),
                  0);
}

void campana(int64_t sector, int total, unsigned semilla) {
    DirPrueba dir;
    disco::EnMemoria memoria(sector);
    Campana c;
    c.azar.seed(semilla);
    c.dir = dir.ruta;
    disco::estado().azar = &c.azar;
    disco::estado().anota = false;
    // Un lote pasa de la memoria al fichero a mitad.
    struct Memoria {
        int64_t antes = bd_diario_memoria;
        ~Memoria() { bd_diario_memoria = antes; }
    } memoria_lote;
    bd_diario_memoria = 3 * S;
    ASSERT_EQ(c.bd.AbrirReg(RUTA, S), 0);
    ASSERT_EQ(c.ajustes.AbrirReg(RUTA_AJUSTES, S_AJUSTES), 0);
    ASSERT_EQ(c.ajustes.InsReg(registro(1, 0, 0, S_AJUSTES).data(), 0, 1), 0);
    pon_registros(c, 40);
    if (::testing::Test::HasFatalFailure()) return;

    int operaciones = 0;
    while (c.cortes < total) {
        Paso p = c.elige();
        const disco::Estado estado_antes = disco::estado();
        disco::estado().sucesos.clear();
        disco::estado().anota = true;
        // Se cuentan las llamadas para saber cuales pueden fallar.
        disco::estado().llamadas = 0;
        disco::estado().falla_en = LONG_MAX;
        int r = c.hace(p, c.bd, c.ajustes);
        long llamadas = disco::estado().llamadas;
        disco::estado().falla_en = 0;
        disco::estado().anota = false;
        ASSERT_EQ(r, 0) << NOMBRES[p.op] << ": " << c.bd.cError;
        const std::vector<disco::Suceso> sucesos = disco::estado().sucesos;
        const disco::Estado estado_despues = disco::estado();
        const disco::Imagen& antes = estado_antes.ahora;
        const disco::Imagen& despues = estado_despues.ahora;
        operaciones++;
        c.por_operacion[p.op]++;

        // Al volver, todo en el disco: un corte tras el ultimo suceso da el fichero de despues.
        const std::string ruta = c.ruta_paso(p);
        if (!sucesos.empty()) {
            disco::Imagen fin = disco::tras_corte(antes, sucesos, sucesos.size(), c.azar);
            ASSERT_EQ(que_es(fin.de(ruta), antes.de(ruta), despues.de(ruta)),
                      antes.de(ruta) == despues.de(ruta) ? "antes" : "despues")
                << NOMBRES[p.op];
        }
        for (int k = 0; k < 3; k++) {
            c.corta(p, antes, despues, sucesos, c.azar() % (sucesos.size() + 1), "");
            if (::testing::Test::HasFatalFailure()) return;
        }
        if (llamadas > 0 && c.azar() % 2 == 0) {
            c.con_fallo(p, estado_antes, despues, 1 + (long)(c.azar() % llamadas));
            if (::testing::Test::HasFatalFailure()) return;
        }
        disco::estado() = estado_despues;
    }
    std::printf("sectores de %lld bytes: %d cortes en %d operaciones (%d con una llamada que "
                "falla):",
                (long long)sector, c.cortes, operaciones, c.fallos);
    for (int k = 0; k < NUM_OPERACIONES; k++)
        std::printf(" %d %s%s", c.por_operacion[k], NOMBRES[k], k + 1 < NUM_OPERACIONES ? "," : "");
    std::printf("; cada uno, antes o despues\n");
}

int total_cortes(int por_omision) {
    const char* n = getenv("ALUMNOS_CORTES_LUZ_N");
    return n ? atoi(n) : por_omision;
}

unsigned semilla() {
    const char* s = getenv("ALUMNOS_CORTES_LUZ_SEMILLA");
    return s ? (unsigned)strtoul(s, nullptr, 10) : 20260302u;
}

} // namespace

TEST(CortesDeLuz, CadaCorteDejaElFicheroDeAntesODeDespues) {
    // Sectores de 512 bytes, como un disco de verdad.
    campana(512, total_cortes(10000), semilla());
}

TEST(CortesDeLuz, ConPaginasDe4KiB) {
    // El modelo de antes: trozos de 4 KiB, como los escribe la cache de paginas del sistema.
    campana(4096, total_cortes(10000) / 5, semilla() + 1);
}

TEST(CortesDeLuz, UnFicheroNuevoEstaEnElDiscoConSuEntradaDeDirectorio) {
    DirPrueba dir;
    disco::EnMemoria memoria;
    BDatos bd;
    ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
    const std::vector<disco::Suceso>& v = disco::estado().sucesos;
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.back().clase, disco::Suceso::DIRECTORIO);
    EXPECT_EQ(disco::pasos_al_disco(v), 1);
    EXPECT_EQ(disco::estado().directorios, 1);
    const std::string ruta = dir / "datos/luz.dbf";
    EXPECT_EQ(disco::estado().ahora.de(ruta), modelo::cabecera_nueva(S));
    // El nombre solo aparece con el fichero ya escrito: el de paso no queda.
    EXPECT_EQ(disco::estado().ahora.de(ruta + ".nuevo"), NO);
}
