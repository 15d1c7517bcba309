// Operaciones basicas del motor de ficheros de registros: creacion, apertura, lectura,
// escritura, insercion, borrado, compactacion, bloque del usuario y codigos de error.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "modelo.h"

namespace {

// The path has a backslash and the tests read the result at datos/prueba.dbf, so every test that
// opens RUTA also depends on AbrirReg translating the separator.
const char* const RUTA = "datos\\prueba.dbf";

// Registro de prueba de S bytes: su numero en los primeros bytes, relleno con una letra.
std::string registro(int32_t S, int n) {
    // The number goes in little-endian over the filler, so both the order and the contents of a
    // record can be checked. With S = 7 and n = 5 the bytes are 05 00 00 00 followed by "fff".
    std::string r(S, (char)('a' + n % 26));
    // The second condition matters for records shorter than four bytes: with S = 2 only the two
    // low bytes of the number are stored.
    for (int i = 0; i < 4 && i < S; i++)
        r[i] = (char)((n >> (8 * i)) & 0xFF);
    return r;
}

// Inverse of registro(). The four zero bytes appended let lee32 read a full 32-bit value from a
// record shorter than that: a two-byte 01 00 is read as 01 00 00 00, which is 1.
int numero(const std::string& r) {
    return (int)modelo::lee32(r + std::string(4, '\0'), 0);
}

// An open database with n records numbered 0 to n-1 in that logical order. dir is declared before
// bd, so it is built before the file is opened and destroyed after the database object. The checks
// here are EXPECT because a fatal ASSERT cannot be used in a constructor or in a function that
// returns a value.
struct Abierto {
    DirPrueba dir;
    BDatos bd;
    int32_t S;
    explicit Abierto(int32_t s, int n = 0) : S(s) {
        // Each record goes after the previous one. For n = 3 the positions are -1, 0 and 1: the -1
        // is accepted only because there are no records yet, and afterwards i - 1 is the last
        // position.
        EXPECT_EQ(bd.AbrirReg(RUTA, S), 0);
        for (int i = 0; i < n; i++)
            EXPECT_EQ(bd.InsReg(registro(S, i).data(), i - 1, 1), 0);
    }
    std::string fichero() { return lee_fichero(dir / "datos/prueba.dbf"); }
    // Reads the records by logical position and returns their numbers. Each LeeReg moves the
    // current record, so a test that cares about RegActual() has to look at it before calling
    // this.
    std::vector<int> orden() {
        std::vector<int> v;
        std::string r(S, '\0');
        for (long p = 0; p < bd.Registros(); p++) {
            EXPECT_EQ(bd.LeeReg(&r[0], p), 0);
            v.push_back(numero(r));
        }
        return v;
    }
};

TEST(BDatos, CreaUnFicheroConLaCabeceraDeFabrica) {
    DirPrueba dir;
    BDatos bd;
    EXPECT_FALSE(BDatosPrueba::abierto(bd));
    EXPECT_EQ(bd.lError, 0);
    EXPECT_STREQ(bd.cError, "");
    // Mixed case on purpose: the directory is found as datos while the new file keeps the case it
    // was given, and further down it is reopened with its name in lower case.
    ASSERT_EQ(bd.AbrirReg("DATOS\\Nuevo.DBF", 1337), 0);
    EXPECT_TRUE(BDatosPrueba::abierto(bd));
    EXPECT_EQ(bd.Registros(), 0);
    EXPECT_EQ(bd.NRegTotal(), 0);
    EXPECT_EQ(bd.RegActual(), 0);
    // The 245 bytes of the header: 16 of identification and version, 217 up to the two counters at
    // 233 and 237, 8 for those counters at zero, and the record size at 241, here 1337 = 0x0539
    // stored low byte first.
    std::string esperado =
        std::string("BDatos::ZQ::\0\x1A\x01\x00", 16) + std::string(217 + 8, '\0') + "\x39\x05";
    esperado += std::string(2, '\0');
    ASSERT_EQ(esperado.size(), 245u);
    EXPECT_EQ(lee_fichero(dir / "datos/Nuevo.DBF"), esperado);
    bd.CerrarReg();
    bd.CerrarReg(); // dos veces no hace nada
    EXPECT_FALSE(BDatosPrueba::abierto(bd));
    // Vuelve a abrirse como fichero existente.
    ASSERT_EQ(bd.AbrirReg("datos\\nuevo.dbf", 1337), 0);
    EXPECT_EQ(bd.Registros(), 0);
}

TEST(BDatos, MensajesDeErrorEnPagina850) {
    const char* const esperados[9] = {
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
    BDatos bd;
    // Codes 0 to 8 have their own text; the loop after this one checks that a code outside that
    // range, on either side, gets the text of code 8.
    for (int c = 0; c < 9; c++) {
        bd.ObtenError(c);
        EXPECT_STREQ(bd.cError, esperados[c]) << c;
    }
    EXPECT_EQ(bd.lError, 0); // ObtenError no toca el codigo
    for (int c : {9, -1, 200}) {
        bd.ObtenError(c);
        EXPECT_STREQ(bd.cError, esperados[8]) << c;
    }
}

// Each rejected file must give code 3, leave the object closed so that a later read gives code 5,
// and keep its bytes unchanged: a refused opening must not rewrite or initialise what it found.
TEST(BDatos, AperturaRechazada) {
    struct Caso {
        const char* nombre;
        std::string bytes;
        long sizereg;
    };
    // A header with no records is already a valid file of 245 bytes, so each variant below fails
    // for its own reason. The one called "corto" has 244 bytes, a single byte less than the
    // header.
    std::string buena = modelo::cabecera_nueva(669);
    std::string version2 = buena;
    version2[14] = 2;
    std::vector<Caso> casos = {
        {"otro tamano", buena, 1337},
        {"version 2", version2, 669},
        {"vacio", "", 669},
        {"corto", buena.substr(0, 244), 669},
        {"ajeno", std::string(300, 'x'), 669},
    };
    for (const Caso& c : casos) {
        DirPrueba dir;
        escribe_fichero(dir / "datos/prueba.dbf", c.bytes);
        BDatos bd;
        EXPECT_EQ(bd.AbrirReg(RUTA, c.sizereg), 1) << c.nombre;
        EXPECT_EQ(bd.lError, 3) << c.nombre;
        EXPECT_STREQ(bd.cError, "Version de fich. incompatible") << c.nombre;
        EXPECT_FALSE(BDatosPrueba::abierto(bd)) << c.nombre;
        char r[1337];
        EXPECT_EQ(bd.LeeReg(r, 0), 1) << c.nombre;
        EXPECT_EQ(bd.lError, 5) << c.nombre;
        EXPECT_EQ(lee_fichero(dir / "datos/prueba.dbf"), c.bytes) << c.nombre;
    }
}

TEST(BDatos, AbreAunqueLaIdentificacionSeaOtra) {
    DirPrueba dir;
    // Bytes 0 to 13 and byte 15 are altered, and byte 14 is left alone because it is the version
    // that the previous test sees refused. The record size also stays right, so the file must
    // open.
    std::string h = modelo::cabecera_nueva(10);
    memcpy(&h[0], "OTRA COSA!!!!", 13);
    h[13] = 'z';
    h[15] = 7;
    escribe_fichero(dir / "datos/prueba.dbf", h);
    BDatos bd;
    ASSERT_EQ(bd.AbrirReg(RUTA, 10), 0);
    EXPECT_EQ(bd.Registros(), 0);
    bd.CerrarReg();
    // Un fichero nuevo despues lleva la identificacion de fabrica, no la del anterior.
    ASSERT_EQ(bd.AbrirReg("datos\\otro.dbf", 10), 0);
    EXPECT_EQ(lee_fichero(dir / "datos/otro.dbf"), modelo::cabecera_nueva(10));
}

TEST(BDatos, NoCreaEncimaDeLoQueNoSePuedeAbrir) {
    DirPrueba dir;
    // Un directorio con el nombre del fichero: existe y no se abre para leer y escribir.
    mkdir((dir / "datos/prueba.dbf").c_str(), 0755);
    BDatos bd;
    EXPECT_EQ(bd.AbrirReg(RUTA, 10), 1);
    // Code 1, that of a failed creation, is expected both when the path exists but cannot be
    // opened and when its directory does not exist.
    EXPECT_EQ(bd.lError, 1);
    EXPECT_STREQ(bd.cError, "Imposible inicializar base de datos");
    EXPECT_FALSE(BDatosPrueba::abierto(bd));
    // Ni donde no se puede crear.
    EXPECT_EQ(bd.AbrirReg("noexiste\\prueba.dbf", 10), 1);
    EXPECT_EQ(bd.lError, 1);
}

TEST(BDatos, FicheroNuevoQueNoSeEscribeEnteroNoQueda) {
    // Con el disco lleno (aqui, un limite de tamano de fichero) no queda un fichero a medias
    // que la apertura siguiente rechazaria; con sitio despues, se crea bien.
    void (*antes)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit original;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    // With 0 not a single byte can be written; with 100 the 245-byte header is cut halfway. Both
    // must leave no file behind.
    for (rlim_t limite : {(rlim_t)0, (rlim_t)100}) {
        DirPrueba dir;
        BDatos bd;
        struct rlimit corto = original;
        // Only the soft limit is lowered; the hard one stays as it was, so the process can raise
        // the soft limit again without privileges.
        corto.rlim_cur = limite;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &corto), 0);
        int r = bd.AbrirReg(RUTA, 1337);
        // The limit is lifted before any check, so that it covers AbrirReg alone and not the
        // output of the test or the second attempt.
        setrlimit(RLIMIT_FSIZE, &original);
        EXPECT_EQ(r, 1) << limite;
        EXPECT_EQ(bd.lError, 1) << limite;
        EXPECT_FALSE(BDatosPrueba::abierto(bd)) << limite;
        struct stat st;
        EXPECT_NE(stat((dir / "datos/prueba.dbf").c_str(), &st), 0) << limite;
        ASSERT_EQ(bd.AbrirReg(RUTA, 1337), 0) << limite;
        EXPECT_EQ(lee_fichero(dir / "datos/prueba.dbf"), modelo::cabecera_nueva(1337)) << limite;
    }
    signal(SIGXFSZ, antes);
}

TEST(BDatos, InsercionSinSitioDejaElFicheroComoEstaba) {
    // Sin sitio para un hueco nuevo la insercion falla y el fichero queda byte a byte como
    // estaba (nada que reparar); la que reutiliza un hueco libre no necesita sitio.
    struct Caso {
        const char* nombre;
        long pos;
        char ab;
        bool con_libre;
        int resultado;
    };
    const Caso casos[] = {
        {"al final", 2, 1, false, 1},
        {"al principio", 0, 0, false, 1},
        {"en medio", 1, 0, false, 1},
        {"sobre un hueco libre", 0, 0, true, 0},
    };
    void (*antes)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit original;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    const int32_t S = 1337;
    for (const Caso& c : casos) {
        Abierto a(S, c.con_libre ? 4 : 3);
        // Deleting the last of four records leaves the same three active ones as in the other
        // cases, but with a fourth slot in the file that can be reused.
        if (c.con_libre) {
            ASSERT_EQ(a.bd.DelReg(3), 0);
        }
        std::string previo = a.fichero();
        std::vector<int> orden = a.orden();
        struct rlimit corto = original;
        // A slot takes S + 5 bytes, 1342 here, and only 671 are allowed beyond the current size. A
        // write that extends the file is therefore cut in the middle of the slot, and the
        // insertion has to undo what it wrote.
        corto.rlim_cur = previo.size() + (S + 5) / 2; // medio hueco de sitio
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &corto), 0);
        int r = a.bd.InsReg(registro(S, 9).data(), c.pos, c.ab);
        setrlimit(RLIMIT_FSIZE, &original);
        EXPECT_EQ(r, c.resultado) << c.nombre;
        if (c.resultado == 0) {
            EXPECT_EQ(a.fichero().size(), previo.size()) << c.nombre;
            // The position is enough here because the only case that succeeds under the limit
            // inserts before it (ab = 0). The retry further down adds ab, since one of its cases
            // inserts after.
            orden.insert(orden.begin() + c.pos, 9);
            EXPECT_EQ(a.orden(), orden) << c.nombre;
            continue;
        }
        EXPECT_EQ(a.bd.lError, 4) << c.nombre;
        EXPECT_TRUE(a.fichero() == previo) << c.nombre;
        EXPECT_EQ(a.bd.Registros(), 3) << c.nombre;
        EXPECT_EQ(a.bd.NRegTotal(), 3) << c.nombre;
        // Con sitio otra vez, la misma insercion sale bien.
        ASSERT_EQ(a.bd.InsReg(registro(S, 9).data(), c.pos, c.ab), 0) << c.nombre;
        orden.insert(orden.begin() + c.pos + c.ab, 9);
        EXPECT_EQ(a.orden(), orden) << c.nombre;
    }
    signal(SIGXFSZ, antes);
}

TEST(BDatos, InsercionEnFicheroVacio) {
    struct Caso {
        long pos;
        char ab;
    };
    // With no records, position 0 is accepted with either value of ab, and so is -1 with ab = 1.
    // All three must give the same file: both counters at 1 and one slot whose index is 0.
    for (Caso c : {Caso{0, 1}, Caso{-1, 1}, Caso{0, 0}}) {
        Abierto a(7);
        ASSERT_EQ(a.bd.InsReg(registro(7, 5).data(), c.pos, c.ab), 0) << c.pos;
        EXPECT_EQ(a.bd.Registros(), 1);
        EXPECT_EQ(a.bd.NRegTotal(), 1);
        EXPECT_EQ(a.bd.RegActual(), 0);
        std::string esperado = modelo::cabecera_nueva(7);
        modelo::pon32(esperado, 233, 1);
        modelo::pon32(esperado, 237, 1);
        esperado += std::string("\x20\0\0\0\0", 5) + registro(7, 5);
        EXPECT_EQ(a.fichero(), esperado);
    }
    Abierto a(7);
    // Positions outside those are refused with code 4 and the file stays as a bare header.
    for (long p : {-2L, 1L}) {
        EXPECT_EQ(a.bd.InsReg(registro(7, 1).data(), p, 0), 1);
        EXPECT_EQ(a.bd.lError, 4);
        EXPECT_EQ(a.bd.Registros(), 0);
    }
    EXPECT_EQ(a.fichero(), modelo::cabecera_nueva(7));
}

TEST(BDatos, InsercionConTresRegistros) {
    struct Caso {
        long pos;
        char ab;
        int resultado;
        std::vector<int> orden; // 9 es el nuevo
        long actual;
    };
    // ab = 0 inserts before pos and ab = 1 after it: {1, 0} puts the 9 at position 1 and {1, 1} at
    // position 2. Position 3, one past the last, appends with either value. Unlike in an empty
    // file, -1 is refused even with ab = 1. After a refusal the current record is still 2, the
    // last one inserted.
    std::vector<Caso> casos = {
        {2, 1, 0, {0, 1, 2, 9}, 3}, {3, 0, 0, {0, 1, 2, 9}, 3}, {3, 1, 0, {0, 1, 2, 9}, 3},
        {1, 0, 0, {0, 9, 1, 2}, 1}, {1, 1, 0, {0, 1, 9, 2}, 2}, {0, 0, 0, {9, 0, 1, 2}, 0},
        {0, 1, 0, {0, 9, 1, 2}, 1}, {-1, 1, 1, {0, 1, 2}, 2},   {4, 0, 1, {0, 1, 2}, 2},
        {-1, 0, 1, {0, 1, 2}, 2},
    };
    for (const Caso& c : casos) {
        Abierto a(9, 3);
        std::string antes = a.fichero();
        EXPECT_EQ(a.bd.InsReg(registro(9, 9).data(), c.pos, c.ab), c.resultado)
            << c.pos << "," << (int)c.ab;
        if (c.resultado) {
            EXPECT_EQ(a.bd.lError, 4);
            EXPECT_EQ(a.fichero(), antes);
        } else {
            EXPECT_EQ(a.bd.NRegTotal(), 4);
            EXPECT_EQ(a.fichero().size(), 245u + 4 * 14);
        }
        // This has to come before orden(), whose reads would leave the last position as the
        // current one.
        EXPECT_EQ(a.bd.RegActual(), c.actual) << c.pos << "," << (int)c.ab;
        EXPECT_EQ(a.orden(), c.orden) << c.pos << "," << (int)c.ab;
    }
}

// El fichero tal como queda, escrito a mano: el indice lleva el orden logico y los bytes se
// quedan en su hueco.
TEST(BDatos, BytesDelFicheroTrasInsertarYBorrar) {
    // A slot is a state byte (0x20 in use, 0x2A free), a 32-bit index and the S data bytes. State
    // and index belong to the logical position, and the index says which slot holds its data.
    // After the deletion the indexes are 2, 0 and 1: position 0 is CCC in slot 2, position 1 is
    // AAA in slot 0, and the free entry keeps slot 1, where the bytes of BBB remain.
    Abierto a(3);
    ASSERT_EQ(a.bd.InsReg("AAA", 0, 1), 0); // [A]
    ASSERT_EQ(a.bd.InsReg("BBB", 0, 0), 0); // [B A]
    ASSERT_EQ(a.bd.InsReg("CCC", 0, 1), 0); // [B C A]
    ASSERT_EQ(a.bd.DelReg(0), 0);           // [C A], libre el hueco de B
    std::string h = modelo::cabecera_nueva(3);
    modelo::pon32(h, 233, 2);
    modelo::pon32(h, 237, 3);
    std::string esperado = h + std::string("\x20\x02\0\0\0AAA", 8) +
                           std::string("\x20\0\0\0\0BBB", 8) + std::string("\x2A\x01\0\0\0CCC", 8);
    EXPECT_EQ(a.fichero(), esperado);
    // After a deletion the current record is the last of those left, Registros() - 1. When none is
    // left that gives -1, as the deletion tests below check.
    EXPECT_EQ(a.bd.RegActual(), 1);
    // La insercion siguiente reutiliza el hueco libre: el fichero no crece.
    ASSERT_EQ(a.bd.InsReg("DDD", 1, 1), 0); // [C A D]
    modelo::pon32(h, 233, 3);
    esperado = h + std::string("\x20\x02\0\0\0AAA", 8) + std::string("\x20\0\0\0\0DDD", 8) +
               std::string("\x20\x01\0\0\0CCC", 8);
    EXPECT_EQ(a.fichero(), esperado);
    EXPECT_EQ(a.bd.NRegTotal(), 3);
    EXPECT_EQ(a.bd.RegActual(), 2);
}

TEST(BDatos, CadaCambioEstaEnElFicheroAlVolver) {
    Abierto a(5);
    // Otro lector ve cada cambio sin cerrar ni vaciar nada.
    ASSERT_EQ(a.bd.InsReg("uno..", 0, 1), 0);
    // Slots of 5 + 5 = 10 bytes: the state byte of the first is at 245 and its data begins at 250,
    // the offsets used below.
    EXPECT_EQ(a.fichero().size(), 245u + 10);
    ASSERT_EQ(a.bd.EscribeReg("dos..", 0), 0);
    EXPECT_EQ(a.fichero().substr(250, 5), "dos..");
    char bloque[200];
    memset(bloque, 'u', sizeof bloque);
    a.bd.SalvaDatosUsuario(bloque);
    EXPECT_EQ(a.fichero().substr(33, 200), std::string(200, 'u'));
    ASSERT_EQ(a.bd.DelReg(0), 0);
    EXPECT_EQ(a.fichero()[245], '*');
    EXPECT_EQ(modelo::lee32(a.fichero(), 233), 0);
}

TEST(BDatos, LecturaYEscrituraFueraDeRango) {
    Abierto a(4, 3);
    char r[4];
    for (long p : {-1L, 3L, 100L}) {
        // The code is cleared before each call so that the 4 found afterwards comes from that call
        // and not from the previous one.
        a.bd.lError = 0;
        EXPECT_EQ(a.bd.LeeReg(r, p), 1);
        EXPECT_EQ(a.bd.lError, 4);
        EXPECT_STREQ(a.bd.cError, "No se pudo acceder a esa posici\xA2n.");
        a.bd.lError = 0;
        EXPECT_EQ(a.bd.EscribeReg(r, p), 1);
        EXPECT_EQ(a.bd.lError, 4);
    }
    EXPECT_EQ(a.bd.RegActual(), 2); // una posicion rechazada no cambia la actual
    ASSERT_EQ(a.bd.LeeReg(r, 1), 0);
    EXPECT_EQ(a.bd.RegActual(), 1);
    ASSERT_EQ(a.bd.EscribeReg("wxyz", 2), 0);
    EXPECT_EQ(a.bd.RegActual(), 2);
    ASSERT_EQ(a.bd.LeeReg(r, 2), 0);
    EXPECT_EQ(std::string(r, 4), "wxyz");
    EXPECT_EQ(a.bd.Registros(), 3);
}

TEST(BDatos, OperacionesSinFicheroAbierto) {
    BDatos bd;
    char r[16] = {0};
    // The operation is an argument, so it has already run when the body reads bd.lError. The body
    // then clears the code, but not cError, so the message can still be checked after the call.
    auto comprueba = [&](int resultado, int codigo, const char* que) {
        EXPECT_EQ(resultado, 1) << que;
        EXPECT_EQ(bd.lError, codigo) << que;
        bd.lError = 0;
    };
    comprueba(bd.LeeReg(r, 0), 5, "LeeReg");
    EXPECT_STREQ(bd.cError, "No hay base de datos en uso...");
    comprueba(bd.EscribeReg(r, 0), 5, "EscribeReg");
    comprueba(bd.InsReg(r, 0, 1), 5, "InsReg");
    comprueba(bd.DelReg(0), 5, "DelReg");
    comprueba(bd.ShortReg(), 5, "ShortReg");
    bd.SalvaDatosUsuario(r);
    EXPECT_EQ(bd.lError, 5);
    bd.lError = 0;
    // SortReg gives code 4 without an open file, while the other operations above give 5.
    comprueba(bd.SortReg([](const void*, const void*) { return 0; }), 4, "SortReg");
    EXPECT_EQ(bd.Registros(), 0);
    EXPECT_EQ(bd.NRegTotal(), 0);
    EXPECT_EQ(bd.RegActual(), 0);
    // Tras cerrar, las cuentas en memoria siguen ahi pero nada toca el fichero.
    DirPrueba dir;
    ASSERT_EQ(bd.AbrirReg(RUTA, 16), 0);
    ASSERT_EQ(bd.InsReg(r, 0, 1), 0);
    bd.CerrarReg();
    // The record count is kept in memory after closing, so it cannot be used to tell whether a
    // file is open.
    EXPECT_EQ(bd.Registros(), 1);
    comprueba(bd.LeeReg(r, 0), 5, "LeeReg tras cerrar");
    comprueba(bd.SortReg([](const void*, const void*) { return 0; }), 4, "SortReg tras cerrar");
}

TEST(BDatos, BorradoHastaVaciarYReutilizacion) {
    Abierto a(6, 4);
    std::string lleno = a.fichero();
    ASSERT_EQ(a.bd.DelReg(0), 0);
    EXPECT_EQ(a.bd.Registros(), 3);
    EXPECT_EQ(a.bd.NRegTotal(), 4);
    EXPECT_EQ(a.bd.RegActual(), 2);
    EXPECT_EQ(a.orden(), (std::vector<int>{1, 2, 3}));
    // From the last to the first, so that each position still exists when its turn comes.
    ASSERT_EQ(a.bd.DelReg(2), 0);
    ASSERT_EQ(a.bd.DelReg(1), 0);
    ASSERT_EQ(a.bd.DelReg(0), 0);
    EXPECT_EQ(a.bd.Registros(), 0);
    EXPECT_EQ(a.bd.NRegTotal(), 4);
    EXPECT_EQ(a.bd.RegActual(), -1);
    // Deleting only marks the slots as free: the file keeps its size and NRegTotal() stays at 4.
    // The state bytes are 11 apart (5 + 6), at 245, 256, 267 and 278.
    EXPECT_EQ(a.fichero().size(), lleno.size());
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(a.fichero()[245 + k * 11], '*') << k;
    for (long p : {0L, -1L}) {
        EXPECT_EQ(a.bd.DelReg(p), 1);
        EXPECT_EQ(a.bd.lError, 4);
    }
    // Cuatro inserciones reutilizan los cuatro huecos, el ultimo liberado primero.
    for (int i = 0; i < 4; i++)
        ASSERT_EQ(a.bd.InsReg(registro(6, 10 + i).data(), i - 1, 1), 0);
    EXPECT_EQ(a.bd.NRegTotal(), 4);
    EXPECT_EQ(a.fichero().size(), lleno.size());
    EXPECT_EQ(a.orden(), (std::vector<int>{10, 11, 12, 13}));
    // With no free slots left, the fifth insertion has to add one and the total goes up to 5.
    ASSERT_EQ(a.bd.InsReg(registro(6, 14).data(), 3, 1), 0);
    EXPECT_EQ(a.bd.NRegTotal(), 5);
}

TEST(BDatos, BorrarElUnicoRegistro) {
    Abierto a(2, 1);
    ASSERT_EQ(a.bd.DelReg(0), 0);
    EXPECT_EQ(a.bd.Registros(), 0);
    EXPECT_EQ(a.bd.NRegTotal(), 1);
    EXPECT_EQ(a.bd.RegActual(), -1);
    EXPECT_EQ(a.fichero()[245], '*');
    char r[2];
    EXPECT_EQ(a.bd.LeeReg(r, 0), 1);
    EXPECT_EQ(a.bd.lError, 4);
}

TEST(BDatos, CompactacionSinHuecosLibresNoTocaNada) {
    Abierto a(8, 5);
    std::string antes = a.fichero();
    // 77 is not a valid position with five records; it serves as a mark to see that ShortReg
    // returns without touching the current record.
    BDatosPrueba::pon_actual(a.bd, 77);
    EXPECT_EQ(a.bd.ShortReg(), 0);
    EXPECT_EQ(a.fichero(), antes);
    EXPECT_EQ(a.bd.RegActual(), 77);
}

TEST(BDatos, CompactacionTrasBorrados) {
    // Borrados en varios sitios, una reutilizacion y mas borrados: mismos registros, mismo
    // orden, longitud exacta, y los mismos bytes que el procedimiento entrada a entrada.
    Abierto a(8, 12);
    // The model starts from the same bytes and repeats each operation, so the file can be compared
    // byte by byte. Of the 12 records, four are deleted, one is inserted and two more are deleted,
    // which leaves 7.
    modelo::Fichero m(8);
    m.f = a.fichero();
    for (long p : {0L, 5L, 9L, 3L}) {
        ASSERT_EQ(a.bd.DelReg(p), 0);
        m.del(p);
    }
    ASSERT_EQ(a.bd.InsReg(registro(8, 50).data(), 2, 0), 0);
    m.ins(registro(8, 50), 2, 0);
    for (long p : {6L, 0L}) {
        ASSERT_EQ(a.bd.DelReg(p), 0);
        m.del(p);
    }
    // If the two files differed before compacting, the comparison after it would say nothing about
    // ShortReg, so the test stops here in that case.
    ASSERT_EQ(a.fichero(), m.f);
    std::vector<int> orden = a.orden();
    ASSERT_EQ(a.bd.ShortReg(), 0);
    m.compacta();
    EXPECT_EQ(a.orden(), orden);
    EXPECT_EQ(a.bd.Registros(), 7);
    EXPECT_EQ(a.bd.NRegTotal(), 7);
    // The five free slots are gone: 245 + 7 * 13 = 336 bytes.
    EXPECT_EQ(a.fichero().size(), 245u + 7 * 13);
    EXPECT_EQ(a.fichero(), m.f);
    EXPECT_EQ(a.bd.RegActual(), 6);
    // Se puede seguir trabajando y reabrir.
    ASSERT_EQ(a.bd.InsReg(registro(8, 60).data(), 0, 0), 0);
    a.bd.CerrarReg();
    ASSERT_EQ(a.bd.AbrirReg(RUTA, 8), 0);
    EXPECT_EQ(a.bd.Registros(), 8);
    orden.insert(orden.begin(), 60);
    EXPECT_EQ(a.orden(), orden);
}

TEST(BDatos, CompactacionDeFicheroVaciado) {
    Abierto a(8, 3);
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(a.bd.DelReg(0), 0);
    ASSERT_EQ(a.bd.ShortReg(), 0);
    EXPECT_EQ(a.bd.RegActual(), -1);
    // Compacting with no active records removes the three slots and sets both counters to zero,
    // which is exactly the file as newly created.
    std::string h = modelo::cabecera_nueva(8);
    EXPECT_EQ(a.fichero(), h);
}

TEST(BDatos, BloqueDelUsuario) {
    DirPrueba dir;
    char bloque[200];
    // Seven is odd, so the 200 values are all different modulo 256 and a block that was shifted or
    // repeated would not match.
    for (int i = 0; i < 200; i++)
        bloque[i] = (char)(i * 7);
    {
        // This object goes out of scope without CerrarReg, and another one then reads the block
        // back from the file.
        BDatos bd;
        ASSERT_EQ(bd.AbrirReg(RUTA, 4), 0);
        bd.SalvaDatosUsuario(bloque);
    }
    BDatos bd;
    ASSERT_EQ(bd.AbrirReg(RUTA, 4), 0);
    char leido[256];
    memset(leido, '#', sizeof leido);
    bd.CargaDatosUsuario(leido, 200);
    EXPECT_EQ(memcmp(leido, bloque, 200), 0);
    // Nunca se copia mas alla de los 200 bytes del bloque.
    memset(leido, '#', sizeof leido);
    bd.CargaDatosUsuario(leido, 255);
    EXPECT_EQ(memcmp(leido, bloque, 200), 0);
    EXPECT_EQ(leido[200], '#');
    memset(leido, '#', sizeof leido);
    // Asking for less than the block copies just that much: byte 10 of the block is 70, not '#',
    // so one byte too many would show.
    bd.CargaDatosUsuario(leido, 10);
    EXPECT_EQ(memcmp(leido, bloque, 10), 0);
    EXPECT_EQ(leido[10], '#');
    // El MyHeader del objeto va a la cabecera de un fichero nuevo.
    BDatos otro;
    memcpy(otro.MyHeader.ProgName, "ALUMNOS PRUEBA!", 15);
    otro.MyHeader.VerHi = 3;
    ASSERT_EQ(otro.AbrirReg("datos\\otro.dbf", 4), 0);
    std::string f = lee_fichero(dir / "datos/otro.dbf");
    // The 15 characters of the name start at offset 16 and the version byte follows them at 31,
    // before the user block at 33.
    EXPECT_EQ(f.substr(16, 16), "ALUMNOS PRUEBA!\x03");
}

} // namespace
