// La costura del sistema en Windows (con Wine): lo que alli es distinto de POSIX. Rutas con
// letras acentuadas, mayusculas y minusculas, lecturas y escrituras por desplazamiento, la
// sincronizacion, el espacio libre, el cerrojo del directorio de trabajo y los directorios.
#include <io.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "sistema.h"
#include "temporal.h"

namespace {

struct Temporal {
    std::string ruta = temporal::crea_directorio("alumnos-windows-");
    ~Temporal() { temporal::borra(ruta); }
    std::string operator/(const std::string& rel) const { return ruta + "/" + rel; }
};

std::string lee_todo(const std::string& ruta) {
    int fd = sis_abre(ruta, SIS_SOLO_LEER);
    if (fd < 0) return "<no se abre>";
    std::string r(size_t(sis_longitud(fd)), '\0');
    bool bien = r.empty() || sis_lee_en(fd, &r[0], r.size(), 0);
    sis_cierra(fd);
    return bien ? r : "<no se lee>";
}

bool crea(const std::string& ruta, const std::string& bytes) {
    int fd = sis_abre(ruta, SIS_CREAR_NUEVO);
    if (fd < 0) return false;
    bool bien = sis_escribe_todo(fd, bytes.data(), bytes.size()) && sis_sincroniza(fd);
    return sis_cierra(fd) && bien;
}

} // namespace

TEST(SistemaWindows, RutasConLetrasDelCastellano) {
    Temporal t;
    // UTF-8 en el programa, UTF-16 para Windows: de ida y de vuelta, el mismo nombre.
    const std::vector<std::string> nombres = {"Peña", "Índice é ü", "año 2026.txt"};
    ASSERT_TRUE(sis_crea_directorio(t / nombres[0]));
    for (size_t i = 1; i < nombres.size(); i++)
        ASSERT_TRUE(crea(t / nombres[0] + "/" + nombres[i], nombres[i])) << nombres[i];
    std::vector<std::string> hallados;
    ASSERT_TRUE(sis_lista_directorio(t / nombres[0], hallados));
    std::sort(hallados.begin(), hallados.end());
    EXPECT_EQ(std::vector<std::string>({"año 2026.txt", "Índice é ü"}), hallados);
    for (size_t i = 1; i < nombres.size(); i++)
        EXPECT_EQ(nombres[i], lee_todo(t / nombres[0] + "/" + nombres[i]));
    EXPECT_TRUE(sis_es_directorio(t / nombres[0]));
    // La ruta real vuelve con '/', en UTF-8 y con el mismo nombre.
    std::string real = sis_ruta_real(t / nombres[0] + "/" + nombres[2]);
    ASSERT_GE(real.size(), nombres[2].size());
    EXPECT_EQ(nombres[2], real.substr(real.size() - nombres[2].size()));
    EXPECT_EQ(std::string::npos, real.find('\\'));
    // Un flujo de stdio por la misma ruta.
    FILE* f = sis_abre_flujo(t / nombres[0] + "/" + nombres[1], "rb");
    ASSERT_NE(nullptr, f);
    char b[32] = {0};
    EXPECT_EQ(nombres[1].size(), fread(b, 1, sizeof b, f));
    fclose(f);
}

TEST(SistemaWindows, MayusculasYMinusculasSonElMismoFichero) {
    Temporal t;
    ASSERT_TRUE(crea(t / "ALUM.DBF", "x"));
    // Windows no distingue: la capa del DOS encuentra el fichero sin buscarlo por el directorio.
    EXPECT_TRUE(sis_existe(t / "alum.dbf"));
    EXPECT_TRUE(sis_mismo_fichero(t / "alum.dbf", t / "Alum.Dbf"));
    EXPECT_FALSE(sis_mismo_fichero(t / "alum.dbf", t / "otro.dbf"));
    EXPECT_FALSE(crea(t / "alum.dbf", "y")) << "crear uno nuevo con el mismo nombre";
}

TEST(SistemaWindows, PorDesplazamientoSinMoverLaPosicion) {
    Temporal t;
    ASSERT_TRUE(crea(t / "f", "0123456789"));
    int fd = sis_abre(t / "f", SIS_LEER_ESCRIBIR);
    ASSERT_GE(fd, 0);
    char c = 0;
    ASSERT_EQ(1, sis_lee(fd, &c, 1));
    EXPECT_EQ('0', c);
    ASSERT_TRUE(sis_escribe_en(fd, "AB", 2, 4));
    char b[3] = {0};
    ASSERT_TRUE(sis_lee_en(fd, b, 2, 8));
    EXPECT_STREQ("89", b);
    // La lectura seguida sigue donde iba.
    ASSERT_EQ(1, sis_lee(fd, &c, 1));
    EXPECT_EQ('1', c);
    // Pasado el final no se lee.
    EXPECT_FALSE(sis_lee_en(fd, b, 2, 9));
    ASSERT_TRUE(sis_trunca(fd, 6));
    EXPECT_EQ(6, sis_longitud(fd));
    EXPECT_TRUE(sis_sincroniza(fd));
    sis_cierra(fd);
    EXPECT_EQ("0123AB", lee_todo(t / "f"));
    // Un fichero abierto solo para leer tambien se puede sincronizar (no hay nada que llevar).
    fd = sis_abre(t / "f", SIS_SOLO_LEER);
    EXPECT_TRUE(sis_sincroniza(fd));
    sis_cierra(fd);
    EXPECT_TRUE(sis_sincroniza_directorio(t.ruta));
}

TEST(SistemaWindows, ProyeccionCompartidaConElFichero) {
    Temporal t;
    ASSERT_TRUE(crea(t / "f", "abcdef"));
    int fd = sis_abre(t / "f", SIS_LEER_ESCRIBIR);
    ASSERT_GE(fd, 0);
    char* m = sis_proyecta(fd, 6);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(0, memcmp(m, "abcdef", 6));
    m[0] = 'Z';
    sis_suelta_proyeccion(m, 6);
    // Suelta la proyeccion, el fichero ya se puede acortar.
    EXPECT_TRUE(sis_trunca(fd, 3));
    sis_cierra(fd);
    EXPECT_EQ("Zbc", lee_todo(t / "f"));
}

TEST(SistemaWindows, CerrojoDelDirectorioDeTrabajo) {
    Temporal t;
    Cerrojo a, b;
    DuenoCerrojo dueno;
    ASSERT_EQ(CERROJO_TOMADO,
              sis_toma_cerrojo(t / "alumnos.lock", "alumnos-datos importa", a, dueno));
    // Otra apertura, tambien de este proceso, lo encuentra ocupado y lee quien lo tiene.
    EXPECT_EQ(CERROJO_OCUPADO, sis_toma_cerrojo(t / "alumnos.lock", "alumnos", b, dueno));
    EXPECT_GT(dueno.proceso, 0);
    EXPECT_EQ(dueno.quien, "alumnos-datos importa");
    // El cerrojo lo suelta el sistema cuando el proceso acaba; aqui se suelta cerrandolo.
    _close(a.fd);
    EXPECT_EQ(CERROJO_TOMADO, sis_toma_cerrojo(t / "alumnos.lock", "alumnos", b, dueno));
    _close(b.fd);
    EXPECT_EQ(CERROJO_FALLO, sis_toma_cerrojo(t / "no/existe/alumnos.lock", "alumnos", a, dueno));
}

TEST(SistemaWindows, SoloFicherosDelDiscoYDentroDelDirectorio) {
    Temporal t;
    // La consola y el dispositivo nulo no son ficheros: no se abren ni se vacian.
    for (const char* ruta : {"NUL", "CON"}) {
        EXPECT_EQ(-1, sis_abre(ruta, SIS_LEER_ESCRIBIR)) << ruta;
        EXPECT_EQ(nullptr, sis_abre_flujo(ruta, "w")) << ruta;
    }
    ASSERT_TRUE(sis_crea_directorio(t / "sub"));
    bool creado = false;
    std::string real;
    int fd = sis_abre_dentro(t.ruta, "sub/lista.txt", true, &creado, &real);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(creado);
    EXPECT_EQ("sub/lista.txt", real);
    sis_cierra(fd);
    EXPECT_EQ(-1, sis_abre_dentro(t.ruta, "no/lista.txt", true, &creado, &real));
    std::string temporal;
    fd = sis_crea_junto(t.ruta, "sub/lista.txt", "nuevo", temporal);
    ASSERT_GE(fd, 0);
    EXPECT_EQ("sub/lista.txt.nuevo", temporal);
    sis_cierra(fd);
    EXPECT_TRUE(sis_renombra_dentro(t.ruta, temporal, "sub/lista.txt"));
    EXPECT_FALSE(sis_existe(t / "sub/lista.txt.nuevo"));
}

TEST(SistemaWindows, EspacioLibreYDirectorios) {
    Temporal t;
    int64_t libres = -1, total = -1;
    ASSERT_TRUE(sis_espacio(t.ruta, libres, total));
    EXPECT_GT(total, 0);
    EXPECT_GE(libres, 0);
    EXPECT_LE(libres, total);
    EXPECT_FALSE(sis_espacio(t / "no-existe", libres, total));
    // Los directorios de siempre, con '/' y absolutos.
    for (const std::string& d :
         {sis_directorio_datos(), sis_directorio_ejecutable(), sis_directorio_actual()}) {
        EXPECT_TRUE(sis_es_absoluta(d)) << d;
        EXPECT_EQ(std::string::npos, d.find('\\')) << d;
        EXPECT_TRUE(sis_es_directorio(d)) << d;
    }
    for (const char* r : {"C:/x", "c:\\x", "/x", "\\\\servidor\\x"})
        EXPECT_TRUE(sis_es_absoluta(r)) << r;
    for (const char* r : {"x", "datos/x", "C:x", ""})
        EXPECT_FALSE(sis_es_absoluta(r)) << r;
}

TEST(SistemaWindows, RenombrarReemplazaYBorrar) {
    Temporal t;
    ASSERT_TRUE(crea(t / "nuevo", "nuevo"));
    ASSERT_TRUE(crea(t / "viejo", "viejo"));
    // Como rename de POSIX: el nombre que ya existe se reemplaza.
    ASSERT_TRUE(sis_renombra(t / "nuevo", t / "viejo"));
    EXPECT_FALSE(sis_existe(t / "nuevo"));
    EXPECT_EQ("nuevo", lee_todo(t / "viejo"));
    EXPECT_TRUE(sis_borra(t / "viejo"));
    EXPECT_FALSE(sis_borra(t / "viejo"));
    EXPECT_EQ(ENOENT, errno);
}
