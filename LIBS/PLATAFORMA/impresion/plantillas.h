// Papel y plantillas de hojas de etiquetas: tamanos en milimetros, la tabla de plantillas con
// nombre y las plantillas propias de ocho numeros.
#pragma once
#include <string>
#include <vector>

constexpr double PUNTOS_POR_MM = 72.0 / 25.4;

struct Papel {
    const char* nombre;
    double ancho, alto; // mm
};
extern const Papel PAPEL_A4;
extern const Papel PAPEL_CARTA;

// Una hoja de etiquetas: columnas x filas etiquetas de ancho x alto, la primera a (izquierda,
// arriba) del borde de la hoja y cada una a (paso_x, paso_y) de la anterior. La continua no
// tiene hoja: las etiquetas van una debajo de otra como lineas de texto.
struct Plantilla {
    std::string nombre;
    bool continua = false;
    bool propia = false; // dada por sus ocho numeros: va en el papel de los ajustes
    int columnas = 1, filas = 1;
    double ancho = 0, alto = 0;
    double izquierda = 0, arriba = 0;
    double paso_x = 0, paso_y = 0;
};

// Las plantillas con nombre; las de hoja son hojas A4.
const std::vector<Plantilla>& plantillas_con_nombre(void);
inline int plantilla_celdas(const Plantilla& p) {
    return p.continua ? 1 : p.columnas * p.filas;
}
// Papel de las paginas de etiquetas: A4 para las de nombre, el de los ajustes para las demas.
const Papel& plantilla_papel(const Plantilla& p, const Papel& ajustes);

// Un nombre de la tabla (sin distinguir mayusculas) o los ocho numeros de una propia, separados
// por blancos o punto y coma, con punto o coma decimal: columnas filas ancho alto izquierda
// arriba paso_x paso_y. false con el motivo (UTF-8) si no vale o no cabe en el papel.
bool plantilla_lee(const std::string& texto, const Papel& papel, Plantilla& p, std::string& motivo);
