// Rendimiento del motor de ficheros de registros con 100.000 registros de 1.337 bytes:
// lectura por posicion, anadir al final, escribir una ficha (y la misma ficha sin cambios),
// insertar y borrar en la posicion 0 (insertar tambien de 10.000 a un millon), ordenar por un
// nombre (tambien con claves en orden, al reves, iguales, en organo...) y compactar tras borrar
// uno de cada dos. Las que escriben se miden con
// su paso al disco (con_disco, como trabaja el motor) y sin el (sin_disco: lo que cuesta solo lo
// demas), sobre el sistema de ficheros del directorio de compilacion.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BDatos.h"
#include "BDatos_es.h"
#include "dos_ficheros.h"
#include "sistema.h"

namespace {

const int32_t S = 1337;
const long N = 100000;

std::string& directorio() {
    static std::string d;
    if (d.empty()) {
        // Con std::filesystem, para medir igual en Linux y en Windows.
        namespace fs = std::filesystem;
#ifdef ALUMNOS_BENCH_DIR
        fs::path base = fs::u8path(ALUMNOS_BENCH_DIR);
#else
        fs::path base = fs::temp_directory_path();
#endif
        auto cuando = std::chrono::steady_clock::now().time_since_epoch().count();
        fs::path p = base / ("bdatos-medida-" + std::to_string(cuando));
        fs::create_directories(p / "datos");
        d = p.generic_string();
        dos_pon_directorios(d, "");
        std::atexit([] {
            std::error_code e;
            fs::remove_all(fs::u8path(directorio()), e);
        });
    }
    return d;
}

void pon32(char* p, int32_t v) {
    memcpy(p, &v, 4);
}

// Un nombre al azar al principio del registro, como el nombre de una ficha.
void rellena(char* r, std::mt19937& azar, long i) {
    memset(r, 0, S);
    int largo = 6 + (int)(azar() % 10);
    for (int k = 0; k < largo; k++)
        r[k] = (char)('A' + azar() % 26);
    snprintf(r + 40, 20, "%ld", i);
}

// Escribe de una vez un fichero de n registros; con libres, los de posicion impar borrados
// (del final hacia el principio): vivos los pares, libres los impares, el 1 el mas reciente.
void crea_fichero(const std::string& nombre, long n, bool con_libres) {
    std::string ruta = directorio() + "/datos/" + nombre;
    FILE* f = fopen(ruta.c_str(), "wb");
    char cab[245] = {0};
    memcpy(cab, "BDatos::ZQ::", 13);
    cab[13] = 0x1A;
    cab[14] = 1;
    long vivos = con_libres ? (n + 1) / 2 : n;
    pon32(cab + 233, (int32_t)vivos);
    pon32(cab + 237, (int32_t)n);
    pon32(cab + 241, S);
    fwrite(cab, 1, sizeof cab, f);
    std::mt19937 azar(2024);
    std::vector<char> hueco(S + 5);
    for (long k = 0; k < n; k++) {
        long pos = k;
        char codigo = 0x20;
        if (con_libres) {
            if (k < vivos) {
                pos = 2 * k;
            } else {
                pos = 2 * (k - vivos) + 1;
                codigo = 0x2A;
            }
        }
        hueco[0] = codigo;
        pon32(&hueco[1], (int32_t)pos);
        rellena(&hueco[5], azar, k);
        fwrite(hueco.data(), 1, hueco.size(), f);
    }
    fclose(f);
}

// La copia llega al disco antes de medir: si no, el primer paso al disco de una operacion
// llevaria tambien la copia entera.
void copia(const std::string& de, const std::string& a) {
    // Con flujos de C++: copy_file de mingw no reemplaza un fichero que ya existe.
    std::string destino = directorio() + "/datos/" + a;
    {
        std::ifstream origen(std::filesystem::u8path(directorio() + "/datos/" + de),
                             std::ios::binary);
        std::ofstream copia(std::filesystem::u8path(destino), std::ios::binary | std::ios::trunc);
        copia << origen.rdbuf();
    }
    int fd = sis_abre(destino, SIS_LEER_ESCRIBIR);
    if (fd >= 0) {
        sis_sincroniza(fd);
        sis_cierra(fd);
    }
}

// Mientras vive, con o sin el paso al disco de cada operacion.
struct PasoAlDisco {
    explicit PasoAlDisco(bool si) {
        if (!si) bd_acceso.sincroniza = [](int) { return true; };
    }
    ~PasoAlDisco() { bd_acceso = bd_acceso_sistema; }
};

// Cada fichero de partida se escribe una vez y se copia para cada medida.
std::string plantilla(long n, bool con_libres) {
    static std::vector<std::string> hechas;
    std::string nombre = "plantilla-" + std::to_string(n) + (con_libres ? "-libres" : "") + ".dbf";
    for (const std::string& h : hechas)
        if (h == nombre) return nombre;
    crea_fichero(nombre, n, con_libres);
    hechas.push_back(nombre);
    return nombre;
}

std::string ruta_dos(const std::string& nombre) {
    return "datos\\" + nombre;
}

int compara_nombre(const void* a, const void* b) {
    return strncmp(static_cast<const char*>(a), static_cast<const char*>(b), 30);
}

void BM_LeeRegPorPosicion(benchmark::State& estado) {
    copia(plantilla(N, false), "lee.dbf");
    BDatos bd;
    bd.AbrirReg(ruta_dos("lee.dbf").c_str(), S);
    std::vector<char> r(S);
    std::mt19937 azar(1);
    for (auto _ : estado) {
        long p = (long)(azar() % N);
        if (bd.LeeReg(r.data(), p)) estado.SkipWithError("LeeReg");
        benchmark::DoNotOptimize(r.data());
    }
}
BENCHMARK(BM_LeeRegPorPosicion);

void BM_AnadeAlFinal(benchmark::State& estado, bool al_disco) {
    copia(plantilla(N, false), "anade.dbf");
    PasoAlDisco paso(al_disco);
    BDatos bd;
    bd.AbrirReg(ruta_dos("anade.dbf").c_str(), S);
    std::vector<char> r(S, 'x');
    for (auto _ : estado)
        if (bd.InsReg(r.data(), bd.Registros() - 1, 1)) estado.SkipWithError("InsReg");
}
BENCHMARK_CAPTURE(BM_AnadeAlFinal, con_disco, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AnadeAlFinal, sin_disco, false);

// El Intro de un campo de la ficha: la ficha entera sobre su hueco.
void BM_EscribeReg(benchmark::State& estado, bool al_disco) {
    copia(plantilla(N, false), "escribe.dbf");
    PasoAlDisco paso(al_disco);
    BDatos bd;
    bd.AbrirReg(ruta_dos("escribe.dbf").c_str(), S);
    std::vector<char> r(S, 'x');
    std::mt19937 azar(2);
    for (auto _ : estado) {
        r[0] = (char)('A' + azar() % 26);
        if (bd.EscribeReg(r.data(), (long)(azar() % N))) estado.SkipWithError("EscribeReg");
    }
}
BENCHMARK_CAPTURE(BM_EscribeReg, con_disco, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EscribeReg, sin_disco, false);

// El Intro de un campo que no cambio: la ficha con los mismos bytes que ya tiene.
void BM_EscribeRegSinCambios(benchmark::State& estado) {
    copia(plantilla(N, false), "escribe-igual.dbf");
    BDatos bd;
    bd.AbrirReg(ruta_dos("escribe-igual.dbf").c_str(), S);
    std::vector<char> r(S);
    std::mt19937 azar(3);
    for (auto _ : estado) {
        estado.PauseTiming();
        long p = (long)(azar() % N);
        bd.LeeReg(r.data(), p);
        estado.ResumeTiming();
        if (bd.EscribeReg(r.data(), p)) estado.SkipWithError("EscribeReg");
    }
}
BENCHMARK(BM_EscribeRegSinCambios)->Unit(benchmark::kMicrosecond);

// Insertar en la posicion 0 de un registro de n fichas (y quitar la ultima fuera de la medida,
// para seguir con n).
void inserta_en_cero(benchmark::State& estado, long n, bool al_disco, const char* nombre) {
    copia(plantilla(n, false), nombre);
    PasoAlDisco paso(al_disco);
    BDatos bd;
    bd.AbrirReg(ruta_dos(nombre).c_str(), S);
    std::vector<char> r(S, 'x');
    for (auto _ : estado) {
        if (bd.InsReg(r.data(), 0, 0)) estado.SkipWithError("InsReg");
        estado.PauseTiming();
        bd.DelReg(bd.Registros() - 1); // barato: deja otra vez n vivos
        estado.ResumeTiming();
    }
}

void BM_InsertaEnCero(benchmark::State& estado, bool al_disco) {
    inserta_en_cero(estado, N, al_disco, "inserta.dbf");
}
BENCHMARK_CAPTURE(BM_InsertaEnCero, con_disco, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InsertaEnCero, sin_disco, false)->Unit(benchmark::kMillisecond);

// Lo mismo segun el tamano del registro: cada entrada de indice de detras se mueve (el formato
// las tiene entre los registros), asi que crece con el numero de registros.
void BM_InsertaEnCeroPorTamano(benchmark::State& estado, bool al_disco) {
    inserta_en_cero(estado, (long)estado.range(0), al_disco, "inserta-tam.dbf");
}
BENCHMARK_CAPTURE(BM_InsertaEnCeroPorTamano, con_disco, true)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(250000)
    ->Arg(1000000)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InsertaEnCeroPorTamano, sin_disco, false)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(250000)
    ->Arg(1000000)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_BorraEnCero(benchmark::State& estado, bool al_disco) {
    copia(plantilla(N, false), "borra.dbf");
    PasoAlDisco paso(al_disco);
    BDatos bd;
    bd.AbrirReg(ruta_dos("borra.dbf").c_str(), S);
    std::vector<char> r(S, 'x');
    for (auto _ : estado) {
        if (bd.DelReg(0)) estado.SkipWithError("DelReg");
        estado.PauseTiming();
        bd.InsReg(r.data(), bd.Registros() - 1, 1);
        estado.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_BorraEnCero, con_disco, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BorraEnCero, sin_disco, false)->Unit(benchmark::kMillisecond);

void BM_SortRegPorNombre(benchmark::State& estado, bool al_disco) {
    long n = estado.range(0);
    PasoAlDisco paso(al_disco);
    for (auto _ : estado) {
        estado.PauseTiming();
        copia(plantilla(n, false), "ordena.dbf");
        BDatos bd;
        bd.AbrirReg(ruta_dos("ordena.dbf").c_str(), S);
        estado.ResumeTiming();
        if (bd.SortReg(compara_nombre)) estado.SkipWithError("SortReg");
    }
}
BENCHMARK_CAPTURE(BM_SortRegPorNombre, con_disco, true)
    ->Arg(10000)
    ->Arg(N)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortRegPorNombre, sin_disco, false)
    ->Arg(10000)
    ->Arg(N)
    ->Unit(benchmark::kMillisecond);

// Ordenar n registros cuyas claves siguen un patron: los que hacen tropezar a un pivote fijo
// (dos mitades ordenadas, organo, dos series intercaladas) frente al azar.
const char* const PATRONES[] = {"azar",        "ordenado", "inverso",      "iguales",
                                "dos_mitades", "organo",   "intercaladas", "muchas_iguales"};

long clave_de(int patron, long i, long n, std::mt19937& azar) {
    switch (patron) {
    case 0:
        return (long)(azar() % 1000000000u);
    case 1:
        return i;
    case 2:
        return n - i;
    case 3:
        return 0;
    case 4:
        return i < n / 2 ? 2 * i : 2 * (i - n / 2) + 1; // un fichero y una importacion
    case 5:
        return i < n / 2 ? i : n - i;
    case 6:
        return i % 2 ? n / 2 + i / 2 : i / 2;
    default:
        return (long)(azar() % 100);
    }
}

std::string plantilla_patron(int patron, long n) {
    std::string nombre =
        std::string("patron-") + PATRONES[patron] + "-" + std::to_string(n) + ".dbf";
    static std::vector<std::string> hechas;
    for (const std::string& h : hechas)
        if (h == nombre) return nombre;
    FILE* f = fopen((directorio() + "/datos/" + nombre).c_str(), "wb");
    char cab[245] = {0};
    memcpy(cab, "BDatos::ZQ::", 13);
    cab[13] = 0x1A;
    cab[14] = 1;
    pon32(cab + 233, (int32_t)n);
    pon32(cab + 237, (int32_t)n);
    pon32(cab + 241, S);
    fwrite(cab, 1, sizeof cab, f);
    std::mt19937 azar(7);
    std::vector<char> hueco(S + 5, 0);
    for (long k = 0; k < n; k++) {
        hueco[0] = 0x20;
        pon32(&hueco[1], (int32_t)k);
        memset(&hueco[5], 0, S);
        snprintf(&hueco[5], 30, "%012ld", clave_de(patron, k, n, azar));
        fwrite(hueco.data(), 1, hueco.size(), f);
    }
    fclose(f);
    hechas.push_back(nombre);
    return nombre;
}

void BM_SortRegPatron(benchmark::State& estado) {
    int patron = (int)estado.range(0);
    long n = estado.range(1);
    estado.SetLabel(PATRONES[patron]);
    PasoAlDisco paso(false);
    for (auto _ : estado) {
        estado.PauseTiming();
        copia(plantilla_patron(patron, n), "patron.dbf");
        BDatos bd;
        bd.AbrirReg(ruta_dos("patron.dbf").c_str(), S);
        estado.ResumeTiming();
        if (bd.SortReg(compara_nombre)) estado.SkipWithError("SortReg");
    }
}
// ALUMNOS_BENCH_PATRON_N cambia el numero de registros (el de antes de la cota tarda minutos
// con algunos patrones a 100.000).
void registra_patrones() {
    const char* e = std::getenv("ALUMNOS_BENCH_PATRON_N");
    long n = e ? std::atol(e) : N;
    for (int p = 0; p < 8; p++)
        benchmark::RegisterBenchmark(("BM_SortRegPatron/" + std::string(PATRONES[p])).c_str(),
                                     BM_SortRegPatron)
            ->Args({p, n})
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
}
const bool patrones_registrados = (registra_patrones(), true);

void BM_ShortRegTrasBorrarUnoDeCadaDos(benchmark::State& estado, bool al_disco) {
    PasoAlDisco paso(al_disco);
    for (auto _ : estado) {
        estado.PauseTiming();
        copia(plantilla(N, true), "compacta.dbf");
        BDatos bd;
        bd.AbrirReg(ruta_dos("compacta.dbf").c_str(), S);
        estado.ResumeTiming();
        if (bd.ShortReg()) estado.SkipWithError("ShortReg");
    }
}
BENCHMARK_CAPTURE(BM_ShortRegTrasBorrarUnoDeCadaDos, con_disco, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShortRegTrasBorrarUnoDeCadaDos, sin_disco, false)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
