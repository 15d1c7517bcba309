// Lo que cuesta que cada operacion sea entera o nada (el diario de deshacer) con 100.000 fichas
// de 1.337 bytes, llevado al disco como trabaja el motor, junto a SQLite haciendo el mismo
// trabajo durable en la misma ejecucion (diario de deshacer, journal_mode=DELETE, y
// synchronous=FULL: cada transaccion en el disco al volver): guardar una ficha, insertar y
// borrar en la posicion 0, ordenar por nombre dejando ese orden y la copia del dia del registro
// entero. Dice tambien cuantos pasos al disco da cada operacion del motor.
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
#include "BDatos_copias.h"
#include "BDatos_es.h"
#include "dos_ficheros.h"
#include "sqlite_comun.h"
#include "sistema.h"

namespace {

const long N = 100000;

// Pasos al disco (de ficheros y de directorios) que da el motor.
long pasos = 0;
bool cuenta_paso(int fd) {
    pasos++;
    return bd_acceso_sistema.sincroniza(fd);
}
bool cuenta_directorio(const char* ruta) {
    pasos++;
    return bd_acceso_sistema.sincroniza_directorio(ruta);
}

// El fichero de N fichas escrito de una vez, en el disco.
void crea(const std::string& ruta, const std::vector<AntiguosAlumnos>& fichas) {
    FILE* f = fopen(ruta.c_str(), "wb");
    char cab[245] = {0};
    memcpy(cab, "BDatos::ZQ::", 13);
    cab[13] = 0x1A;
    cab[14] = 1;
    int32_t n = (int32_t)fichas.size(), s = (int32_t)sizeof(AntiguosAlumnos);
    memcpy(cab + 233, &n, 4);
    memcpy(cab + 237, &n, 4);
    memcpy(cab + 241, &s, 4);
    fwrite(cab, 1, sizeof cab, f);
    for (int32_t k = 0; k < n; k++) {
        char e[5] = {0x20};
        memcpy(e + 1, &k, 4);
        fwrite(e, 1, 5, f);
        fwrite(&fichas[(size_t)k], 1, sizeof(AntiguosAlumnos), f);
    }
    fflush(f);
    sis_sincroniza(fileno(f));
    fclose(f);
}

struct Fila {
    const char* operacion;
    double bdatos, sqlite;
    double pasos; // por operacion
};

} // namespace

int main() {
#ifdef ALUMNOS_BENCH_DIR
    std::string base = ALUMNOS_BENCH_DIR;
#else
    std::string base = "/tmp";
#endif
    std::string dir = base + "/diario-medida-XXXXXX";
    std::vector<char> p(dir.begin(), dir.end());
    p.push_back(0);
    dir = mkdtemp(p.data());
    mkdir((dir + "/datos").c_str(), 0755);
    dos_pon_directorios(dir, "");
    std::vector<AntiguosAlumnos> fichas((size_t)N);
    std::mt19937 azar(7);
    for (long i = 0; i < N; i++)
        ficha(fichas[(size_t)i], azar, i);
    std::vector<Fila> filas;
    const int GUARDADOS = 200, MOVIDOS = 10;

    // ---- BDatos con su diario ----
    crea(dir + "/datos/alum.dbf", fichas);
    bd_acceso.sincroniza = cuenta_paso;
    bd_acceso.sincroniza_directorio = cuenta_directorio;
    BDatos b;
    if (b.AbrirReg("datos\\alum.dbf", sizeof(AntiguosAlumnos))) return 1;
    AntiguosAlumnos a;
    // Una primera, que crea el diario (con su paso al disco del directorio), fuera de la cuenta.
    b.LeeReg(&a, 0);
    a.Nombre[0] ^= 1;
    b.EscribeReg(&a, 0);
    std::mt19937 az2(3);
    pasos = 0;
    auto t0 = reloj::now();
    for (int i = 0; i < GUARDADOS; i++) {
        long pos = long(az2() % N);
        b.LeeReg(&a, pos);
        a.Localidad[0] = char('A' + i % 26);
        if (b.EscribeReg(&a, pos)) return 1;
    }
    filas.push_back(
        {"guardar una ficha", segundos_desde(t0) / GUARDADOS, 0, double(pasos) / GUARDADOS});
    pasos = 0;
    t0 = reloj::now();
    for (int i = 0; i < MOVIDOS; i++)
        if (b.InsReg(&fichas[(size_t)i], 0, 0)) return 1;
    filas.push_back(
        {"insertar en la posicion 0", segundos_desde(t0) / MOVIDOS, 0, double(pasos) / MOVIDOS});
    pasos = 0;
    t0 = reloj::now();
    for (int i = 0; i < MOVIDOS; i++)
        if (b.DelReg(0)) return 1;
    filas.push_back(
        {"borrar en la posicion 0", segundos_desde(t0) / MOVIDOS, 0, double(pasos) / MOVIDOS});
    pasos = 0;
    t0 = reloj::now();
    if (b.SortReg(compara_nombre)) return 1;
    filas.push_back({"ordenar por nombre", segundos_desde(t0), 0, double(pasos)});
    b.CerrarReg();
    bd_acceso = bd_acceso_sistema;
    pasos = 0;
    std::string motivo;
    t0 = reloj::now();
    if (!copias_haz(dir, {"datos/alum.dbf"}, "2027-01-01", motivo)) {
        fprintf(stderr, "copia: %s\n", motivo.c_str());
        return 1;
    }
    filas.push_back({"copia del dia del registro", segundos_desde(t0), 0, 0});

    // ---- SQLite, durable ----
    sqlite3* db = nullptr;
    if (sqlite3_open((dir + "/datos/alum.sqlite").c_str(), &db) != SQLITE_OK) return 1;
    sql(db, "PRAGMA journal_mode=DELETE");
    sql(db, "PRAGMA synchronous=FULL");
    sql_crea_tabla(db);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO alum VALUES (?, ?, ?)", -1, &ins, nullptr);
    sql(db, "BEGIN");
    for (long i = 0; i < N; i++) {
        sqlite3_bind_int64(ins, 1, i);
        sqlite3_bind_blob(ins, 2, fichas[(size_t)i].Nombre,
                          int(strnlen(fichas[(size_t)i].Nombre, 16)), SQLITE_STATIC);
        sqlite3_bind_blob(ins, 3, &fichas[(size_t)i], sizeof(AntiguosAlumnos), SQLITE_STATIC);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sql(db, "COMMIT");
    sqlite3_stmt* guarda = nullptr;
    sqlite3_prepare_v2(db, "UPDATE alum SET datos = ? WHERE pos = ?", -1, &guarda, nullptr);
    std::mt19937 az3(3);
    t0 = reloj::now();
    for (int i = 0; i < GUARDADOS; i++) {
        long pos = long(az3() % N);
        a = fichas[(size_t)pos];
        a.Localidad[0] = char('A' + i % 26);
        sqlite3_bind_blob(guarda, 1, &a, sizeof a, SQLITE_STATIC);
        sqlite3_bind_int64(guarda, 2, pos);
        sqlite3_step(guarda);
        sqlite3_reset(guarda);
    }
    filas[0].sqlite = segundos_desde(t0) / GUARDADOS;
    sqlite3_finalize(guarda);
    t0 = reloj::now();
    for (int i = 0; i < MOVIDOS; i++) {
        sql(db, "BEGIN");
        // Las posiciones logicas corren una (en dos pasos por el indice unico).
        sql(db, "UPDATE alum SET pos = -pos - 1");
        sql(db, "UPDATE alum SET pos = -pos");
        sqlite3_bind_int64(ins, 1, 0);
        sqlite3_bind_blob(ins, 2, fichas[(size_t)i].Nombre, 4, SQLITE_STATIC);
        sqlite3_bind_blob(ins, 3, &fichas[(size_t)i], sizeof(AntiguosAlumnos), SQLITE_STATIC);
        sqlite3_step(ins);
        sqlite3_reset(ins);
        sql(db, "COMMIT");
    }
    filas[1].sqlite = segundos_desde(t0) / MOVIDOS;
    sqlite3_finalize(ins);
    t0 = reloj::now();
    for (int i = 0; i < MOVIDOS; i++) {
        sql_borra_primera(db);
    }
    filas[2].sqlite = segundos_desde(t0) / MOVIDOS;
    t0 = reloj::now();
    sql_ordena_por_nombre(db);
    filas[3].sqlite = segundos_desde(t0);
    // La copia: la base entera a otra, durable.
    t0 = reloj::now();
    sqlite3* copia = nullptr;
    sqlite3_open((dir + "/copia.sqlite").c_str(), &copia);
    sql(copia, "PRAGMA synchronous=FULL");
    sqlite3_backup* bk = sqlite3_backup_init(copia, "main", db, "main");
    if (bk) {
        sqlite3_backup_step(bk, -1);
        sqlite3_backup_finish(bk);
    }
    sqlite3_close(copia);
    filas[4].sqlite = segundos_desde(t0);
    sqlite3_close(db);

    printf("%ld fichas de %zu bytes, en %s, cada operacion en el disco al volver\n", N,
           sizeof(AntiguosAlumnos), base.c_str());
    printf("%-30s %12s %10s %12s %8s\n", "operacion", "BDatos", "pasos", "SQLite", "razon");
    for (const Fila& f : filas)
        printf("%-30s %9.3f ms %10.1f %9.3f ms %8.2f\n", f.operacion, f.bdatos * 1e3, f.pasos,
               f.sqlite * 1e3, f.sqlite / f.bdatos);
    std::system(("rm -rf '" + dir + "'").c_str());
    return 0;
}
