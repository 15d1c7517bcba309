// Maquetacion de lo impreso, sin dibujar: los bytes que el programa manda (pagina 850, fines de
// linea, saltos de pagina) se vuelven paginas de trozos de texto, rayas y celdas con su sitio
// en puntos (1/72 de pulgada, origen arriba a la izquierda). Listados y fichas: una pagina por
// salto de pagina, con las lineas a la escala que hace caber la pagina y 80 columnas dentro de
// margenes de 10 mm. Etiquetas: cada etiqueta de nueve lineas en una celda de la hoja. Quien
// dibuja (cairo aqui, GDI en Windows) recibe cada pagina en cuanto esta terminada.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "plantillas.h"

// Medidas de la fuente de paso fijo por punto de tamano: avance de un caracter, y lo que sube y
// baja de la linea base.
struct MetricaFuente {
    double avance = 0.6021, ascenso = 0.9282, descenso = 0.2358; // DejaVu Sans Mono
};

// Texto seguido, un caracter por columna: el caracter i va de x + i * paso a x + (i + 1) * paso,
// con la linea base en y. bytes en pagina 850, sin blancos al principio ni al final.
struct TrozoTexto {
    double x, y, tamano, paso;
    std::string bytes;
};
// Raya recta de un caracter de recuadro: de (x0, y0) a (x1, y1).
struct Raya {
    double x0, y0, x1, y1, grosor;
};
// Rectangulo en que cabe todo lo dibujado de una linea (listado) o de una etiqueta (hoja).
struct Celda {
    double x, y, ancho, alto;
    long orden; // etiqueta: su numero en la tirada, desde 0; linea: su numero en la pagina
};
struct Pagina {
    double ancho, alto; // puntos
    std::vector<TrozoTexto> textos;
    std::vector<Raya> rayas;
    std::vector<Celda> celdas;
};

typedef void (*EntregaPagina)(const Pagina& p, void* datos);

constexpr int LINEAS_PAGINA_MINIMAS = 66;
constexpr int COLUMNAS_PAGINA = 80;
constexpr double MARGEN_PAGINA_MM = 10;
constexpr int LINEAS_ETIQUETA = 9;
// Margen interior de una etiqueta: a los lados mas, porque en las hojas sin margen la primera
// columna empieza en el borde del papel, donde las impresoras no llegan.
constexpr double MARGEN_ETIQUETA_LADOS_MM = 5;
constexpr double MARGEN_ETIQUETA_MM = 1.5;
constexpr int COLUMNAS_ETIQUETA = 33; // lo que ocupa la etiqueta mas ancha con campos llenos
constexpr double TAMANO_ETIQUETA_MAXIMO = 12;

struct Maqueta {
    // Ajustes, puestos por maqueta_empieza.
    Papel papel; // listados y etiquetas continuas
    Plantilla plantilla;
    bool etiquetas = false; // tirada de etiquetas
    MetricaFuente metrica;
    EntregaPagina entrega = nullptr;
    void* datos = nullptr;

    // Estado.
    std::string linea;               // la linea en curso
    size_t columna = 0;              // donde cae el siguiente caracter (el CR vuelve a 0)
    bool hay_linea = false;          // la linea en curso tiene algo o ya se empezo
    std::vector<std::string> lineas; // las de la pagina (o la etiqueta) en curso
    int capacidad = 0;               // lineas por pagina; 0 mientras no se sabe
    long celda = 0;                  // siguiente celda de la hoja, desde 0
    long etiqueta = 0;               // etiquetas colocadas en la hoja
    long linea_continua = 0;         // lineas de etiquetas continuas
    Pagina hoja;                     // la hoja de etiquetas en curso
    // Las etiquetas de la hoja en curso y sus celdas, hasta dibujarlas juntas.
    std::vector<std::vector<std::string>> etiquetas_hoja;
    std::vector<long> celdas_hoja;
    long paginas = 0; // paginas entregadas
};

// Empieza un documento. Las etiquetas en hoja empiezan en la celda celda_inicial (desde 0).
void maqueta_empieza(Maqueta& m, const Papel& papel, const Plantilla& plantilla, bool etiquetas,
                     long celda_inicial, const MetricaFuente& metrica, EntregaPagina entrega,
                     void* datos);
void maqueta_bytes(Maqueta& m, const char* p, size_t n);
// Entrega lo que quede. Devuelve la celda en que seguiria la tirada (desde 0).
long maqueta_termina(Maqueta& m);

// Celda c (desde 0) de la plantilla, en puntos: de izquierda a derecha y luego hacia abajo.
Celda maqueta_celda(const Plantilla& p, long c);
// El tamano de la letra de las etiquetas de la plantilla con lineas de tantas columnas.
double maqueta_tamano_etiqueta(const Plantilla& p, const MetricaFuente& f, size_t columnas);
