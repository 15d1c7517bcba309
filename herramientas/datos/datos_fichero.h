// Analisis de un fichero de registros sin abrirlo con BDatos (solo se lee): cabecera, longitud,
// entradas de indice, problemas del formato y el plan de reparacion del indice.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "BDatos.h"

// Estados de salida de la herramienta: 0 bien, 1 el fichero o los datos tienen problemas, 2 mal
// uso o un fichero que no se puede leer ni escribir, 3 el programa (u otra orden que escribe)
// tiene el directorio del fichero, 4 una importacion parada con Ctrl+C o una peticion de acabar.
const int BIEN = 0, PROBLEMAS = 1, USO = 2, EN_USO = 3, INTERRUMPIDA = 4;

struct Analisis {
    std::string ruta;
    bool legible = false;      // se pudo abrir y leer (y su tamano de registro es conocido)
    bool es_registros = false; // cabecera entera, version 1 y tamano de registro posible
    std::string motivo;        // por que no, si no
    Header h{};
    int64_t longitud = 0;
    int64_t S = 0;               // tamano del registro
    int64_t enteros = 0;         // huecos enteros que tiene el fichero
    int64_t sueltos = 0;         // bytes tras el ultimo hueco entero
    std::vector<BTree> entradas; // las de los huecos enteros
};

// Lee el fichero entero que haga falta; nunca escribe.
Analisis analiza(const std::string& ruta);

// Clase de registro por su tamano ("registro de antiguos alumnos", ...), o "" si no se conoce.
std::string clase_de_registro(int64_t S);

// Cada incumplimiento del formato, un texto por linea. Vacio: el fichero es consistente.
std::vector<std::string> problemas(const Analisis& a);

// Indice nuevo que no pierde ningun registro, con lo que cambia respecto del actual.
struct Reparacion {
    std::vector<BTree> indice; // una entrada por hueco entero
    int32_t N = 0, T = 0;
    int64_t longitud = 0;             // la del fichero reparado
    std::vector<std::string> cambios; // vacio: nada que reparar
};
Reparacion planea_reparacion(const Analisis& a);
// Escribe la reparacion en el fichero abierto del analisis y la deja en el disco.
bool aplica_reparacion(int fd, const Analisis& a, const Reparacion& r);

// Los bytes del registro del hueco dado; false si el fichero no los tiene enteros.
bool lee_registro(int fd, const Analisis& a, int64_t hueco, std::vector<char>& destino);
