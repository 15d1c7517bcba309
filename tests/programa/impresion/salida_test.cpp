// El fichero de impresion de la configuracion con el programa de verdad: ninguna forma de escribir
// su nombre escribe fuera del directorio de trabajo, los ficheros del programa y los directorios
// se rechazan con un aviso sin tocar nada, y PRN y LPT1 a LPT3 son la impresora.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "ALUMMM.h"
#include "dos_cp850.h"

#include "comun_registro.h"

namespace {

using registro::Alumno;
using registro::EscribeRegistro;

// Configuracion de fabrica con el fichero de impresion dado, escrita con el motor.
void EscribeConfig(const escenario::DirTemporal& dir, const std::string& fichero,
                   char printer = 0) {
    // The path opened below is relative, so the working directory has to be set first for
    // config.cfg to land in dir.
    dos_pon_directorios(dir.ruta, ALUMNOS_INSTALACION);
    BDatos b;
    // An ASSERT that fails here returns from this function only; the calling test goes on.
    ASSERT_EQ(0, b.AbrirReg("datos\\config.cfg", 669));
    CONFIG c = ConfigPorOmision;
    c.Impresora.Printer = printer;
    std::memset(c.Impresora.PrintTo, 0, sizeof c.Impresora.PrintTo);
    // The name is copied without its terminator: the zeros left by memset end it, so fichero has
    // to be shorter than PrintTo. An empty name copies nothing and leaves the field all zeros.
    std::memcpy(c.Impresora.PrintTo, fichero.data(), fichero.size());
    ASSERT_EQ(0, b.InsReg(&c, 0, 1));
    b.CerrarReg();
}

// Lo que hay bajo un directorio (rutas relativas), sin los ficheros de la prueba ni el cerrojo.
std::set<std::string> Contenido(const std::string& dir) {
    // find runs inside dir, so each path starts with "./", and -mindepth 1 leaves out dir itself.
    // The -name filters act at any depth. Symbolic links are listed but not followed. dir goes
    // between single quotes, so it can't contain one.
    std::string orden = "cd '" + dir +
                        "' && find . -mindepth 1 ! -name guion.txt ! -name salida.txt ! -name "
                        "errores.txt ! -name '*.png' ! -name .cerrojo";
    std::set<std::string> r;
    if (FILE* p = popen(orden.c_str(), "r")) {
        char linea[512];
        while (fgets(linea, sizeof linea, p)) {
            std::string l = linea;
            // fgets keeps the newline, and with it the entry would not match the expected names.
            if (!l.empty() && l.back() == '\n') l.pop_back();
            r.insert(l);
        }
        pclose(p);
    }
    return r;
}

// Un directorio de trabajo con solo el registro y la configuracion, y lo que se diga.
std::set<std::string> SoloDatos(std::set<std::string> mas = {}) {
    mas.insert({"./datos", "./datos/alum.dbf", "./datos/config.cfg"});
    return mas;
}

// La caja de dialogo esta en pantalla: su barra de titulo azul y su fondo gris.
bool HayAviso(const std::string& png) {
    escenario::Imagen im = escenario::lee_png(png);
    // The && stops at an image that is not valid, so no pixel is read from it and the answer is
    // false.
    return im.valida() && im.pixel(320, 175) == 0x0000AAu && im.pixel(320, 300) == 0x616D79u &&
           im.pixel(180, 200) == 0x616D79u;
}

// L abre los listados y 1 la lista de nombres; S sale del programa.
const char* const LISTA = "key L\nkey 1\n";
const char* const SALIR = "wait 1\nwait 1\nkey S\n";

// Each case is checked from two sides: t must hold exactly the expected files, and raiz must show
// nothing new above t. For example, datos\..\..\fuera.txt enters datos, goes back to t and the
// second climb stays there, so the list is expected as fuera.txt in t.
TEST(FicheroDeImpresion, SubirNoSaleDelDirectorioDeTrabajo) {
    // An empty fichero marks the cases that must end in a warning, with the list expected in
    // IMPR0001.TXT instead.
    struct Caso {
        const char* nombre;
        const char* fichero; // donde queda la lista, dentro del directorio de trabajo
    } casos[] = {
        {"..\\fuera.txt", "fuera.txt"},
        {"..\\..\\..\\..\\fuera.txt", "fuera.txt"},
        {"datos\\..\\..\\fuera.txt", "fuera.txt"},
        {"C:\\..\\fuera.txt", "fuera.txt"},
        {"\\..\\FUERA.TXT", "FUERA.TXT"},
        // b no existe dentro: no se crea nada, se avisa y la lista queda guardada aparte
        {"../../b/fuera.txt", ""},
        {"..\\t\\lista.txt", ""}, // subir y volver a entrar no vuelve a t
        {"DATOS\\.\\..\\Lista.Txt", "Lista.Txt"},
        {"..\\..\\.config\\autostart\\x.desktop", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // El directorio de trabajo es raiz/a/b/t: lo que se escapara quedaria en raiz.
        escenario::DirTemporal raiz, t;
        escenario::DirTemporal::mkdir_p(raiz / "a/b");
        // rename moves the whole temporary directory, datos included, so only a/b is made
        // beforehand. Both directories have to be on the same file system.
        ASSERT_EQ(0, std::rename(t.ruta.c_str(), (raiz / "a/b/t").c_str()));
        // The paths below are built from ruta, which rename does not update.
        t.ruta = raiz / "a/b/t";
        EscribeRegistro(t, {Alumno("ANA", "RUIZ")});
        EscribeConfig(t, c.nombre);
        bool falla = !*c.fichero;
        std::string aviso = t / "aviso.png";
        // The extra steps go in only when a warning is expected: it is captured, and Enter closes
        // it before SALIR sends its S.
        auto r = escenario::ejecuta(
            t,
            std::string(LISTA) + (falla ? "wait 1\nshot " + aviso + "\nkey Enter\n" : "") + SALIR);
        EXPECT_EQ(0, r.estado) << r.errores;
        std::set<std::string> dentro = SoloDatos();
        if (*c.fichero) dentro.insert("./" + std::string(c.fichero));
        if (falla) {
            EXPECT_TRUE(HayAviso(aviso));
            escenario::guarda_captura(aviso, "impresion_fichero_no_escrito.png");
            std::remove(aviso.c_str());
            dentro.insert("./IMPR0001.TXT");
            // A position of 0 means that the file begins with the heading; a file without it would
            // give npos.
            EXPECT_EQ(0u, escenario::lee_fichero(t / "IMPR0001.TXT").find("Nombre y Apellidos"));
        }
        EXPECT_EQ(Contenido(t.ruta), dentro);
        std::set<std::string> todo = {"./datos", "./a", "./a/b", "./a/b/t"}; // datos/ es de raiz
        // substr(1) drops the dot and keeps the slash: "./datos/alum.dbf" becomes
        // "./a/b/t/datos/alum.dbf".
        for (const std::string& d : dentro)
            todo.insert("./a/b/t" + d.substr(1));
        // Three climbs from t reach raiz, so a file that escaped up to there shows here as an
        // extra entry. Four climbs would end above raiz; that case is caught by the check of t,
        // where fuera.txt would be missing.
        EXPECT_EQ(Contenido(raiz.ruta), todo);
        if (*c.fichero) {
            EXPECT_EQ(0u, escenario::lee_fichero(t / c.fichero).find("Nombre y Apellidos"));
        }
    }
}

struct Rechazo {
    std::string nombre;
    const char* motivo;
};

// Every case starts from a fresh directory with the same links, and compares the contents of the
// register and the configuration, the list of names and the outside files with their state before
// the run.
TEST(FicheroDeImpresion, LosDelProgramaYLosDirectoriosSeRechazanSinTocarNada) {
    // Shared by all the cases, so a write through a link in one of them would also show in those
    // that follow.
    escenario::DirTemporal fuera;
    escenario::escribe_fichero(fuera / "ajeno.txt", "ajeno");
    // The cases about links and carpeta.PDF depend on the entries created inside the loop below.
    const Rechazo casos[] = {
        {"datos\\alum.dbf", "el registro"},
        {"DATOS\\ALUM.DBF", "el registro en mayusculas"},
        {"C:\\datos\\..\\datos\\.\\alum.dbf", "el registro dando vueltas"},
        {"..\\datos\\alum.dbf", "el registro subiendo"},
        {"datos\\Config.CFG", "la configuracion"},
        {"datos\\themes.cfg", "los temas"},
        {"systm\\alum.img", "los objetos de los modulos"},
        {"SYSTM\\ALUMMP.IMG", "los objetos del menu"},
        {"systm\\alumc.pcx", "la imagen de los creditos"},
        {"fonts\\vent_msg.fnt", "la fuente del mensaje"},
        {"fonts\\prot_ptl.fnt", "la fuente del protector"},
        {"datos\\.CERROJO", "el cerrojo de datos"},
        {"copia.dbf", "un enlace duro al registro"},
        {"registro", "un enlace simbolico al registro"},
        {"datos", "un directorio"},
        {"C:\\", "la raiz"},
        {"", "un nombre vacio"},
        {"   ", "un nombre en blanco"},
        {"ajeno.txt", "un enlace que lleva fuera"},
        {"afuera\\lista.txt", "un directorio enlazado fuera"},
        {"ajeno.pdf", "un pdf enlazado fuera"},
        {"carpeta.PDF", "un directorio que se llama como un pdf"},
        {"datos\\alum.dbf:evil", "un flujo escondido del registro"},
        {"lista.txt.", "un nombre acabado en punto, que Windows cambia"},
        {"datos \\lista.txt", "una carpeta acabada en espacio"},
        {"lis<ta>.txt", "caracteres reservados"},
        {"CON", "la consola"},
        {"nul.txt", "el dispositivo nulo con extension"},
        {"PRN.TXT", "la impresora con extension"},
        {"datos\\COM1", "un puerto serie"},
        {"LPT4", "un puerto paralelo de Windows"},
    };
    bool guardada = false;
    for (const Rechazo& c : casos) {
        SCOPED_TRACE(c.motivo);
        escenario::DirTemporal dir;
        EscribeRegistro(dir, {Alumno("ANA", "RUIZ"), Alumno("LUIS", "PEREZ")});
        EscribeConfig(dir, c.nombre);
        // The relative target is resolved from the directory of the link, so it points to the
        // register of this dir.
        ASSERT_EQ(0, symlink("datos/alum.dbf", (dir / "registro").c_str()));
        // A hard link has a path of its own but is the same file, so comparing names can't reveal
        // it. The register has to exist already for link to work.
        ASSERT_EQ(0, link((dir / "datos/alum.dbf").c_str(), (dir / "copia.dbf").c_str()));
        ASSERT_EQ(0, symlink((fuera / "ajeno.txt").c_str(), (dir / "ajeno.txt").c_str()));
        ASSERT_EQ(0, symlink(fuera.ruta.c_str(), (dir / "afuera").c_str()));
        // The target does not exist: writing through this link would create it outside, which is
        // what the check on ajeno.pdf looks for.
        ASSERT_EQ(0, symlink((fuera / "ajeno.pdf").c_str(), (dir / "ajeno.pdf").c_str()));
        // Created in lower case while the configuration says carpeta.PDF, so the case also covers
        // a name that differs in capitals.
        escenario::DirTemporal::mkdir_p(dir / "carpeta.pdf");
        const std::string registro = escenario::lee_fichero(dir / "datos/alum.dbf");
        const std::string config = escenario::lee_fichero(dir / "datos/config.cfg");
        // Taken after the links are made, so they count as part of the initial state. It holds
        // names only; changes in contents need the comparisons of registro and config.
        const std::set<std::string> antes = Contenido(dir.ruta);
        auto r =
            escenario::ejecuta(dir, std::string(LISTA) + "shot aviso.png\nkey Enter\n" + SALIR);
        EXPECT_EQ(0, r.estado) << r.errores;
        EXPECT_EQ(registro, escenario::lee_fichero(dir / "datos/alum.dbf"));
        EXPECT_EQ(config, escenario::lee_fichero(dir / "datos/config.cfg"));
        // A rejected name does not even leave the IMPR0001.TXT that a failed write does.
        EXPECT_EQ(antes, Contenido(dir.ruta));
        EXPECT_EQ("ajeno", escenario::lee_fichero(fuera / "ajeno.txt"));
        EXPECT_FALSE(escenario::existe(fuera / "ajeno.pdf"));
        EXPECT_TRUE(HayAviso(dir / "aviso.png"));
        // Only the capture of the first case is kept under this name.
        if (!guardada) {
            escenario::guarda_captura(dir / "aviso.png", "impresion_fichero_del_programa.png");
            guardada = true;
        }
        if (c.nombre.empty())
            escenario::guarda_captura(dir / "aviso.png", "impresion_fichero_sin_nombre.png");
    }
}

TEST(FicheroDeImpresion, LaFichaYLasEtiquetasTambienLoRechazan) {
    struct Caso {
        const char* nombre;
        // A std::string, so that SALIR can be added to it with +; two char pointers can't be
        // joined that way.
        std::string guion;
    } casos[] = {
        {"la ficha", "key G\nkey F2\nshot aviso.png\nkey Enter\nkey Esc\n"},
        {"las etiquetas", "key L\nkey 2\nkey Enter\nkey Enter\nshot aviso.png\nkey Enter\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        escenario::DirTemporal dir;
        EscribeRegistro(dir, {Alumno("ANA", "RUIZ")});
        EscribeConfig(dir, "DATOS\\alum.DBF");
        const std::string registro = escenario::lee_fichero(dir / "datos/alum.dbf");
        const std::string config = escenario::lee_fichero(dir / "datos/config.cfg");
        auto r = escenario::ejecuta(dir, c.guion + SALIR);
        EXPECT_EQ(0, r.estado) << r.errores;
        EXPECT_EQ(registro, escenario::lee_fichero(dir / "datos/alum.dbf"));
        EXPECT_EQ(config, escenario::lee_fichero(dir / "datos/config.cfg"));
        // Neither route may leave a new file behind, so the listing is the initial one.
        EXPECT_EQ(SoloDatos(), Contenido(dir.ruta));
        EXPECT_TRUE(HayAviso(dir / "aviso.png"));
    }
}

TEST(FicheroDeImpresion, OtroFicheroDeDatosValeYLosDispositivosSonLaImpresora) {
    struct Caso {
        const char* nombre;
        const char* fichero; // "" si la lista va a la impresora
    } casos[] = {
        {"datos\\lista.txt", "datos/lista.txt"},
        {"datos\\lista.pdf", "datos/lista.pdf"},
        {"DATOS\\alum.txt", "datos/alum.txt"},
        {"PRN", ""},
        {"prn:", ""},
        {"LPT1", ""},
        {"Lpt2:", ""},
        {"lpt3", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        escenario::DirTemporal dir;
        EscribeRegistro(dir, {Alumno("ANA", "RUIZ")});
        EscribeConfig(dir, c.nombre);
        const std::string impreso = dir / "impreso.txt";
        // The printer is replaced by a cat into impreso.txt, which turns printed output into a
        // file that can be checked. The script has no Enter after the list because no dialog is
        // expected.
        auto r = escenario::ejecuta(dir, std::string(LISTA) + "shot despues.png\n" + SALIR,
                                    "--printer 'cat > \"" + impreso + "\"'");
        EXPECT_EQ(0, r.estado) << r.errores;
        EXPECT_FALSE(HayAviso(dir / "despues.png"));
        if (*c.fichero) {
            // A name ending in .pdf must produce a real PDF, which begins with %PDF, and not the
            // plain text of the list.
            bool pdf = std::strstr(c.fichero, ".pdf") != nullptr;
            EXPECT_EQ(
                0u,
                escenario::lee_fichero(dir / c.fichero).find(pdf ? "%PDF" : "Nombre y Apellidos"));
            // A list saved to a file must not go to the printer as well.
            EXPECT_FALSE(escenario::existe(impreso));
        } else {
            EXPECT_EQ(0u, escenario::lee_fichero(impreso).find("Nombre y Apellidos"));
            // The only new entry is the output of cat: no file called PRN or LPT1 may appear.
            EXPECT_EQ(SoloDatos({"./impreso.txt"}), Contenido(dir.ruta));
        }
    }
}

} // namespace
