// El motor de registros frente a SQLite haciendo el mismo trabajo sobre los mismos 100.000
// registros de 1.337 bytes, en la misma ejecucion: anadir al final, leer por posicion, borrar
// en la posicion 0 y ordenar por nombre dejando ese orden como el del registro. Da el tiempo de
// cada uno y la razon SQLite / BDatos (mayor que 1: el motor es mas rapido).
//
// Igualdad de condiciones: cada operacion deja sus bytes en el sistema operativo antes de
// volver, sin llevarlos al disco (el motor con su tabla de acceso sin el fdatasync de cada
// operacion; SQLite en modo autocommit con synchronous=OFF): se mide el trabajo de cada uno, y
// lo que cuesta el paso al disco del motor lo mide bench_bdatos. Las posiciones son logicas en
// los dos: en SQLite una columna pos indexada que se renumera.
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "ALUM_GST.h"
#include "BDatos.h"
#include "BDatos_es.h"
#include "dos_ficheros.h"
#include "sqlite_comun.h"

namespace {

const long N = 100000;

struct Fila {
    const char* operacion;
    double bdatos, sqlite;
};

} // namespace

int main() {
    char plantilla[] = "/tmp/alumnos-comparado-XXXXXX";
    std::string dir = mkdtemp(plantilla);
    mkdir((dir + "/datos").c_str(), 0755);
    dos_pon_directorios(dir, "");
    std::vector<AntiguosAlumnos> fichas(N);
    std::mt19937 azar(7);
    for (long i = 0; i < N; i++)
        ficha(fichas[i], azar, i);
    std::vector<Fila> filas;
    const long LECTURAS = 100000, BORRADOS = 20;

    // ---- BDatos ----
    bd_acceso.sincroniza = [](int) { return true; };
    BDatos b;
    if (b.AbrirReg("datos\\alum.dbf", sizeof(AntiguosAlumnos))) return 1;
    auto t0 = reloj::now();
    for (long i = 0; i < N; i++)
        b.InsReg(&fichas[i], i, 1);
    double b_anade = segundos_desde(t0) / N;
    AntiguosAlumnos leida;
    std::mt19937 az2(3);
    t0 = reloj::now();
    for (long i = 0; i < LECTURAS; i++)
        b.LeeReg(&leida, long(az2() % N));
    double b_lee = segundos_desde(t0) / LECTURAS;
    t0 = reloj::now();
    for (long i = 0; i < BORRADOS; i++)
        b.DelReg(0);
    double b_borra = segundos_desde(t0) / BORRADOS;
    t0 = reloj::now();
    b.SortReg(compara_nombre);
    double b_ordena = segundos_desde(t0);
    b.CerrarReg();

    // ---- SQLite ----
    sqlite3* db = nullptr;
    if (sqlite3_open((dir + "/datos/alum.sqlite").c_str(), &db) != SQLITE_OK) return 1;
    sql(db, "PRAGMA synchronous=OFF");
    sql_crea_tabla(db);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO alum VALUES (?, ?, ?)", -1, &ins, nullptr);
    t0 = reloj::now();
    for (long i = 0; i < N; i++) {
        sqlite3_bind_int64(ins, 1, i);
        sqlite3_bind_blob(ins, 2, fichas[i].Nombre, int(strnlen(fichas[i].Nombre, 16)),
                          SQLITE_STATIC);
        sqlite3_bind_blob(ins, 3, &fichas[i], sizeof(AntiguosAlumnos), SQLITE_STATIC);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    double s_anade = segundos_desde(t0) / N;
    sqlite3_finalize(ins);
    sqlite3_stmt* lee = nullptr;
    sqlite3_prepare_v2(db, "SELECT datos FROM alum WHERE pos = ?", -1, &lee, nullptr);
    std::mt19937 az3(3);
    t0 = reloj::now();
    for (long i = 0; i < LECTURAS; i++) {
        sqlite3_bind_int64(lee, 1, long(az3() % N));
        if (sqlite3_step(lee) == SQLITE_ROW)
            memcpy(&leida, sqlite3_column_blob(lee, 0), sizeof leida);
        sqlite3_reset(lee);
    }
    double s_lee = segundos_desde(t0) / LECTURAS;
    sqlite3_finalize(lee);
    t0 = reloj::now();
    for (long i = 0; i < BORRADOS; i++) {
        sql_borra_primera(db);
    }
    double s_borra = segundos_desde(t0) / BORRADOS;
    t0 = reloj::now();
    sql_ordena_por_nombre(db);
    double s_ordena = segundos_desde(t0);
    sqlite3_close(db);

    filas.push_back({"anadir al final (por registro)", b_anade, s_anade});
    filas.push_back({"leer por posicion (por lectura)", b_lee, s_lee});
    filas.push_back({"borrar en la posicion 0", b_borra, s_borra});
    filas.push_back({"ordenar por nombre", b_ordena, s_ordena});
    printf("%ld registros de %zu bytes\n", N, sizeof(AntiguosAlumnos));
    printf("%-34s %14s %14s %8s\n", "operacion", "BDatos", "SQLite", "razon");
    for (const Fila& f : filas)
        printf("%-34s %11.3f us %11.3f us %8.2f\n", f.operacion, f.bdatos * 1e6, f.sqlite * 1e6,
               f.sqlite / f.bdatos);
    std::system(("rm -rf '" + dir + "'").c_str());
    return 0;
}
