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

// Lo mismo que el registro en SQLite: la tabla alum (pos, nombre, datos) con su indice unico.
void sql_crea_tabla(sqlite3* db) {
    sql(db, "CREATE TABLE alum (pos INTEGER NOT NULL, nombre BLOB, datos BLOB)");
    sql(db, "CREATE UNIQUE INDEX alum_pos ON alum(pos)");
}

// Borra la fila de la posicion 0 y las demas corren una, como en el registro (en dos pasos por
// el indice unico); una transaccion.
void sql_borra_primera(sqlite3* db) {
    sql(db, "BEGIN");
    sql(db, "DELETE FROM alum WHERE pos = 0");
    sql(db, "UPDATE alum SET pos = -pos WHERE pos > 0");
    sql(db, "UPDATE alum SET pos = -pos - 1 WHERE pos < 0");
    sql(db, "COMMIT");
}

// Ordena por nombre como SortReg: las posiciones nuevas, en una tabla nueva; una transaccion.
void sql_ordena_por_nombre(sqlite3* db) {
    sql(db, "BEGIN");
    sql(db, "CREATE TABLE orden AS SELECT row_number() OVER (ORDER BY nombre, pos) - 1 AS pos, "
            "nombre, datos FROM alum");
    sql(db, "DROP TABLE alum");
    sql(db, "ALTER TABLE orden RENAME TO alum");
    sql(db, "CREATE UNIQUE INDEX alum_pos ON alum(pos)");
    sql(db, "COMMIT");
}

} // namespace
