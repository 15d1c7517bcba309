// El cuarto sistema/ solo: ficheros por desplazamiento, sincronizacion, proyeccion, flujos
// propios, rutas, cerrojo, ordenes lanzadas, terminal y reloj.
#include "sistema.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Checks the sis_ functions against real files, pipes, locks, child processes and a
// pseudo-terminal, often comparing their answers with a direct POSIX call or plain stdio. Tests
// that need paths of their own build a Temporal, whose directory goes away with the object, even
// when an ASSERT leaves the test early. The process tests follow one path: launch, feed the input,
// close it so the command sees the end, then wait for its result. Some tests change state shared
// by the whole process, such as the current directory, environment variables or the time zone, and
// put it back before they finish. Checks on errno come straight after the call that set it,
// because a later call could overwrite it.
struct Temporal {
    std::string ruta;
    Temporal() {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char plantilla[] = "/tmp/alumnos-sistema-XXXXXX";
        ruta = mkdtemp(plantilla);
    }
    // rm removes symbolic links themselves without following them, so tests may plant links to
    // /dev/zero or to other directories and the targets stay. The quotes keep the path as a single
    // word for the shell.
    ~Temporal() { std::system(("rm -rf '" + ruta + "'").c_str()); }
    // Returns a temporary string, so a c_str() taken from it is valid only until the end of the
    // full expression that uses it.
    std::string operator/(const std::string& rel) const { return ruta + "/" + rel; }
};

void escribe_fichero(const std::string& ruta, const std::string& texto) {
    FILE* f = fopen(ruta.c_str(), "wb");
    // A fatal assertion returns from this helper only. The test that called it carries on, though
    // it is already marked as failed.
    ASSERT_NE(f, nullptr);
    fwrite(texto.data(), 1, texto.size(), f);
    fclose(f);
}

std::string lee_fichero(const std::string& ruta) {
    std::string r;
    FILE* f = fopen(ruta.c_str(), "rb");
    // A file that cannot be opened gives the same empty string as an empty one.
    if (!f) return r;
    char b[4096];
    size_t n;
    while ((n = fread(b, 1, sizeof b, f)) > 0)
        r.append(b, n);
    fclose(f);
    return r;
}

// El cerrojo lo suelta el sistema cuando el proceso acaba; la prueba lo suelta antes cerrandolo.
void suelta(Cerrojo& c) {
    if (c.fd >= 0) close(c.fd);
    // With -1 here a second call does nothing. Otherwise it could close an unrelated descriptor
    // that had since received the same number.
    c.fd = -1;
}

// Si hay algo que leer (o el final) en fd antes de ms milisegundos.
bool hay_entrada(int fd, int ms) {
    struct pollfd p = {fd, POLLIN, 0};
    // poll also returns a positive value on hang-up, which is how the end of input counts as
    // something to read. Zero milliseconds asks without waiting, and a failed poll (-1) counts as
    // nothing.
    return poll(&p, 1, ms) > 0;
}

} // namespace

TEST(SistemaFicheros, LeeYEscribeEnSuSitioSinMoverLaPosicion) {
    Temporal t;
    escribe_fichero(t / "f", "0123456789");
    int fd = sis_abre(t / "f", SIS_LEER_ESCRIBIR);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(sis_escribe_en(fd, "ab", 2, 3));
    // Escribir pasado el final alarga el fichero.
    EXPECT_TRUE(sis_escribe_en(fd, "Z", 1, 12));
    // Ten digits fill offsets 0 to 9, the jump to 12 leaves offsets 10 and 11 as zero bytes, and Z
    // sits at 12, giving 13.
    EXPECT_EQ(sis_longitud(fd), 13);
    char b[4] = {0};
    struct Caso {
        int64_t desp;
        size_t n;
        bool bien;
        const char* esperado;
    };
    // A read is all or nothing: asking for 2 bytes at 12 finds only one, so it must report failure
    // and not a short count. The read at 11 takes one zero byte of the gap and then Z.
    const Caso casos[] = {
        {0, 3, true, "012"},  {3, 3, true, "ab5"},
        {11, 2, true, "\0Z"}, {12, 2, false, ""}, // falta un byte
        {13, 1, false, ""},                       // en el final
        {-1, 1, false, ""},
    };
    for (const Caso& c : casos) {
        // Clears what the previous case left, so old bytes cannot pass for a correct read.
        memset(b, 0, sizeof b);
        EXPECT_EQ(sis_lee_en(fd, b, c.n, c.desp), c.bien) << c.desp;
        if (c.bien) {
            // Both strings are built with an explicit length because one expected value starts
            // with a zero byte, where a plain C string would end.
            EXPECT_EQ(std::string(b, c.n), std::string(c.esperado, c.n)) << c.desp;
        }
    }
    // La posicion de lectura seguida no se ha movido.
    EXPECT_EQ(sis_lee(fd, b, 2), 2);
    EXPECT_EQ(std::string(b, 2), "01");
    EXPECT_TRUE(sis_trunca(fd, 4));
    EXPECT_EQ(sis_longitud(fd), 4);
    EXPECT_FALSE(sis_trunca(fd, -1));
    EXPECT_TRUE(sis_cierra(fd));
    // Cutting to 4 keeps 012 and the a written at offset 3, and drops the b. The refused negative
    // length must have changed nothing.
    EXPECT_EQ(lee_fichero(t / "f"), "012a");
}

TEST(SistemaFicheros, AbreSegunElModo) {
    Temporal t;
    escribe_fichero(t / "hay", "x");
    EXPECT_LT(sis_abre(t / "falta", SIS_SOLO_LEER), 0);
    EXPECT_EQ(errno, ENOENT);
    // Opening to read and write does not create a missing file; that is left to SIS_CREAR_NUEVO.
    EXPECT_LT(sis_abre(t / "falta", SIS_LEER_ESCRIBIR), 0);
    // Crear uno nuevo nunca pisa uno que ya esta.
    EXPECT_LT(sis_abre(t / "hay", SIS_CREAR_NUEVO), 0);
    EXPECT_EQ(errno, EEXIST);
    int fd = sis_abre(t / "nuevo", SIS_CREAR_NUEVO);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(sis_escribe_todo(fd, "hola", 4));
    EXPECT_TRUE(sis_cierra(fd));
    EXPECT_EQ(lee_fichero(t / "nuevo"), "hola");
    fd = sis_abre(t / "hay", SIS_SOLO_LEER);
    ASSERT_GE(fd, 0);
    // The descriptor was opened for reading only, so the write has to be reported as failed and
    // not silently lost.
    EXPECT_FALSE(sis_escribe_todo(fd, "y", 1));
    sis_cierra(fd);
}

TEST(SistemaFicheros, SincronizaFicherosYDirectorios) {
    Temporal t;
    int fd = sis_abre(t / "nuevo", SIS_CREAR_NUEVO);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(sis_escribe_todo(fd, "dato", 4));
    EXPECT_TRUE(sis_sincroniza(fd));
    // The name of a new file is stored in its directory, so syncing the file's data alone does not
    // promise that the name survives a crash.
    EXPECT_TRUE(sis_sincroniza_directorio(t.ruta));
    // Closed on purpose before the next sync, which must then fail with EBADF. Nothing may open a
    // descriptor in between, or the number could be valid again.
    sis_cierra(fd);
    // Lo que no se puede llevar al disco lo dice.
    EXPECT_FALSE(sis_sincroniza(fd));
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(sis_sincroniza_directorio(t / "no-existe"));
    EXPECT_FALSE(sis_sincroniza_directorio(t / "nuevo")); // un fichero no es un directorio
}

TEST(SistemaFicheros, LaProyeccionEscribeEnElFichero) {
    Temporal t;
    escribe_fichero(t / "f", "abcdef");
    int fd = sis_abre(t / "f", SIS_LEER_ESCRIBIR);
    ASSERT_GE(fd, 0);
    // A mapping of zero bytes is not possible, so callers get null for an empty file and must be
    // ready for it.
    EXPECT_EQ(sis_proyecta(fd, 0), nullptr);
    char* m = sis_proyecta(fd, 6);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(std::string(m, 6), "abcdef");
    m[1] = 'X';
    sis_suelta_proyeccion(m, 6);
    sis_cierra(fd);
    // The change made through memory is read back by ordinary stdio after unmapping, which shows
    // that the mapping is shared with the file. A private one would leave abcdef.
    EXPECT_EQ(lee_fichero(t / "f"), "aXcdef");
    // Un descriptor solo de lectura no se proyecta para escribir: se lee por tramos.
    fd = sis_abre(t / "f", SIS_SOLO_LEER);
    EXPECT_EQ(sis_proyecta(fd, 6), nullptr);
    sis_cierra(fd);
}

namespace {

// Backing store for a custom stream. pos moves with reads and seeks only, since writes go to the
// end of bytes whatever pos says; cerrado records that the close callback ran.
struct Memoria {
    std::string bytes;
    size_t pos = 0;
    bool cerrado = false;
};

int64_t mem_lee(void* d, char* buf, size_t n) {
    Memoria* m = static_cast<Memoria*>(d);
    // pos must not be past the end, because the subtraction is unsigned and would wrap to a huge
    // count. At the end k is 0, which stdio takes as end of file.
    size_t k = std::min(n, m->bytes.size() - m->pos);
    memcpy(buf, m->bytes.data() + m->pos, k);
    m->pos += k;
    return int64_t(k);
}
int64_t mem_escribe(void* d, const char* buf, size_t n) {
    static_cast<Memoria*>(d)->bytes.append(buf, n);
    return int64_t(n);
}
int mem_busca(void* d, int64_t* pos, int desde) {
    Memoria* m = static_cast<Memoria*>(d);
    // pos comes in as an offset and goes out as the new absolute position. Any origin other than
    // SEEK_SET or SEEK_CUR, so SEEK_END too, becomes -1 and is refused.
    int64_t nueva = desde == SEEK_SET ? *pos : desde == SEEK_CUR ? int64_t(m->pos) + *pos : -1;
    // Refuses before touching m->pos, so a failed seek leaves the position as it was.
    if (nueva < 0) return -1;
    m->pos = size_t(nueva);
    *pos = nueva;
    return 0;
}
int mem_cierra(void* d) {
    static_cast<Memoria*>(d)->cerrado = true;
    return 0;
}

} // namespace

TEST(SistemaFicheros, FlujoDeFuncionesPropias) {
    Memoria m;
    FuncionesFlujo fn = {mem_lee, mem_escribe, mem_busca, mem_cierra};
    FILE* f = sis_flujo_propio(&m, "w+", fn);
    ASSERT_NE(f, nullptr);
    fprintf(f, "linea %d\n", 7);
    // stdio holds the text in its own buffer; without the flush mem_escribe might not have run yet
    // and bytes could still be empty.
    fflush(f);
    EXPECT_EQ(m.bytes, "linea 7\n");
    // In "linea 7" the five letters and the space take offsets 0 to 5, so offset 6 is the digit.
    ASSERT_TRUE(sis_situa_flujo(f, 6, SEEK_SET));
    EXPECT_EQ(sis_posicion_flujo(f), 6);
    EXPECT_EQ(fgetc(f), '7');
    EXPECT_EQ(fclose(f), 0);
    EXPECT_TRUE(m.cerrado);

    // Solo escritura: leer falla, cerrar no pide nada.
    Memoria s;
    FuncionesFlujo solo = {nullptr, mem_escribe, nullptr, nullptr};
    // The mode allows both reading and writing, so the failed read below comes from the null read
    // function and not from the mode.
    f = sis_flujo_propio(&s, "r+", solo);
    ASSERT_NE(f, nullptr);
    // Without a buffer the text reaches mem_escribe straight away. setvbuf has to come before any
    // other operation on the stream.
    setvbuf(f, nullptr, _IONBF, 0);
    EXPECT_EQ(fgetc(f), EOF);
    // fgetc returns EOF both for an error and for the end of the data; ferror tells that this was
    // an error.
    EXPECT_TRUE(ferror(f));
    clearerr(f);
    EXPECT_GE(fputs("xy", f), 0);
    fclose(f);
    EXPECT_EQ(s.bytes, "xy");
}

TEST(SistemaRutas, InfoListaYCambiosDeNombre) {
    Temporal t;
    ASSERT_TRUE(sis_crea_directorio(t / "d"));
    EXPECT_FALSE(sis_crea_directorio(t / "d"));
    escribe_fichero(t / "d/uno", "12345");
    escribe_fichero(t / "d/.oculto", "");
    // The target is relative, so it is resolved from the directory holding the link, d, and not
    // from the current directory.
    ASSERT_EQ(symlink("uno", (t / "d/enlace").c_str()), 0);

    std::vector<std::string> nombres;
    ASSERT_TRUE(sis_lista_directorio(t / "d", nombres));
    // Directory order is not defined, so the names are sorted before comparing. The expected list
    // has the hidden file but neither "." nor "..".
    std::sort(nombres.begin(), nombres.end());
    EXPECT_EQ(nombres, (std::vector<std::string>{".oculto", "enlace", "uno"}));
    EXPECT_FALSE(sis_lista_directorio(t / "d/uno", nombres));

    InfoFichero info;
    ASSERT_TRUE(sis_info(t / "d/uno", info));
    EXPECT_TRUE(info.normal);
    EXPECT_FALSE(info.directorio);
    EXPECT_EQ(info.longitud, 5);
    struct stat st;
    stat((t / "d/uno").c_str(), &st);
    EXPECT_EQ(info.modificado, int64_t(st.st_mtime));
    // info is reused from the file before, so this also checks that both flags are rewritten and
    // not left from the last call.
    ASSERT_TRUE(sis_info(t / "d", info));
    EXPECT_TRUE(info.directorio);
    EXPECT_FALSE(info.normal);
    EXPECT_FALSE(sis_info(t / "nada", info));
    EXPECT_TRUE(sis_es_directorio(t / "d"));
    EXPECT_FALSE(sis_es_directorio(t / "d/uno"));
    EXPECT_TRUE(sis_existe(t / "d/enlace"));
    EXPECT_TRUE(sis_es_enlace(t / "d/enlace"));
    EXPECT_FALSE(sis_es_enlace(t / "d/uno"));

    // The paths differ as text, one going through a link and the other through "..", so the answer
    // has to come from the file reached and not from comparing names.
    EXPECT_TRUE(sis_mismo_fichero(t / "d/enlace", t / "d/../d/uno"));
    EXPECT_FALSE(sis_mismo_fichero(t / "d/uno", t / "d/.oculto"));
    // The temporary directory may itself lie behind a link, so the expected path is built on its
    // resolved form.
    std::string real = sis_ruta_real(t.ruta);
    EXPECT_EQ(sis_ruta_real(t / "d/./enlace"), real + "/d/uno");
    EXPECT_EQ(sis_ruta_real(t / "nada"), "");
    EXPECT_TRUE(sis_es_absoluta(real));
    EXPECT_FALSE(sis_es_absoluta("datos/alum.dbf"));
    EXPECT_FALSE(sis_es_absoluta(""));

    EXPECT_TRUE(sis_permite(t / "d/uno", true, true));
    // With both flags off the only thing left to ask is whether the path exists, as the next check
    // on a missing one shows.
    EXPECT_TRUE(sis_permite(t / "d/uno", false, false));
    EXPECT_FALSE(sis_permite(t / "nada", false, false));

    // The link still points to the name uno, which this rename takes away; that is what breaks it
    // for the checks below.
    EXPECT_TRUE(sis_renombra(t / "d/uno", t / "d/dos"));
    EXPECT_FALSE(sis_existe(t / "d/uno"));
    // El enlace queda roto: no lleva a nada, pero sigue ahi.
    EXPECT_FALSE(sis_existe(t / "d/enlace"));
    EXPECT_TRUE(sis_es_enlace(t / "d/enlace"));
    EXPECT_TRUE(sis_borra(t / "d/dos"));
    EXPECT_FALSE(sis_borra(t / "d/dos"));
    EXPECT_EQ(errno, ENOENT);
}

TEST(SistemaRutas, DirectoriosDelUsuarioYDelPrograma) {
    std::string antes = sis_directorio_actual();
    Temporal t;
    ASSERT_TRUE(sis_cambia_directorio(t.ruta));
    // The system reports the current directory with links resolved, hence the comparison with the
    // real path.
    EXPECT_EQ(sis_directorio_actual(), sis_ruta_real(t.ruta));
    EXPECT_FALSE(sis_cambia_directorio(t / "nada"));
    // Has to go back before t is destroyed, or the process would be left standing in a deleted
    // directory.
    ASSERT_TRUE(sis_cambia_directorio(antes));

    // El ejecutable de esta prueba esta en el directorio que se da.
    std::string d = sis_directorio_ejecutable();
    ASSERT_FALSE(d.empty());
    // Depends on the name of the test binary: renaming it in the build makes this check fail.
    EXPECT_TRUE(sis_existe(d + "/prueba_plataforma_sistema"));

    // Saved before the cases overwrite both variables. An empty string stands for a variable that
    // was not set.
    std::string xdg = sis_entorno("XDG_DATA_HOME"), home = sis_entorno("HOME");
    struct Caso {
        const char* xdg; // nullptr: sin la variable
        const char* home;
        const char* esperado;
    };
    const Caso casos[] = {
        {"/datos/xdg", "/casa", "/datos/xdg"},
        {"relativo", "/casa", "/casa/.local/share"}, // una ruta relativa no vale
        {nullptr, "/casa", "/casa/.local/share"},
        {nullptr, nullptr, "./.local/share"},
    };
    for (const Caso& c : casos) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        if (c.home)
            setenv("HOME", c.home, 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(sis_directorio_datos(), c.esperado);
    }
    // The last case removed HOME, and a missing variable reads as an empty string. Both variables
    // are unset at this point, so only non-empty saved values need putting back.
    EXPECT_EQ(sis_entorno("HOME"), "");
    if (!xdg.empty()) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    if (!home.empty()) setenv("HOME", home.c_str(), 1);
}

TEST(SistemaDisco, EspacioEnSesentaYCuatroBits) {
    Temporal t;
    int64_t libres = -1, total = -1;
    ASSERT_TRUE(sis_espacio(t.ruta, libres, total));
    struct statvfs sv;
    ASSERT_EQ(statvfs(t.ruta.c_str(), &sv), 0);
    // f_blocks and f_bavail are counted in units of f_frsize; f_bsize is the fallback when that
    // field is zero. The 64-bit type keeps the products from overflowing: 2097152 blocks of 4096
    // bytes already make 8589934592.
    uint64_t bloque = sv.f_frsize ? sv.f_frsize : sv.f_bsize;
    EXPECT_EQ(total, int64_t(sv.f_blocks * bloque));
    // Lo libre cambia entre las dos llamadas si otro escribe; de poco.
    EXPECT_NEAR(double(libres), double(sv.f_bavail * bloque), 64.0 * 1024 * 1024);
    EXPECT_LE(libres, total);
    EXPECT_FALSE(sis_espacio(t / "nada", libres, total));
    // A failed query must not leave the figure of the previous call behind, as a caller could take
    // it for real free space.
    EXPECT_EQ(libres, 0);
}

TEST(SistemaCerrojo, ExclusivoYLibreCuandoSuDuenoMuere) {
    Temporal t;
    const std::string f = t / "cerrojo";
    Cerrojo c;
    DuenoCerrojo dueno;
    ASSERT_EQ(sis_toma_cerrojo(f, "alumnos-datos importa", c, dueno), CERROJO_TOMADO);
    // Otra apertura, aunque sea de este mismo proceso, lo encuentra ocupado, y sabe quien lo tiene.
    Cerrojo otro;
    EXPECT_EQ(sis_toma_cerrojo(f, "alumnos", otro, dueno), CERROJO_OCUPADO);
    EXPECT_EQ(dueno.proceso, int(getpid()));
    EXPECT_EQ(dueno.quien, "alumnos-datos importa");
    // A refused attempt leaves no descriptor in the Cerrojo, so there is nothing to release and
    // nothing leaked.
    EXPECT_EQ(otro.fd, -1);
    suelta(c);
    EXPECT_EQ(c.fd, -1);
    ASSERT_EQ(sis_toma_cerrojo(f, "alumnos", otro, dueno), CERROJO_TOMADO);
    suelta(otro);

    // Un hijo lo toma y muere con SIGKILL: el sistema lo suelta.
    int aviso[2];
    ASSERT_EQ(pipe(aviso), 0);
    // Both locks are released before forking, so the child inherits no descriptor that holds one
    // and has to take the lock by itself.
    pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        Cerrojo h;
        DuenoCerrojo d;
        // The byte tells the parent that the attempt is over and how it went, so the parent never
        // asks for the lock too early. pause then keeps the child alive holding it.
        char r = sis_toma_cerrojo(f, "alumnos", h, d) == CERROJO_TOMADO ? 'S' : 'N';
        if (write(aviso[1], &r, 1) != 1) _exit(1);
        pause();
        // _exit skips destructors and exit handlers; a normal exit path could remove the temporary
        // directory while the parent still uses it.
        _exit(0);
    }
    // With its own write end closed, the parent's read returns 0 if the child dies without
    // writing, instead of blocking for good.
    close(aviso[1]);
    char r = 0;
    ASSERT_EQ(read(aviso[0], &r, 1), 1);
    close(aviso[0]);
    EXPECT_EQ(r, 'S');
    EXPECT_EQ(sis_toma_cerrojo(f, "alumnos", c, dueno), CERROJO_OCUPADO);
    EXPECT_EQ(dueno.proceso, int(hijo));
    kill(hijo, SIGKILL);
    // Waits until the child is really dead. kill only sends the signal, so trying the lock right
    // after it could still find it taken.
    waitpid(hijo, nullptr, 0);
    EXPECT_EQ(sis_toma_cerrojo(f, "alumnos", c, dueno), CERROJO_TOMADO);
    suelta(c);

    // A missing directory is a failure with its errno, kept apart from CERROJO_OCUPADO so the user
    // is not told that somebody else has the lock.
    EXPECT_EQ(sis_toma_cerrojo(t / "nada/cerrojo", "alumnos", c, dueno), CERROJO_FALLO);
    EXPECT_EQ(errno, ENOENT);
}

TEST(SistemaCerrojo, NuncaEscribeAtravesDeUnEnlaceNiEnLoQueNoEsSuyo) {
    Temporal t;
    const std::string fuera = t / "fuera.txt", original = "no se toca\n";
    { std::ofstream(fuera) << original; }
    ASSERT_EQ(mkfifo((t / "tuberia").c_str(), 0600), 0);
    struct Caso {
        const char* que;
        // Puts the obstacle at the path where the lock file is about to be created.
        std::function<void(const std::string&)> planta;
        int error;
    } casos[] = {
        {"enlace simbolico",
         [&](const std::string& c) { ASSERT_EQ(symlink(fuera.c_str(), c.c_str()), 0); },
         SIS_ERROR_ENLACE},
        {"enlace roto",
         [&](const std::string& c) { ASSERT_EQ(symlink((t / "no-hay").c_str(), c.c_str()), 0); },
         SIS_ERROR_ENLACE},
        {"enlace duro", [&](const std::string& c) { ASSERT_EQ(link(fuera.c_str(), c.c_str()), 0); },
         SIS_ERROR_ENLACE},
        {"tuberia",
         [&](const std::string& c) { ASSERT_EQ(symlink((t / "tuberia").c_str(), c.c_str()), 0); },
         SIS_ERROR_ENLACE},
        {"tuberia en su sitio",
         [&](const std::string& c) { ASSERT_EQ(mkfifo(c.c_str(), 0600), 0); }, SIS_ERROR_NO_NORMAL},
        {"directorio", [&](const std::string& c) { ASSERT_EQ(mkdir(c.c_str(), 0700), 0); }, EISDIR},
    };
    int i = 0;
    for (const Caso& caso : casos) {
        // Each case gets a new name, since planting over an obstacle left by the previous one
        // would fail.
        std::string c = t / ("cerrojo" + std::to_string(i++));
        caso.planta(c);
        Cerrojo k;
        DuenoCerrojo d;
        EXPECT_EQ(sis_toma_cerrojo(c, "alumnos", k, d), CERROJO_FALLO) << caso.que;
        EXPECT_EQ(errno, caso.error) << caso.que;
        // The SIS_ERROR_ codes travel in errno like the system's own, so they also need a text.
        EXPECT_FALSE(sis_texto_error(errno).empty());
    }
    std::ifstream l(fuera);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string leido((std::istreambuf_iterator<char>(l)), std::istreambuf_iterator<char>());
    EXPECT_EQ(leido, original);
    // Opening for creation through the broken link would have made its target appear here.
    EXPECT_FALSE(sis_existe(t / "no-hay"));
    // Uno nuevo es solo del usuario.
    Cerrojo k;
    DuenoCerrojo d;
    ASSERT_EQ(sis_toma_cerrojo(t / "nuevo", "alumnos", k, d), CERROJO_TOMADO);
    struct stat st;
    ASSERT_EQ(stat((t / "nuevo").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    suelta(k);
}

TEST(SistemaProcesos, EstadoSenalYErroresDeLaOrden) {
    Temporal t;
    // Some commands die before reading, and writing to a pipe without a reader normally raises
    // SIGPIPE, which would kill the test itself. After this call the write just fails.
    sis_errores_sin_senales();
    struct Caso {
        const char* orden;
        int estado;
        int senal; // 0: acabo sin senal
        const char* errores;
    };
    // Exit status and signal exclude each other, so a command killed by a signal reports status 0.
    // Shells use 127 for a command not found; their wording varies, so nullptr asks only that the
    // message name the command.
    const Caso casos[] = {
        {"cat >/dev/null", 0, 0, ""},
        {"cat >/dev/null; echo 'sin papel' >&2; exit 3", 3, 0, "sin papel\n"},
        {"kill -TERM $$", 0, SIGTERM, ""},
        {"kill -KILL $$", 0, SIGKILL, ""},
        {"no-existe-esta-orden-", 127, 0, nullptr}, // el interprete dice por que
    };
    for (const Caso& c : casos) {
        Proceso p;
        // The cases share this path. The third expects it empty after the second wrote "sin
        // papel", so each launch has to start the file afresh.
        std::string errores = t / "errores";
        ASSERT_TRUE(sis_lanza(c.orden, errores, p)) << c.orden;
        EXPECT_GT(p.id, 0);
        EXPECT_GE(p.entrada, 0);
        sis_escribe_todo(p.entrada, "hola\n", 5); // puede fallar si ya murio
        // cat ends only when its input does; with the pipe still open the wait below would run out
        // of time.
        sis_cierra_entrada(p);
        EXPECT_EQ(p.entrada, -1);
        FinProceso fin;
        ASSERT_TRUE(sis_espera(p, 10000, fin)) << c.orden;
        EXPECT_EQ(p.id, -1);
        EXPECT_EQ(fin.por_senal, c.senal != 0) << c.orden;
        EXPECT_EQ(fin.senal, c.senal) << c.orden;
        EXPECT_EQ(fin.estado, c.estado) << c.orden;
        std::string e = lee_fichero(errores);
        if (c.errores)
            EXPECT_EQ(e, c.errores) << c.orden;
        else
            EXPECT_NE(e.find("no-existe-esta-orden-"), std::string::npos) << e;
    }
}

TEST(SistemaProcesos, UnaOrdenQueDejaDeLeerDaUnErrorDeEscritura) {
    sis_errores_sin_senales();
    Proceso p;
    ASSERT_TRUE(sis_lanza("head -c 1 >/dev/null", "", p));
    std::string mucho(1 << 16, 'x');
    bool fallo = false;
    // Data may go into the pipe until head has exited, so a few writes can succeed before one
    // fails. The limit of 1000 rounds keeps the test from looping for ever if the error never
    // comes.
    for (int i = 0; i < 1000 && !fallo; i++)
        fallo = !sis_escribe_todo(p.entrada, mucho.data(), mucho.size());
    EXPECT_TRUE(fallo);
    EXPECT_EQ(errno, EPIPE);
    sis_cierra_entrada(p);
    FinProceso fin;
    ASSERT_TRUE(sis_espera(p, 10000, fin));
    // Only the writer sees an error; head read its byte and ended normally.
    EXPECT_EQ(fin.estado, 0);
}

TEST(SistemaProcesos, LoQueLaOrdenNoLeyoSeCuentaYAcabarNoLaRecoge) {
    // 100 bytes are sent to each command: cat takes them all, sleep reads none and leaves 100, and
    // dd makes one read of 30 and leaves 70.
    struct Caso {
        const char* orden;
        int64_t sin_leer; // lo que queda en la tuberia cuando acaba
        int estado;
    } casos[] = {
        {"cat >/dev/null; exit 3", 0, 3},
        {"sleep 0.1", 100, 0},
        {"dd bs=30 count=1 of=/dev/null 2>/dev/null", 70, 0}, // una sola lectura
    };
    for (const Caso& c : casos) {
        Proceso p;
        ASSERT_TRUE(sis_lanza(c.orden, "", p)) << c.orden;
        ASSERT_TRUE(sis_escribe_todo(p.entrada, std::string(100, 'x').data(), 100));
        // Hasta que lo ha leido todo o ha acabado; cat acaba cuando se le cierra la entrada.
        while (!sis_ha_acabado(p) && sis_sin_leer(p) != 0)
            sis_duerme(1);
        // Only cat needs the end of input to finish. For the others the pipe stays open, because
        // the unread count is asked for after they end and becomes -1 once the input is closed.
        if (c.sin_leer == 0) sis_cierra_entrada(p);
        FinProceso fin;
        // The loop may already have seen the end through sis_ha_acabado, yet the status must still
        // be here to collect. A limit of -1 waits as long as needed.
        EXPECT_TRUE(sis_espera(p, -1, fin)) << c.orden;
        EXPECT_EQ(fin.estado, c.estado) << c.orden;
        if (c.sin_leer > 0) {
            EXPECT_TRUE(sis_ha_acabado(p));
            EXPECT_EQ(sis_sin_leer(p), c.sin_leer) << c.orden;
        }
        sis_cierra_entrada(p);
        EXPECT_EQ(sis_sin_leer(p), -1);
    }
    // Un temporal nuevo cada vez, vacio y solo del usuario.
    std::string a = sis_crea_temporal("alumnos-prueba"), b = sis_crea_temporal("alumnos-prueba");
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    InfoFichero info;
    ASSERT_TRUE(sis_info(a, info));
    EXPECT_TRUE(info.normal);
    EXPECT_EQ(info.longitud, 0);
    EXPECT_TRUE(sis_permite(a, true, true));
    EXPECT_TRUE(sis_borra(a) && sis_borra(b));
}

TEST(SistemaProcesos, EsperaConLimiteYTermina) {
    Proceso p;
    ASSERT_TRUE(sis_lanza("sleep 30", "", p));
    FinProceso fin;
    int64_t antes = sis_milisegundos();
    // A limit of 0 asks once and returns. Neither this nor the 50 ms wait may give up the process,
    // so p.id stays positive and can be ended later.
    EXPECT_FALSE(sis_espera(p, 0, fin));
    EXPECT_FALSE(sis_espera(p, 50, fin));
    int64_t paso = sis_milisegundos() - antes;
    EXPECT_GE(paso, 50);
    // A wide margin for a loaded machine, yet far below the 30 seconds that waiting for the
    // command itself would take.
    EXPECT_LT(paso, 5000);
    EXPECT_GT(p.id, 0);
    sis_termina(p);
    ASSERT_TRUE(sis_espera(p, 10000, fin));
    EXPECT_TRUE(fin.por_senal);
    EXPECT_EQ(fin.senal, SIGTERM);
    // Sin proceso no hay nada que esperar.
    EXPECT_TRUE(sis_espera(p, 1000, fin));

    std::string path = sis_entorno("PATH");
    EXPECT_TRUE(sis_hay_orden("sh"));
    EXPECT_FALSE(sis_hay_orden("no-existe-esta-orden-"));
    // sh exists on the machine, so not finding it now shows that the search follows PATH. PATH is
    // put back at once because later tests launch commands.
    setenv("PATH", "/nada", 1);
    EXPECT_FALSE(sis_hay_orden("sh"));
    setenv("PATH", path.c_str(), 1);
}

namespace {

// Ejecuta sis_lee_tecla en un hijo con la entrada dada; devuelve lo que leyo.
int tecla_en_hijo(int entrada) {
    pid_t hijo = fork();
    if (hijo == 0) {
        // Replacing descriptor 0 in a child leaves the test process's own standard input alone.
        dup2(entrada, 0);
        int t = sis_lee_tecla();
        // An exit status carries only 8 bits, so 255 stands for a negative result and any other
        // value is the key itself.
        _exit(t < 0 ? 255 : t);
    }
    int st = 0;
    waitpid(hijo, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

} // namespace

TEST(SistemaTerminal, UnaTeclaSinEcoNiIntro) {
    // Sin terminal vuelve al momento, aunque haya bytes.
    int t[2];
    ASSERT_EQ(pipe(t), 0);
    // The bytes are there to be read, so a result of 255 comes from the input not being a
    // terminal. They must still be in the pipe afterwards.
    ASSERT_EQ(write(t[1], "a\n", 2), 2);
    EXPECT_EQ(tecla_en_hijo(t[0]), 255);
    EXPECT_FALSE(sis_es_terminal(t[0]));
    EXPECT_TRUE(hay_entrada(t[0], 0));
    close(t[0]);
    close(t[1]);

    // The test holds the master side, acting as keyboard and screen, and the child reads from the
    // slave. O_NOCTTY stops either side from becoming the controlling terminal of the test.
    int amo = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(amo, 0);
    ASSERT_EQ(grantpt(amo), 0);
    // The slave side cannot be opened until the pair has been unlocked.
    ASSERT_EQ(unlockpt(amo), 0);
    int esclavo = open(ptsname(amo), O_RDWR | O_NOCTTY);
    ASSERT_GE(esclavo, 0);
    EXPECT_TRUE(sis_es_terminal(esclavo));
    EXPECT_FALSE(hay_entrada(esclavo, 10));
    pid_t hijo = fork();
    if (hijo == 0) {
        dup2(esclavo, 0);
        int k = sis_lee_tecla();
        _exit(k < 0 ? 255 : k);
    }
    // La tecla se pulsa cuando el hijo ya ha quitado el modo de lineas.
    struct termios tt;
    // Terminal modes belong to the terminal and not to a descriptor, so the parent can watch the
    // child's change through its own. It looks every millisecond, up to 5000 times.
    for (int i = 0; i < 5000; i++) {
        ASSERT_EQ(tcgetattr(esclavo, &tt), 0);
        if (!(tt.c_lflag & ICANON)) break;
        usleep(1000);
    }
    EXPECT_FALSE(tt.c_lflag & ECHO);
    // No newline follows: in line mode the child would not receive the key at all.
    ASSERT_EQ(write(amo, "q", 1), 1);
    int st = 0;
    // The child restores the modes before it ends, so they are checked only after it has gone.
    waitpid(hijo, &st, 0);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 'q');
    // Sin eco, y el terminal vuelve a como estaba.
    EXPECT_FALSE(hay_entrada(amo, 50));
    // tt still holds the copy taken while the child was reading, so the modes have to be read
    // again.
    ASSERT_EQ(tcgetattr(esclavo, &tt), 0);
    EXPECT_TRUE(tt.c_lflag & ICANON);
    EXPECT_TRUE(tt.c_lflag & ECHO);
    close(esclavo);
    close(amo);
}

TEST(SistemaReloj, HorasYRelojQueSoloAvanza) {
    struct Caso {
        int64_t segundos;
        int anio, mes, dia, hora, minuto, segundo;
    };
    // 951782400 falls on 29 February 2000, a leap day in a century year, and 4102444799 is above
    // 2147483647, the signed 32-bit limit.
    const Caso casos[] = {
        {0, 1970, 1, 1, 0, 0, 0},
        {946684800, 2000, 1, 1, 0, 0, 0},
        {951782400, 2000, 2, 29, 0, 0, 0},
        {4102444799, 2099, 12, 31, 23, 59, 59},
    };
    for (const Caso& c : casos) {
        struct tm tm {};
        sis_hora_utc(c.segundos, tm);
        // struct tm counts years from 1900 and months from 0.
        EXPECT_EQ(tm.tm_year + 1900, c.anio);
        EXPECT_EQ(tm.tm_mon + 1, c.mes);
        EXPECT_EQ(tm.tm_mday, c.dia);
        EXPECT_EQ(tm.tm_hour, c.hora);
        EXPECT_EQ(tm.tm_min, c.minuto);
        EXPECT_EQ(tm.tm_sec, c.segundo);
        // Going back to seconds must give the starting value, so both conversions agree on UTC
        // whatever the local zone.
        EXPECT_EQ(sis_segundos_utc(tm), c.segundos);
    }
    std::string tz = sis_entorno("TZ");
    // The sign in TZ is the reverse of the usual one: UTC-2 is two hours ahead of UTC, so midnight
    // reads as 2. tzset makes the C library take up the change.
    setenv("TZ", "UTC-2", 1);
    tzset();
    struct tm tm {};
    sis_hora_local(946684800, tm);
    EXPECT_EQ(tm.tm_hour, 2);
    // A variable that was not set is removed again; setting it to an empty string would not be the
    // same state.
    if (tz.empty())
        unsetenv("TZ");
    else
        setenv("TZ", tz.c_str(), 1);
    tzset();

    int64_t antes = sis_milisegundos();
    sis_duerme(20);
    int64_t despues = sis_milisegundos();
    EXPECT_GE(despues - antes, 20);
    // Starts out of range, so a call that fails to fill it is noticed.
    int c = -1;
    sis_ahora(tm, c);
    EXPECT_GE(c, 0);
    EXPECT_LT(c, 100);
    EXPECT_GE(tm.tm_year + 1900, 2024);
}

TEST(SistemaFicheros, SoloFicherosNormalesYSinEsperar) {
    Temporal t;
    ASSERT_EQ(mkfifo((t / "tubo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((t / "carpeta").c_str(), 0700), 0);
    ASSERT_EQ(symlink("/dev/zero", (t / "cero").c_str()), 0);
    // Cada apertura, de una tuberia sin nadie al otro lado, un dispositivo o un directorio, vuelve
    // al momento con su causa; nada se queda esperando.
    struct Caso {
        std::string ruta;
        int error;
    } casos[] = {
        {t / "tubo", SIS_ERROR_NO_NORMAL},
        {t / "cero", SIS_ERROR_NO_NORMAL},
        {"/dev/null", SIS_ERROR_NO_NORMAL},
        {t / "carpeta", EISDIR},
    };
    int64_t antes = sis_milisegundos();
    for (const Caso& c : casos) {
        for (ModoApertura m : {SIS_SOLO_LEER, SIS_LEER_ESCRIBIR}) {
            // Reset so that the code left by the previous path cannot satisfy the check.
            errno = 0;
            EXPECT_EQ(sis_abre(c.ruta, m), -1) << c.ruta;
            EXPECT_EQ(errno, c.error) << c.ruta;
        }
        // The writing modes matter most: a plain open of a pipe for writing waits for a reader,
        // and there is none here.
        for (const char* modo : {"rb", "r+b", "wb", "ab", "w"}) {
            errno = 0;
            EXPECT_EQ(sis_abre_flujo(c.ruta, modo), nullptr) << c.ruta << " " << modo;
            EXPECT_EQ(errno, c.error) << c.ruta << " " << modo;
        }
    }
    EXPECT_LT(sis_milisegundos() - antes, 2000);

    // "w" no vacia lo que no es normal; "wx" solo crea, nunca por un enlace.
    const std::string fuera = t / "fuera.txt";
    { std::ofstream(fuera) << "de otro"; }
    ASSERT_EQ(symlink(fuera.c_str(), (t / "plantado").c_str()), 0);
    // The x asks for a name that is not taken, and a link already takes it, so the file behind it
    // is neither opened nor emptied.
    EXPECT_EQ(sis_abre_flujo(t / "plantado", "wbx"), nullptr);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(sis_abre(t / "plantado", SIS_CREAR_NUEVO), -1);
    std::ifstream l(fuera);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(l)), std::istreambuf_iterator<char>()),
              "de otro");

    // Lo nuevo es solo del usuario: ficheros 0600 y directorios 0700.
    FILE* f = sis_abre_flujo(t / "nuevo.txt", "wbx");
    ASSERT_NE(f, nullptr);
    fclose(f);
    int fd = sis_abre(t / "otro.txt", SIS_CREAR_NUEVO);
    ASSERT_GE(fd, 0);
    sis_cierra(fd);
    ASSERT_TRUE(sis_crea_directorio(t / "dir"));
    for (const char* n : {"nuevo.txt", "otro.txt", "dir"}) {
        struct stat st;
        ASSERT_EQ(stat((t / n).c_str(), &st), 0);
        // Only the permission bits are compared. A directory also needs the execute bit for its
        // owner to enter it, hence 0700.
        EXPECT_EQ(st.st_mode & 0777, std::string(n) == "dir" ? 0700u : 0600u) << n;
    }
}

TEST(SistemaFicheros, DentroDeUnDirectorioPorSuDescriptor) {
    Temporal raiz;
    // t is the directory that must not be left, and fuera lies beside it as the place no path may
    // reach.
    const std::string t = raiz / "t", fuera = raiz / "fuera";
    ASSERT_EQ(mkdir(t.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((t + "/sub").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(fuera.c_str(), 0700), 0);
    { std::ofstream(fuera + "/f.txt") << "de fuera"; }
    { std::ofstream(t + "/sub/dentro.txt") << "x"; }
    ASSERT_EQ(symlink(fuera.c_str(), (t + "/afuera").c_str()), 0);
    ASSERT_EQ(symlink((fuera + "/f.txt").c_str(), (t + "/f.txt").c_str()), 0);
    ASSERT_EQ(symlink("sub/dentro.txt", (t + "/enlace.txt").c_str()), 0);
    ASSERT_EQ(symlink((t + "/sub/dentro.txt").c_str(), (t + "/absoluto.txt").c_str()), 0);
    ASSERT_EQ(symlink("sub/no-hay.txt", (t + "/roto.txt").c_str()), 0);
    // Links are judged by where they end: an absolute one leading back into t is accepted, while
    // one leading out is refused even for a new file. A broken link is refused as outside although
    // its target would lie in t. real is relative to t, with the link replaced but "sub/.." left
    // as written.
    struct Caso {
        const char* relativa;
        int error;        // 0: se abre
        const char* real; // a la que se llega
        bool creado;
    } casos[] = {
        {"nuevo.txt", 0, "nuevo.txt", true},
        {"sub/dentro.txt", 0, "sub/dentro.txt", false},
        {"enlace.txt", 0, "sub/dentro.txt", false},
        {"absoluto.txt", 0, "sub/dentro.txt", false},
        {"sub/../sub/dentro.txt", 0, "sub/../sub/dentro.txt", false},
        {"afuera/f.txt", SIS_ERROR_FUERA, "", false},
        {"afuera/nuevo.txt", SIS_ERROR_FUERA, "", false},
        {"f.txt", SIS_ERROR_FUERA, "", false},
        {"roto.txt", SIS_ERROR_FUERA, "", false},
        {"../fuera/f.txt", SIS_ERROR_FUERA, "", false},
        {"no-hay/nuevo.txt", ENOENT, "", false},
        {"sub", EISDIR, "", false},
    };
    for (const Caso& c : casos) {
        // Starts as the opposite of the expected value, so the call has to write it; a flag left
        // untouched fails the check.
        bool creado = !c.creado;
        std::string real;
        errno = 0;
        int fd = sis_abre_dentro(t, c.relativa, true, &creado, &real);
        if (c.error) {
            EXPECT_EQ(fd, -1) << c.relativa;
            EXPECT_EQ(errno, c.error) << c.relativa;
            continue;
        }
        ASSERT_GE(fd, 0) << c.relativa << ": " << sis_texto_error(errno);
        EXPECT_EQ(real, c.real) << c.relativa;
        EXPECT_EQ(creado, c.creado) << c.relativa;
        sis_cierra(fd);
    }
    std::vector<std::string> en_fuera;
    ASSERT_TRUE(sis_lista_directorio(fuera, en_fuera));
    // Only the original file remains, so the refused "afuera/nuevo.txt" created nothing before it
    // was turned down.
    EXPECT_EQ(en_fuera, std::vector<std::string>{"f.txt"});
    EXPECT_FALSE(sis_existe(t + "/sub/no-hay.txt"));

    // Un temporal junto al fichero, y renombrado encima.
    std::string temporal;
    int fd = sis_crea_junto(t, "sub/dentro.txt", "nuevo", temporal);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(temporal, "sub/dentro.txt.nuevo");
    ASSERT_TRUE(sis_escribe_todo(fd, "y", 1));
    sis_cierra(fd);
    // The temporary is in the same directory as its target, so the rename replaces the old content
    // in one step and a reader sees either x or y.
    EXPECT_TRUE(sis_renombra_dentro(t, temporal, "sub/dentro.txt"));
    std::ifstream l(t + "/sub/dentro.txt");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(l)), std::istreambuf_iterator<char>()),
              "y");
    EXPECT_FALSE(sis_existe(t + "/sub/dentro.txt.nuevo"));
}

TEST(SistemaProcesos, TerminarLaOrdenTerminaLoQueLanzo) {
    Temporal t;
    const std::string hijo = t / "hijo";
    Proceso p;
    // The shell starts a grandchild in the background, notes its process number from $! and waits
    // for it, so ending the shell alone would leave sleep running.
    ASSERT_TRUE(sis_lanza("sleep 30 & echo $! > '" + hijo + "'; wait", "", p));
    std::string numero;
    // The file may not exist yet or may still be empty, so it is opened again every 10 ms, up to
    // 500 times, about 5 seconds.
    for (int i = 0; i < 500 && numero.empty(); i++) {
        std::ifstream f(hijo);
        std::getline(f, numero);
        if (numero.empty()) sis_duerme(10);
    }
    ASSERT_FALSE(numero.empty());
    pid_t nieto = pid_t(std::stol(numero));
    sis_termina(p);
    FinProceso fin;
    ASSERT_TRUE(sis_espera(p, 10000, fin));
    // Called after sis_espera, when p.id is already -1, so reaching what is left of the group
    // cannot depend on p.id.
    sis_termina_grupo(p);
    // El nieto acaba tambien (muerto o recogido por otro: ya no corre).
    bool vivo = true;
    for (int i = 0; i < 500 && vivo; i++) {
        std::ifstream estado("/proc/" + numero + "/stat");
        std::string linea;
        std::getline(estado, linea);
        // The line looks like "1234 (sleep) S ...". A command name may itself contain spaces or
        // parentheses, so the last ")" is the one that closes it, and the state letter is two
        // characters further on.
        size_t cierra = linea.rfind(')');
        // An empty line means the process is gone, and Z means it has ended but its parent has not
        // collected it yet; both count as finished.
        vivo = !linea.empty() && cierra != std::string::npos && linea[cierra + 2] != 'Z';
        if (vivo) sis_duerme(10);
    }
    EXPECT_FALSE(vivo) << "el nieto " << nieto << " sigue vivo";
}
