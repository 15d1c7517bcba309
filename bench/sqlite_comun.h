// Lo que comparten las medidas del motor junto a SQLite: el reloj, fichas al azar, una orden de
// SQL que no puede fallar y la comparacion por nombre de la ordenacion.
#pragma once
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "ALUM_GST.h"

namespace {

using reloj = std::chrono::steady_clock;

double segundos_desde(reloj::time_point t0) {
    return std::chrono::duration<double>(reloj::now() - t0).count();
}

void ficha(AntiguosAlumnos& a, std::mt19937& azar, long i) {
    memset(&a, 0, sizeof a);
    a.CodigoR = int32_t(i);
    int largo = 4 + int(azar() % 10);
    for (int k = 0; k < largo; k++)
        a.Nombre[k] = char('A' + azar() % 26);
    snprintf(a.Apellidos, sizeof a.Apellidos, "APELLIDO %ld", i);
}

void sql(sqlite3* db, const char* orden) {
    char* error = nullptr;
    if (sqlite3_exec(db, orden, nullptr, nullptr, &error) != SQLITE_OK) {
        fprintf(stderr, "SQLite: %s\n", error ? error : "?");
        exit(1);
    }
}

int compara_nombre(const void* a, const void* b) {
    const AntiguosAlumnos* x = static_cast<const AntiguosAlumnos*>(a);
    const AntiguosAlumnos* y = static_cast<const AntiguosAlumnos*>(b);
    return strncmp(x->Nombre, y->Nombre, sizeof x->Nombre);
}

} // namespace
