// Medidas de un proceso hijo para los bancos de pruebas del programa entero.
#pragma once
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

// Segundos de procesador del proceso pid (usuario y sistema, todos sus hilos); -1 si no existe.
inline double procesador(pid_t pid) {
    std::string f = "/proc/" + std::to_string(pid) + "/stat";
    FILE* s = fopen(f.c_str(), "r");
    if (!s) return -1;
    char buf[2048];
    size_t n = fread(buf, 1, sizeof buf - 1, s);
    fclose(s);
    buf[n] = 0;
    // Los campos 14 y 15 van detras del nombre entre parentesis.
    const char* p = strrchr(buf, ')');
    if (!p) return -1;
    unsigned long ut = 0, st = 0;
    sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &ut, &st);
    return double(ut + st) / double(sysconf(_SC_CLK_TCK));
}

// Cambios de contexto voluntarios (el hilo se durmio) de todos los hilos del proceso pid hasta
// ahora; -1 si no existe.
inline long cambios_voluntarios(pid_t pid) {
    std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d) return -1;
    long total = 0;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        FILE* s = fopen((dir + "/" + e->d_name + "/status").c_str(), "r");
        if (!s) continue;
        char linea[256];
        long v;
        while (fgets(linea, sizeof linea, s))
            if (sscanf(linea, "voluntary_ctxt_switches: %ld", &v) == 1) total += v;
        fclose(s);
    }
    closedir(d);
    return total;
}
