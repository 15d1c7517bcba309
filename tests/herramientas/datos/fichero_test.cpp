// alumnos-datos info, verifica, repara y compacta, y cualquier fichero que no sea un registro.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "herramienta.h"

using namespace herramienta;

namespace {

// Cuatro fichas, A a D (CodigoR 1 a 4), en los huecos 0 a 3.
std::string cuatro(const Dir& d) {
    crea_registro(d, "alum.dbf",
                  {ficha(1, "A", "A"), ficha(2, "B", "B"), ficha(3, "C", "C"), ficha(4, "D", "D")});
    // The bytes are returned so that a test can damage a copy, write it back and later compare it
    // with what the tool left.
    return lee(d / "alum.dbf");
}

// Reads through the engine, so the order is that of the entries and not that of the slots on disk.
// A file that does not open gives an empty list.
std::vector<int> codigos(const Dir& d) {
    std::vector<int> v;
    for (const AntiguosAlumnos& r : lee_registro(d, "alum.dbf"))
        v.push_back((int)r.CodigoR);
    return v;
}

TEST(DatosFichero, InfoDiceLaClaseDeRegistroYLosHuecos) {
    struct Caso {
        long tamano;
        const char* clase;
    };
    for (Caso c : {Caso{1337, "antiguos alumnos"}, Caso{669, "ajustes"}, Caso{628, "temas"},
                   Caso{100, "ninguna clase"}}) {
        Dir d;
        // The engine looks for its files in a directory that is set globally. It has to point here
        // before opening and go back to the current one afterwards.
        dos_pon_directorios(d.ruta, "");
        {
            BDatos bd;
            ASSERT_EQ(bd.AbrirReg("f.dat", c.tamano), 0);
            std::string r(c.tamano, 'x');
            // The second argument is the position after which to insert, so -1, 0 and 1 append the
            // three records in turn.
            for (int i = 0; i < 3; i++)
                bd.InsReg(r.data(), i - 1, 1);
            // Deleting the middle one leaves 2 live records and 3 slots, with slot 1 the only free
            // one and so the first in the free list. The checks below look for these numbers.
            bd.DelReg(1);
        }
        dos_pon_directorios(".", "");
        std::string antes = lee(d / "f.dat");
        Resultado r = ejecuta(d, "info f.dat");
        if (c.tamano == 100) {
            // Otro tamano no se sabe leer: sus entradas podrian no tener fin.
            EXPECT_EQ(r.estado, 2);
            EXPECT_NE(r.errores.find(c.clase), std::string::npos) << r.errores;
            EXPECT_EQ(lee(d / "f.dat"), antes);
            continue;
        }
        EXPECT_EQ(r.estado, 0) << r.errores;
        EXPECT_NE(r.salida.find(c.clase), std::string::npos) << r.salida;
        EXPECT_NE(r.salida.find("Registros vivos: 2"), std::string::npos) << r.salida;
        EXPECT_NE(r.salida.find("Huecos: 3, libres 1"), std::string::npos) << r.salida;
        EXPECT_NE(r.salida.find("primero): 1"), std::string::npos) << r.salida;
        EXPECT_NE(r.salida.find("\"BDatos::ZQ::\""), std::string::npos) << r.salida;
        EXPECT_EQ(lee(d / "f.dat"), antes);
    }
}

TEST(DatosFichero, VerificaUnFicheroSano) {
    Dir d;
    cuatro(d);
    Resultado r = ejecuta(d, "verifica alum.dbf");
    EXPECT_EQ(r.estado, 0) << r.salida;
    EXPECT_NE(r.salida.find("consistente"), std::string::npos);
    // On a healthy file repara must do nothing, and that includes not making a copy.
    r = ejecuta(d, "repara alum.dbf");
    EXPECT_EQ(r.estado, 0);
    EXPECT_NE(r.salida.find("no necesita"), std::string::npos);
    EXPECT_FALSE(existe(d / "alum.dbf.bak"));
}

struct Danio {
    const char* nombre;
    // Changes the bytes of a healthy four-record file in memory; the test then writes them to
    // disk.
    std::function<void(std::string&)> estropea;
    const char* problema;   // lo que verifica debe decir
    std::vector<int> orden; // despues de reparar
    // N is the live count, at byte 233 of the header, and T the slot count, at byte 237. They
    // differ when a slot is left free.
    int32_t N, T;
};

// An entry is a code byte, a 4-byte slot number and then 1337 bytes of record. The entry's
// position gives the order and its number says which slot holds the record. After a repair, the
// first entry to name a slot keeps it and orphan slots go to the end: with entries 0, 2, 2, 3 the
// codes come out as 1, 3, 4 and then 2.
std::vector<Danio> danios() {
    return {
        // Intercambio de la ordenacion cortado: la entrada 0 ya tiene la de la 3, la 3 aun no.
        {"intercambio cortado",
         [](std::string& f) { pon32(f, entrada(0) + 1, 3); },
         "designan el mismo hueco 3",
         {4, 2, 3, 1},
         4,
         4},
        // Borrado de la posicion 1 cortado a medias: la entrada 1 ya es la 2.
        {"borrado cortado",
         [](std::string& f) { pon32(f, entrada(1) + 1, 2); },
         "ninguna entrada designa el hueco 1",
         {1, 3, 4, 2},
         4,
         4},
        // Una entrada que designa un hueco que no existe deja su hueco huerfano.
        {"hueco huerfano",
         [](std::string& f) { pon32(f, entrada(2) + 1, 99); },
         "designa el hueco 99",
         {1, 2, 4, 3},
         4,
         4},
        // Insercion al final cortada antes de la cabecera: las cuentas se quedan atras.
        {"cuenta atrasada",
         [](std::string& f) {
             // Only the counts go back to 3. The file still has 245 + 4 x 1342 = 5613 bytes,
             // against the 4271 that the header implies, and the repair must recover the fourth
             // record from that length.
             pon32(f, 233, 3);
             pon32(f, 237, 3);
         },
         "que implica la cabecera (3 huecos)",
         {1, 2, 3, 4},
         4,
         4},
        // Borrado del ultimo cortado antes de la cabecera: la entrada ya es libre.
        {"cuenta adelantada",
         [](std::string& f) { f[entrada(3)] = '*'; },
         "la entrada 3 (viva) tiene el c\xC3\xB3"
         "digo 0x2A",
         {1, 2, 3},
         3,
         4},
        // Cabecera que cuenta mas huecos de los que hay y bytes sueltos al final.
        {"fichero recortado",
         [](std::string& f) { f.resize(f.size() - 1000); },
         "implica",
         {1, 2, 3},
         3,
         3},
        {"codigo extrano", [](std::string& f) { f[entrada(1)] = '?'; }, "0x3F", {1, 2, 3, 4}, 4, 4},
    };
}

TEST(DatosFichero, ReparaCadaDanioSinPerderRegistros) {
    for (const Danio& x : danios()) {
        Dir d;
        std::string f = cuatro(d);
        // From here on f holds the damaged bytes, the reference for both the untouched file and
        // the backup.
        x.estropea(f);
        escribe(d / "alum.dbf", f);
        Resultado v = ejecuta(d, "verifica alum.dbf");
        EXPECT_EQ(v.estado, 1) << x.nombre;
        EXPECT_NE(v.salida.find(x.problema), std::string::npos) << x.nombre << "\n" << v.salida;
        // verifica reports the damage without writing.
        EXPECT_EQ(lee(d / "alum.dbf"), f) << x.nombre;

        Resultado r = ejecuta(d, "repara alum.dbf");
        EXPECT_EQ(r.estado, 0) << x.nombre << "\n" << r.salida << r.errores;
        // The backup must be the damaged file byte for byte, so that a repair can be undone.
        EXPECT_EQ(lee(d / "alum.dbf.bak"), f) << x.nombre;
        EXPECT_EQ(ejecuta(d, "verifica alum.dbf").estado, 0) << x.nombre;
        // The file being consistent again is not enough: the order shows that no record was lost
        // or listed twice.
        EXPECT_EQ(codigos(d), x.orden) << x.nombre;
        std::string reparado = lee(d / "alum.dbf");
        EXPECT_EQ(lee32(reparado, 233), x.N) << x.nombre;
        EXPECT_EQ(lee32(reparado, 237), x.T) << x.nombre;
        // The size must match the slot count exactly. In the cut file, 4613 bytes hold the header,
        // three whole entries and 342 loose bytes; the repair drops those and leaves 245 + 3 x
        // 1342 = 4271.
        EXPECT_EQ(reparado.size(), 245u + (size_t)x.T * 1342) << x.nombre;
        // Los bytes de los registros no se mueven.
        for (int32_t k = 0; k < x.T; k++)
            EXPECT_EQ(reparado.substr(entrada(k) + 5, 1337), f.substr(entrada(k) + 5, 1337))
                << x.nombre << " " << k;
    }
}

TEST(DatosFichero, ReparaNoPisaUnaCopiaAnterior) {
    Dir d;
    std::string f = cuatro(d);
    // An earlier backup is in the way, so the new one has to take the next name, .bak.1, and the
    // message has to mention it.
    escribe(d / "alum.dbf.bak", "copia vieja");
    pon32(f, entrada(0) + 1, 3);
    escribe(d / "alum.dbf", f);
    Resultado r = ejecuta(d, "repara alum.dbf");
    EXPECT_EQ(r.estado, 0);
    EXPECT_EQ(lee(d / "alum.dbf.bak"), "copia vieja");
    EXPECT_EQ(lee(d / "alum.dbf.bak.1"), f);
    EXPECT_NE(r.salida.find("se conserva"), std::string::npos) << r.salida;
    EXPECT_NE(r.salida.find("alum.dbf.bak.1"), std::string::npos) << r.salida;
}

TEST(DatosFichero, CompactaQuitaLosHuecosLibres) {
    Dir d;
    cuatro(d);
    dos_pon_directorios(d.ruta, "");
    {
        BDatos bd;
        ASSERT_EQ(bd.AbrirReg("alum.dbf", 1337), 0);
        bd.DelReg(0);
        // Positions close up after each deletion. With A gone, position 1 is C and not B, which
        // leaves codes 2 and 4.
        bd.DelReg(1);
    }
    dos_pon_directorios(".", "");
    EXPECT_EQ(codigos(d), (std::vector<int>{2, 4}));
    Resultado r = ejecuta(d, "compacta alum.dbf");
    EXPECT_EQ(r.estado, 0) << r.errores;
    // Two records and no free slots: 245 + 2 x 1342 = 2929 bytes.
    EXPECT_EQ(lee(d / "alum.dbf").size(), 245u + 2 * 1342);
    EXPECT_EQ(codigos(d), (std::vector<int>{2, 4}));
    EXPECT_EQ(ejecuta(d, "verifica alum.dbf").estado, 0);
    // Sin huecos libres no cambia nada; danado, tampoco.
    std::string antes = lee(d / "alum.dbf");
    EXPECT_EQ(ejecuta(d, "compacta alum.dbf").estado, 0);
    EXPECT_EQ(lee(d / "alum.dbf"), antes);
    std::string f = cuatro(d);
    // Sets a live count and a slot number that do not agree with the rest of the file. compacta
    // must then refuse with state 1 rather than move records on the word of bad entries.
    pon32(f, 233, 2);
    pon32(f, entrada(1) + 1, 0);
    escribe(d / "alum.dbf", f);
    r = ejecuta(d, "compacta alum.dbf");
    EXPECT_EQ(r.estado, 1);
    EXPECT_EQ(lee(d / "alum.dbf"), f);
}

TEST(DatosFichero, CualquierFicheroSinRevientosNiEscrituras) {
    Dir base;
    std::string registro = cuatro(base);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 azar(5);
    std::string al_azar(5000, '\0');
    for (char& c : al_azar)
        c = (char)azar();
    // A valid header followed by noise gets past the header checks and puts the entries themselves
    // to the test.
    std::string cabecera_y_azar = registro.substr(0, 245) + al_azar;
    struct Caso {
        const char* nombre;
        std::string bytes;
    };
    std::vector<Caso> casos = {
        {"vacio", ""},
        {"texto", "Nombre,Apellidos\nANA,GIL\n"},
        {"al azar", al_azar},
        {"cabecera corta", registro.substr(0, 244)},
        {"registro recortado", registro.substr(0, registro.size() - 700)},
        {"cabecera buena y resto al azar", cabecera_y_azar},
        {"otra version",
         [&] {
             std::string s = registro;
             // Byte 14 follows the signature, its zero byte and 0x1A; the limits test writes a 1
             // there in its own headers.
             s[14] = 2;
             return s;
         }()},
    };
    for (const Caso& c : casos) {
        Dir d;
        escribe(d / "f.dbf", c.bytes);
        // These orders only read, so they run first and the file must stay equal to c.bytes after
        // each one.
        for (const char* orden : {"info", "verifica", "exporta"}) {
            Resultado r = ejecuta(d, std::string(orden) + " f.dbf");
            EXPECT_LT(r.estado, 3) << c.nombre << " " << orden;
            EXPECT_EQ(lee(d / "f.dbf"), c.bytes) << c.nombre << " " << orden;
            EXPECT_FALSE(r.salida.empty() && r.errores.empty()) << c.nombre << " " << orden;
            // info may succeed on a damaged file, as it only describes it; verifica and exporta
            // must not report success on any of these.
            if (std::string(orden) != "info") {
                EXPECT_NE(r.estado, 0) << c.nombre << " " << orden;
            }
        }
        // These two may rewrite the file, so its bytes are not compared, and compacta works on
        // whatever repara left.
        for (const char* orden : {"repara", "compacta"}) {
            Resultado r = ejecuta(d, std::string(orden) + " f.dbf");
            EXPECT_LT(r.estado, 3) << c.nombre << " " << orden;
        }
    }
    // Lo que no es un fichero normal o no existe.
    Dir d;
    mkdir((d / "carpeta").c_str(), 0755);
    // A directory and a missing file must get state 2 and a message from every order, including
    // the two that write.
    for (const char* orden : {"info", "verifica", "exporta", "repara", "compacta"}) {
        for (const char* f : {"carpeta", "no-existe.dbf"}) {
            Resultado r = ejecuta(d, std::string(orden) + " " + f);
            EXPECT_EQ(r.estado, 2) << orden << " " << f;
            EXPECT_FALSE(r.errores.empty());
        }
    }
    // Opening a name that does not exist must not create it.
    EXPECT_FALSE(existe(d / "no-existe.dbf"));
}

TEST(DatosFichero, AyudaYMalUso) {
    Dir d;
    Resultado r = ejecuta(d, "--help");
    EXPECT_EQ(r.estado, 0);
    for (const char* o : {"info", "verifica", "repara", "compacta", "exporta", "importa"})
        EXPECT_NE(r.salida.find(o), std::string::npos) << o;
    // The misuses are no order, an unknown one, a missing or extra file, an option without its
    // value, an unknown option, an import without a destination and a separator of two characters.
    // State 2 is also what a missing file gives, so the message must point to --help as well.
    for (const char* mal : {"", "borra f.dbf", "info", "info a b", "exporta f --separador",
                            "info f --raro", "importa a.csv", "exporta f --separador ab"}) {
        Resultado m = ejecuta(d, mal);
        EXPECT_EQ(m.estado, 2) << mal;
        EXPECT_NE(m.errores.find("--help"), std::string::npos) << mal;
    }
}

} // namespace
