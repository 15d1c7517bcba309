// El motor frente al modelo literal: secuencias de inserciones, borrados y compactaciones, y la
// ordenacion sobre una tabla de entradas con claves iguales. El fichero debe quedar igual byte
// a byte que la imagen del modelo, y la posicion actual igual.
#include <gtest/gtest.h>

#include <random>

#include "modelo.h"

namespace {

const char* const RUTA = "datos\\modelo.dbf";

std::string registro(int32_t S, uint32_t n, unsigned char clave = 0) {
    std::string r(S, '.');
    r[0] = (char)clave;
    for (int i = 0; i < 4 && 1 + i < S; i++)
        r[1 + i] = (char)((n >> (8 * i)) & 0xFF);
    return r;
}

// Solo cuenta el primer byte: los registros con la misma clave son iguales para la ordenacion.
int compara_clave(const void* a, const void* b) {
    return (int)*(const unsigned char*)a - (int)*(const unsigned char*)b;
}

struct Pareja {
    DirPrueba dir;
    BDatos bd;
    modelo::Fichero m;
    explicit Pareja(int32_t S) : m(S) { EXPECT_EQ(bd.AbrirReg(RUTA, S), 0); }
    // Empieza desde la imagen del modelo, escrita tal cual.
    void desde_modelo() {
        bd.CerrarReg();
        escribe_fichero(dir / "datos/modelo.dbf", m.f);
        ASSERT_EQ(bd.AbrirReg(RUTA, m.S), 0);
    }
    std::string fichero() { return lee_fichero(dir / "datos/modelo.dbf"); }
};

TEST(BDatosModelo, SecuenciasAlAzarIgualQueElProcedimientoLiteral) {
    std::mt19937 azar(12345);
    Pareja p(7);
    uint32_t siguiente = 0;
    for (int paso = 0; paso < 600; paso++) {
        long n = p.m.N();
        int op = (int)(azar() % 10);
        std::string que;
        int r_bd = 0, r_m = 0;
        if (op < 6 || n == 0) {
            // Posiciones validas y alguna fuera de rango.
            long pos = (long)(azar() % (n + 3)) - 1;
            char ab = (char)(azar() % 2);
            std::string d = registro(7, siguiente++);
            r_bd = p.bd.InsReg(d.data(), pos, ab);
            r_m = p.m.ins(d, pos, ab);
            que = "InsReg " + std::to_string(pos) + "," + std::to_string(ab);
        } else if (op < 9) {
            long pos = (long)(azar() % (n + 2)) - 1;
            r_bd = p.bd.DelReg(pos);
            r_m = p.m.del(pos);
            que = "DelReg " + std::to_string(pos);
        } else {
            r_bd = p.bd.ShortReg();
            r_m = p.m.compacta();
            que = "ShortReg";
        }
        ASSERT_EQ(r_bd, r_m) << paso << " " << que;
        if (r_m == 0) {
            ASSERT_EQ(p.bd.RegActual(), p.m.actual) << paso << " " << que;
        }
        ASSERT_EQ(p.fichero(), p.m.f) << paso << " " << que;
        ASSERT_EQ(p.bd.Registros(), p.m.N());
        ASSERT_EQ(p.bd.NRegTotal(), p.m.T());
    }
}

// Con registros de 1337 bytes y miles de huecos, los movimientos de entradas cruzan varios trozos.
TEST(BDatosModelo, MovimientosGrandesDeEntradas) {
    Pareja p(1337);
    for (uint32_t i = 0; i < 4000; i++)
        p.m.ins(registro(1337, i), (long)i - 1, 1);
    // Unos huecos libres en medio del indice, para que las posiciones no sean la identidad.
    for (long pos : {17L, 1000L, 2500L, 3990L})
        p.m.del(pos);
    p.desde_modelo();
    struct Op {
        bool inserta;
        long pos;
        char ab;
    };
    uint32_t n = 9000;
    for (Op op : {Op{true, 0, 0}, Op{false, 0, 0}, Op{true, 1800, 1}, Op{false, 1, 0},
                  Op{true, 3, 0}, Op{true, 0, 0}, Op{true, 0, 0}, Op{true, 0, 0}, Op{true, 0, 0},
                  Op{false, 3000, 0}, Op{true, 0, 1}}) {
        std::string d = registro(1337, n++);
        if (op.inserta) {
            ASSERT_EQ(p.bd.InsReg(d.data(), op.pos, op.ab), 0);
            p.m.ins(d, op.pos, op.ab);
        } else {
            ASSERT_EQ(p.bd.DelReg(op.pos), 0);
            p.m.del(op.pos);
        }
        ASSERT_EQ(p.bd.RegActual(), p.m.actual);
        ASSERT_TRUE(p.fichero() == p.m.f) << op.inserta << " " << op.pos;
    }
    for (int i = 0; i < 30; i++) {
        ASSERT_EQ(p.bd.DelReg(0), 0);
        p.m.del(0);
    }
    ASSERT_EQ(p.bd.ShortReg(), 0);
    p.m.compacta();
    EXPECT_TRUE(p.fichero() == p.m.f);
    EXPECT_EQ(p.bd.RegActual(), p.m.actual);
}

struct CasoOrden {
    const char* nombre;
    std::vector<unsigned char> claves;
};

std::vector<unsigned char> al_azar(size_t n, unsigned modulo, unsigned semilla) {
    std::mt19937 azar(semilla);
    std::vector<unsigned char> v(n);
    for (auto& c : v)
        c = (unsigned char)(azar() % modulo);
    return v;
}

std::vector<unsigned char> serie(size_t n, int desde, int paso) {
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; i++)
        v[i] = (unsigned char)(desde + paso * (int)i);
    return v;
}

std::vector<CasoOrden> casos_orden() {
    std::vector<CasoOrden> c = {
        {"dos en orden", {1, 2}},
        {"dos al reves", {2, 1}},
        {"dos iguales", {5, 5}},
        {"tres", {3, 1, 2}},
        {"tres iguales y uno", {2, 2, 1, 2}},
        {"ordenado", serie(40, 0, 3)},
        {"al reves", serie(40, 200, -3)},
        {"todos iguales", std::vector<unsigned char>(33, 7)},
        {"alternos", {}},
        {"pocas claves", al_azar(1000, 4, 1)},
        {"muchas repetidas", al_azar(700, 10, 2)},
        {"casi distintas", al_azar(2000, 256, 3)},
    };
    for (int i = 0; i < 50; i++)
        c[8].claves.push_back((unsigned char)(i % 2 ? 9 : 1));
    return c;
}

// Construye el fichero en el modelo con huecos permutados y libres, y lo ordena en ambos.
void ordena_y_compara(const CasoOrden& c, bool con_libres) {
    Pareja p(11);
    std::mt19937 azar(99);
    uint32_t id = 0;
    for (unsigned char k : c.claves) {
        long n = p.m.N();
        p.m.ins(registro(11, id++, k), n ? (long)(azar() % n) : 0, 0);
    }
    if (con_libres) {
        for (int i = 0; i < 5; i++)
            p.m.ins(registro(11, id++, 0), 0, 0);
        for (int i = 0; i < 5; i++)
            p.m.del(0);
    }
    p.desde_modelo();
    BDatosPrueba::pon_actual(p.bd, -5);
    p.m.actual = -5;
    int r_m = p.m.ordena(compara_clave);
    int r_bd = p.bd.SortReg(compara_clave);
    EXPECT_EQ(r_bd, r_m) << c.nombre;
    EXPECT_EQ(p.bd.RegActual(), p.m.actual) << c.nombre;
    EXPECT_TRUE(p.fichero() == p.m.f) << c.nombre;
    EXPECT_TRUE(BDatosPrueba::sin_registros_de_ordenar(p.bd));
    // Y el resultado esta de verdad en orden.
    std::string r(11, '\0');
    int anterior = -1;
    for (long i = 0; i < p.bd.Registros(); i++) {
        ASSERT_EQ(p.bd.LeeReg(&r[0], i), 0);
        EXPECT_LE(anterior, (unsigned char)r[0]) << c.nombre << " " << i;
        anterior = (unsigned char)r[0];
    }
}

TEST(BDatosModelo, OrdenacionIgualQueElProcedimientoLiteral) {
    for (const CasoOrden& c : casos_orden()) {
        ordena_y_compara(c, false);
        ordena_y_compara(c, true);
    }
}

TEST(BDatosModelo, OrdenarYaOrdenadoNoCambiaElOrden) {
    Pareja p(11);
    for (uint32_t i = 0; i < 100; i++)
        ASSERT_EQ(p.bd.InsReg(registro(11, i, (unsigned char)(i / 3)).data(), (long)i - 1, 1), 0);
    ASSERT_EQ(p.bd.SortReg(compara_clave), 0);
    // Solo se intercambian iguales: las claves siguen en orden y no se mueve nada distinto.
    std::string r(11, '\0');
    for (long i = 0; i < 100; i++) {
        ASSERT_EQ(p.bd.LeeReg(&r[0], i), 0);
        EXPECT_EQ((unsigned char)r[0], i / 3);
    }
}

TEST(BDatosModelo, OrdenarMenosDeDosRegistros) {
    for (int n : {0, 1}) {
        Pareja p(11);
        for (int i = 0; i < n; i++)
            ASSERT_EQ(p.bd.InsReg(registro(11, 1, 1).data(), 0, 1), 0);
        std::string antes = p.fichero();
        BDatosPrueba::pon_actual(p.bd, 42);
        EXPECT_EQ(p.bd.SortReg(compara_clave), 1) << n;
        EXPECT_EQ(p.bd.lError, 4) << n;
        EXPECT_STREQ(p.bd.cError, "No se pudo acceder a esa posici\xA2n.");
        EXPECT_EQ(p.fichero(), antes) << n;
        EXPECT_EQ(p.bd.RegActual(), 42) << n;
    }
}

TEST(BDatosModelo, TramoDirectoConSortRegi) {
    // Solo el tramo pedido cambia de orden; sin SortReg los registros de trabajo son propios.
    Pareja p(11);
    std::vector<unsigned char> claves = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    for (size_t i = 0; i < claves.size(); i++)
        p.m.ins(registro(11, (uint32_t)i, claves[i]), (long)i - 1, 1);
    p.desde_modelo();
    std::string A(11, '\0'), B(11, '\0');
    p.m.ordena_i(compara_clave, 2, 6, A, B);
    ASSERT_EQ(p.bd.SortRegi(compara_clave, 2, 6), 0);
    EXPECT_TRUE(p.fichero() == p.m.f);
    EXPECT_EQ(p.bd.RegActual(), p.m.actual);
    EXPECT_TRUE(BDatosPrueba::sin_registros_de_ordenar(p.bd));
}

} // namespace
