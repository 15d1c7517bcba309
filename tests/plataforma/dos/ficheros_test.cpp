// Servicios de ficheros del DOS: rutas sin distinguir mayusculas (trabajo y luego instalacion),
// modo texto CR LF, chsize, busqueda de ficheros normales y espacio libre.
#include "dos_ficheros.h"
#include "escenario.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

using escenario::DirTemporal;
using escenario::escribe_fichero;
using escenario::existe;
using escenario::lee_fichero;

namespace {

struct Arboles : ::testing::Test {
    DirTemporal trabajo, instalacion;
    std::string anterior_trabajo, anterior_instalacion;
    void SetUp() override {
        anterior_trabajo = dos_directorio_trabajo();
        anterior_instalacion = dos_directorio_instalacion();
        // DirTemporal ya trae datos/; se rehace en mayusculas para probar la busqueda.
        std::system(
            ("rmdir '" + trabajo.ruta + "/datos' && mkdir '" + trabajo.ruta + "/DATOS'").c_str());
        DirTemporal::mkdir_p(instalacion / "systm");
        escribe_fichero(trabajo / "DATOS/Alum.DBF", "trabajo");
        escribe_fichero(instalacion / "systm/ALUMMP.img", "instalacion");
        escribe_fichero(instalacion / "datos/comun.cfg", "de la instalacion");
        escribe_fichero(trabajo / "DATOS/comun.cfg", "del trabajo");
        dos_pon_directorios(trabajo.ruta, instalacion.ruta);
    }
    void TearDown() override { dos_pon_directorios(anterior_trabajo, anterior_instalacion); }
};

} // namespace

TEST_F(Arboles, RutasSinMayusculasTrabajoYLuegoInstalacion) {
    struct Caso {
        const char* dos;
        bool para_crear;
        std::string esperada;
    } casos[] = {
        {"datos\\alum.dbf", false, trabajo / "DATOS/Alum.DBF"},
        {"DATOS\\ALUM.dbf", false, trabajo / "DATOS/Alum.DBF"},
        {"C:\\datos\\alum.dbf", false, trabajo / "DATOS/Alum.DBF"},
        {"SYSTM\\alummp.IMG", false, instalacion / "systm/ALUMMP.img"},
        {"datos/comun.CFG", false, trabajo / "DATOS/comun.cfg"},  // los dos: gana el trabajo
        {"datos\\nuevo.dbf", false, trabajo / "DATOS/nuevo.dbf"}, // no existe: el del trabajo
        {"datos\\nuevo.dbf", true, trabajo / "DATOS/nuevo.dbf"},
        {"systm\\alummp.img", true, trabajo / "systm/alummp.img"}, // se crea en el trabajo
    };
    for (const Caso& c : casos)
        EXPECT_EQ(dos_ruta(c.dos, c.para_crear), c.esperada) << c.dos;

    EXPECT_EQ(dos_access("systm\\ALUMmp.img", 0), 0);
    EXPECT_EQ(dos_access("datos\\alum.DBF", 0), 0);
    EXPECT_EQ(dos_access("datos\\falta.dbf", 0), -1);

    FILE* f = dos_fopen("SYSTM\\AlumMP.Img", "rb");
    ASSERT_NE(f, nullptr);
    char b[32] = {};
    EXPECT_EQ(fread(b, 1, sizeof b, f), 11u);
    EXPECT_STREQ(b, "instalacion");
    fclose(f);
    // Escribir nunca toca la instalacion: sin systm/ en el trabajo, no se puede crear.
    EXPECT_EQ(dos_fopen("systm\\alummp.img", "wb"), nullptr);
    // Ni abrir para cambiar ("r+"): eso solo busca en el trabajo.
    EXPECT_EQ(dos_fopen("systm\\alummp.img", "r+b"), nullptr);
    f = dos_fopen("datos\\comun.cfg", "r+b");
    ASSERT_NE(f, nullptr);
    fclose(f);
    std::system(("rm '" + trabajo.ruta + "/DATOS/comun.cfg'").c_str());
    EXPECT_EQ(dos_fopen("datos\\comun.cfg", "r+b"), nullptr);
    EXPECT_EQ(lee_fichero(instalacion / "systm/ALUMMP.img"), "instalacion");
    EXPECT_EQ(lee_fichero(instalacion / "datos/comun.cfg"), "de la instalacion");

    // Un directorio no es un fichero: no se abre en ningun modo, tampoco la ruta vacia.
    struct Directorio {
        const char *ruta, *modo;
    } directorios[] = {{"datos", "r"}, {"DATOS", "rb"},  {"systm", "r"},   {"", "r"},
                       {".", "rb"},    {"datos\\", "r"}, {"datos", "r+b"}, {"datos", "a"}};
    for (const Directorio& c : directorios) {
        errno = 0;
        EXPECT_EQ(dos_fopen(c.ruta, c.modo), nullptr) << "\"" << c.ruta << "\" " << c.modo;
        EXPECT_NE(errno, 0) << c.ruta;
    }
}

TEST_F(Arboles, ModoTextoTraduceCrLfYBinarioNo) {
    FILE* f = dos_fopen("datos\\texto.txt", "w");
    ASSERT_NE(f, nullptr);
    fputs("uno\ndos\n", f);
    EXPECT_EQ(ftell(f), 10); // la posicion del fichero, con los CR
    fprintf(f, "%d\n", 3);
    fclose(f);
    EXPECT_EQ(lee_fichero(trabajo / "DATOS/texto.txt"), "uno\r\ndos\r\n3\r\n");

    f = dos_fopen("datos\\TEXTO.TXT", "a");
    ASSERT_NE(f, nullptr);
    fputs("cuatro\n", f);
    fclose(f);

    escribe_fichero(trabajo / "DATOS/mezcla.txt", std::string("a\r\nb\rc\n\r\nfin\x1A"
                                                              "basura",
                                                              17));
    struct Caso {
        const char *fichero, *modo, *esperado;
    } casos[] = {
        {"datos\\texto.txt", "r", "uno\ndos\n3\ncuatro\n"},
        {"datos\\texto.txt", "rb", "uno\r\ndos\r\n3\r\ncuatro\r\n"},
        // un CR suelto se queda; Ctrl-Z acaba el texto
        {"datos\\mezcla.txt", "r", "a\nb\rc\n\nfin"},
        {"datos\\mezcla.txt", "rt", "a\nb\rc\n\nfin"},
    };
    for (const Caso& c : casos) {
        f = dos_fopen(c.fichero, c.modo);
        ASSERT_NE(f, nullptr) << c.fichero;
        std::string leido;
        int ch;
        while ((ch = fgetc(f)) != EOF)
            leido += char(ch);
        fclose(f);
        EXPECT_EQ(leido, c.esperado) << c.fichero << " " << c.modo;
    }

    // fgets y fseek sobre un flujo de texto.
    f = dos_fopen("datos\\texto.txt", "r");
    char linea[16];
    ASSERT_NE(fgets(linea, sizeof linea, f), nullptr);
    EXPECT_STREQ(linea, "uno\n");
    EXPECT_EQ(ftell(f), 5);
    fseek(f, 0, SEEK_SET);
    ASSERT_NE(fgets(linea, sizeof linea, f), nullptr);
    EXPECT_STREQ(linea, "uno\n");
    fclose(f);
}

TEST_F(Arboles, ChsizeAcortaYAlargaConCeros) {
    FILE* f = dos_fopen("datos\\alum.dbf", "r+b");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(chsize(fileno(f), 3), 0);
    EXPECT_EQ(chsize(fileno(f), 5), 0);
    EXPECT_EQ(chsize(fileno(f), -1), -1);
    fclose(f);
    EXPECT_EQ(lee_fichero(trabajo / "DATOS/Alum.DBF"), std::string("tra\0\0", 5));
}

TEST_F(Arboles, RenombrarYBorrar) {
    escribe_fichero(trabajo / "DATOS/otro.dbf", "x");
    EXPECT_EQ(dos_rename("datos\\alum.dbf", "datos\\otro.dbf"), -1); // ya existe
    EXPECT_EQ(dos_rename("datos\\ALUM.DBF", "datos\\tmp.dbf"), 0);
    EXPECT_TRUE(existe(trabajo / "DATOS/tmp.dbf"));
    EXPECT_EQ(dos_remove("datos\\TMP.dbf"), 0);
    EXPECT_FALSE(existe(trabajo / "DATOS/tmp.dbf"));
    EXPECT_EQ(dos_remove("datos\\tmp.dbf"), -1);
    EXPECT_EQ(dos_remove("datos"), -1); // un directorio no se borra asi
    EXPECT_EQ(dos_mkdir("datos\\sub"), 0);
    EXPECT_EQ(dos_mkdir("datos\\SUB"), -1);
}

TEST_F(Arboles, BusquedaSoloFicherosNormales) {
    escribe_fichero(trabajo / "DATOS/config.cfg", std::string(669, 'c'));
    escribe_fichero(trabajo / "DATOS/.oculto", "o");
    escribe_fichero(trabajo / "DATOS/nombre_muy_largo.txt", "l");
    DirTemporal::mkdir_p(trabajo / "DATOS/SUBDIR");

    auto busca = [](const char* patron, int atributo) {
        std::string r;
        ffblk b;
        b.ff_estado = reinterpret_cast<void*>(0x1234); // basura: no se toca
        for (int k = findfirst(patron, &b, atributo); k == 0; k = findnext(&b))
            r += std::string(b.ff_name) +
                 (b.ff_attrib & FA_DIREC ? std::string("/") : ":" + std::to_string(b.ff_fsize)) +
                 " ";
        EXPECT_EQ(b.ff_estado, nullptr); // la busqueda acabada libero su estado
        return r;
    };
    EXPECT_EQ(busca("datos\\*.*", 0), "ALUM.DBF:7 COMUN.CFG:11 CONFIG.CFG:669 ");
    EXPECT_EQ(busca("DATOS\\*.cfg", 0), "COMUN.CFG:11 CONFIG.CFG:669 ");
    EXPECT_EQ(busca("datos\\?LUM.*", 0), "ALUM.DBF:7 ");
    EXPECT_EQ(busca("datos\\*.*", FA_DIREC), "ALUM.DBF:7 COMUN.CFG:11 CONFIG.CFG:669 SUBDIR/ ");
    EXPECT_EQ(busca("falta\\*.*", 0), "");

    // Una busqueda que se deja a medias y otra con el mismo bloque.
    ffblk b;
    ASSERT_EQ(findfirst("datos\\*.*", &b, 0), 0);
    ASSERT_EQ(findfirst("datos\\*.dbf", &b, 0), 0);
    EXPECT_STREQ(b.ff_name, "ALUM.DBF");
    EXPECT_EQ(b.ff_attrib & FA_DIREC, 0);
    EXPECT_NE(b.ff_fdate, 0);
    EXPECT_EQ(findnext(&b), -1);
    EXPECT_EQ(findnext(&b), -1);
}

// Lo que se ensena a una persona es el espacio libre de verdad, en 64 bits, del disco del
// directorio de trabajo; sin directorio, -1.
TEST(Disco, EspacioLibreDeVerdad) {
    escenario::DirTemporal dir;
    dos_pon_directorios(dir.ruta, "");
    struct statvfs sv;
    ASSERT_EQ(statvfs(dir.ruta.c_str(), &sv), 0);
    int64_t antes = int64_t(sv.f_bavail) * int64_t(sv.f_frsize);
    int64_t libres = dos_espacio_libre();
    ASSERT_EQ(statvfs(dir.ruta.c_str(), &sv), 0);
    int64_t despues = int64_t(sv.f_bavail) * int64_t(sv.f_frsize);
    // Otros procesos escriben a la vez: entre las dos medidas, con un margen de 64 MiB.
    EXPECT_GE(libres, std::min(antes, despues) - (int64_t(64) << 20));
    EXPECT_LE(libres, std::max(antes, despues) + (int64_t(64) << 20));
    dos_pon_directorios(dir / "no-existe", "");
    EXPECT_EQ(dos_espacio_libre(), -1);
    dos_pon_directorios(".", "");
}

TEST(Disco, UnidadCYEspacioAcotadoComoElDos) {
    EXPECT_EQ(getdisk(), 2);
    dfree d;
    getdfree(0, &d);
    EXPECT_EQ(d.df_bsec, 512u);
    EXPECT_EQ(d.df_sclus, 64u);
    EXPECT_LE(d.df_avail, 65535u);
    EXPECT_LE(d.df_total, 65535u);
    EXPECT_LE(d.df_avail, d.df_total);
    // Un disco con mas de 2 GiB libres se ve como el DOS ve uno grande: 65535 grupos de 32 KiB.
    struct statvfs sv;
    ASSERT_EQ(statvfs(dos_directorio_trabajo().c_str(), &sv), 0);
    unsigned long long libres = (unsigned long long)sv.f_bavail * sv.f_frsize;
    if (libres >= 65535ull * 32768ull)
        EXPECT_EQ(d.df_avail, 65535u);
    else
        EXPECT_EQ(d.df_avail, unsigned(libres / 32768));
    dfree c;
    getdfree(3, &c);
    EXPECT_EQ(c.df_sclus, 64u);
    getdfree(1, &c); // A: no existe
    EXPECT_EQ(c.df_sclus, 0xFFFFu);
}

// El directorio de trabajo hace de unidad: ninguna forma de escribir una ruta sale de el (ni,
// al leer, del arbol de instalacion).
TEST_F(Arboles, ComoEnUnaUnidadNingunaRutaSaleDelArbol) {
    DirTemporal::mkdir_p(instalacion / "fonts");
    escribe_fichero(instalacion / "fonts/vent_msg.fnt", "letra instalada");
    // Un fichero junto al directorio de trabajo, al que llevaria ".." si subiera de verdad.
    DirTemporal fuera;
    escribe_fichero(fuera / "fuente.fnt", "de fuera");
    std::string nombre_fuera = fuera.ruta.substr(fuera.ruta.rfind('/') + 1);

    struct Caso {
        std::string dos;
        bool para_crear;
        std::string esperada;
    } casos[] = {
        {"..\\fuera.txt", true, trabajo / "fuera.txt"},
        {"..\\..\\..\\..\\fuera.txt", true, trabajo / "fuera.txt"},
        {"datos\\..\\..\\fuera.txt", true, trabajo / "fuera.txt"},
        {"C:\\..\\fuera.txt", true, trabajo / "fuera.txt"},
        {"c:..\\fuera.txt", true, trabajo / "fuera.txt"},
        {"\\..\\fuera.txt", true, trabajo / "fuera.txt"},
        {"../../fuera.txt", true, trabajo / "fuera.txt"},
        {"/tmp/fuera.txt", true, trabajo / "tmp/fuera.txt"},
        {"..\\..\\.config\\autostart\\x.desktop", true, trabajo / ".config/autostart/x.desktop"},
        {"datos\\.\\..\\DATOS\\.\\alum.dbf", false, trabajo / "DATOS/Alum.DBF"},
        {"C:/Datos\\nada\\..\\ALUM.dbf", false, trabajo / "DATOS/Alum.DBF"},
        {"\\DATOS\\\\alum.dbf", false, trabajo / "DATOS/Alum.DBF"},
        {"datos\\..\\..\\datos\\comun.cfg", false, trabajo / "DATOS/comun.cfg"},
        {"..\\..\\systm\\alummp.img", false, instalacion / "systm/ALUMMP.img"},
        {"..\\..\\fonts\\VENT_MSG.FNT", false, instalacion / "fonts/vent_msg.fnt"},
        {"..\\" + nombre_fuera + "\\fuente.fnt", false, trabajo / (nombre_fuera + "/fuente.fnt")},
        {"..", false, trabajo.ruta},
        {"C:\\", false, trabajo.ruta},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(dos_ruta(c.dos.c_str(), c.para_crear), c.esperada) << c.dos;

    // La letra que sube sale de la instalacion, y la de fuera no se lee.
    FILE* f = dos_fopen("..\\..\\fonts\\vent_msg.fnt", "rb");
    ASSERT_NE(f, nullptr);
    char b[32] = {};
    EXPECT_EQ(fread(b, 1, sizeof b, f), 15u);
    fclose(f);
    EXPECT_EQ(dos_fopen(("..\\" + nombre_fuera + "\\fuente.fnt").c_str(), "rb"), nullptr);
    EXPECT_EQ(dos_access(("../" + nombre_fuera + "/fuente.fnt").c_str(), 0), -1);

    // Cada servicio: crea, cambia de nombre, borra, crea directorios y busca dentro.
    std::string junto = "..\\" + nombre_fuera + "-junto";
    f = dos_fopen((junto + ".txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_TRUE(existe(trabajo / (nombre_fuera + "-junto.txt")));
    EXPECT_EQ(dos_rename((junto + ".txt").c_str(), "..\\..\\renom.txt"), 0);
    EXPECT_TRUE(existe(trabajo / "renom.txt"));
    EXPECT_EQ(dos_mkdir((junto + "-dir").c_str()), 0);
    EXPECT_TRUE(existe(trabajo / (nombre_fuera + "-junto-dir")));
    auto busca = [](const char* patron) {
        std::string r;
        ffblk b;
        b.ff_estado = nullptr;
        for (int k = findfirst(patron, &b, 0); k == 0; k = findnext(&b))
            r += std::string(b.ff_name) + " ";
        return r;
    };
    EXPECT_EQ(busca("..\\..\\*.txt"), "RENOM.TXT ");
    EXPECT_EQ(busca(("..\\" + nombre_fuera + "\\*.*").c_str()), "");
    EXPECT_EQ(dos_remove(("..\\" + nombre_fuera + "\\fuente.fnt").c_str()), -1);
    EXPECT_EQ(dos_remove("\\..\\renom.txt"), 0);

    // Nada se creo ni se borro fuera.
    EXPECT_EQ(lee_fichero(fuera / "fuente.fnt"), "de fuera");
    for (const char* sobra : {"/fuera.txt", "-junto.txt", "-junto-dir", "/../renom.txt"})
        EXPECT_FALSE(existe(fuera.ruta + sobra)) << sobra;
}

// Donde se escribiria una ruta: un enlace del usuario dentro del directorio de trabajo vale; uno
// que lleva fuera, o roto, no. Y cuando dos rutas son el mismo fichero.
TEST_F(Arboles, DestinoDeUnaRutaYMismoFichero) {
    DirTemporal fuera;
    escribe_fichero(fuera / "ajeno.txt", "ajeno");
    auto enlaza = [](const std::string& a, const std::string& desde) {
        ASSERT_EQ(symlink(a.c_str(), desde.c_str()), 0) << desde;
    };
    enlaza("DATOS/Alum.DBF", trabajo / "registro");
    enlaza("DATOS", trabajo / "mis_datos");
    enlaza(fuera / "ajeno.txt", trabajo / "ajeno.txt");
    enlaza(fuera.ruta, trabajo / "afuera");
    enlaza(fuera / "no_existe.txt", trabajo / "roto.txt");
    enlaza("../" + fuera.ruta.substr(fuera.ruta.rfind('/') + 1), trabajo / "DATOS/sube");
    ASSERT_EQ(link((trabajo / "DATOS/Alum.DBF").c_str(), (trabajo / "copia.dbf").c_str()), 0);

    struct Caso {
        const char* dos;
        int destino;
    } casos[] = {
        {"lista.txt", DOS_NUEVO},
        {"datos\\lista.txt", DOS_NUEVO},
        {"datos\\alum.dbf", DOS_FICHERO},
        {"registro", DOS_FICHERO},
        {"mis_datos\\lista.txt", DOS_NUEVO},
        {"datos", DOS_DIRECTORIO},
        {"MIS_DATOS", DOS_DIRECTORIO},
        {"", DOS_DIRECTORIO},
        {"..\\", DOS_DIRECTORIO},
        {"C:", DOS_DIRECTORIO},
        {"ajeno.txt", DOS_FUERA},
        {"afuera\\lista.txt", DOS_FUERA},
        {"AFUERA", DOS_FUERA},
        {"roto.txt", DOS_FUERA},
        {"datos\\sube\\lista.txt", DOS_FUERA},
        {"no\\existe\\lista.txt", DOS_NUEVO},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(dos_destino(c.dos), c.destino) << c.dos;

    struct Par {
        const char *a, *b;
        bool mismo;
    } pares[] = {
        {"datos\\alum.dbf", "DATOS\\ALUM.DBF", true},
        {"C:\\datos\\..\\datos\\.\\alum.dbf", "datos/alum.dbf", true},
        {"registro", "datos\\alum.dbf", true},
        {"mis_datos\\alum.dbf", "datos\\alum.dbf", true},
        {"copia.dbf", "datos\\alum.dbf", true},
        {"systm\\alummp.img", "SYSTM\\ALUMMP.IMG", true}, // solo en la instalacion
        {"datos\\lista.txt", "datos\\lista.txt", true},   // aunque no exista
        {"datos\\comun.cfg", "datos\\alum.dbf", false},
        {"datos\\lista.txt", "datos\\alum.dbf", false},
        {"alum.dbf", "datos\\alum.dbf", false},
    };
    for (const Par& p : pares)
        EXPECT_EQ(dos_mismo_fichero(p.a, p.b), p.mismo) << p.a << " " << p.b;
    EXPECT_EQ(lee_fichero(fuera / "ajeno.txt"), "ajeno");
}
