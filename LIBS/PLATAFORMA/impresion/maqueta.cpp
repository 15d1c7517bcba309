// Maquetacion de lo impreso en paginas de trozos de texto, rayas y celdas, sin dibujar.
#include "maqueta.h"

#include <algorithm>
#include <utility>

namespace {

// La primera pagina de un listado decide las lineas de todas: la cabecera y los registros por
// pagina de los ajustes (hasta 127) caben en ella. Si no llega un salto antes, es una de 66.
constexpr size_t LINEAS_PRIMERA_MAXIMAS = 2 + 127;
constexpr int COLUMNAS_TABULADOR = 8;

// Brazos de los caracteres de recuadro sencillos de la pagina 850.
enum { ARRIBA = 1, ABAJO = 2, IZQUIERDA = 4, DERECHA = 8 };

int brazos(unsigned char c) {
    switch (c) {
    case 0xB3:
        return ARRIBA | ABAJO;
    case 0xB4:
        return ARRIBA | ABAJO | IZQUIERDA;
    case 0xBF:
        return ABAJO | IZQUIERDA;
    case 0xC0:
        return ARRIBA | DERECHA;
    case 0xC1:
        return ARRIBA | IZQUIERDA | DERECHA;
    case 0xC2:
        return ABAJO | IZQUIERDA | DERECHA;
    case 0xC3:
        return ARRIBA | ABAJO | DERECHA;
    case 0xC4:
        return IZQUIERDA | DERECHA;
    case 0xC5:
        return ARRIBA | ABAJO | IZQUIERDA | DERECHA;
    case 0xD9:
        return ARRIBA | IZQUIERDA;
    case 0xDA:
        return ABAJO | DERECHA;
    default:
        return 0;
    }
}

double pt(double mm) {
    return mm * PUNTOS_POR_MM;
}

std::string sin_blancos_al_final(const std::string& s) {
    size_t n = s.find_last_not_of(' ');
    return n == std::string::npos ? std::string() : s.substr(0, n + 1);
}

// Rejilla de caracteres de un bloque de lineas: columna 0 en x, linea r de y + r * alto_linea a
// y + (r + 1) * alto_linea, letra de tamano en el centro de su linea.
struct Rejilla {
    double x, y, alto_linea, tamano, paso;
};

double linea_base(const Rejilla& g, const MetricaFuente& f, size_t r) {
    double alto_letra = g.tamano * (f.ascenso + f.descenso);
    return g.y + double(r) * g.alto_linea + (g.alto_linea - alto_letra) / 2 + g.tamano * f.ascenso;
}

// Trozos de texto de las lineas: se cortan en los caracteres de recuadro (que son rayas) y en
// los huecos de dos o mas blancos, para no dibujar blancos.
void pon_textos(const std::vector<std::string>& lineas, const Rejilla& g, const MetricaFuente& f,
                Pagina& p) {
    for (size_t r = 0; r < lineas.size(); r++) {
        const std::string& l = lineas[r];
        double base = linea_base(g, f, r);
        size_t i = 0;
        while (i < l.size()) {
            if (l[i] == ' ' || brazos((unsigned char)l[i])) {
                i++;
                continue;
            }
            size_t j = i;
            while (j < l.size() && !brazos((unsigned char)l[j]) &&
                   !(l[j] == ' ' && (j + 1 >= l.size() || l[j + 1] == ' ')))
                j++;
            p.textos.push_back(
                {g.x + double(i) * g.paso, base, g.tamano, g.paso, l.substr(i, j - i)});
            i = j;
        }
    }
}

// Tramos de una fila (o columna) de caracteres de recuadro: cada brazo va del centro de su
// caracter al borde, y los brazos que se tocan se unen en un solo tramo. antes y despues dicen si
// el caracter i tiene brazo hacia el principio y hacia el final.
struct Brazos {
    bool antes, despues;
};
void tramos(const std::vector<Brazos>& b, double origen, double paso,
            std::vector<std::pair<double, double>>& salida) {
    bool abierto = false, hasta_el_borde = false;
    double desde = 0, hasta = 0;
    for (size_t i = 0; i < b.size(); i++) {
        double x = origen + double(i) * paso, centro = x + paso / 2;
        if (!b[i].antes && !b[i].despues) {
            if (abierto) salida.push_back({desde, hasta});
            abierto = false;
            continue;
        }
        double a = b[i].antes ? x : centro, z = b[i].despues ? x + paso : centro;
        if (abierto && hasta_el_borde && b[i].antes) {
            hasta = z;
        } else {
            if (abierto) salida.push_back({desde, hasta});
            desde = a;
            hasta = z;
            abierto = true;
        }
        hasta_el_borde = b[i].despues;
    }
    if (abierto) salida.push_back({desde, hasta});
}

// Los caracteres de recuadro como rayas que se juntan en las esquinas y los cruces.
void pon_rayas(const std::vector<std::string>& lineas, const Rejilla& g, Pagina& p) {
    double grosor = g.tamano * 0.07;
    size_t columnas = 0;
    for (const std::string& l : lineas)
        columnas = std::max(columnas, l.size());
    auto mascara = [&](size_t r, size_t c) {
        return c < lineas[r].size() ? brazos((unsigned char)lineas[r][c]) : 0;
    };
    std::vector<std::pair<double, double>> t;
    for (size_t r = 0; r < lineas.size(); r++) {
        std::vector<Brazos> b;
        for (size_t c = 0; c < lineas[r].size(); c++) {
            int m = mascara(r, c);
            b.push_back({(m & IZQUIERDA) != 0, (m & DERECHA) != 0});
        }
        t.clear();
        tramos(b, g.x, g.paso, t);
        double cy = g.y + (double(r) + 0.5) * g.alto_linea;
        for (const auto& x : t)
            p.rayas.push_back({x.first, cy, x.second, cy, grosor});
    }
    for (size_t c = 0; c < columnas; c++) {
        std::vector<Brazos> b;
        for (size_t r = 0; r < lineas.size(); r++) {
            int m = mascara(r, c);
            b.push_back({(m & ARRIBA) != 0, (m & ABAJO) != 0});
        }
        t.clear();
        tramos(b, g.y, g.alto_linea, t);
        double cx = g.x + (double(c) + 0.5) * g.paso;
        for (const auto& y : t)
            p.rayas.push_back({cx, y.first, cx, y.second, grosor});
    }
}

void entrega(Maqueta& m, const Pagina& p) {
    m.paginas++;
    if (m.entrega) m.entrega(p, m.datos);
}

bool en_hoja(const Maqueta& m) {
    return m.etiquetas && !m.plantilla.continua;
}

// Una pagina de listado con sus lineas (no mas que la capacidad).
void entrega_listado(Maqueta& m, const std::vector<std::string>& lineas) {
    Pagina p;
    p.ancho = pt(m.papel.ancho);
    p.alto = pt(m.papel.alto);
    double ancho = pt(m.papel.ancho - 2 * MARGEN_PAGINA_MM);
    double alto = pt(m.papel.alto - 2 * MARGEN_PAGINA_MM);
    Rejilla g;
    g.x = pt(MARGEN_PAGINA_MM);
    g.y = pt(MARGEN_PAGINA_MM);
    g.alto_linea = alto / m.capacidad;
    g.tamano = std::min(ancho / COLUMNAS_PAGINA / m.metrica.avance,
                        g.alto_linea / (m.metrica.ascenso + m.metrica.descenso));
    g.paso = g.tamano * m.metrica.avance;
    pon_textos(lineas, g, m.metrica, p);
    pon_rayas(lineas, g, p);
    for (size_t r = 0; r < lineas.size(); r++)
        p.celdas.push_back(
            {g.x, g.y + double(r) * g.alto_linea, COLUMNAS_PAGINA * g.paso, g.alto_linea, long(r)});
    entrega(m, p);
}

Pagina hoja_vacia(const Maqueta& m) {
    const Papel& papel = plantilla_papel(m.plantilla, m.papel);
    Pagina p;
    p.ancho = pt(papel.ancho);
    p.alto = pt(papel.alto);
    return p;
}

// Las etiquetas de la hoja en curso, todas con la misma letra: la que deja caber en su celda la
// linea mas larga de cualquiera de ellas. Despues la hoja sale, si esta llena.
void dibuja_hoja(Maqueta& m) {
    size_t columnas = COLUMNAS_ETIQUETA;
    for (const std::vector<std::string>& e : m.etiquetas_hoja)
        for (const std::string& l : e)
            columnas = std::max(columnas, l.size());
    const MetricaFuente& f = m.metrica;
    for (size_t k = 0; k < m.etiquetas_hoja.size(); k++) {
        Celda c = maqueta_celda(m.plantilla, m.celdas_hoja[k]);
        c.orden = m.etiqueta++;
        // En una etiqueta pequena el margen no se come la etiqueta.
        double lados = std::min(pt(MARGEN_ETIQUETA_LADOS_MM), c.ancho * 0.08);
        double margen = std::min(pt(MARGEN_ETIQUETA_MM), c.alto * 0.05);
        double ancho = c.ancho - 2 * lados, alto = c.alto - 2 * margen;
        Rejilla g;
        g.tamano = maqueta_tamano_etiqueta(m.plantilla, f, columnas);
        g.paso = g.tamano * f.avance;
        g.alto_linea = std::min(alto / LINEAS_ETIQUETA, g.tamano * (f.ascenso + f.descenso) * 1.25);
        g.x = c.x + lados + (ancho - double(columnas) * g.paso) / 2;
        g.y = c.y + margen + (alto - LINEAS_ETIQUETA * g.alto_linea) / 2;
        pon_textos(m.etiquetas_hoja[k], g, f, m.hoja);
        pon_rayas(m.etiquetas_hoja[k], g, m.hoja);
        m.hoja.celdas.push_back(c);
    }
    m.etiquetas_hoja.clear();
    m.celdas_hoja.clear();
}

// La etiqueta de las lineas en curso en la siguiente celda de la hoja.
void coloca_etiqueta(Maqueta& m) {
    m.etiquetas_hoja.push_back(m.lineas);
    m.celdas_hoja.push_back(m.celda);
    m.lineas.clear();
    if (++m.celda >= plantilla_celdas(m.plantilla)) {
        dibuja_hoja(m);
        entrega(m, m.hoja);
        m.hoja = hoja_vacia(m);
        m.celda = 0;
    }
}

// Una linea terminada, ya sin blancos al final y de 80 columnas como mucho.
void anade_linea(Maqueta& m, const std::string& l) {
    if (en_hoja(m)) {
        m.lineas.push_back(l);
        if (m.lineas.size() == LINEAS_ETIQUETA) coloca_etiqueta(m);
        return;
    }
    if (m.capacidad == 0) {
        m.lineas.push_back(l);
        if (m.lineas.size() <= LINEAS_PRIMERA_MAXIMAS) return;
        // Ninguna cabecera de listado es tan larga: paginas de 66 lineas.
        m.capacidad = LINEAS_PAGINA_MINIMAS;
        std::vector<std::string> todas;
        todas.swap(m.lineas);
        size_t i = 0;
        for (; todas.size() - i > size_t(m.capacidad); i += size_t(m.capacidad))
            entrega_listado(m, std::vector<std::string>(todas.begin() + long(i),
                                                        todas.begin() + long(i) + m.capacidad));
        m.lineas.assign(todas.begin() + long(i), todas.end());
        return;
    }
    size_t necesita = 1;
    // Las etiquetas continuas no se parten entre paginas.
    if (m.etiquetas && m.linea_continua++ % LINEAS_ETIQUETA == 0) necesita = LINEAS_ETIQUETA;
    if (!m.lineas.empty() && m.lineas.size() + necesita > size_t(m.capacidad)) {
        entrega_listado(m, m.lineas);
        m.lineas.clear();
    }
    m.lineas.push_back(l);
}

void termina_linea(Maqueta& m) {
    std::string l = sin_blancos_al_final(m.linea);
    m.linea.clear();
    m.columna = 0;
    m.hay_linea = false;
    // En una etiqueta, la linea entera: la letra se achica para que quepa en la celda.
    if (en_hoja(m)) {
        anade_linea(m, l);
        return;
    }
    // Una linea mas ancha que la pagina sigue en la linea siguiente.
    size_t i = 0;
    do {
        anade_linea(m, l.substr(i, COLUMNAS_PAGINA));
        i += COLUMNAS_PAGINA;
    } while (i < l.size());
}

void salto_de_pagina(Maqueta& m) {
    if (en_hoja(m)) return;
    if (m.capacidad == 0) m.capacidad = std::max(LINEAS_PAGINA_MINIMAS, int(m.lineas.size()));
    entrega_listado(m, m.lineas);
    m.lineas.clear();
}

} // namespace

double maqueta_tamano_etiqueta(const Plantilla& p, const MetricaFuente& f, size_t columnas) {
    Celda c = maqueta_celda(p, 0);
    double lados = std::min(pt(MARGEN_ETIQUETA_LADOS_MM), c.ancho * 0.08);
    double margen = std::min(pt(MARGEN_ETIQUETA_MM), c.alto * 0.05);
    double ancho = c.ancho - 2 * lados, alto = c.alto - 2 * margen;
    return std::min({ancho / double(columnas) / f.avance,
                     alto / LINEAS_ETIQUETA / (f.ascenso + f.descenso), TAMANO_ETIQUETA_MAXIMO});
}

Celda maqueta_celda(const Plantilla& p, long c) {
    long col = c % p.columnas, fila = c / p.columnas;
    return {pt(p.izquierda + double(col) * p.paso_x), pt(p.arriba + double(fila) * p.paso_y),
            pt(p.ancho), pt(p.alto), c};
}

void maqueta_empieza(Maqueta& m, const Papel& papel, const Plantilla& plantilla, bool etiquetas,
                     long celda_inicial, const MetricaFuente& metrica, EntregaPagina entrega,
                     void* datos) {
    m = Maqueta();
    m.papel = papel;
    m.plantilla = plantilla;
    m.etiquetas = etiquetas;
    m.metrica = metrica;
    m.entrega = entrega;
    m.datos = datos;
    if (en_hoja(m)) {
        long n = plantilla_celdas(plantilla);
        m.celda = ((celda_inicial % n) + n) % n;
        m.hoja = hoja_vacia(m);
    } else if (etiquetas) {
        m.capacidad = LINEAS_PAGINA_MINIMAS;
    }
}

void maqueta_bytes(Maqueta& m, const char* p, size_t n) {
    for (size_t k = 0; k < n; k++) {
        unsigned char c = (unsigned char)p[k];
        switch (c) {
        case '\n':
            termina_linea(m);
            break;
        case '\r':
            m.columna = 0;
            break;
        case '\f':
            if (m.hay_linea) termina_linea(m);
            salto_de_pagina(m);
            break;
        case '\t':
            m.columna = (m.columna / COLUMNAS_TABULADOR + 1) * COLUMNAS_TABULADOR;
            m.hay_linea = true;
            break;
        default:
            // Los demas codigos de control no se ven en el papel.
            if (c < 32 || c == 127) break;
            if (m.columna >= m.linea.size()) m.linea.resize(m.columna, ' ');
            if (m.columna == m.linea.size())
                m.linea += char(c);
            else
                m.linea[m.columna] = char(c);
            m.columna++;
            m.hay_linea = true;
        }
    }
}

long maqueta_termina(Maqueta& m) {
    if (m.hay_linea) termina_linea(m);
    if (en_hoja(m)) {
        if (!m.lineas.empty()) coloca_etiqueta(m);
        dibuja_hoja(m);
        if (!m.hoja.celdas.empty() || m.paginas == 0) entrega(m, m.hoja);
        m.hoja = hoja_vacia(m);
        return m.celda;
    }
    if (m.capacidad == 0) m.capacidad = std::max(LINEAS_PAGINA_MINIMAS, int(m.lineas.size()));
    if (!m.lineas.empty() || m.paginas == 0) entrega_listado(m, m.lineas);
    m.lineas.clear();
    return 0;
}
