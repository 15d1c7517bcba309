// La remesa de recibos de un registro de 100.000 fichas junto a exporta del mismo registro:
// tiempo y memoria maxima de alumnos-datos. La primera remesa da y guarda los mandatos de todas
// las fichas que se cobran; la segunda ya los encuentra.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ALUM_GST.h"

namespace {

const int FICHAS = 100000;

struct Medida {
    int estado = -1;
    double segundos = 0;
    long memoria_kib = 0;
};

// La herramienta con esos argumentos, en dir; su tiempo y su memoria maxima.
Medida mide(const std::string& dir, const std::vector<std::string>& args) {
    std::string herramienta = ALUMNOS_BIN;
    herramienta = herramienta.substr(0, herramienta.rfind('/') + 1) + "alumnos-datos";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(herramienta.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    fflush(stdout);
    auto antes = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
        execv(herramienta.c_str(), argv.data());
        _exit(127);
    }
    int st = 0;
    struct rusage uso {};
    wait4(pid, &st, 0, &uso);
    Medida m;
    m.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - antes).count();
    m.estado = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    m.memoria_kib = uso.ru_maxrss;
    return m;
}

void pon32(std::string& b, size_t d, int32_t v) {
    memcpy(&b[d], &v, 4);
}

// Un registro de FICHAS fichas escrito de una vez: nueve de cada diez con una cuenta valida
// (la de 2100 0418 45 0200051332) y nombres con acentos; las demas, en blanco.
void crea_registro(const std::string& ruta) {
    std::string h(245, '\0');
    h.replace(0, 12, "BDatos::ZQ::");
    h[13] = 0x1A;
    h[14] = 1;
    pon32(h, 233, FICHAS);
    pon32(h, 237, FICHAS);
    pon32(h, 241, (int32_t)sizeof(AntiguosAlumnos));
    FILE* f = fopen(ruta.c_str(), "wb");
    fwrite(h.data(), 1, h.size(), f);
    for (int k = 0; k < FICHAS; k++) {
        char e[5] = {0x20};
        memcpy(e + 1, &k, 4);
        fwrite(e, 1, 5, f);
        AntiguosAlumnos r;
        memset(&r, 0, sizeof r);
        r.CodigoR = k;
        snprintf(r.Nombre, sizeof r.Nombre, "Jos\x82 %d", k);
        strcpy(r.Apellidos, "Mu\xA4oz Ib\xA0\xA4"
                            "ez");
        if (k % 10) {
            r.CC.Sucursal = 2100;
            r.CC.Oficina = 418;
            r.CC.DigControl = 45;
            r.CC.NumCuenta = 200051332;
        }
        fwrite(&r, 1, sizeof r, f);
    }
    fclose(f);
}

} // namespace

int main() {
    std::string base = std::string(ALUMNOS_BENCH_DIR) + "/bench-remesa-XXXXXX";
    std::vector<char> plantilla(base.begin(), base.end());
    plantilla.push_back(0);
    std::string dir = mkdtemp(plantilla.data());
    mkdir((dir + "/config").c_str(), 0700);
    mkdir((dir + "/config/alumnos").c_str(), 0700);
    FILE* c = fopen((dir + "/config/alumnos/alumnos.conf").c_str(), "w");
    fputs("[acreedor]\nnombre = Asociaci\xC3\xB3n\nnif = G12345674\n"
          "iban = ES91 2100 0418 4502 0005 1332\n[remesa]\nimporte = 25,00\n"
          "concepto = Cuota anual\n",
          c);
    fclose(c);
    crea_registro(dir + "/alum.dbf");
    struct {
        const char* que;
        std::vector<std::string> args;
    } pasos[] = {
        {"exporta (CSV)", {"exporta", "alum.dbf", "-o", "alum.csv"}},
        {"remesa, la primera (90.000 mandatos nuevos)",
         {"remesa", "alum.dbf", "-o", "REMESA.xml", "--fecha", "2099-01-15"}},
        {"remesa, la segunda (los mandatos ya estan)",
         {"remesa", "alum.dbf", "-o", "REMESA2.xml", "--fecha", "2099-02-15"}},
    };
    printf("%d fichas (%s)\n", FICHAS, dir.c_str());
    printf("%-46s %10s %14s\n", "orden", "segundos", "memoria (MiB)");
    for (auto& p : pasos) {
        Medida m = mide(dir, p.args);
        printf("%-46s %10.2f %14.1f%s\n", p.que, m.segundos, m.memoria_kib / 1024.0,
               m.estado == 0 ? "" : "  (fallo)");
    }
    struct stat s;
    if (stat((dir + "/REMESA.xml").c_str(), &s) == 0)
        printf("REMESA.xml: %.1f MiB\n", s.st_size / 1048576.0);
    std::string orden = "rm -rf '" + dir + "'";
    return std::system(orden.c_str()) == 0 ? 0 : 1;
}
