// El diario de deshacer visto desde fuera: un proceso que muere en cualquier escritura de una
// operacion deja, al abrir de nuevo, el fichero de antes o el de despues; un diario valido en un
// disco de solo lectura deja leer el fichero como estaba sin cambiarlo; y la copia del dia que
// no cabe se dice una vez y la operacion sigue.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BDatos_copias.h"
#include "disco_memoria.h"
#include "modelo.h"

namespace {

const int32_t S = 300;
const char* const RUTA = "datos\\diario.dbf";

std::string registro(int id, unsigned char clave) {
    std::string r((size_t)S, '\0');
    modelo::pon32(r, 0, id);
    r[8] = (char)clave;
    for (int32_t i = 9; i < S; i++)
        r[(size_t)i] = (char)('a' + (id * 3 + i) % 26);
    return r;
}

int por_clave(const void* a, const void* b) {
    return (int)static_cast<const unsigned char*>(a)[8] -
           (int)static_cast<const unsigned char*>(b)[8];
}

// Los bytes del fichero tras abrirlo (deshaciendo) sobre la imagen.
std::string abre_y_lee(const disco::Imagen& im, const std::string& ruta) {
    disco::Estado guardado = disco::estado();
    disco::estado().ahora = im;
    disco::estado().anota = false;
    std::string r;
    {
        BDatos bd;
        r = bd.AbrirReg(RUTA, S) == 0 ? disco::estado().ahora.de(ruta) : "no se abre";
    }
    disco::estado() = guardado;
    return r;
}

// Registro de diez con dos huecos libres, para que la compactacion mueva bytes.
void prepara(BDatos& bd) {
    ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
    for (int i = 1; i <= 10; i++)
        ASSERT_EQ(bd.InsReg(registro(i, (unsigned char)(97 * i)).data(), bd.Registros() - 1, 1), 0);
    ASSERT_EQ(bd.DelReg(2), 0);
    ASSERT_EQ(bd.DelReg(7), 0);
}

} // namespace

TEST(Diario, MatarloEnCadaEscrituraDejaElFicheroDeAntesODeDespues) {
    struct Caso {
        const char* nombre;
        int (*hace)(BDatos&);
    };
    const Caso casos[] = {
        {"alta al principio", [](BDatos& b) { return b.InsReg(registro(50, 1).data(), 0, 0); }},
        {"baja", [](BDatos& b) { return b.DelReg(1); }},
        {"ordenacion", [](BDatos& b) { return b.SortReg(por_clave); }},
        {"compactacion", [](BDatos& b) { return b.ShortReg(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DirPrueba dir;
        disco::EnMemoria memoria;
        const std::string ruta = dir / "datos/diario.dbf";
        BDatos bd;
        disco::estado().anota = false;
        prepara(bd);
        if (HasFatalFailure()) return;
        const disco::Imagen antes = disco::estado().ahora;
        disco::estado().sucesos.clear();
        disco::estado().anota = true;
        ASSERT_EQ(c.hace(bd), 0) << bd.cError;
        disco::estado().anota = false;
        const std::vector<disco::Suceso> v = disco::estado().sucesos;
        const std::string a = antes.de(ruta), d = disco::estado().ahora.de(ruta);
        ASSERT_NE(a, d);
        int escrituras = 0, deshechas = 0;
        for (size_t k = 0; k <= v.size(); k++) {
            if (k < v.size() && v[k].clase != disco::Suceso::ESCRITURA) continue;
            escrituras++;
            disco::Imagen im = disco::tras_muerte(antes, v, k);
            bool a_medias = im.de(ruta) != a && im.de(ruta) != d;
            std::string r = abre_y_lee(im, ruta);
            ASSERT_TRUE(r == a || r == d) << "muerto en el suceso " << k << " de " << v.size();
            deshechas += a_medias;
        }
        // Se ha matado tambien con el fichero a medias, y se deshizo.
        EXPECT_GT(deshechas, 0) << escrituras << " escrituras";
    }
}

TEST(Diario, EnUnDiscoDeSoloLecturaSeLeeComoEstabaSinCambiarlo) {
    DirPrueba dir;
    disco::EnMemoria memoria;
    const std::string ruta = dir / "datos/diario.dbf";
    BDatos bd;
    disco::estado().anota = false;
    prepara(bd);
    if (HasFatalFailure()) return;
    std::vector<std::string> antes;
    std::string r((size_t)S, '\0');
    for (long p = 0; p < bd.Registros(); p++) {
        ASSERT_EQ(bd.LeeReg(&r[0], p), 0);
        antes.push_back(r);
    }
    const disco::Imagen imagen_antes = disco::estado().ahora;
    disco::estado().sucesos.clear();
    disco::estado().anota = true;
    ASSERT_EQ(bd.InsReg(registro(60, 2).data(), 0, 0), 0);
    disco::estado().anota = false;
    const std::vector<disco::Suceso>& v = disco::estado().sucesos;
    // Muerto tras la primera escritura del fichero (el diario ya en el disco).
    size_t k = 0;
    int nodo_fichero = imagen_antes.nombres.at(ruta);
    while (k < v.size() && !(v[k].clase == disco::Suceso::ESCRITURA && v[k].nodo == nodo_fichero))
        k++;
    ASSERT_LT(k, v.size());
    disco::Imagen muerto = disco::tras_muerte(imagen_antes, v, k + 1);
    ASSERT_NE(muerto.de(ruta), imagen_antes.de(ruta));
    bd.CerrarReg();

    disco::estado().ahora = muerto;
    disco::estado().solo_lectura = true;
    testing::internal::CaptureStderr();
    {
        BDatos ro;
        ASSERT_EQ(ro.AbrirReg(RUTA, S), 0) << ro.cError;
        ASSERT_EQ(ro.Registros(), (long)antes.size());
        for (long p = 0; p < ro.Registros(); p++) {
            ASSERT_EQ(ro.LeeReg(&r[0], p), 0);
            EXPECT_EQ(r, antes[(size_t)p]) << "posicion " << p;
        }
        EXPECT_NE(ro.EscribeReg(registro(1, 1).data(), 0), 0);
        EXPECT_NE(ro.DelReg(0), 0);
    }
    std::string dicho = testing::internal::GetCapturedStderr();
    EXPECT_NE(dicho.find("de solo lectura"), std::string::npos) << dicho;
    // Nada ha cambiado en el disco: ni el fichero ni su diario.
    EXPECT_EQ(disco::estado().ahora.de(ruta), muerto.de(ruta));
    EXPECT_EQ(disco::estado().ahora.de(bd_ruta_diario(ruta)), muerto.de(bd_ruta_diario(ruta)));

    // Con el disco ya escribible, se deshace de verdad (y se dice).
    disco::estado().solo_lectura = false;
    testing::internal::CaptureStderr();
    EXPECT_EQ(abre_y_lee(disco::estado().ahora, ruta), imagen_antes.de(ruta));
    dicho = testing::internal::GetCapturedStderr();
    EXPECT_NE(dicho.find("se ha deshecho"), std::string::npos) << dicho;
}

namespace {

// En el disco de verdad, sin sitio para nada dentro de copias/.
std::vector<int> en_copias;
int abre_sin_sitio(const char* ruta, int modo) {
    int fd = bd_acceso_sistema.abre(ruta, modo);
    if (fd >= 0 && std::string(ruta).find("/copias/") != std::string::npos) en_copias.push_back(fd);
    return fd;
}
bool escribe_sin_sitio(int fd, const void* buf, size_t n, int64_t desp) {
    for (int c : en_copias)
        if (c == fd) {
            errno = ENOSPC;
            return false;
        }
    return bd_acceso_sistema.escribe(fd, buf, n, desp);
}
std::string dia_fijo() {
    return "2027-01-02";
}

} // namespace

TEST(Diario, LaCopiaDelDiaQueNoCabeSeDiceUnaVezYSeSigue) {
    DirPrueba dir;
    AccesoFichero tabla = bd_acceso_sistema;
    tabla.abre = abre_sin_sitio;
    tabla.escribe = escribe_sin_sitio;
    bd_acceso = tabla;
    en_copias.clear();
    BDatos bd;
    ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
    copias_activa(dir.ruta, {"datos/diario.dbf"}, 30, dia_fijo);
    testing::internal::CaptureStderr();
    EXPECT_EQ(bd.InsReg(registro(1, 1).data(), 0, 1), 0);
    EXPECT_EQ(bd.InsReg(registro(2, 2).data(), 0, 1), 0);
    std::string dicho = testing::internal::GetCapturedStderr();
    copias_desactiva();
    bd_acceso = bd_acceso_sistema;
    EXPECT_EQ(bd.Registros(), 2);
    size_t una = dicho.find("no se pudo hacer la copia del d\xC3\xAD"
                            "a");
    EXPECT_NE(una, std::string::npos) << dicho;
    EXPECT_EQ(dicho.find("no se pudo hacer", una + 1), std::string::npos) << dicho;
    // Ni la copia a medias ni su carpeta de paso.
    std::error_code e;
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::u8path(dir / "copias"), e));
}

namespace {

std::string dia_lejano() {
    return "2027-06-01";
}

} // namespace

// Enlaces simbolicos de POSIX: Wine no los muestra como tales (y crearlos en Windows pide
// permisos que un usuario no tiene).
#ifndef _WIN32
TEST(Diario, LasCopiasNoSiguenEnlacesPlantados) {
    namespace fs = std::filesystem;
    DirPrueba dir;
    fs::create_directories(fs::u8path(dir / "fuera/2027-01-01"));
    { std::ofstream(dir / "fuera/2027-01-01/suyo.txt") << "de otro"; }
    BDatos bd;
    ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
    // copias/ es un enlace a otro sitio: no se copia a traves de el.
    fs::create_directory_symlink(fs::u8path(dir / "fuera"), fs::u8path(dir / "copias"));
    copias_activa(dir.ruta, {"datos/diario.dbf"}, 30, dia_lejano);
    testing::internal::CaptureStderr();
    EXPECT_EQ(bd.InsReg(registro(1, 1).data(), 0, 1), 0);
    std::string dicho = testing::internal::GetCapturedStderr();
    EXPECT_NE(dicho.find("enlace"), std::string::npos) << dicho;
    EXPECT_FALSE(fs::exists(fs::u8path(dir / "fuera/2027-06-01")));
    // Dentro de copias/, un enlace con nombre de copia vieja no se poda: lo de detras sigue.
    fs::remove(fs::u8path(dir / "copias"));
    fs::create_directory(fs::u8path(dir / "copias"));
    fs::create_directory_symlink(fs::u8path(dir / "fuera/2027-01-01"),
                                 fs::u8path(dir / "copias/2027-01-01"));
    copias_activa(dir.ruta, {"datos/diario.dbf"}, 30, dia_lejano);
    EXPECT_EQ(bd.InsReg(registro(2, 2).data(), 0, 1), 0);
    copias_desactiva();
    EXPECT_TRUE(fs::exists(fs::u8path(dir / "copias/2027-06-01/diario.dbf")));
    EXPECT_TRUE(fs::exists(fs::u8path(dir / "fuera/2027-01-01/suyo.txt")));
}
#endif
