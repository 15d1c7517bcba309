// Anadir un lote de registros (AnadeLote, lo que usa la importacion): el mismo fichero que una
// insercion tras otra, unos pocos pasos al disco sean cuantos sean, y cortado en cualquier punto
// (un fallo al escribir, la fuente que lo deja, el proceso muerto o un corte de luz) el motor ve
// los registros de antes o todos, nunca una parte.
#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "datos_fichero.h"
#include "disco_memoria.h"
#include "modelo.h"

namespace {

const int32_t S = 1337;
const char* const RUTA = "datos\\lote.dbf";

std::string registro(int id) {
    std::string r((size_t)S, '\0');
    modelo::pon32(r, 0, id);
    for (int32_t i = 4; i < S; i++)
        r[(size_t)i] = (char)('a' + (id * 11 + i) % 26);
    return r;
}

// La fuente del lote: los registros dados; con deja >= 0, lo deja al pedir ese.
struct Fuente {
    std::vector<std::string> v;
    size_t i = 0;
    long deja = -1;
};
int siguiente(void* dato, void* reg) {
    Fuente& f = *static_cast<Fuente*>(dato);
    if ((long)f.i == f.deja) return -1;
    if (f.i >= f.v.size()) return 0;
    memcpy(reg, f.v[f.i++].data(), (size_t)S);
    return 1;
}

std::vector<std::string> nuevos(int desde, int n) {
    std::vector<std::string> v;
    for (int k = 0; k < n; k++)
        v.push_back(registro(desde + k));
    return v;
}

std::vector<std::string> lee_todos(BDatos& bd) {
    std::vector<std::string> v;
    std::string r((size_t)S, '\0');
    for (long p = 0; p < bd.Registros(); p++) {
        if (bd.LeeReg(&r[0], p) != 0) return {"(no se lee la posicion " + std::to_string(p) + ")"};
        v.push_back(r);
    }
    return v;
}

// Lo que el motor ve del fichero del disco en memoria: todos sus registros en orden.
std::vector<std::string> lo_que_se_ve(const std::string& fichero) {
    disco::estado().fichero = fichero;
    disco::estado().anota = false;
    BDatos bd;
    if (bd.AbrirReg(RUTA, S) != 0) return {"(no se abre)"};
    std::vector<std::string> v = lee_todos(bd);
    bd.CerrarReg();
    return v;
}

// Lo que queda tras repararlo con alumnos-datos (si tiene problemas) y abrirlo con el motor.
std::vector<std::string> lo_que_se_ve_reparado(const std::string& ruta, const std::string& f) {
    disco::estado().fichero = f;
    disco::estado().anota = false;
    Analisis a = analiza(ruta);
    if (!problemas(a).empty()) {
        int fd = open(ruta.c_str(), O_RDWR);
        bool bien = fd >= 0 && aplica_reparacion(fd, a, planea_reparacion(a));
        if (fd >= 0) close(fd);
        if (!bien || !problemas(analiza(ruta)).empty()) return {"(no se repara)"};
    }
    return lo_que_se_ve(disco::estado().fichero);
}

// El fichero de partida: sin huecos libres (3 registros) o con tres libres (6 y 3 borrados).
struct Partida {
    const char* nombre;
    bool con_libres;
};
const Partida PARTIDAS[] = {{"sin huecos libres", false}, {"con huecos libres", true}};

std::string prepara(const Partida& p, std::vector<std::string>& vivos) {
    disco::estado() = disco::Estado();
    disco::estado().fichero = modelo::cabecera_nueva(S);
    BDatos bd;
    EXPECT_EQ(bd.AbrirReg(RUTA, S), 0);
    int n = p.con_libres ? 6 : 3;
    for (int k = 0; k < n; k++)
        EXPECT_EQ(bd.InsReg(registro(k + 1).data(), k - 1, 1), 0);
    if (p.con_libres) {
        EXPECT_EQ(bd.DelReg(4), 0);
        EXPECT_EQ(bd.DelReg(0), 0);
        EXPECT_EQ(bd.DelReg(2), 0);
    }
    vivos = lee_todos(bd);
    bd.CerrarReg();
    return disco::estado().fichero;
}

// Los bytes que cuentan en un fichero con huecos libres: todo menos los registros de los libres
// (que nadie lee y que el lote ya puede haber escrito).
std::string sin_registros_libres(std::string f) {
    int32_t N = modelo::lee32(f, 233), T = modelo::lee32(f, 237);
    for (int32_t k = N; k < T; k++) {
        int32_t hueco = modelo::lee32(f, (size_t)bd_desp_entrada(S, k) + 1);
        f.replace((size_t)bd_desp_registro(S, hueco), (size_t)S, std::string((size_t)S, '#'));
    }
    return f;
}

// Un fallo de escritura desde la escritura numero `falla` (contando desde 0).
long escrituras = 0, falla = -1;
bool escribe_que_falla(int fd, const void* buf, size_t n, int64_t desp) {
    long esta = escrituras++;
    if (falla >= 0 && esta >= falla) {
        errno = EIO;
        return false;
    }
    return disco::escribe(fd, buf, n, desp);
}

} // namespace

TEST(AnadeLote, DejaElMismoFicheroQueUnaInsercionTrasOtra) {
    DirPrueba dir;
    disco::EnMemoria memoria;
    for (const Partida& p : PARTIDAS) {
        SCOPED_TRACE(p.nombre);
        std::vector<std::string> vivos;
        std::string antes = prepara(p, vivos);
        Fuente f{nuevos(100, 5)};
        BDatos bd;
        ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
        ASSERT_EQ(bd.AnadeLote(siguiente, &f, 5), 0);
        EXPECT_EQ(bd.Registros(), (long)vivos.size() + 5);
        bd.CerrarReg();
        std::string lote = disco::estado().fichero;

        disco::estado().fichero = antes;
        ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
        for (const std::string& r : f.v)
            ASSERT_EQ(bd.InsReg(r.data(), bd.Registros() - 1, 1), 0);
        bd.CerrarReg();
        EXPECT_TRUE(lote == disco::estado().fichero);
        std::vector<std::string> todos = vivos;
        todos.insert(todos.end(), f.v.begin(), f.v.end());
        EXPECT_TRUE(lo_que_se_ve(lote) == todos);
    }
}

TEST(AnadeLote, LosPasosAlDiscoNoDependenDeCuantosSean) {
    DirPrueba dir;
    disco::EnMemoria memoria;
    for (const Partida& p : PARTIDAS) {
        SCOPED_TRACE(p.nombre);
        for (int n : {1, 2000}) {
            SCOPED_TRACE(n);
            std::vector<std::string> vivos;
            prepara(p, vivos);
            Fuente f{nuevos(100, n)};
            BDatos bd;
            ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
            disco::estado().sucesos.clear();
            ASSERT_EQ(bd.AnadeLote(siguiente, &f, n), 0);
            // Los registros, las entradas que pasan a vivas y la cabecera, cada cosa al disco
            // antes de la siguiente; y al final todo en el disco.
            EXPECT_EQ(disco::pasos_al_disco(disco::estado().sucesos), 3);
            EXPECT_EQ(disco::estado().sucesos.back().clase, disco::Suceso::AL_DISCO);
            bd.CerrarReg();
        }
    }
}

TEST(AnadeLote, UnFalloOUnaFuenteQueLoDejaNoAnadenNada) {
    DirPrueba dir;
    disco::EnMemoria memoria;
    for (const Partida& p : PARTIDAS) {
        SCOPED_TRACE(p.nombre);
        std::vector<std::string> vivos;
        std::string antes = prepara(p, vivos);
        // Cuantas escrituras hace el lote entero: con tantos registros, varios tramos.
        const long M = 7000;
        Fuente f0{nuevos(100, M)};
        BDatos bd;
        ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
        AccesoFichero cuenta = disco::TABLA;
        cuenta.escribe = escribe_que_falla;
        bd_acceso = cuenta;
        escrituras = 0;
        falla = -1;
        ASSERT_EQ(bd.AnadeLote(siguiente, &f0, M), 0);
        bd.CerrarReg();
        const long total = escrituras;
        ASSERT_GT(total, 3);

        struct Caso {
            long falla, deja, cuantos;
        };
        std::vector<Caso> casos;
        // Un fallo de escritura al principio, en cada tramo de registros y en cada escritura
        // del final (las entradas que pasan a vivas y la cabecera), y alguno entre medias.
        for (long k = 0; k < total; k++)
            if (k < 8 || k > total - 8 || k % 997 == 0) casos.push_back({k, -1, M});
        for (long k : {0L, 1L, 2L, 3000L, 6999L})
            casos.push_back({-1, k, M});  // la fuente lo deja (Ctrl+C)
        casos.push_back({-1, -1, M + 1}); // la fuente tiene menos de los contados
        casos.push_back({-1, -1, M - 1}); // o mas
        for (const Caso& c : casos) {
            SCOPED_TRACE("falla " + std::to_string(c.falla) + ", deja " + std::to_string(c.deja) +
                         ", cuenta " + std::to_string(c.cuantos));
            disco::estado().fichero = antes;
            ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
            Fuente f{f0.v};
            f.deja = c.deja;
            escrituras = 0;
            falla = c.falla;
            EXPECT_NE(bd.AnadeLote(siguiente, &f, c.cuantos), 0);
            falla = -1;
            EXPECT_EQ(bd.Registros(), (long)vivos.size());
            bd.CerrarReg();
            const std::string& despues = disco::estado().fichero;
            // Un fallo al marcar vivas las entradas de los libres (las ultimas escrituras antes
            // de la cabecera) que sigue al deshacer deja alguna con otro codigo, mas alla de lo
            // que se lee; antes, el fichero es el de antes.
            bool al_marcar = p.con_libres && c.falla >= total - 4;
            if (al_marcar)
                EXPECT_EQ(despues.substr(0, BD_TAM_CABECERA), antes.substr(0, BD_TAM_CABECERA));
            else if (p.con_libres)
                EXPECT_TRUE(sin_registros_libres(despues) == sin_registros_libres(antes));
            else
                EXPECT_TRUE(despues == antes);
            EXPECT_EQ(despues.size(), antes.size());
            EXPECT_TRUE(lo_que_se_ve(despues) == vivos);
            bd_acceso = cuenta;
        }
        bd_acceso = disco::TABLA;
    }
}

TEST(AnadeLote, MuertoOCortadoEnCualquierPuntoSeVeTodoONada) {
    DirPrueba dir;
    disco::EnMemoria memoria;
    std::mt19937 azar(20270103u);
    for (const Partida& p : PARTIDAS) {
        SCOPED_TRACE(p.nombre);
        std::vector<std::string> vivos;
        std::string antes = prepara(p, vivos);
        Fuente f{nuevos(100, 7)};
        std::vector<std::string> todos = vivos;
        todos.insert(todos.end(), f.v.begin(), f.v.end());
        BDatos bd;
        ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
        disco::estado().sucesos.clear();
        ASSERT_EQ(bd.AnadeLote(siguiente, &f, 7), 0);
        bd.CerrarReg();
        const std::vector<disco::Suceso> sucesos = disco::estado().sucesos;
        size_t primer_paso = 0;
        while (sucesos[primer_paso].clase != disco::Suceso::AL_DISCO)
            primer_paso++;
        for (size_t corte = 0; corte <= sucesos.size(); corte++) {
            SCOPED_TRACE("corte antes del suceso " + std::to_string(corte));
            std::string muerto = antes;
            for (size_t i = 0; i < corte; i++)
                disco::aplica(muerto, sucesos[i]);
            // Muerto: todo lo escrito hasta ahi esta en el fichero; se ve todo desde la cabecera.
            bool cabecera = false;
            for (size_t i = 0; i < corte; i++)
                cabecera = cabecera ||
                           (sucesos[i].clase == disco::Suceso::ESCRITURA && sucesos[i].desp == 0);
            std::vector<std::string> visto = lo_que_se_ve(muerto);
            EXPECT_TRUE(visto == (cabecera ? todos : vivos));
            // Muerto mientras escribia los registros, lo que queda tras el final la reparacion
            // lo toma por huecos libres, no por fichas.
            if (corte <= primer_paso) {
                EXPECT_TRUE(lo_que_se_ve_reparado(dir / "datos/lote.dbf", muerto) == vivos);
            }
            // Un corte de luz: lo que ya estaba en el disco y, de lo demas, paginas al azar.
            for (int vez = 0; vez < 4; vez++) {
                visto = lo_que_se_ve(disco::tras_corte(antes, sucesos, corte, azar));
                EXPECT_TRUE(visto == vivos || visto == todos);
            }
        }
    }
}
