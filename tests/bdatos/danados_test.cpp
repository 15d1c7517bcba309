// Ficheros danados: entradas con otros codigos, posiciones fuera de los huecos, duplicadas,
// cuentas imposibles y ficheros recortados. Nada revienta, la operacion falla con el codigo 4 y
// el fichero no se escribe fuera de sus huecos (ni se toca, si la operacion lo cambiaria).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>

#include "modelo.h"

namespace {

// The engine is given this backslash path, while the tests build and read back the same file as
// datos/danado.dbf inside the temporary directory.
const char* const RUTA = "datos\\danado.dbf";
// Record length in bytes. The literals handed to EscribeReg and InsReg have six characters to
// match it, so changing S means changing them too.
const int32_t S = 6;

// Compares exactly S raw bytes, because records carry no terminator for a string comparison to
// stop at.
int compara_bytes(const void* a, const void* b) {
    return memcmp(a, b, S);
}

// Cuatro vivos y dos libres, con los huecos permutados.
modelo::Fichero base() {
    modelo::Fichero m(S);
    for (int i = 0; i < 6; i++)
        m.ins(std::string(S, (char)('A' + i)), 0, 0);
    // Position 2 goes before position 0 so that the first removal does not shift the record meant
    // by the second. Entries 0 to 3 stay live and 4 and 5 become free.
    m.del(2);
    m.del(0);
    return m;
}

// The damage is applied to the model's bytes in memory, before they are written to disk and the
// engine opens them.
struct Danado {
    const char* nombre;
    std::function<void(modelo::Fichero&)> estropea;
};

// With six slots, valid positions run from 0 to 5, so -3, 77 and 1000 all fall outside. Offset 233
// holds the live count and 237 the slot count.
std::vector<Danado> danados() {
    return {
        {"codigo libre en vivo", [](modelo::Fichero& m) { m.f[m.ent(1)] = '*'; }},
        {"codigo extrano", [](modelo::Fichero& m) { m.f[m.ent(1)] = '?'; }},
        {"posicion negativa", [](modelo::Fichero& m) { m.pon_entrada(1, 0x20, -3); }},
        {"posicion fuera", [](modelo::Fichero& m) { m.pon_entrada(1, 0x20, 1000); }},
        {"posicion enorme", [](modelo::Fichero& m) { m.pon_entrada(1, 0x20, 0x7FFFFFFF); }},
        {"libre fuera", [](modelo::Fichero& m) { m.pon_entrada(4, 0x2A, 77); }},
        {"duplicada", [](modelo::Fichero& m) { m.pon_entrada(1, 0x20, m.pos(2)); }},
        {"recortado", [](modelo::Fichero& m) { m.f.resize(m.f.size() - 3); }},
        {"sin huecos", [](modelo::Fichero& m) { m.f.resize(245); }},
        {"vivos mas que huecos", [](modelo::Fichero& m) { modelo::pon32(m.f, 233, 9); }},
        {"vivos negativos", [](modelo::Fichero& m) { modelo::pon32(m.f, 233, -4); }},
        {"huecos enormes", [](modelo::Fichero& m) { modelo::pon32(m.f, 237, 0x7FFFFFFF); }},
        {"huecos negativos", [](modelo::Fichero& m) { modelo::pon32(m.f, 237, -1); }},
    };
}

TEST(BDatosDanados, NingunaOperacionRevientaNiSaleDeLosHuecos) {
    for (const Danado& d : danados()) {
        DirPrueba dir;
        modelo::Fichero m = base();
        d.estropea(m);
        std::string ruta = dir / "datos/danado.dbf";
        escribe_fichero(ruta, m.f);
        BDatos bd;
        // Opening has to succeed even with this damage; it is the later operations that may report
        // it.
        ASSERT_EQ(bd.AbrirReg(RUTA, S), 0) << d.nombre;
        char r[S + 10];
        memset(r, '#', sizeof r);
        // The range goes past both ends of the four live records, and also past the nine claimed
        // by the inflated live count.
        for (long p = -1; p <= 10; p++) {
            if (bd.LeeReg(r, p)) {
                EXPECT_EQ(bd.lError, 4) << d.nombre << " " << p;
            }
            EXPECT_EQ(r[S], '#') << d.nombre; // nunca mas alla del registro
        }
        for (long p = -1; p <= 10; p++) {
            // Read again for each position, since an earlier write that succeeded may have changed
            // the contents.
            std::string antes = lee_fichero(ruta);
            if (bd.EscribeReg("zzzzzz", p)) {
                EXPECT_EQ(bd.lError, 4) << d.nombre << " " << p;
                EXPECT_EQ(lee_fichero(ruta), antes) << d.nombre << " " << p;
            } else {
                EXPECT_EQ(lee_fichero(ruta).size(), antes.size()) << d.nombre << " " << p;
            }
        }
        std::string antes = lee_fichero(ruta);
        // Whole slots only, counted before the insertion. The file cut by 3 bytes has 308, so (308
        // - 245) / 11 gives 5 and the limit is 245 + 6 * 11 = 311. The same count still bounds the
        // file after DelReg.
        int64_t huecos = ((int64_t)antes.size() - 245) / (S + 5);
        auto dentro = [&](const char* que) {
            // Lo escrito, si algo, queda en huecos enteros que ya tenia el fichero o en uno nuevo
            // al final.
            int64_t ahora = (int64_t)lee_fichero(ruta).size();
            EXPECT_LE(ahora, 245 + (huecos + 1) * (S + 5)) << d.nombre << " " << que;
        };
        if (bd.InsReg("nnnnnn", 1, 0)) {
            EXPECT_EQ(bd.lError, 4) << d.nombre;
            EXPECT_EQ(lee_fichero(ruta), antes) << d.nombre;
        }
        dentro("InsReg");
        antes = lee_fichero(ruta);
        if (bd.DelReg(0)) {
            EXPECT_EQ(bd.lError, 4) << d.nombre;
            EXPECT_EQ(lee_fichero(ruta), antes) << d.nombre;
        }
        dentro("DelReg");
        antes = lee_fichero(ruta);
        int largo = (int)antes.size();
        if (bd.SortReg(compara_bytes)) {
            EXPECT_EQ(bd.lError, 4) << d.nombre;
        }
        // Sorting only rearranges, so the length must hold whether it succeeds or fails.
        EXPECT_EQ((int)lee_fichero(ruta).size(), largo) << d.nombre;
        antes = lee_fichero(ruta);
        // A successful compaction may shrink the file, so only the failing case is compared.
        if (bd.ShortReg()) {
            EXPECT_EQ(bd.lError, 4) << d.nombre;
            EXPECT_EQ(lee_fichero(ruta), antes) << d.nombre;
        }
    }
}

TEST(BDatosDanados, LecturaCortaEsUnError) {
    DirPrueba dir;
    modelo::Fichero m = base();
    std::string ruta = dir / "datos/danado.dbf";
    // El hueco mas alto que designa un vivo, recortado a medias.
    long p_alto = 0;
    for (long p = 0; p < 4; p++)
        if (m.pos(p) > m.pos(p_alto)) p_alto = p;
    // Leaves two of the six record bytes in the highest live slot. Records in lower slots remain
    // whole, which is why the others must still be readable.
    m.f.resize(m.reg(m.pos(p_alto)) + 2);
    escribe_fichero(ruta, m.f);
    BDatos bd;
    ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
    char r[S];
    EXPECT_EQ(bd.LeeReg(r, p_alto), 1);
    EXPECT_EQ(bd.lError, 4);
    EXPECT_EQ(bd.EscribeReg("zzzzzz", p_alto), 1);
    EXPECT_EQ(lee_fichero(ruta), m.f);
    // Los demas se leen.
    for (long p = 0; p < 4; p++)
        if (p != p_alto) {
            EXPECT_EQ(bd.LeeReg(r, p), 0) << p;
        }
}

TEST(BDatosDanados, TamanoDeRegistroImposible) {
    DirPrueba dir;
    BDatos bd;
    // On platforms with a 64-bit long, LONG_MAX narrowed to 32 bits becomes -1, so the size has to
    // be checked before any narrowing.
    for (long s : {-1L, 65536L, LONG_MAX}) {
        EXPECT_EQ(bd.AbrirReg(RUTA, s), 1) << s;
        EXPECT_EQ(bd.lError, 1);
        EXPECT_FALSE(BDatosPrueba::abierto(bd));
    }
    // AbrirReg can create a file that does not exist, so a rejected size must be refused before
    // that happens.
    EXPECT_NE(access((dir / "datos/danado.dbf").c_str(), F_OK), 0);
}

// Ficheros con una cabecera aceptable y el resto al azar, y operaciones al azar sobre ellos.
TEST(BDatosDanados, BytesAlAzar) {
    // The fixed seed repeats the same files and operations on each run, so the round and operation
    // numbers in a size failure are enough to reproduce it.
    std::mt19937 azar(777);
    for (int vez = 0; vez < 150; vez++) {
        DirPrueba dir;
        modelo::Fichero m(S);
        int slots = (int)(azar() % 12);
        // Up to 8 spare bytes follow the slots, always less than the 11 of a full one, so the file
        // often ends in a partial slot.
        m.f.resize(245 + slots * (S + 5) + azar() % 9);
        for (size_t i = 245; i < m.f.size(); i++) {
            unsigned x = azar() % 8;
            // One byte in eight is forced to each entry code and three in eight to 0..13, making
            // plausible entries more frequent than with uniform noise.
            m.f[i] = x == 0 ? 0x20 : x == 1 ? 0x2A : (char)(x < 5 ? azar() % 14 : azar());
        }
        // The cast comes before the subtraction so that the counts can be negative: they range
        // from -2 to 13.
        modelo::pon32(m.f, 233, (int32_t)(azar() % 16) - 2);
        modelo::pon32(m.f, 237, (int32_t)(azar() % 16) - 2);
        std::string ruta = dir / "datos/danado.dbf";
        escribe_fichero(ruta, m.f);
        BDatos bd;
        ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
        char r[S + 1];
        r[S] = '#';
        for (int op = 0; op < 40; op++) {
            long p = (long)(azar() % 18) - 3;
            // Results are ignored because success and failure are both acceptable here; only the
            // memory and file bounds are checked.
            switch (azar() % 6) {
            case 0:
                bd.LeeReg(r, p);
                break;
            case 1:
                bd.EscribeReg("wwwwww", p);
                break;
            case 2:
                bd.InsReg("iiiiii", p, (char)(azar() % 2));
                break;
            case 3:
                bd.DelReg(p);
                break;
            case 4:
                bd.ShortReg();
                break;
            case 5:
                bd.SortReg(compara_bytes);
                break;
            }
            ASSERT_EQ(r[S], '#');
            int64_t largo = (int64_t)lee_fichero(ruta).size();
            // Nunca crece mas alla del hueco nuevo que una insercion anade tras los que hay.
            int64_t cuenta = std::max<int64_t>(bd.NRegTotal(), (int64_t)slots);
            // The final 8 allows for the spare bytes. With 3 slots and a reported total no higher,
            // the limit is 245 + 4 * 11 + 8 = 297. Taking the larger count keeps a negative header
            // value from lowering the limit below the initial size.
            ASSERT_LE(largo, 245 + (cuenta + 1) * (S + 5) + 8) << vez << " " << op;
        }
    }
}

} // namespace
