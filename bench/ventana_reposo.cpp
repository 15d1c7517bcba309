// Procesador que gasta el programa en la ventana esperando en el menu principal durante 20 s
// (con el mensaje que se desplaza y el tic), y las veces por segundo que sus hilos se duermen y
// despiertan. Usa el DISPLAY del entorno, o el controlador invisible de SDL si no hay (que no
// sabe esperar eventos: la ventana mira entonces cada 4 ms).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "procesos.h"

namespace {

void BM_MenuEnReposo(benchmark::State& estado) {
    char plantilla[] = "/tmp/alumnos-bench-XXXXXX";
    std::string dir = mkdtemp(plantilla);
    mkdir((dir + "/datos").c_str(), 0777);
    for (auto _ : estado) {
        pid_t pid = fork();
        if (pid == 0) {
            if (!getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
            freopen("/dev/null", "r", stdin);
            freopen("/dev/null", "w", stdout);
            execl(ALUMNOS_BIN, ALUMNOS_BIN, "--dir", dir.c_str(), (char*)nullptr);
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::seconds(2)); // arranque y primer dibujo
        double antes = procesador(pid);
        long dormidas_antes = cambios_voluntarios(pid);
        std::this_thread::sleep_for(std::chrono::seconds(20));
        double despues = procesador(pid);
        long dormidas = cambios_voluntarios(pid) - dormidas_antes;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        if (antes < 0 || despues < 0) {
            estado.SkipWithError("el programa no arranco");
            break;
        }
        estado.SetIterationTime(20.0);
        estado.counters["procesador_%"] = (despues - antes) / 20.0 * 100.0;
        estado.counters["despertares_s"] = double(dormidas) / 20.0;
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}
BENCHMARK(BM_MenuEnReposo)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
