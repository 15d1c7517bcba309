// Tiempos de la ventana dentro del proceso: lo que tarda en verse un cambio de toda la pantalla
// y lo que tarda una tecla en llegar al programa que la espera. Usa el DISPLAY del entorno, o el
// controlador invisible de SDL si no hay.
#include "dispositivo.h"
#include "plataforma.h"
#include "ventana.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using reloj = std::chrono::steady_clock;

void BM_CambioDeTodaLaPantalla(benchmark::State& estado) {
    int color = 1;
    for (auto _ : estado) {
        unsigned antes = ventana_imagenes();
        auto t0 = reloj::now();
        setfillstyle(SOLID_FILL, color);
        bar(0, 0, 639, 479);
        // El programa sigue ocupado (no espera entrada): la muestra el hilo de la ventana.
        while (ventana_imagenes() == antes && reloj::now() - t0 < std::chrono::seconds(1))
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        estado.SetIterationTime(std::chrono::duration<double>(reloj::now() - t0).count());
        color = color % 15 + 1;
    }
}
BENCHMARK(BM_CambioDeTodaLaPantalla)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

void BM_TeclaHastaElPrograma(benchmark::State& estado) {
    for (auto _ : estado) {
        vacia_teclado();
        auto t0 = reloj::now();
        ventana_pulsa(58); // F1
        while (!kbhit()) {
        }
        getch();
        getch();
        estado.SetIterationTime(std::chrono::duration<double>(reloj::now() - t0).count());
    }
}
BENCHMARK(BM_TeclaHastaElPrograma)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    if (!getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ventana_usa(1);
    int gd = VGA, gm = VGAHI;
    initgraph(&gd, &gm, "");
    if (graphresult() != grOk) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closegraph();
    dispositivo_actual->cierra();
    return 0;
}
