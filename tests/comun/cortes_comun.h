// Ayudas de las pruebas de cortes y de disco lleno: un registro de alumnos numerados y
// reconocibles escrito con el motor, el programa lanzado a mano (para poder matarlo o limitarle
// el fichero), la herramienta de datos y la comprobacion de que no se perdio ningun registro.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ALUM_GST.h"
#include "BDatos.h"
#include "dos_ficheros.h"
#include "escenario.h"

namespace cortes {

// Alumno numero n (1 a 9999): todos sus campos dicen su numero, asi que un registro mezclado o
// repetido se reconoce. Direccion es su identidad: los guiones nunca la editan.
// Copia un texto en un campo, cortado a su tamano y con su terminador.
inline void PonTexto(char* campo, size_t tamano, const std::string& texto) {
    size_t l = std::min(texto.size(), tamano - 1);
    std::memcpy(campo, texto.data(), l);
    campo[l] = 0;
}

inline std::string Cifras(int n) {
    char t[16];
    snprintf(t, sizeof t, "%04d", n % 10000);
    return t;
}

inline AntiguosAlumnos Alumno(int n) {
    AntiguosAlumnos a;
    std::memset(&a, 0, sizeof a);
    std::string c = Cifras(n);
    a.CodigoR = n;
    PonTexto(a.Nombre, sizeof a.Nombre, "ALUMNO " + c);
    PonTexto(a.Apellidos, sizeof a.Apellidos,
             "APELLIDO" + c +
                 " GARC\xD6"
                 "A");
    PonTexto(a.Direccion, sizeof a.Direccion, "CALLE " + c);
    PonTexto(a.Localidad, sizeof a.Localidad, "LOCAL " + c);
    PonTexto(a.Provincia, sizeof a.Provincia, "PROV " + c);
    a.CodPostal = uint32_t(10000 + n);
    PonTexto(a.Telefono1, sizeof a.Telefono1, "954" + c);
    PonTexto(a.Fax, sizeof a.Fax, "955" + c);
    a.CC.Oficina = int16_t(n % 10000);
    a.CC.Sucursal = int16_t((n * 7) % 10000);
    a.CC.DigControl = int8_t(n % 100);
    a.CC.NumCuenta = double(1000000000LL + n);
    for (int l = 0; l < 4; l++)
        PonTexto(a.Notas[l], sizeof a.Notas[l],
                 "NOTA " + std::to_string(l + 1) + " DEL ALUMNO " + c);
    return a;
}

// Numero del alumno de la direccion "CALLE nnnn", o 0 si no lo es.
inline int NumeroDe(const AntiguosAlumnos& a) {
    char d[sizeof a.Direccion + 1];
    std::memcpy(d, a.Direccion, sizeof a.Direccion);
    d[sizeof a.Direccion] = 0;
    int n = 0;
    char resto = 0;
    if (std::sscanf(d, "CALLE %4d%c", &n, &resto) != 1) return 0;
    return n;
}

inline bool MismosBytes(const AntiguosAlumnos& a, const AntiguosAlumnos& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Escribe datos\alum.dbf del directorio con los alumnos de los numeros dados, en su orden.
inline bool EscribeRegistro(const std::string& dir, const std::vector<int>& numeros) {
    dos_pon_directorios(dir, ALUMNOS_INSTALACION);
    BDatos b;
    if (b.AbrirReg("datos\\alum.dbf", 1337) != 0) return false;
    for (size_t i = 0; i < numeros.size(); i++) {
        AntiguosAlumnos a = Alumno(numeros[i]);
        if (b.InsReg(&a, long(i) - 1, 1) != 0) {
            b.CerrarReg();
            return false;
        }
    }
    b.CerrarReg();
    return true;
}

// Lo que el motor deja leer del registro: si se abre y los registros en su orden.
struct Lectura {
    bool abre = false;
    bool todos = false; // se leyeron todas las posiciones
    std::string error;
    std::vector<AntiguosAlumnos> registros;
};

inline Lectura LeeRegistro(const std::string& dir) {
    Lectura l;
    dos_pon_directorios(dir, ALUMNOS_INSTALACION);
    BDatos b;
    if (b.AbrirReg("datos\\alum.dbf", 1337) != 0) {
        l.error = b.cError;
        return l;
    }
    l.abre = true;
    l.todos = true;
    for (long i = 0; i < b.Registros(); i++) {
        AntiguosAlumnos a;
        if (b.LeeReg(&a, i) != 0) {
            l.todos = false;
            l.error = "posicion " + std::to_string(i) + ": " + b.cError;
            break;
        }
        l.registros.push_back(a);
    }
    b.CerrarReg();
    return l;
}

// Copia de un fichero byte a byte.
inline bool CopiaFichero(const std::string& de, const std::string& a) {
    std::string bytes = escenario::lee_fichero(de);
    escenario::escribe_fichero(a, bytes);
    return escenario::lee_fichero(a).size() == bytes.size();
}

// Estado de una ejecucion: el de salida, o 128 + la senal que la termino.
inline int Estado(int st) {
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

// Lanza un programa con los argumentos dados, la salida estandar y la de errores a ficheros y la
// entrada de /dev/null. Con limite >= 0, ningun fichero que escriba puede pasar de ese tamano
// (como "ulimit -f"), con SIGXFSZ en su accion por omision, como lo tiene un usuario.
// Devuelve su pid (o -1).
inline pid_t Lanza(const std::vector<std::string>& args, const std::string& fsal,
                   const std::string& ferr, long long limite = -1) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid != 0) return pid;
    int e = open("/dev/null", O_RDONLY);
    int s = open(fsal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int r = open(ferr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (e < 0 || s < 0 || r < 0) _exit(127);
    dup2(e, 0);
    dup2(s, 1);
    dup2(r, 2);
    if (limite >= 0) {
        signal(SIGXFSZ, SIG_DFL);
        rlimit l;
        l.rlim_cur = l.rlim_max = rlim_t(limite);
        if (setrlimit(RLIMIT_FSIZE, &l) != 0) _exit(127);
    }
    execv(argv[0], argv.data());
    _exit(127);
}

// Espera al hijo y devuelve su estado (Estado()).
inline int Espera(pid_t pid) {
    int st = 0;
    while (waitpid(pid, &st, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return Estado(st);
}

// Ejecuta un programa hasta que acabe con la salida estandar y la de errores por tuberias (asi
// el limite de tamano de los ficheros no las corta) y, con limite >= 0, los ficheros limitados
// como en Lanza.
struct Ejecucion {
    int estado = -1;
    std::string salida, errores;
};

inline Ejecucion EjecutaConLimite(const std::vector<std::string>& args, long long limite) {
    Ejecucion x;
    int ts[2], te[2];
    if (pipe(ts) != 0) return x;
    if (pipe(te) != 0) {
        close(ts[0]);
        close(ts[1]);
        return x;
    }
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int e = open("/dev/null", O_RDONLY);
        if (e < 0) _exit(127);
        dup2(e, 0);
        dup2(ts[1], 1);
        dup2(te[1], 2);
        close(ts[0]);
        close(te[0]);
        if (limite >= 0) {
            signal(SIGXFSZ, SIG_DFL);
            rlimit l;
            l.rlim_cur = l.rlim_max = rlim_t(limite);
            if (setrlimit(RLIMIT_FSIZE, &l) != 0) _exit(127);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(ts[1]);
    close(te[1]);
    if (pid < 0) {
        close(ts[0]);
        close(te[0]);
        return x;
    }
    pollfd fds[2] = {{ts[0], POLLIN, 0}, {te[0], POLLIN, 0}};
    std::string* destino[2] = {&x.salida, &x.errores};
    int abiertas = 2;
    while (abiertas > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int k = 0; k < 2; k++) {
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            ssize_t n = read(fds[k].fd, buf, sizeof buf);
            if (n > 0) {
                destino[k]->append(buf, size_t(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[k].fd);
                fds[k].fd = -1;
                abiertas--;
            }
        }
    }
    for (const pollfd& f : fds)
        if (f.fd >= 0) close(f.fd);
    x.estado = Espera(pid);
    return x;
}

inline double Ahora() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Argumentos del programa sin ventana sobre un directorio de trabajo y un guion.
inline std::vector<std::string> ArgsPrograma(const std::string& dir, const std::string& guion) {
    return {escenario::programa_alumnos(), "--headless", "--script", guion, "--dir", dir, "--time",
            "2026-03-02 10:30:00",         "/BLINK"};
}

// Piezas de guion de la ficha.
inline std::string Teclas(const char* tecla, int n) {
    return "key " + std::string(tecla) + " " + std::to_string(n) + "\n";
}

// Desde el campo 0 de una fila: una letra al final del nombre y otra al final de la localidad,
// de vuelta al campo 0 y a la fila siguiente.
inline std::string EditaYBaja(const char* letra_nombre, const char* letra_localidad) {
    return Teclas("Right", 5) + "type " + letra_nombre + "\nkey Enter\n" + Teclas("Right", 2) +
           "type " + letra_localidad + "\nkey Enter\n" + Teclas("Left", 9) + "key Down\n";
}

// Alta en blanco detras del registro actual con un nombre tecleado; el cursor vuelve al campo 0.
inline std::string Alta(const char* nombre) {
    return "key Ins\ntype " + std::string(nombre) + "\nkey Enter\n" + Teclas("Left", 6);
}

// Baja del registro actual, aceptando la pregunta.
const char* const BAJA = "key Del\nkey Enter\n";
// Desde el menu principal: ordenar por nombre; y salir del programa.
const char* const ORDENA = "key O\nkey Enter\n";
const char* const SALIR = "key Home\nkey Up\nkey Enter\n";

// Directorio de trabajo de partida: los ajustes que crea el programa al arrancar y un registro
// con los alumnos dados, en su orden. Se hace una vez; cada ejecucion parte de una copia.
struct Partida {
    escenario::DirTemporal dir;
    std::string registro; // bytes de datos/alum.dbf
    std::string ajustes;  // bytes de datos/config.cfg
    bool bien = false;
};

inline void HazPartida(Partida& p, const std::vector<int>& numeros) {
    // Un arranque sin guion crea los ajustes de fabrica y nada mas.
    escenario::escribe_fichero(p.dir / "vacio.txt", "");
    int st = Espera(
        Lanza(ArgsPrograma(p.dir.ruta, p.dir / "vacio.txt"), p.dir / "s.txt", p.dir / "e.txt"));
    if (st != 124 || escenario::existe(p.dir / "datos/alum.dbf")) return;
    if (!EscribeRegistro(p.dir.ruta, numeros)) return;
    p.registro = escenario::lee_fichero(p.dir / "datos/alum.dbf");
    p.ajustes = escenario::lee_fichero(p.dir / "datos/config.cfg");
    p.bien = p.registro.size() == size_t(245 + numeros.size() * 1342) && !p.ajustes.empty();
}

// Un directorio de trabajo nuevo con la partida y el guion.
inline void Prepara(const escenario::DirTemporal& d, const Partida& p, const std::string& guion) {
    escenario::escribe_fichero(d / "datos/alum.dbf", p.registro);
    escenario::escribe_fichero(d / "datos/config.cfg", p.ajustes);
    escenario::escribe_fichero(d / "guion.txt", guion);
}

// alumnos-datos ORDEN FICHERO: estado y lo que escribio.
struct Herramienta {
    int estado = -1;
    std::string salida;
};

inline Herramienta Datos(const std::string& orden, const std::string& fichero,
                         const std::string& trabajo) {
    std::string fsal = trabajo + "/datos_salida.txt";
    pid_t pid = Lanza(
        {escenario::del_entorno("ALUMNOS_PRUEBA_DATOS_BIN", ALUMNOS_DATOS_BIN), orden, fichero},
        fsal, fsal + ".err");
    Herramienta h;
    h.estado = Espera(pid);
    h.salida = escenario::lee_fichero(fsal) + escenario::lee_fichero(fsal + ".err");
    return h;
}

// Comprobacion de un registro tras una ejecucion cortada: cada alumno de `intactos` esta una
// sola vez y con sus bytes; ningun otro alumno esta repetido; los registros sin direccion son
// altas (nombre vacio o uno de `altas`, todo lo demas a cero). Devuelve "" si todo esta bien, o
// el primer problema.
inline std::string CompruebaRegistros(const std::vector<AntiguosAlumnos>& v,
                                      const std::set<int>& intactos,
                                      const std::set<std::string>& altas) {
    std::map<int, int> vistos;
    for (size_t i = 0; i < v.size(); i++) {
        const AntiguosAlumnos& a = v[i];
        int n = NumeroDe(a);
        if (n > 0) {
            if (++vistos[n] > 1)
                return "el alumno " + std::to_string(n) + " esta repetido (posicion " +
                       std::to_string(i) + ")";
            if (intactos.count(n) && !MismosBytes(a, Alumno(n)))
                return "el alumno " + std::to_string(n) + " ha cambiado (posicion " +
                       std::to_string(i) + ")";
            continue;
        }
        AntiguosAlumnos blanco;
        std::memset(&blanco, 0, sizeof blanco);
        std::string nombre(a.Nombre, strnlen(a.Nombre, sizeof a.Nombre));
        std::memcpy(blanco.Nombre, a.Nombre, sizeof a.Nombre);
        if ((!nombre.empty() && !altas.count(nombre)) || !MismosBytes(a, blanco))
            return "registro desconocido en la posicion " + std::to_string(i) + " (nombre \"" +
                   nombre + "\")";
    }
    for (int n : intactos)
        if (!vistos.count(n)) return "falta el alumno " + std::to_string(n);
    return "";
}

} // namespace cortes
