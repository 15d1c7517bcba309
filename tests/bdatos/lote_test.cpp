// Anadir un lote de registros (AnadeLote, lo que usa la importacion): el mismo fichero que una
// insercion tras otra, unos pocos pasos al disco sean cuantos sean, y cortado en cualquier punto
// (un fallo al escribir, la fuente que lo deja, el proceso muerto o un corte de luz) el fichero
// queda, al abrirlo, con los registros de antes o con todos, nunca con una parte.
#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>
#include <vector>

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

// Lo que el motor ve de una imagen del disco en memoria (tras deshacer lo que quedara a medias):
// todos sus registros en orden.
std::vector<std::string> lo_que_se_ve(const disco::Imagen& im) {
    disco::Estado guardado = disco::estado();
    disco::estado().ahora = im;
    disco::estado().anota = false;
    std::vector<std::string> v;
    {
        BDatos bd;
        if (bd.AbrirReg(RUTA, S) != 0) {
            v = {"(no se abre)"};
        } else {
            v = lee_todos(bd);
            bd.CerrarReg();
        }
    }
    disco::estado() = guardado;
    return v;
}

// Los bytes del fichero en el disco en memoria tras abrirlo y cerrarlo (lo que quedara a medias,
// deshecho).
std::string bytes_tras_abrir(const std::string& ruta) {
    disco::estado().anota = false;
    BDatos bd;
    EXPECT_EQ(bd.AbrirReg(RUTA, S), 0);
    bd.CerrarReg();
    return disco::estado().ahora.de(ruta);
}

// El fichero de partida: sin huecos libres (3 registros) o con tres libres (6 y 3 borrados).
struct Partida {
    const char* nombre;
    bool con_libres;
};
const Partida PARTIDAS[] = {{"sin huecos libres", false}, {"con huecos libres", true}};

disco::Imagen prepara(const Partida& p, std::vector<std::string>& vivos) {
    disco::estado().ahora = disco::Imagen();
    disco::estado().abiertos.clear();
    disco::estado().anota = false;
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
    return disco::estado().ahora;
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
    const std::string ruta = dir / "datos/lote.dbf";
    for (const Partida& p : PARTIDAS) {
        SCOPED_TRACE(p.nombre);
        std::vector<std::string> vivos;
        disco::Imagen antes = prepara(p, vivos);
        Fuente f{nuevos(100, 5)};
        BDatos bd;
        ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
        ASSERT_EQ(bd.AnadeLote(siguiente, &f, 5), 0);
        EXPECT_EQ(bd.Registros(), (long)vivos.size() + 5);
        bd.CerrarReg();
        disco::Imagen lote = disco::estado().ahora;

        disco::estado().ahora = antes;
        ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
        for (const std::string& r : f.v)
            ASSERT_EQ(bd.InsReg(r.data(), bd.Registros() - 1, 1), 0);
        bd.CerrarReg();
        EXPECT_TRUE(lote.de(ruta) == disco::estado().ahora.de(ruta));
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
        int pasos[2] = {0, 0};
        for (int i = 0; i < 2; i++) {
            int n = i == 0 ? 1 : 2000;
            SCOPED_TRACE(n);
            std::vector<std::string> vivos;
            prepara(p, vivos);
            Fuente f{nuevos(100, n)};
            BDatos bd;
            ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
            disco::estado().sucesos.clear();
            disco::estado().anota = true;
            ASSERT_EQ(bd.AnadeLote(siguiente, &f, n), 0);
            disco::estado().anota = false;
            // El diario, el fichero y el diario anulado, cada uno al disco.
            pasos[i] = disco::pasos_al_disco(disco::estado().sucesos);
            bd.CerrarReg();
        }
        EXPECT_EQ(pasos[0], pasos[1]);
        EXPECT_LE(pasos[1], 4);
    }
}

TEST(AnadeLote, UnFalloOUnaFuenteQueLoDejaNoAnadenNada) {
    DirPrueba dir;
    disco::EnMemoria memoria;
    const std::string ruta = dir / "datos/lote.dbf";
    for (const Partida& p : PARTIDAS) {
        SCOPED_TRACE(p.nombre);
        std::vector<std::string> vivos;
        disco::Imagen antes = prepara(p, vivos);
        const std::string bytes_antes = antes.de(ruta);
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
        // Un fallo de escritura al principio, en cada tramo de registros, en el diario y al
        // confirmar, y alguno entre medias.
        for (long k = 0; k < total; k++)
            if (k < 8 || k > total - 8 || k % 997 == 0) casos.push_back({k, -1, M});
        for (long k : {0L, 1L, 2L, 3000L, 6999L})
            casos.push_back({-1, k, M});  // la fuente lo deja (Ctrl+C)
        casos.push_back({-1, -1, M + 1}); // la fuente tiene menos de los contados
        casos.push_back({-1, -1, M - 1}); // o mas
        for (const Caso& c : casos) {
            SCOPED_TRACE("falla " + std::to_string(c.falla) + ", deja " + std::to_string(c.deja) +
                         ", cuenta " + std::to_string(c.cuantos));
            disco::estado().ahora = antes;
            disco::estado().abiertos.clear();
            ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
            Fuente f{f0.v};
            f.deja = c.deja;
            escrituras = 0;
            falla = c.falla;
            EXPECT_NE(bd.AnadeLote(siguiente, &f, c.cuantos), 0);
            falla = -1;
            EXPECT_EQ(bd.Registros(), (long)vivos.size());
            bd.CerrarReg();
            // Lo que no se pudo deshacer al momento (las escrituras siguen fallando) lo deshace
            // el diario al abrir: el fichero, byte a byte el de antes.
            EXPECT_TRUE(bytes_tras_abrir(ruta) == bytes_antes);
            EXPECT_TRUE(lo_que_se_ve(disco::estado().ahora) == vivos);
            bd_acceso = cuenta;
        }
        bd_acceso = disco::TABLA;
    }
}

TEST(AnadeLote, MuertoOCortadoEnCualquierPuntoSeVeTodoONada) {
    DirPrueba dir;
    disco::EnMemoria memoria;
    std::mt19937 azar(20270103u);
    disco::estado().azar = &azar;
    for (const Partida& p : PARTIDAS) {
        SCOPED_TRACE(p.nombre);
        std::vector<std::string> vivos;
        disco::Imagen antes = prepara(p, vivos);
        Fuente f{nuevos(100, 7)};
        std::vector<std::string> todos = vivos;
        todos.insert(todos.end(), f.v.begin(), f.v.end());
        BDatos bd;
        ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
        disco::estado().sucesos.clear();
        disco::estado().anota = true;
        ASSERT_EQ(bd.AnadeLote(siguiente, &f, 7), 0);
        disco::estado().anota = false;
        bd.CerrarReg();
        const std::vector<disco::Suceso> sucesos = disco::estado().sucesos;
        for (size_t corte = 0; corte <= sucesos.size(); corte++) {
            SCOPED_TRACE("corte antes del suceso " + std::to_string(corte));
            // Muerto: todo lo escrito hasta ahi esta en el fichero.
            std::vector<std::string> visto =
                lo_que_se_ve(disco::tras_muerte(antes, sucesos, corte));
            EXPECT_TRUE(visto == vivos || visto == todos);
            // Un corte de luz: lo que ya estaba en el disco y, de lo demas, sectores al azar.
            for (int vez = 0; vez < 4; vez++) {
                visto = lo_que_se_ve(disco::tras_corte(antes, sucesos, corte, azar));
                EXPECT_TRUE(visto == vivos || visto == todos);
            }
        }
        // Al volver, todo en el disco.
        EXPECT_TRUE(lo_que_se_ve(disco::tras_corte(antes, sucesos, sucesos.size(), azar)) == todos);
    }
}
