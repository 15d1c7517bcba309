// Copias del dia del programa de verdad, por su reloj (--time): una por dia antes del primer
// cambio, la lista y la vuelta a una con alumnos-datos (guardando lo que se reemplaza), las de
// mas de 30 dias que se van y ninguna con [copias] dias = 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "copia_parada.h"
#include "cortes_comun.h"
#include "escenario.h"

using escenario::DirTemporal;

namespace {

std::string AltaYSale(const char* nombre) {
    return "key Enter\n" + cortes::Alta(nombre) + "key Esc\n" + cortes::SALIR;
}

std::vector<std::string> Copias(const DirTemporal& d) {
    std::vector<std::string> v = escenario::lista_directorio(d / "copias");
    std::sort(v.begin(), v.end());
    return v;
}

escenario::Resultado Datos(const DirTemporal& d, const std::string& args) {
    std::string fsal = d / "datos_salida.txt", ferr = d / "datos_errores.txt";
    std::string orden = "XDG_CONFIG_HOME='" + d.ruta + "/config' '" +
                        escenario::del_entorno("ALUMNOS_PRUEBA_DATOS_BIN", ALUMNOS_DATOS_BIN) +
                        "' " + args + " >'" + fsal + "' 2>'" + ferr + "' </dev/null";
    int st = std::system(orden.c_str());
    escenario::Resultado r;
    r.estado = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.salida = escenario::lee_fichero(fsal);
    r.errores = escenario::lee_fichero(ferr);
    return r;
}

} // namespace

TEST(CopiasDelDia, DosDiasUnaVueltaAtrasYLasViejasSeVan) {
    DirTemporal d;
    ASSERT_EQ(escenario::ejecuta(d, AltaYSale("ANA"), "", "2027-01-02 10:00:00").estado, 0);
    // El primer cambio del dia fue crear los ajustes: la copia tiene lo de antes de el.
    EXPECT_EQ(Copias(d), std::vector<std::string>{"2027-01-02"});
    EXPECT_FALSE(escenario::existe(d / "copias/2027-01-02/alum.dbf"));
    // Otro arranque el mismo dia no hace otra.
    ASSERT_EQ(escenario::ejecuta(d, AltaYSale("BEA"), "", "2027-01-02 18:00:00").estado, 0);
    EXPECT_EQ(Copias(d), std::vector<std::string>{"2027-01-02"});
    const std::string dos_fichas = escenario::lee_fichero(d / "datos/alum.dbf");
    const size_t fichas = cortes::LeeRegistro(d.ruta).registros.size();
    ASSERT_GE(fichas, 2u);

    ASSERT_EQ(escenario::ejecuta(d, AltaYSale("LUIS"), "", "2027-01-03 09:00:00").estado, 0);
    ASSERT_EQ(Copias(d), (std::vector<std::string>{"2027-01-02", "2027-01-03"}));
    EXPECT_EQ(escenario::lee_fichero(d / "copias/2027-01-03/alum.dbf"), dos_fichas);
    EXPECT_TRUE(escenario::existe(d / "copias/2027-01-03/config.cfg"));

    escenario::Resultado l = Datos(d, "copias --dir '" + d.ruta + "'");
    EXPECT_EQ(l.estado, 0) << l.errores;
    EXPECT_NE(l.salida.find("2027-01-03"), std::string::npos) << l.salida;
    EXPECT_NE(l.salida.find(std::to_string(fichas) + " registros"), std::string::npos) << l.salida;

    // Vuelta al principio del dia 3: lo de ahora (una ficha mas) queda como otra copia.
    const std::string tres_fichas = escenario::lee_fichero(d / "datos/alum.dbf");
    escenario::Resultado r = Datos(d, "restaura 2027-01-03 --dir '" + d.ruta + "'");
    ASSERT_EQ(r.estado, 0) << r.salida << r.errores;
    EXPECT_NE(r.salida.find("comprobado"), std::string::npos) << r.salida;
    EXPECT_EQ(escenario::lee_fichero(d / "datos/alum.dbf"), dos_fichas);
    std::vector<std::string> v = Copias(d);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[2].size(), 17u) << v[2];
    EXPECT_EQ(escenario::lee_fichero(d / "copias/" + v[2] + "/alum.dbf"), tres_fichas);
    // Una copia que no hay.
    EXPECT_EQ(Datos(d, "restaura 2099-01-01 --dir '" + d.ruta + "'").estado, 2);

    // 31 dias despues del dia 3 se van las de los dias 2 y 3.
    ASSERT_EQ(escenario::ejecuta(d, AltaYSale("EVA"), "", "2027-02-03 09:00:00").estado, 0);
    v = Copias(d);
    EXPECT_EQ(std::count(v.begin(), v.end(), "2027-01-02"), 0);
    EXPECT_EQ(std::count(v.begin(), v.end(), "2027-01-03"), 0);
    EXPECT_EQ(std::count(v.begin(), v.end(), "2027-02-03"), 1);

    // Sin copias.
    escenario::escribe_ajustes_papel(d, "[copias]\ndias = 0\n");
    ASSERT_EQ(escenario::ejecuta(d, AltaYSale("IVO"), "", "2027-02-04 09:00:00").estado, 0);
    v = Copias(d);
    EXPECT_EQ(std::count(v.begin(), v.end(), "2027-02-04"), 0);
}

// Con el programa en marcha sobre el directorio, restaura no toca nada (en Wine no se prueba:
// la copia parada espera en una tuberia de POSIX).
TEST(DatosConElProgramaEnMarcha, RestaurarNoTocaNada) {
    DirTemporal d;
    ASSERT_EQ(escenario::ejecuta(d, AltaYSale("ANA"), "", "2027-01-02 10:00:00").estado, 0);
    ASSERT_EQ(escenario::ejecuta(d, AltaYSale("LUIS"), "", "2027-01-03 10:00:00").estado, 0);
    const std::string registro = escenario::lee_fichero(d / "datos/alum.dbf");
    const std::vector<std::string> antes = Copias(d);
    copias::CopiaParada p;
    ASSERT_TRUE(p.arranca(d.ruta, "key Enter\n", "key Esc\n" + std::string(cortes::SALIR)));
    escenario::Resultado r = Datos(d, "restaura 2027-01-03 --dir '" + d.ruta + "'");
    EXPECT_EQ(r.estado, 3) << r.salida << r.errores;
    EXPECT_NE(r.errores.find("en uso"), std::string::npos) << r.errores;
    p.sigue();
    EXPECT_EQ(p.termina(), 0);
    EXPECT_EQ(escenario::lee_fichero(d / "datos/alum.dbf"), registro);
    EXPECT_EQ(Copias(d), antes);
}
