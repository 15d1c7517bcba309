// El programa entero medido junto a una referencia en la misma ejecucion:
// - procesador del menu principal en reposo en la ventana (10 s, con el mensaje moviendose y el
//   tic) frente a un bucle que espera girando sin dormir, lo que gastaria un programa que
//   sondea el teclado sin descanso;
// - tiempo desde el arranque hasta la primera imagen (sin ventana: el guion la captura en la
//   primera espera de entrada) y memoria maxima del proceso.
// Sin DISPLAY usa el controlador invisible de SDL.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "procesos.h"

namespace {

using reloj = std::chrono::steady_clock;

pid_t lanza(const std::string& dir, const char* guion) {
    fflush(stdout); // el hijo no debe repetir lo que aun no se escribio
    pid_t pid = fork();
    if (pid == 0) {
        if (!getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!freopen("/dev/null", "r", stdin) || !freopen("/dev/null", "w", stdout) ||
            !freopen("/dev/null", "w", stderr))
            _exit(127);
        if (guion)
            execl(ALUMNOS_BIN, ALUMNOS_BIN, "--dir", dir.c_str(), "--headless", "--script", guion,
                  (char*)nullptr);
        else
            execl(ALUMNOS_BIN, ALUMNOS_BIN, "--dir", dir.c_str(), (char*)nullptr);
        _exit(127);
    }
    return pid;
}

// Procesador gastado en `segundos` por el proceso, tras dejarle `arranque` segundos.
double gasto(pid_t pid, int arranque, int segundos) {
    std::this_thread::sleep_for(std::chrono::seconds(arranque));
    double antes = procesador(pid);
    std::this_thread::sleep_for(std::chrono::seconds(segundos));
    double despues = procesador(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return antes < 0 || despues < 0 ? -1 : despues - antes;
}

} // namespace

int main() {
    char plantilla[] = "/tmp/alumnos-comparado-XXXXXX";
    std::string dir = mkdtemp(plantilla);
    mkdir((dir + "/datos").c_str(), 0777);
    const int S = 10;

    double reposo = gasto(lanza(dir, nullptr), 2, S);
    pid_t girando = fork();
    if (girando == 0) {
        volatile unsigned long n = 0;
        for (;;)
            n = n + 1; // espera activa: sondear sin dormir
    }
    double giro = gasto(girando, 0, S);
    printf("procesador en reposo (%d s)        programa %6.2f %%   bucle que gira %6.2f %%   "
           "razon %.0f\n",
           S, reposo / S * 100, giro / S * 100, reposo > 0 ? giro / reposo : 0.0);

    std::string guion = dir + "/primera.txt";
    FILE* g = fopen(guion.c_str(), "w");
    fprintf(g, "shot %s/primera.png\n", dir.c_str());
    fclose(g);
    double mejor = 1e9;
    long memoria = 0;
    for (int i = 0; i < 5; i++) {
        auto t0 = reloj::now();
        pid_t pid = lanza(dir, guion.c_str());
        int estado;
        struct rusage uso;
        wait4(pid, &estado, 0, &uso);
        double t = std::chrono::duration<double>(reloj::now() - t0).count();
        if (t < mejor) mejor = t;
        if (uso.ru_maxrss > memoria) memoria = uso.ru_maxrss;
    }
    printf("arranque hasta la primera imagen    %.1f ms (la mejor de 5, con el cierre)\n",
           mejor * 1000);
    printf("memoria maxima del proceso          %.1f MiB\n", memoria / 1024.0);
    std::system(("rm -rf '" + dir + "'").c_str());
    return 0;
}
