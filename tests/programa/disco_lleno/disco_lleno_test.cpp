// Disco lleno: el programa de verdad, sin ventana, con los ficheros limitados a poco mas (o nada
// mas) que el tamano del registro, como con "ulimit -f". La escritura que no cabe acaba el
// programa por su salida de error fatal (estado 1 y el mensaje del motor), nunca se toma por
// buena, y deja el registro como estaba antes de ella: se abre, esta bien sin reparar nada, y los
// alumnos de antes estan todos con sus bytes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cortes_comun.h"
#include "dos_cp850.h"

using escenario::DirTemporal;

namespace {

const int N_ALUMNOS = 2000;
// Un hueco del registro: entrada de indice y bytes del alumno.
const long long HUECO = 5 + 1337;

cortes::Partida& LaPartida() {
    static cortes::Partida p;
    static bool hecha = false;
    if (!hecha) {
        std::vector<int> v;
        for (int n = 1; n <= N_ALUMNOS; n++)
            v.push_back(n);
        cortes::HazPartida(p, v);
    }
    hecha = true;
    return p;
}

// Si la salida del programa (la pantalla de texto, en UTF-8) acaba con el aviso de error 1 y uno
// de los mensajes del motor.
bool AvisoDelMotor(const std::string& salida) {
    if (salida.find("Se produjo un codigo de error 1") == std::string::npos) return false;
    for (int c = 1; c <= 8; c++)
        if (salida.find("> " + cp850_a_utf8(MensajesBDatos[c])) != std::string::npos) return true;
    return false;
}

struct Caso {
    const char* nombre;
    long long extra; // bytes que caben ademas del registro de partida
    std::string guion;
    int estado;
    std::vector<std::string> altas; // nombres de las altas que quedan
    std::vector<int> bajas;         // alumnos borrados
    std::vector<int> editados;      // alumnos con X al final del nombre e Y de la localidad
    bool sin_cambios = false;       // el registro queda byte a byte como al empezar
};

std::vector<Caso> Casos() {
    using namespace cortes;
    const std::string entra = "key Enter\n";
    const std::string sin_crecer = entra + EditaYBaja("X", "Y") + BAJA + Alta("NUEVO C");
    return {
        // La primera alta cabe (hueco y medio de sitio); la segunda no.
        {"la segunda alta no cabe",
         HUECO + HUECO / 2,
         entra + Alta("NUEVO A") + Alta("NUEVO B") + "key Esc\n" + SALIR,
         1,
         {"NUEVO A"},
         {},
         {}},
        // Ni un byte mas: la primera alta ya no cabe.
        {"ni la primera alta cabe",
         0,
         entra + Alta("NUEVO A") + "key Esc\n" + SALIR,
         1,
         {},
         {},
         {},
         true},
        // Sin sitio, lo que no alarga el fichero sigue bien: editar, borrar, dar de alta en el
        // hueco borrado y ordenar.
        {"editar, borrar, reusar el hueco y ordenar caben",
         0,
         sin_crecer + "key Esc\n" + ORDENA + SALIR,
         0,
         {"NUEVO C"},
         {2},
         {1}},
        // Y despues de eso, la alta que necesita un hueco nuevo no cabe.
        {"tras reusar el hueco borrado la siguiente alta no cabe",
         0,
         sin_crecer + Alta("NUEVO D") + "key Esc\n" + SALIR,
         1,
         {"NUEVO C"},
         {2},
         {1}},
    };
}

// Un caso entero; los ASSERT solo acaban este caso.
void Ejecuta(const Caso& c) {
    cortes::Partida& p = LaPartida();
    const long long tamano = (long long)p.registro.size();
    DirTemporal d;
    cortes::Prepara(d, p, c.guion);
    cortes::Ejecucion x =
        cortes::EjecutaConLimite(cortes::ArgsPrograma(d.ruta, d / "guion.txt"), tamano + c.extra);
    // 128 + 25: lo mato SIGXFSZ sin decir nada. Lo que dejo se mira igual.
    EXPECT_EQ(c.estado, x.estado) << x.salida << x.errores;
    if (c.estado == 1) {
        EXPECT_TRUE(AvisoDelMotor(x.salida)) << x.salida;
    }
    EXPECT_EQ(p.ajustes, escenario::lee_fichero(d / "datos/config.cfg"));

    std::string fichero = d / "datos/alum.dbf";
    if (c.sin_cambios) {
        EXPECT_TRUE(escenario::lee_fichero(fichero) == p.registro);
    }
    // La operacion que no cabe deja el fichero como estaba antes de ella: nada que reparar. Si
    // no, se repara para ver al menos que no se perdio nada.
    cortes::Herramienta v = cortes::Datos("verifica", fichero, d.ruta);
    EXPECT_EQ(0, v.estado) << v.salida;
    if (v.estado != 0) {
        cortes::Herramienta r = cortes::Datos("repara", fichero, d.ruta);
        ASSERT_EQ(0, r.estado) << v.salida << r.salida;
        cortes::Herramienta v2 = cortes::Datos("verifica", fichero, d.ruta);
        ASSERT_EQ(0, v2.estado) << v2.salida;
    }
    cortes::Lectura l = cortes::LeeRegistro(d.ruta);
    ASSERT_TRUE(l.abre && l.todos) << l.error;

    std::set<int> intactos;
    for (int n = 1; n <= N_ALUMNOS; n++)
        intactos.insert(n);
    for (int n : c.bajas)
        intactos.erase(n);
    for (int n : c.editados)
        intactos.erase(n);
    EXPECT_EQ("",
              cortes::CompruebaRegistros(l.registros, intactos, {c.altas.begin(), c.altas.end()}));
    std::multiset<std::string> nombres;
    std::set<int> numeros;
    for (const AntiguosAlumnos& a : l.registros) {
        nombres.insert(std::string(a.Nombre, strnlen(a.Nombre, sizeof a.Nombre)));
        numeros.insert(cortes::NumeroDe(a));
        for (int n : c.editados) {
            if (cortes::NumeroDe(a) != n) continue;
            AntiguosAlumnos e = cortes::Alumno(n);
            std::strcat(e.Nombre, "X");
            std::strcat(e.Localidad, "Y");
            EXPECT_TRUE(cortes::MismosBytes(e, a)) << n;
        }
    }
    for (const std::string& a : c.altas)
        EXPECT_EQ(1u, nombres.count(a)) << a;
    for (int n : c.bajas)
        EXPECT_FALSE(numeros.count(n)) << n;
    for (int n : c.editados)
        EXPECT_TRUE(numeros.count(n)) << n;
}

} // namespace

TEST(DiscoLleno, LaEscrituraQueNoCabeAcabaConErrorSinPerderLoEscrito) {
    ASSERT_TRUE(LaPartida().bien);
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(c.nombre);
        Ejecuta(c);
    }
}

// Sin los ajustes ni sitio para crearlos: el arranque no sigue como si los tuviera, y el intento
// no deja nada que estorbe al siguiente arranque, cuando ya hay sitio.
TEST(DiscoLleno, SinSitioParaLosAjustesNoArrancaYLuegoSi) {
    for (long long limite : {0LL, 100LL}) {
        SCOPED_TRACE(limite);
        DirTemporal d;
        escenario::escribe_fichero(d / "guion.txt", cortes::SALIR);
        cortes::Ejecucion x =
            cortes::EjecutaConLimite(cortes::ArgsPrograma(d.ruta, d / "guion.txt"), limite);
        EXPECT_EQ(1, x.estado) << x.salida << x.errores;
        EXPECT_TRUE(AvisoDelMotor(x.salida)) << x.salida;
        EXPECT_FALSE(escenario::existe(d / "datos/alum.dbf"));

        cortes::Ejecucion y =
            cortes::EjecutaConLimite(cortes::ArgsPrograma(d.ruta, d / "guion.txt"), -1);
        EXPECT_EQ(0, y.estado) << y.salida << y.errores;
        cortes::Herramienta v = cortes::Datos("verifica", d / "datos/config.cfg", d.ruta);
        EXPECT_EQ(0, v.estado) << v.salida;
    }
}
