// Cortes de luz simulados: el motor trabaja sobre un disco en memoria que anota cada escritura y
// cada paso al disco; un corte en un momento al azar deja lo que ya estaba en el disco y, de lo
// escrito despues, unas paginas al azar en un orden al azar. Despues, la verificacion de
// alumnos-datos (y su reparacion cuando hace falta) debe dar un fichero consistente con cada
// registro de las operaciones ya terminadas, con sus bytes, y nada mas.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "datos_fichero.h"
#include "disco_memoria.h"
#include "modelo.h"

namespace {

const int32_t S = 1337;
const char* const RUTA = "datos\\luz.dbf";

// Registro reconocible: su identidad en los bytes 0 a 3, la clave de orden en el 8 y el resto
// segun identidad y version, de modo que dos versiones difieren en casi todos sus bytes.
std::string registro(int id, int version, unsigned char clave) {
    std::string r((size_t)S, '\0');
    modelo::pon32(r, 0, id);
    modelo::pon32(r, 4, version);
    r[8] = (char)clave;
    for (int32_t i = 9; i < S; i++)
        r[(size_t)i] = (char)('A' + (id * 7 + version * 13 + i) % 26);
    return r;
}

int identidad(const std::string& r) {
    return modelo::lee32(r, 0);
}

int por_clave(const void* a, const void* b) {
    return (int)static_cast<const unsigned char*>(a)[8] -
           (int)static_cast<const unsigned char*>(b)[8];
}

std::vector<std::string> lee_todos(BDatos& bd) {
    std::vector<std::string> v;
    std::string r((size_t)S, '\0');
    for (long p = 0; p < bd.Registros(); p++) {
        if (bd.LeeReg(&r[0], p) != 0) break;
        v.push_back(r);
    }
    return v;
}

// Lo que hace alumnos-datos con el fichero tras el corte: verifica y, si hay problemas, repara
// y verifica otra vez. Despues el motor lo abre y lee todas sus posiciones.
struct Revision {
    bool reparado = false;
    std::string error;
    std::vector<std::string> registros;
};

Revision revisa(const std::string& ruta, const std::string& fichero) {
    Revision rv;
    disco::estado().fichero = fichero;
    disco::estado().anota = false;
    Analisis a = analiza(ruta);
    std::vector<std::string> p = problemas(a);
    if (!a.es_registros) {
        rv.error = "no es un fichero de registros: " + a.motivo;
        return rv;
    }
    if (!p.empty()) {
        rv.reparado = true;
        int fd = open(ruta.c_str(), O_RDWR);
        bool bien = fd >= 0 && aplica_reparacion(fd, a, planea_reparacion(a));
        if (fd >= 0) close(fd);
        std::vector<std::string> quedan = problemas(analiza(ruta));
        if (!bien || !quedan.empty()) {
            rv.error = "la reparacion no lo deja bien: " + (quedan.empty() ? p[0] : quedan[0]);
            return rv;
        }
    }
    BDatos bd;
    if (bd.AbrirReg(RUTA, S) != 0) {
        rv.error = std::string("no se abre: ") + bd.cError;
        return rv;
    }
    rv.registros = lee_todos(bd);
    if ((long)rv.registros.size() != bd.Registros()) rv.error = "no se leen todas las posiciones";
    bd.CerrarReg();
    return rv;
}

// Los registros tras el corte frente a los de antes y despues de la operacion cortada: cada uno
// que esta en los dos (los que la operacion no quita ni pone) aparece una vez, con los bytes de
// antes o los de despues; los que solo estan en uno pueden faltar; ningun otro aparece. Un
// registro que se estaba escribiendo puede quedar con paginas de las dos versiones.
std::string compara(const std::vector<std::string>& v, const std::vector<std::string>& antes,
                    const std::vector<std::string>& despues) {
    std::map<int, std::string> a, d;
    for (const std::string& r : antes)
        a[identidad(r)] = r;
    for (const std::string& r : despues)
        d[identidad(r)] = r;
    std::map<int, int> vistos;
    for (const std::string& r : v) {
        int id = identidad(r);
        bool en_a = a.count(id), en_d = d.count(id);
        if (!en_a && !en_d) return "aparece un registro que no existia: " + std::to_string(id);
        if (++vistos[id] > 1) return "el registro " + std::to_string(id) + " esta dos veces";
        if ((en_a && r == a[id]) || (en_d && r == d[id])) continue;
        if (!en_a || !en_d) return "el registro " + std::to_string(id) + " tiene otros bytes";
        for (size_t i = 0; i < r.size(); i++)
            if (r[i] != a[id][i] && r[i] != d[id][i])
                return "el registro " + std::to_string(id) + " tiene bytes de nadie";
    }
    for (const auto& par : a)
        if (d.count(par.first) && !vistos.count(par.first))
            return "falta el registro " + std::to_string(par.first);
    return "";
}

enum Operacion { EDITA, INSERTA, BORRA, ORDENA, COMPACTA, DATOS_USUARIO };
const char* const NOMBRES[] = {"EscribeReg", "InsReg",   "DelReg",
                               "SortReg",    "ShortReg", "SalvaDatosUsuario"};

} // namespace

TEST(CortesDeLuz, UnFicheroNuevoEstaEnElDiscoConSuEntradaDeDirectorio) {
    DirPrueba dir;
    disco::EnMemoria memoria;
    BDatos bd;
    ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
    const std::vector<disco::Suceso>& v = disco::estado().sucesos;
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.back().clase, disco::Suceso::AL_DISCO);
    EXPECT_EQ(disco::pasos_al_disco(v), 1);
    EXPECT_EQ(disco::estado().directorios, 1);
    EXPECT_EQ(disco::estado().fichero, modelo::cabecera_nueva(S));
    // El nombre solo aparece con el fichero ya escrito: el de paso no queda.
    EXPECT_TRUE(access((dir / "datos/luz.dbf").c_str(), F_OK) == 0);
    EXPECT_FALSE(access((dir / "datos/luz.dbf.nuevo").c_str(), F_OK) == 0);
}

TEST(CortesDeLuz, NingunRegistroDeUnaOperacionTerminadaSePierde) {
    DirPrueba dir;
    disco::EnMemoria memoria;
    BDatos bd;
    ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
    // Campañas mas largas o con otra semilla: ALUMNOS_CORTES_LUZ_N y ALUMNOS_CORTES_LUZ_SEMILLA.
    const char* n_env = getenv("ALUMNOS_CORTES_LUZ_N");
    const char* semilla_env = getenv("ALUMNOS_CORTES_LUZ_SEMILLA");
    const int total = n_env ? atoi(n_env) : 1500;
    std::mt19937 azar(semilla_env ? (unsigned)strtoul(semilla_env, nullptr, 10) : 20260302u);
    int ultimo = 0;
    std::map<int, int> version;
    for (int i = 0; i < 40; i++) {
        ++ultimo;
        ASSERT_EQ(bd.InsReg(registro(ultimo, 0, (unsigned char)azar()).data(), i - 1, 1), 0);
    }
    const std::string ruta = dir / "datos/luz.dbf";
    // Pasos al disco de cada operacion: uno, salvo donde el orden de las fases importa.
    const int pasos_max[] = {1, 3, 1, 1, 3, 1};

    int cortes = 0, reparados = 0, operaciones = 0;
    int por_operacion[6] = {0};
    while (cortes < total) {
        long N = bd.Registros();
        int dado = (int)(azar() % 100);
        Operacion op = dado < 35   ? EDITA
                       : dado < 60 ? (N < 70 ? INSERTA : BORRA)
                       : dado < 80 ? (N > 15 ? BORRA : INSERTA)
                       : dado < 90 ? ORDENA
                       : dado < 96 ? COMPACTA
                                   : DATOS_USUARIO;
        if (op == COMPACTA && bd.NRegTotal() == N) op = BORRA;

        std::vector<std::string> antes = lee_todos(bd);
        std::string imagen_antes = disco::estado().fichero;
        disco::estado().sucesos.clear();
        disco::estado().anota = true;
        int r = 0;
        long pos = N > 0 ? (long)(azar() % N) : 0;
        if (op == EDITA) {
            int id = identidad(antes[(size_t)pos]);
            r = bd.EscribeReg(registro(id, ++version[id], (unsigned char)azar()).data(), pos);
        } else if (op == INSERTA) {
            ++ultimo;
            r = bd.InsReg(registro(ultimo, 0, (unsigned char)azar()).data(), pos,
                          (char)(azar() % 2));
        } else if (op == BORRA) {
            r = bd.DelReg(pos);
        } else if (op == ORDENA) {
            r = bd.SortReg(por_clave);
        } else if (op == COMPACTA) {
            r = bd.ShortReg();
        } else {
            char bloque[200];
            memset(bloque, (char)azar(), sizeof bloque);
            bd.SalvaDatosUsuario(bloque);
        }
        ASSERT_EQ(r, 0) << NOMBRES[op] << ": " << bd.cError;
        disco::estado().anota = false;
        const std::vector<disco::Suceso> sucesos = disco::estado().sucesos;
        const std::string imagen_despues = disco::estado().fichero;
        std::vector<std::string> despues = lee_todos(bd);
        operaciones++;
        por_operacion[op]++;

        // Al volver, todo esta en el disco; y con un paso al disco por operacion (mas solo donde
        // hacen falta fases).
        ASSERT_FALSE(sucesos.empty()) << NOMBRES[op];
        EXPECT_EQ(sucesos.back().clase, disco::Suceso::AL_DISCO) << NOMBRES[op];
        int pasos = disco::pasos_al_disco(sucesos);
        EXPECT_GE(pasos, 1) << NOMBRES[op];
        EXPECT_LE(pasos, pasos_max[op]) << NOMBRES[op];
        EXPECT_EQ(disco::tras_corte(imagen_antes, sucesos, sucesos.size(), azar), imagen_despues)
            << NOMBRES[op];

        for (int k = 0; k < 3; k++) {
            size_t corte = azar() % (sucesos.size() + 1);
            Revision rv = revisa(ruta, disco::tras_corte(imagen_antes, sucesos, corte, azar));
            cortes++;
            reparados += rv.reparado;
            ASSERT_EQ(rv.error, "")
                << NOMBRES[op] << ", corte en el suceso " << corte << " de " << sucesos.size();
            ASSERT_EQ(compara(rv.registros, antes, despues), "")
                << NOMBRES[op] << ", corte en el suceso " << corte << " de " << sucesos.size()
                << (rv.reparado ? " (reparado)" : "");
        }
        disco::estado().fichero = imagen_despues;
    }
    std::printf("%d cortes en %d operaciones (%d ediciones, %d altas, %d bajas, %d ordenaciones, "
                "%d compactaciones, %d datos de usuario): %d necesitaron repara, ningun registro "
                "perdido\n",
                cortes, operaciones, por_operacion[EDITA], por_operacion[INSERTA],
                por_operacion[BORRA], por_operacion[ORDENA], por_operacion[COMPACTA],
                por_operacion[DATOS_USUARIO], reparados);
}
