// Cortes: el programa de verdad, sin ventana, cambia un registro de 2.000 alumnos (ediciones,
// altas, bajas y una ordenacion por las pantallas de siempre) y se le mata con SIGKILL en un
// momento al azar. Despues el registro se abre, la herramienta lo da por bueno o lo repara, y
// ningun alumno que el guion no pudo tocar se ha perdido, repetido ni cambiado.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cortes_comun.h"

using escenario::DirTemporal;

namespace {

const int N_ALUMNOS = 2000;
const int N_CORTES = 200;
// Los alumnos que el guion puede tocar: los de las primeras posiciones antes de ordenar (los
// numeros altos, que se ponen arriba) y los primeros por nombre despues de ordenar. Con margen:
// el guion no pasa de la posicion 15 en ninguna de las dos visitas.
const int TOCABLES_ARRIBA = 60;

// Orden inicial: arriba los numeros 1941 a 2000, el resto barajado con semilla fija (la
// ordenacion tiene trabajo de verdad).
std::vector<int> OrdenInicial() {
    std::vector<int> v;
    for (int n = N_ALUMNOS - TOCABLES_ARRIBA + 1; n <= N_ALUMNOS; n++)
        v.push_back(n);
    std::vector<int> resto;
    for (int n = 1; n <= N_ALUMNOS - TOCABLES_ARRIBA; n++)
        resto.push_back(n);
    std::mt19937 azar(1941);
    for (size_t i = resto.size() - 1; i > 0; i--)
        std::swap(resto[i], resto[azar() % (i + 1)]);
    v.insert(v.end(), resto.begin(), resto.end());
    return v;
}

// Los que ningun momento del guion puede haber tocado.
std::set<int> Intactos() {
    std::set<int> s;
    for (int n = TOCABLES_ARRIBA + 1; n <= N_ALUMNOS - TOCABLES_ARRIBA; n++)
        s.insert(n);
    return s;
}

const std::set<std::string> ALTAS = {"NUEVO A", "NUEVO B", "NUEVO C"};

// Dos visitas a la ficha con una ordenacion por nombre en medio, y salida del programa.
std::string Guion() {
    std::string g = "key Enter\n"; // Gestion Ant. Alumnos
    g += cortes::EditaYBaja("X", "Y") + cortes::EditaYBaja("X", "Y") +
         cortes::EditaYBaja("X", "Y") + cortes::EditaYBaja("X", "Y");
    g += cortes::Alta("NUEVO A"); // detras de la posicion 4
    g += std::string("key Down\n") + cortes::BAJA + cortes::BAJA;
    g += std::string("key Up\nkey Up\n") + cortes::Alta("NUEVO B");
    g += "key Esc\n";
    g += cortes::ORDENA;
    g += "key Home\nkey Enter\n";
    g += cortes::EditaYBaja("Q", "R") + cortes::EditaYBaja("Q", "R") + cortes::EditaYBaja("Q", "R");
    g += cortes::Alta("NUEVO C") + "key Down\n" + cortes::BAJA;
    g += "key Esc\n";
    g += cortes::SALIR;
    return g;
}

using cortes::Partida;

Partida& LaPartida() {
    static Partida p;
    static bool hecha = false;
    if (!hecha) cortes::HazPartida(p, OrdenInicial());
    hecha = true;
    return p;
}

void Prepara(const DirTemporal& d) {
    cortes::Prepara(d, LaPartida(), Guion());
}

} // namespace

TEST(Cortes, ElGuionEnteroHaceLoPrevisto) {
    ASSERT_TRUE(LaPartida().bien);
    DirTemporal d;
    Prepara(d);
    int st = cortes::Espera(
        cortes::Lanza(cortes::ArgsPrograma(d.ruta, d / "guion.txt"), d / "s.txt", d / "e.txt"));
    ASSERT_EQ(0, st) << escenario::lee_fichero(d / "e.txt");
    cortes::Herramienta v = cortes::Datos("verifica", d / "datos/alum.dbf", d.ruta);
    EXPECT_EQ(0, v.estado) << v.salida;

    cortes::Lectura l = cortes::LeeRegistro(d.ruta);
    ASSERT_TRUE(l.abre && l.todos) << l.error;
    // Tres bajas (1946, 1947 y 0005) y tres altas.
    ASSERT_EQ(size_t(N_ALUMNOS), l.registros.size());
    EXPECT_EQ("", cortes::CompruebaRegistros(l.registros, Intactos(), ALTAS));
    // Las cuatro primeras de antes de ordenar y las tres primeras de despues llevan sus letras;
    // el resto de cada una, sin cambios.
    std::vector<int> inicial = OrdenInicial();
    struct Editado {
        int n;
        const char* nombre;
        const char* localidad;
    } editados[] = {
        {inicial[0], "X", "Y"}, {inicial[1], "X", "Y"}, {inicial[2], "X", "Y"},
        {inicial[3], "X", "Y"}, {1, "Q", "R"},          {2, "Q", "R"},
        {3, "Q", "R"},
    };
    std::set<int> presentes;
    for (const AntiguosAlumnos& a : l.registros) {
        int n = cortes::NumeroDe(a);
        presentes.insert(n);
        for (const Editado& e : editados) {
            if (e.n != n) continue;
            AntiguosAlumnos esperado = cortes::Alumno(n);
            std::strcat(esperado.Nombre, e.nombre);
            std::strcat(esperado.Localidad, e.localidad);
            EXPECT_TRUE(cortes::MismosBytes(esperado, a)) << n;
        }
    }
    for (const Editado& e : editados)
        EXPECT_TRUE(presentes.count(e.n)) << e.n;
    // El orden es el de los nombres, salvo lo que se cambio despues de ordenar.
    int altas = 0;
    for (const AntiguosAlumnos& a : l.registros)
        altas += cortes::NumeroDe(a) == 0;
    EXPECT_EQ(3, altas);
    EXPECT_STREQ("ALUMNO 0001Q", l.registros[0].Nombre);
    EXPECT_STREQ("ALUMNO 0004", l.registros[3].Nombre);
    EXPECT_STREQ("NUEVO C", l.registros[4].Nombre);
    EXPECT_STREQ("ALUMNO 0006", l.registros[5].Nombre);
    EXPECT_FALSE(presentes.count(5) || presentes.count(1946) || presentes.count(1947));
}

namespace {

// Lo que dejo un corte.
enum Desenlace { SIN_CAMBIOS, CONSISTENTE, REPARADO, TERMINADO, FALLO };

struct Corte {
    Desenlace desenlace = FALLO;
    std::string detalle; // que fallo
};

// Comprueba el registro que dejo una ejecucion (cortada o no).
Corte Examina(const DirTemporal& d, int estado) {
    Corte c;
    Partida& p = LaPartida();
    std::string fichero = d / "datos/alum.dbf";
    if (estado != 128 + SIGKILL && estado != 0) {
        c.detalle = "el programa acabo con el estado " + std::to_string(estado) + ": " +
                    escenario::lee_fichero(d / "e.txt");
        return c;
    }
    if (escenario::lee_fichero(d / "datos/config.cfg") != p.ajustes) {
        c.detalle = "los ajustes han cambiado";
        return c;
    }
    bool igual = escenario::lee_fichero(fichero) == p.registro;
    cortes::Herramienta v = cortes::Datos("verifica", fichero, d.ruta);
    if (v.estado == 0) {
        c.desenlace = estado == 0 ? TERMINADO : (igual ? SIN_CAMBIOS : CONSISTENTE);
    } else if (v.estado == 1 && estado != 0) {
        cortes::Herramienta r = cortes::Datos("repara", fichero, d.ruta);
        cortes::Herramienta v2 = cortes::Datos("verifica", fichero, d.ruta);
        if (r.estado != 0 || v2.estado != 0) {
            c.detalle = "repara no lo deja bien:\n" + v.salida + r.salida + v2.salida;
            return c;
        }
        c.desenlace = REPARADO;
        // Con ALUMNOS_CORTES_DETALLE se ve que encontro verifica en cada corte reparado.
        if (getenv("ALUMNOS_CORTES_DETALLE")) printf("%s%s", v.salida.c_str(), r.salida.c_str());
    } else {
        c.detalle = "verifica (estado " + std::to_string(v.estado) + "): " + v.salida;
        return c;
    }
    cortes::Lectura l = cortes::LeeRegistro(d.ruta);
    if (!l.abre || !l.todos) {
        c.desenlace = FALLO;
        c.detalle = "el motor no lo lee: " + l.error;
        return c;
    }
    std::string mal = cortes::CompruebaRegistros(l.registros, Intactos(), ALTAS);
    if (!mal.empty()) {
        c.desenlace = FALLO;
        c.detalle = mal + (c.desenlace == REPARADO ? " (tras repara)" : "");
    }
    return c;
}

// Una ejecucion del guion entero en un directorio nuevo; devuelve lo que tardo (segundos).
double Cronometra(const DirTemporal& d, int& estado) {
    Prepara(d);
    double t0 = cortes::Ahora();
    estado = cortes::Espera(
        cortes::Lanza(cortes::ArgsPrograma(d.ruta, d / "guion.txt"), d / "s.txt", d / "e.txt"));
    return cortes::Ahora() - t0;
}

} // namespace

TEST(Cortes, MatarloEnCualquierMomentoNoPierdeRegistros) {
    ASSERT_TRUE(LaPartida().bien);
    // Duracion de una ejecucion sin corte: la mediana de tres.
    std::vector<double> duraciones;
    for (int i = 0; i < 3; i++) {
        DirTemporal d;
        int estado = -1;
        duraciones.push_back(Cronometra(d, estado));
        ASSERT_EQ(0, estado) << escenario::lee_fichero(d / "e.txt");
        Corte c = Examina(d, estado);
        ASSERT_EQ(TERMINADO, c.desenlace) << c.detalle;
    }
    std::sort(duraciones.begin(), duraciones.end());
    const double D = duraciones[1];

    // Un momento al azar en cada tramo de D / cortes: repartidos y repetibles. Para una campana
    // mas larga, ALUMNOS_CORTES_N y ALUMNOS_CORTES_SEMILLA.
    const int n_cortes =
        getenv("ALUMNOS_CORTES_N") ? std::max(1, atoi(getenv("ALUMNOS_CORTES_N"))) : N_CORTES;
    std::mt19937 azar(getenv("ALUMNOS_CORTES_SEMILLA")
                          ? unsigned(strtoul(getenv("ALUMNOS_CORTES_SEMILLA"), nullptr, 10))
                          : 20260302u);
    int cuenta[FALLO + 1] = {};
    std::vector<std::string> fallos;
    for (int i = 0; i < n_cortes; i++) {
        double momento = D * (i + double(azar()) / 4294967296.0) / n_cortes;
        DirTemporal d;
        Prepara(d);
        timespec cuando;
        clock_gettime(CLOCK_MONOTONIC, &cuando);
        pid_t pid =
            cortes::Lanza(cortes::ArgsPrograma(d.ruta, d / "guion.txt"), d / "s.txt", d / "e.txt");
        ASSERT_GT(pid, 0);
        long ns = cuando.tv_nsec + long(momento * 1e9);
        cuando.tv_sec += ns / 1000000000L;
        cuando.tv_nsec = ns % 1000000000L;
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &cuando, nullptr) == EINTR) {
        }
        kill(pid, SIGKILL);
        int estado = cortes::Espera(pid);
        Corte c = Examina(d, estado);
        cuenta[c.desenlace]++;
        if (c.desenlace == FALLO) {
            // El directorio queda para mirarlo.
            std::string guarda =
                std::string(CAPTURAS_DIR) + "/../cortes_fallo_" + std::to_string(i);
            std::system(
                ("rm -rf '" + guarda + "' && cp -r '" + d.ruta + "' '" + guarda + "'").c_str());
            char t[64];
            snprintf(t, sizeof t, "corte %d a los %.2f ms: ", i, momento * 1e3);
            fallos.push_back(t + c.detalle + " (en " + guarda + ")");
        }
    }
    int consistentes = cuenta[SIN_CAMBIOS] + cuenta[CONSISTENTE] + cuenta[TERMINADO];
    printf(
        "Duracion sin corte: %.1f ms. %d cortes: %d consistentes (%d sin cambios en el registro, "
        "%d con cambios, %d ya habian terminado), %d necesitaron repara, %d fallos.\n",
        D * 1e3, n_cortes, consistentes, cuenta[SIN_CAMBIOS], cuenta[CONSISTENTE],
        cuenta[TERMINADO], cuenta[REPARADO], cuenta[FALLO]);
    RecordProperty("duracion_ms", int(D * 1e3 + 0.5));
    RecordProperty("consistentes", consistentes);
    RecordProperty("sin_cambios", cuenta[SIN_CAMBIOS]);
    RecordProperty("terminados", cuenta[TERMINADO]);
    RecordProperty("reparados", cuenta[REPARADO]);
    RecordProperty("fallos", cuenta[FALLO]);
    for (const std::string& f : fallos)
        ADD_FAILURE() << f;
    EXPECT_EQ(n_cortes, consistentes + cuenta[REPARADO]);
}

// La comprobacion de despues de cada corte ve cada clase de perdida y deja pasar lo que el guion
// pudo hacer.
TEST(Cortes, LaComprobacionDistingueLoPerdidoDeLoQueHizoElGuion) {
    const std::set<int> intactos = {3, 4, 5, 6};
    auto base = [] {
        std::vector<AntiguosAlumnos> v;
        for (int n = 1; n <= 6; n++)
            v.push_back(cortes::Alumno(n));
        return v;
    };
    AntiguosAlumnos blanco;
    std::memset(&blanco, 0, sizeof blanco);
    AntiguosAlumnos alta = blanco;
    std::strcpy(alta.Nombre, "NUEVO A");
    AntiguosAlumnos ajeno = blanco;
    std::strcpy(ajeno.Nombre, "NUEVO Z");
    AntiguosAlumnos mezcla = alta;
    mezcla.Notas[2][0] = 'N'; // mitad alta, mitad otro registro
    struct Caso {
        const char* que;
        void (*cambia)(std::vector<AntiguosAlumnos>&, const AntiguosAlumnos&);
        const AntiguosAlumnos* extra;
        const char* error; // "" si debe pasar
    } casos[] = {
        {"sin cambios", [](std::vector<AntiguosAlumnos>&, const AntiguosAlumnos&) {}, nullptr, ""},
        {"falta un intacto",
         [](std::vector<AntiguosAlumnos>& v, const AntiguosAlumnos&) { v.erase(v.begin() + 4); },
         nullptr, "falta el alumno 5"},
        {"un intacto repetido",
         [](std::vector<AntiguosAlumnos>& v, const AntiguosAlumnos&) { v.push_back(v[3]); },
         nullptr, "el alumno 4 esta repetido"},
        {"un intacto cambiado",
         [](std::vector<AntiguosAlumnos>& v, const AntiguosAlumnos&) {
             v[5].FuturaAmpliacion[1000] = 1;
         },
         nullptr, "el alumno 6 ha cambiado"},
        {"un tocable repetido",
         [](std::vector<AntiguosAlumnos>& v, const AntiguosAlumnos&) { v.push_back(v[0]); },
         nullptr, "el alumno 1 esta repetido"},
        {"un registro ajeno",
         [](std::vector<AntiguosAlumnos>& v, const AntiguosAlumnos& x) { v.push_back(x); }, &ajeno,
         "registro desconocido"},
        {"una alta con restos de otro registro",
         [](std::vector<AntiguosAlumnos>& v, const AntiguosAlumnos& x) { v.push_back(x); }, &mezcla,
         "registro desconocido"},
        {"tocables borrado y editado, una alta y una en blanco",
         [](std::vector<AntiguosAlumnos>& v, const AntiguosAlumnos& x) {
             v.erase(v.begin());
             std::strcat(v[0].Nombre, "X");
             v.insert(v.begin() + 2, x);
             AntiguosAlumnos b;
             std::memset(&b, 0, sizeof b);
             v.push_back(b);
         },
         &alta, ""},
    };
    for (const Caso& c : casos) {
        std::vector<AntiguosAlumnos> v = base();
        c.cambia(v, c.extra ? *c.extra : blanco);
        std::string r = cortes::CompruebaRegistros(v, intactos, ALTAS);
        if (*c.error == 0)
            EXPECT_EQ("", r) << c.que;
        else
            EXPECT_NE(std::string::npos, r.find(c.error)) << c.que << ": " << r;
    }
}
