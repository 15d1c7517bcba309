// La ventana de verdad en un servidor X propio (Xvfb): cerrar la ventana o perder la pantalla a
// medio teclear un campo guarda el campo como Intro y termina (0 y 1, sin abortar); y cada
// final malo del arranque sale tambien en una ventanita del escritorio.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cortes_comun.h"

using escenario::DirTemporal;

namespace {

// Lo que escribe una orden de la shell, sin el salto final.
std::string Salida(const std::string& orden) {
    std::string r;
    FILE* p = popen(orden.c_str(), "r");
    if (!p) return r;
    char b[256];
    size_t n;
    while ((n = fread(b, 1, sizeof b, p)) > 0)
        r.append(b, n);
    pclose(p);
    while (!r.empty() && (r.back() == '\n' || r.back() == ' '))
        r.pop_back();
    return r;
}

bool HayOrden(const char* nombre) {
    return std::system(("command -v " + std::string(nombre) + " >/dev/null 2>&1").c_str()) == 0;
}

// Un servidor X propio para la prueba, en DISPLAY.
struct ServidorX {
    pid_t pid = -1;
    std::string nombre;
    ServidorX() {
        // Xvfb elige una pantalla libre y dice su numero: otras pruebas tienen las suyas a la vez.
        int tubo[2];
        if (pipe(tubo) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(tubo[0]);
            freopen("/dev/null", "w", stderr);
            std::string fd = std::to_string(tubo[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                   "1024x768x24", (char*)nullptr);
            _exit(127);
        }
        close(tubo[1]);
        std::string numero;
        char c;
        while (read(tubo[0], &c, 1) == 1 && c != '\n')
            numero += c;
        close(tubo[0]);
        nombre = ":" + numero;
        setenv("DISPLAY", nombre.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
    }
    void Para() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    ~ServidorX() { Para(); }
};

// Las ventanas llamadas como las del programa (xdotool no ve las ventanitas de SDL).
std::vector<std::string> Ventanas() {
    std::vector<std::string> r;
    std::string s = Salida("xwininfo -root -tree 2>/dev/null | grep '\"Antiguos alumnos\"'");
    size_t i = 0;
    while (i < s.size()) {
        size_t j = s.find('\n', i);
        if (j == std::string::npos) j = s.size();
        std::string linea = s.substr(i, j - i);
        size_t a = linea.find("0x");
        if (a != std::string::npos) r.push_back(linea.substr(a, linea.find(' ', a) - a));
        i = j + 1;
    }
    return r;
}

// Espera (hasta 30 s: con los sanitizadores y la maquina cargada tarda) una ventana del
// programa distinta de `no`.
std::string EsperaVentana(const std::string& no = "") {
    for (int i = 0; i < 600; i++) {
        for (const std::string& v : Ventanas())
            if (v != no) return v;
        escenario::duerme_ms(50);
    }
    return "";
}

void Teclas(const std::string& ventana, const std::string& teclas) {
    std::system(("xdotool windowfocus --sync " + ventana + " >/dev/null 2>&1; xdotool " + teclas +
                 " >/dev/null 2>&1")
                    .c_str());
    escenario::duerme_ms(400);
}

// Si sigue en marcha, sin recoger su estado.
bool SigueEnMarcha(pid_t pid) {
    siginfo_t info{};
    return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// Espera a que acabe el programa (hasta 15 s); -1 si no acaba (y se le mata).
int EsperaFin(pid_t pid) {
    for (int i = 0; i < 300; i++) {
        int st;
        if (waitpid(pid, &st, WNOHANG) == pid) return cortes::Estado(st);
        escenario::duerme_ms(50);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

std::vector<std::string> ArgsVentana(const std::string& dir) {
    return {escenario::programa_alumnos(), "--dir", dir};
}

cortes::Partida& LaPartida() {
    static cortes::Partida p;
    static bool hecha = false;
    if (!hecha) cortes::HazPartida(p, {1, 2, 3});
    hecha = true;
    return p;
}

#define NECESITA_X()                                                                               \
    if (!HayOrden("Xvfb") || !HayOrden("xdotool")) GTEST_SKIP() << "sin Xvfb o xdotool"

} // namespace

TEST(Escritorio, CerrarLaVentanaOPerderLaPantallaGuardaElCampoATeclear) {
    NECESITA_X();
    ASSERT_TRUE(LaPartida().bien);
    const struct {
        const char* como;
        bool mata_servidor;
        int estado;
    } casos[] = {
        {"boton de cerrar", false, 0},
        {"servidor X muerto", true, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        ServidorX x;
        DirTemporal d;
        cortes::Prepara(d, LaPartida(), "");
        setenv("XDG_CONFIG_HOME", (d / "config").c_str(), 1);
        pid_t pid = cortes::Lanza(ArgsVentana(d.ruta), d / "s.txt", d / "e.txt");
        std::string v = EsperaVentana();
        ASSERT_FALSE(v.empty());
        Teclas(v, "key Return"); // Gestion Ant. Alumnos
        escenario::duerme_ms(600);
        // Al final del nombre del primero, media palabra sin Intro.
        Teclas(v, "key Right Right Right Right Right");
        Teclas(v, "type ZQ");
        if (c.mata_servidor) {
            x.Para();
        } else {
            std::system((escenario::programa_propio(CIERRA_VENTANA_BIN) + " " + v).c_str());
        }
        int st = EsperaFin(pid);
        std::string errores = escenario::lee_fichero(d / "e.txt");
        EXPECT_EQ(c.estado, st) << errores;
        EXPECT_EQ(std::string::npos, errores.find("terminate")) << errores;
        cortes::Lectura l = cortes::LeeRegistro(d.ruta);
        ASSERT_TRUE(l.abre && l.todos) << l.error;
        ASSERT_EQ(3u, l.registros.size());
        EXPECT_STREQ("ALUMNO 0001ZQ", l.registros[0].Nombre);
        EXPECT_STREQ("ALUMNO 0002", l.registros[1].Nombre);
    }
}

TEST(Escritorio, CadaFinalMaloDelArranqueSaleEnUnaVentanita) {
    NECESITA_X();
    ASSERT_TRUE(LaPartida().bien);
    const struct {
        const char* que;
        std::string opcion;   // opcion de mas
        const char* ajustes;  // alumnos.conf, o nada
        bool registro_danado; // alum.dbf que no es un registro: se ve al abrir la ficha
        int estado;
    } casos[] = {
        {"opcion desconocida", "--nada", nullptr, false, 2},
        {"alumnos.conf malo", "", "[papel]\ntamano = A9\n", false, 2},
        {"directorio que es un fichero", "@fichero", nullptr, false, 13},
        {"registro danado", "", nullptr, true, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        ServidorX x;
        DirTemporal d;
        cortes::Prepara(d, LaPartida(), "");
        setenv("XDG_CONFIG_HOME", (d / "config").c_str(), 1);
        if (c.ajustes) {
            mkdir((d / "config").c_str(), 0755);
            mkdir((d / "config/alumnos").c_str(), 0755);
            escenario::escribe_fichero(d / "config/alumnos/alumnos.conf", c.ajustes);
        }
        if (c.registro_danado)
            escenario::escribe_fichero(d / "datos/alum.dbf", std::string(400, 'x'));
        std::vector<std::string> args = ArgsVentana(d.ruta);
        if (c.opcion == "@fichero") {
            escenario::escribe_fichero(d / "no_es_dir", "x");
            args[2] = d / "no_es_dir";
        } else if (!c.opcion.empty()) {
            args.push_back(c.opcion);
        }
        pid_t pid = cortes::Lanza(args, d / "s.txt", d / "e.txt");
        std::string ventana;
        if (c.registro_danado) {
            std::string principal = EsperaVentana();
            ASSERT_FALSE(principal.empty());
            Teclas(principal, "key Return"); // la ficha abre el registro
            ventana = EsperaVentana(principal);
        } else {
            ventana = EsperaVentana();
        }
        ASSERT_FALSE(ventana.empty()) << escenario::lee_fichero(d / "e.txt");
        // El programa espera a que se cierre la ventanita; luego acaba con su estado.
        escenario::duerme_ms(300);
        EXPECT_TRUE(SigueEnMarcha(pid));
        std::system(("xdotool key --window " + ventana + " Return >/dev/null 2>&1").c_str());
        escenario::duerme_ms(300);
        if (SigueEnMarcha(pid))
            std::system((escenario::programa_propio(CIERRA_VENTANA_BIN) + " " + ventana).c_str());
        EXPECT_EQ(c.estado, EsperaFin(pid)) << escenario::lee_fichero(d / "e.txt");
    }
}
