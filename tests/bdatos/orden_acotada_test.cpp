// La ordenacion acotada frente al procedimiento literal: donde ningun tramo largo pasa de la
// profundidad maxima el fichero y la posicion actual son los mismos byte a byte; donde pasa, el
// resultado esta en orden, con los mismos registros, y con claves distintas (un solo orden
// posible) el fichero es tambien el mismo.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "BDatos_es.h"
#include "bdatos_prueba.h"
#include "BDatos_orden.h"
#include "modelo.h"

namespace {

const char* const RUTA = "datos\\orden.dbf";
const int32_t S = 9;

// Clave de dos bytes (de mayor a menor) y el numero de alta, que distingue a los iguales.
std::string registro(uint32_t n, unsigned clave) {
    std::string r(S, '.');
    r[0] = (char)(clave >> 8);
    r[1] = (char)(clave & 0xFF);
    for (int i = 0; i < 4; i++)
        r[2 + i] = (char)((n >> (8 * i)) & 0xFF);
    return r;
}

int compara(const void* a, const void* b) {
    return memcmp(a, b, 2);
}

// El procedimiento literal sobre las claves, solo para saber a que profundidad llega un tramo
// largo (la llamada de fuera es la 0).
void hondura(std::vector<unsigned>& v, long izq, long der, long prof, long& maxima) {
    if (der - izq + 1 > BD_ORDEN_TRAMO_CORTO && prof > maxima) maxima = prof;
    long i = izq, j = der;
    unsigned p = v[(size_t)((izq + der) / 2 + 1)];
    do {
        while (i < der && v[(size_t)i] < p)
            i++;
        while (j > izq && p < v[(size_t)j])
            j--;
        if (i <= j) std::swap(v[(size_t)i++], v[(size_t)j--]);
    } while (i <= j);
    if (izq < j) hondura(v, izq, j, prof + 1, maxima);
    if (i < der) hondura(v, i, der, prof + 1, maxima);
}

struct Caso {
    const char* nombre;
    std::vector<unsigned> claves;
    bool acotado; // algun tramo largo pasa de la profundidad maxima
};

std::vector<Caso> casos() {
    const long n = 3000;
    std::mt19937 azar(5);
    std::vector<Caso> c = {
        {"azar", {}, false},     {"pocas claves", {}, false}, {"ordenado", {}, false},
        {"al reves", {}, false}, {"iguales", {}, false},      {"dos mitades", {}, true},
        {"organo", {}, true},    {"intercaladas", {}, false}, {"organo con iguales", {}, true}};
    for (long i = 0; i < n; i++) {
        c[0].claves.push_back(azar() % 60000);
        c[1].claves.push_back(azar() % 7);
        c[2].claves.push_back((unsigned)i);
        c[3].claves.push_back((unsigned)(n - i));
        c[4].claves.push_back(3);
        c[5].claves.push_back((unsigned)(i < n / 2 ? 2 * i : 2 * (i - n / 2) + 1));
        c[6].claves.push_back((unsigned)(i < n / 2 ? 2 * i : 2 * (n - i) - 1));
        c[7].claves.push_back((unsigned)(i % 2 ? n / 2 + i / 2 : i / 2));
        c[8].claves.push_back((unsigned)(i < n / 2 ? i / 4 : (n - i) / 4));
    }
    return c;
}

struct Pareja {
    DirPrueba dir;
    BDatos bd;
    modelo::Fichero m{S};
    explicit Pareja(const std::vector<unsigned>& claves) {
        for (size_t i = 0; i < claves.size(); i++)
            m.ins(registro((uint32_t)i, claves[i]), (long)i - 1, 1);
        escribe_fichero(dir / "datos/orden.dbf", m.f);
        EXPECT_EQ(bd.AbrirReg(RUTA, S), 0);
    }
    std::string fichero() { return lee_fichero(dir / "datos/orden.dbf"); }
};

// En orden, con cada hueco designado una sola vez.
void en_orden(Pareja& p, const std::string& que) {
    std::string r(S, '\0');
    std::string anterior;
    std::vector<bool> visto((size_t)p.bd.Registros());
    for (long i = 0; i < p.bd.Registros(); i++) {
        ASSERT_EQ(p.bd.LeeReg(&r[0], i), 0) << que;
        EXPECT_LE(anterior.compare(0, 2, r, 0, 2), 0) << que << " " << i;
        int32_t hueco = modelo::lee32(p.fichero(), p.m.ent(i) + 1);
        ASSERT_FALSE(visto[(size_t)hueco]) << que << " " << i;
        visto[(size_t)hueco] = true;
        anterior = r;
    }
}

TEST(OrdenAcotada, IgualQueElProcedimientoDondeLaCotaNoLlega) {
    for (const Caso& c : casos()) {
        std::vector<unsigned> v = c.claves;
        long maxima = 0;
        hondura(v, 0, (long)v.size() - 1, 0, maxima);
        bool acotado = maxima > bd_orden_profundidad_maxima((long)v.size());
        ASSERT_EQ(acotado, c.acotado) << c.nombre << ": profundidad " << maxima;

        Pareja p(c.claves);
        p.m.actual = -5;
        BDatosPrueba::pon_actual(p.bd, -5);
        ASSERT_EQ(p.m.ordena(compara), 0);
        ASSERT_EQ(p.bd.SortReg(compara), 0) << c.nombre;
        std::vector<unsigned> distintas = c.claves;
        std::sort(distintas.begin(), distintas.end());
        bool unico = std::adjacent_find(distintas.begin(), distintas.end()) == distintas.end();
        if (!acotado) {
            EXPECT_EQ(p.bd.RegActual(), p.m.actual) << c.nombre;
            EXPECT_TRUE(p.fichero() == p.m.f) << c.nombre;
        } else {
            // Un solo orden posible: el mismo fichero que el procedimiento.
            if (unico) {
                EXPECT_TRUE(p.fichero() == p.m.f) << c.nombre;
            }
            en_orden(p, c.nombre);
        }
    }
}

TEST(OrdenAcotada, SinProyeccionElMismoFichero) {
    // Sin el fichero en memoria la mezcla lee cada registro con la tabla de acceso.
    for (const Caso& c : casos()) {
        if (!c.acotado) continue;
        Pareja con(c.claves), sin(c.claves);
        ASSERT_EQ(con.bd.SortReg(compara), 0);
        bd_acceso.proyecta = [](int, int64_t) -> char* { return nullptr; };
        int r = sin.bd.SortReg(compara);
        bd_acceso = bd_acceso_sistema;
        ASSERT_EQ(r, 0) << c.nombre;
        EXPECT_TRUE(con.fichero() == sin.fichero()) << c.nombre;
        EXPECT_EQ(con.bd.RegActual(), sin.bd.RegActual()) << c.nombre;
    }
}

} // namespace
