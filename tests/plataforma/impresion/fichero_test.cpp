// El fichero de impresion de la capa: nunca se escribe fuera del directorio de trabajo ni encima
// de un fichero del programa, aunque otro proceso cambie los nombres mientras tanto; lo que no se
// puede escribir se anota con el listado guardado aparte, y un PDF a medias no se queda.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "bios.h"
#include "dos_ficheros.h"
#include "escenario.h"
#include "impresion.h"

using escenario::DirTemporal;
using escenario::existe;
using escenario::lee_fichero;

namespace {

// Una lista de 300 lineas al fichero de impresion; el resultado de fclose.
int EscribeLista(const char* nombre) {
    FILE* f = fichero_impresion(nombre);
    if (!f) return -2;
    for (int i = 0; i < 300; i++)
        fprintf(f, "Linea %03d de la lista de nombres y apellidos\n", i);
    return fclose(f);
}

std::string ListaEsperada() {
    std::string s;
    char b[80];
    for (int i = 0; i < 300; i++) {
        snprintf(b, sizeof b, "Linea %03d de la lista de nombres y apellidos\r\n", i);
        s += b;
    }
    return s;
}

void Vacia() {
    FalloImpresion f;
    while (impresora_fallo(&f)) {
    }
}

int Intercambia(const std::string& a, const std::string& b) {
    return int(syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE));
}

} // namespace

TEST(FicheroDeImpresionCapa, CambiarNombresMientrasSeAbreNoLlevaNuncaFuera) {
    DirTemporal raiz;
    const std::string t = raiz / "t", fuera = raiz / "fuera";
    DirTemporal::mkdir_p(t + "/datos");
    DirTemporal::mkdir_p(t + "/sub");
    DirTemporal::mkdir_p(fuera);
    const std::string registro(5000, 'R');
    escenario::escribe_fichero(t + "/datos/alum.dbf", registro);
    escenario::escribe_fichero(fuera + "/lista.txt", "ajeno");
    escenario::escribe_fichero(t + "/lista.txt", "");
    // Los gemelos que otro proceso pone en su sitio una y otra vez: la carpeta por un enlace a
    // fuera, y el fichero por un enlace al de fuera o al registro.
    ASSERT_EQ(0, symlink(fuera.c_str(), (t + "/sub_enlace").c_str()));
    ASSERT_EQ(0, symlink((fuera + "/lista.txt").c_str(), (t + "/fuera_enlace").c_str()));
    ASSERT_EQ(0, symlink("datos/alum.dbf", (t + "/registro_enlace").c_str()));
    escenario::escribe_fichero(t + "/sub/lista.txt", "");
    dos_pon_directorios(t, "");
    fichero_impresion_protege(nullptr);
    fichero_impresion_protege("datos\\alum.dbf");

    std::atomic<bool> sigue{true};
    std::thread otro([&] {
        while (sigue) {
            Intercambia(t + "/sub", t + "/sub_enlace");
            Intercambia(t + "/lista.txt", t + "/fuera_enlace");
            Intercambia(t + "/lista.txt", t + "/registro_enlace");
        }
    });
    int bien = 0, avisados = 0;
    int64_t hasta = sis_milisegundos() + 3000;
    while (sis_milisegundos() < hasta) {
        for (const char* nombre : {"sub\\lista.txt", "lista.txt"}) {
            if (EscribeLista(nombre) == 0)
                bien++;
            else
                avisados++;
            FalloImpresion f;
            while (impresora_fallo(&f)) {
                std::string guardado = f.guardado;
                if (!guardado.empty()) unlink((t + "/" + guardado).c_str());
            }
        }
    }
    sigue = false;
    otro.join();
    EXPECT_GT(bien, 0);
    EXPECT_EQ(lee_fichero(fuera + "/lista.txt"), "ajeno");
    EXPECT_EQ(escenario::lista_directorio(fuera).size(), 1u);
    EXPECT_EQ(lee_fichero(t + "/datos/alum.dbf"), registro);
    RecordProperty("listas", bien);
    RecordProperty("avisos", avisados);
}

TEST(FicheroDeImpresionCapa, LoQueNoSePuedeEscribirSeAvisaConElListadoGuardado) {
    DirTemporal t;
    dos_pon_directorios(t.ruta, "");
    fichero_impresion_protege(nullptr);
    fichero_impresion_protege("datos\\alum.dbf");
    escenario::escribe_fichero(t / "datos/alum.dbf", "registro");
    ASSERT_EQ(0, mkfifo((t / "tubo.txt").c_str(), 0600));
    ASSERT_EQ(0, link((t / "datos/alum.dbf").c_str(), (t / "copia.txt").c_str()));
    ASSERT_EQ(0, symlink("no-existe.txt", (t / "roto.txt").c_str()));
    struct Caso {
        const char* nombre;
        const char* causa; // el principio de la causa del aviso, en la pagina 850
    } casos[] = {
        {"nocarpeta\\lista.txt", "no existe su carpeta"},
        {"tubo.txt", "no es un fichero normal"},
        {"copia.txt", "es un fichero del programa"},
        {"roto.txt", "lleva fuera del directorio de trabajo"},
        {"datos", "es un directorio"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Vacia();
        EXPECT_EQ(EscribeLista(c.nombre), EOF);
        FalloImpresion f;
        ASSERT_TRUE(impresora_fallo(&f));
        EXPECT_STREQ(f.fichero, c.nombre);
        EXPECT_EQ(std::string(f.error).rfind(c.causa, 0), 0u) << f.error;
        ASSERT_STREQ(f.guardado, "IMPR0001.TXT");
        EXPECT_EQ(lee_fichero(t / "IMPR0001.TXT"), ListaEsperada());
        struct stat st;
        ASSERT_EQ(0, stat((t / "IMPR0001.TXT").c_str(), &st));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        unlink((t / "IMPR0001.TXT").c_str());
        EXPECT_FALSE(impresora_fallo(&f));
    }
    EXPECT_EQ(lee_fichero(t / "datos/alum.dbf"), "registro");
    EXPECT_FALSE(existe(t / "no-existe.txt"));

    // Lo que se escribe bien no deja aviso ni copia, y es el texto del DOS.
    EXPECT_EQ(EscribeLista("Lista.Txt"), 0);
    EXPECT_EQ(lee_fichero(t / "Lista.Txt"), ListaEsperada());
    FalloImpresion f;
    EXPECT_FALSE(impresora_fallo(&f));
    EXPECT_FALSE(existe(t / "IMPR0001.TXT"));

    // Un nombre con letras del DOS es un nombre de verdad en el disco: UTF-8.
    EXPECT_EQ(EscribeLista("lista\xA4.txt"), 0);
    EXPECT_TRUE(existe(t / "lista\xC3\xB1.txt"));
}

TEST(FicheroDeImpresionCapa, SinSitioElTextoSeAvisaYElPdfNoQuedaAMedias) {
    DirTemporal t;
    escenario::escribe_fichero(t / "viejo.pdf", "%PDF el de antes");
    for (const char* nombre : {"lista.txt", "viejo.pdf"}) {
        SCOPED_TRACE(nombre);
        // En un hijo con un limite de tamano de fichero: escribir pasa de el a medio listado.
        int tubo[2];
        ASSERT_EQ(0, pipe(tubo));
        pid_t hijo = fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            close(tubo[0]);
            sis_errores_sin_senales();
            struct rlimit r = {4096, 4096};
            setrlimit(RLIMIT_FSIZE, &r);
            dos_pon_directorios(t.ruta, "");
            int cierre = EscribeLista(nombre);
            FalloImpresion f;
            std::string dicho = impresora_fallo(&f) ? std::string(f.error) + "|" + f.guardado : "-";
            dicho = std::to_string(cierre) + "|" + dicho;
            if (write(tubo[1], dicho.data(), dicho.size()) < 0) _exit(2);
            _exit(0);
        }
        close(tubo[1]);
        char b[256] = {0};
        ssize_t n = read(tubo[0], b, sizeof b - 1);
        close(tubo[0]);
        int st = 0;
        waitpid(hijo, &st, 0);
        ASSERT_GT(n, 0);
        std::string dicho(b, size_t(n));
        // Avisado, con la causa; la copia tampoco cabe, y no queda ninguna a medias.
        EXPECT_EQ(dicho.rfind("-1|el fichero es demasiado grande|", 0), 0u) << dicho;
        EXPECT_FALSE(existe(t / "IMPR0001.TXT"));
        EXPECT_FALSE(existe(t / "IMPR0001.PDF"));
    }
    // El PDF de antes sigue entero y no queda el temporal.
    EXPECT_EQ(lee_fichero(t / "viejo.pdf"), "%PDF el de antes");
    EXPECT_FALSE(existe(t / "viejo.pdf.nuevo"));
}
