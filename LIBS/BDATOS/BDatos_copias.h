// Copias del dia: antes del primer cambio de cada dia (por el reloj de quien escribe), los
// ficheros del registro se copian en copias/AAAA-MM-DD/ del directorio de trabajo. La copia
// aparece entera o no aparece (se hace en una carpeta de paso, se lleva al disco y solo entonces
// toma su nombre); las de mas de tantos dias se quitan. Lo usan el programa y alumnos-datos.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Desde ahora, el motor hace la copia del dia antes de cambiar un fichero. trabajo: el
// directorio de trabajo; ficheros: sus rutas relativas ("datos/alum.dbf"); dias: cuantos se
// guardan (0: ninguna copia); fecha: el dia de hoy como "AAAA-MM-DD" (nullptr: el del sistema).
void copias_activa(const std::string& trabajo, const std::vector<std::string>& ficheros, int dias,
                   std::string (*fecha)(void));
void copias_desactiva(void);

// La fecha de hoy del sistema, "AAAA-MM-DD", y la hora, "AAAA-MM-DD-HHMMSS".
std::string copias_hoy(void);
std::string copias_ahora(void);

// Copia los ficheros que existan en copias/<nombre>/ del directorio de trabajo. false con el
// motivo (UTF-8) si no se pudo (ya existe, sin sitio...): no queda nada a medias.
bool copias_haz(const std::string& trabajo, const std::vector<std::string>& ficheros,
                const std::string& nombre, std::string& motivo);

// La ruta de trabajo/relativa que existe, sin distinguir mayusculas; "" si no hay.
std::string copias_busca(const std::string& trabajo, const std::string& relativa);

// Copia de a en b (que no existe), llevada al disco.
bool copias_copia_fichero(const std::string& a, const std::string& b, std::string& motivo);

// Quita las copias de mas de dias dias antes de hoy ("AAAA-MM-DD").
void copias_poda(const std::string& trabajo, int dias, const std::string& hoy);

struct CopiaGuardada {
    std::string nombre; // AAAA-MM-DD, o AAAA-MM-DD-HHMMSS la de antes de restaurar
    std::string carpeta;
    int64_t bytes = 0;
    long registros = -1; // del registro de alumnos de la copia; -1 si no esta
    std::vector<std::string> ficheros;
};
// Las copias que hay, de la mas antigua a la mas reciente.
std::vector<CopiaGuardada> copias_lista(const std::string& trabajo);
// Si el nombre es el de una copia (AAAA-MM-DD o AAAA-MM-DD-HHMMSS).
bool copias_nombre_valido(const std::string& nombre);
