// alumnos-datos importa frente a sqlite3 .import del mismo CSV, en la misma ejecucion: 100.000
// filas (la mejor de tres vueltas de cada uno, cada vuelta en un registro o una base nuevos) y
// un millon de filas, con la memoria maxima de cada proceso.
// Uso: bench_importa [FILAS_GRANDE] (por omision 1000000; 0 para no medirlo).
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Medida {
    double segundos = -1;
    long memoria_kib = 0;
    int estado = -1;
};

// Ejecuta la orden (sin shell) y mide su tiempo y su memoria maxima.
Medida mide(const std::vector<std::string>& orden) {
    Medida m;
    auto antes = std::chrono::steady_clock::now();
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
        std::vector<char*> a;
        for (const std::string& s : orden)
            a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        execvp(a[0], a.data());
        _exit(127);
    }
    int st = 0;
    struct rusage uso {};
    if (wait4(pid, &st, 0, &uso) != pid) return m;
    m.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - antes).count();
    m.memoria_kib = uso.ru_maxrss;
    m.estado = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return m;
}

std::string escribe_csv(const std::string& dir, long filas) {
    std::string ruta = dir + "/filas-" + std::to_string(filas) + ".csv";
    FILE* f = fopen(ruta.c_str(), "wb");
    fputs("CodigoR,Nombre,Apellidos,Direccion,Localidad,Provincia,CodPostal,Telefono1,Notas1\r\n",
          f);
    for (long i = 1; i <= filas; i++)
        fprintf(f,
                "%ld,NOMBRE%ld,APELLIDO%ld GARC\xC3\x8D"
                "A,C/ MAYOR %ld,LOCALIDAD,PROVINCIA,%05ld,956 %06ld,PROMOCI\xC3\x93N %ld\r\n",
                i, i % 1000, i % 7919, i % 300, 10000 + i % 89999, i % 1000000, 1950 + i % 70);
    fclose(f);
    return ruta;
}

void borra(const std::string& ruta) {
    unlink(ruta.c_str());
}

Medida herramienta(const std::string& dir, const std::string& csv) {
    std::string reg = dir + "/alum.dbf";
    borra(reg);
    Medida m = mide({ALUMNOS_BENCH_DIR "/alumnos-datos", "importa", csv, reg});
    borra(reg);
    return m;
}

Medida sqlite(const std::string& dir, const std::string& csv) {
    std::string db = dir + "/alumnos.sqlite";
    borra(db);
    Medida m = mide({"sqlite3", db, ".mode csv", ".import " + csv + " alumnos"});
    borra(db);
    return m;
}

Medida mejor(Medida (*f)(const std::string&, const std::string&), const std::string& dir,
             const std::string& csv, int vueltas) {
    Medida b;
    for (int i = 0; i < vueltas; i++) {
        Medida m = f(dir, csv);
        if (m.estado != 0) return m;
        if (b.segundos < 0 || m.segundos < b.segundos) b = m;
    }
    return b;
}

void linea(const char* que, long filas, const Medida& m) {
    if (m.estado != 0) {
        printf("%-26s %9ld filas: fallo (estado %d)\n", que, filas, m.estado);
        return;
    }
    printf("%-26s %9ld filas: %7.3f s, memoria maxima %6ld KiB\n", que, filas, m.segundos,
           m.memoria_kib);
}

} // namespace

int main(int argc, char* argv[]) {
    long grande = argc > 1 ? atol(argv[1]) : 1000000;
    // En el disco de la compilacion (no en /tmp, que puede estar en memoria): los dos llevan lo
    // suyo al disco al acabar.
    std::string plantilla = ALUMNOS_BENCH_DIR "/bench-importa-XXXXXX";
    if (!mkdtemp(&plantilla[0])) return 1;
    std::string dir = plantilla;
    if (mide({"sqlite3", "-version"}).estado != 0) {
        fprintf(stderr, "falta la orden sqlite3 (apt-get install sqlite3)\n");
        return 1;
    }

    std::string csv = escribe_csv(dir, 100000);
    Medida h = mejor(herramienta, dir, csv, 3), s = mejor(sqlite, dir, csv, 3);
    linea("alumnos-datos importa", 100000, h);
    linea("sqlite3 .import", 100000, s);
    if (h.estado == 0 && s.estado == 0)
        printf("importa / sqlite3: %.2f\n", h.segundos / s.segundos);
    borra(csv);

    if (grande > 0) {
        csv = escribe_csv(dir, grande);
        linea("alumnos-datos importa", grande, herramienta(dir, csv));
        linea("sqlite3 .import", grande, sqlite(dir, csv));
        borra(csv);
    }
    borra(dir + "/.cerrojo"); // el cerrojo que deja la herramienta en el directorio
    rmdir(dir.c_str());
    return 0;
}
