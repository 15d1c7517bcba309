// Sin pantalla grafica el programa dice por que y pide una tecla para parar: en un terminal
// basta una, sin Intro y sin que se vea; con una entrada que no es un terminal acaba en seguida.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "cortes_comun.h"
#include "escenario.h"

using escenario::DirTemporal;

namespace {

const char* const AVISO = "Press any key to halt:";

// Lo que llega del terminal hasta que aparece `hasta` o pasan ms milisegundos.
std::string LeeHasta(int fd, const std::string& hasta, int ms) {
    std::string visto;
    double fin = cortes::Ahora() + ms / 1000.0;
    while (visto.find(hasta) == std::string::npos && cortes::Ahora() < fin) {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        char b[256];
        ssize_t n = read(fd, b, sizeof b);
        if (n <= 0) break;
        visto.append(b, size_t(n));
    }
    return visto;
}

// Espera al hijo como mucho ms milisegundos; -1 si no acabo (y entonces se le mata).
int EsperaHasta(pid_t pid, int ms) {
    double fin = cortes::Ahora() + ms / 1000.0;
    int st;
    while (cortes::Ahora() < fin) {
        if (waitpid(pid, &st, WNOHANG) == pid) return cortes::Estado(st);
        usleep(5000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
    return -1;
}

// El programa en una ventana sin escritorio: no hay pantalla grafica.
void SinEscritorio(const std::string& dir) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    execl(ALUMNOS_BIN, ALUMNOS_BIN, "--dir", dir.c_str(), (char*)nullptr);
    _exit(127);
}

} // namespace

TEST(Parada, EnUnTerminalBastaUnaTeclaSinIntroNiEco) {
    DirTemporal d;
    int maestro = -1;
    pid_t pid = forkpty(&maestro, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) SinEscritorio(d.ruta);
    std::string antes = LeeHasta(maestro, AVISO, 10000);
    ASSERT_NE(std::string::npos, antes.find(AVISO)) << antes;
    // Sigue esperando su tecla.
    EXPECT_EQ(-2, [&] {
        usleep(200000);
        int st;
        return waitpid(pid, &st, WNOHANG) == 0 ? -2 : cortes::Estado(st);
    }());
    ASSERT_EQ(1, write(maestro, "x", 1));
    EXPECT_EQ(1, EsperaHasta(pid, 5000));
    std::string despues = LeeHasta(maestro, "\x01", 300);
    EXPECT_EQ(std::string::npos, despues.find('x')) << despues;
    close(maestro);
}

TEST(Parada, SinTerminalAcabaEnSeguida) {
    DirTemporal d;
    // Una tuberia que nadie cierra: si el programa leyera de ella, esperaria siempre.
    int t[2];
    ASSERT_EQ(0, pipe(t));
    double t0 = cortes::Ahora();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(t[0], 0);
        int nulo = open("/dev/null", O_WRONLY);
        dup2(nulo, 1);
        dup2(nulo, 2);
        SinEscritorio(d.ruta);
    }
    EXPECT_EQ(1, EsperaHasta(pid, 5000));
    EXPECT_LT(cortes::Ahora() - t0, 3.0);
    close(t[0]);
    close(t[1]);
}
