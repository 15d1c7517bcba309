// Ajustes del papel al arrancar: el fichero alumnos.conf y las opciones, que mandan; un valor que
// no vale se rechaza con el fichero, la linea y el motivo, y estado 2.
#include <gtest/gtest.h>

#include <string>

#include "escenario.h"

namespace {

// Arranca el programa con los ajustes y las opciones dados y un guion vacio.
escenario::Resultado Arranca(const escenario::DirTemporal& dir, const std::string& ajustes,
                             const std::string& opciones) {
    if (!ajustes.empty()) escenario::escribe_ajustes_papel(dir, ajustes);
    return escenario::ejecuta(dir, "", opciones);
}

TEST(AjustesPapel, ValoresQueNoValenParanElArranque) {
    struct Caso {
        std::string fichero, opciones;
        std::string error; // lo que dice la salida de errores tras "alumnos: "
    } casos[] = {
        {"[papel]\ntamano = A5\n", "",
         "alumnos.conf, línea 2: no hay ningún tamaño de papel «A5»: A4 o carta"},
        {"; hojas de la papeleria\n[etiquetas]\nplantilla = 4x4\n", "",
         "alumnos.conf, línea 3: no hay ninguna plantilla «4x4»"},
        {"[etiquetas]\ninicial = 0\n", "",
         "alumnos.conf, línea 2: la etiqueta inicial es un número entero desde 1"},
        {"[etiquetas]\n\ninicial = 25\n", "",
         "alumnos.conf, línea 3: la etiqueta inicial 25 no está en la hoja 3x8, que tiene 24"},
        {"[etiquetas]\nplantilla = 3 8 70 37 0 0,5 70 38\n", "",
         "alumnos.conf, línea 2: la hoja de etiquetas mide 210 x 303.5 mm y no cabe en el papel "
         "A4"},
        {"[papel]\ntamano = carta\n[etiquetas]\nplantilla = 3 8 70 37 0 0.5 70 37\n", "",
         "alumnos.conf, línea 4: la hoja de etiquetas mide 210 x 296.5 mm y no cabe en el papel "
         "carta"},
        {"[etiquetas]\nplantilla = 3 8 70 37 0 0,5 60 37\n", "",
         "alumnos.conf, línea 2: el paso de una etiqueta a la siguiente es menor que la etiqueta"},
        {"[papel]\ncolor = rojo\n", "",
         "alumnos.conf, línea 2: en [papel] solo hay la clave tamano"},
        {"[impresora]\norden = lp\n", "",
         "alumnos.conf, línea 2: no hay ninguna sección [impresora]"},
        {"tamano = A4\n", "", "alumnos.conf, línea 1: la clave «tamano» va fuera de las secciones"},
        {"[papel\n", "", "alumnos.conf, línea 1: no se entiende"},
        // Una opcion que no vale; y una etiqueta inicial del fichero que no cabe en la hoja de
        // la opcion: se dice la linea del fichero.
        {"", "--papel A3", "--papel: no hay ningún tamaño de papel «A3»"},
        {"", "--etiquetas 9x9", "--etiquetas: no hay ninguna plantilla «9x9»"},
        {"", "--etiqueta-inicial x", "--etiqueta-inicial: la etiqueta inicial es un número"},
        {"", "--etiquetas 2x7 --etiqueta-inicial 15",
         "--etiqueta-inicial: la etiqueta inicial 15 no está en la hoja 2x7, que tiene 14"},
        {"[etiquetas]\ninicial = 20\n", "--etiquetas 2x7",
         "alumnos.conf, línea 2: la etiqueta inicial 20 no está en la hoja 2x7"},
        {"", "--printer-raw --printer-pdf", "--printer-raw y --printer-pdf no van juntas"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero + c.opciones);
        escenario::DirTemporal dir;
        auto r = Arranca(dir, c.fichero, c.opciones);
        EXPECT_EQ(2, r.estado);
        EXPECT_NE(std::string::npos, r.errores.find(c.error)) << r.errores;
        if (!c.fichero.empty()) {
            EXPECT_NE(std::string::npos, r.errores.find(dir / "config/alumnos/alumnos.conf"))
                << r.errores;
        }
    }
}

TEST(AjustesPapel, ValoresQueValen) {
    struct Caso {
        std::string fichero, opciones;
    } casos[] = {
        {"", ""},
        {"[papel]\ntamano = Carta\n[etiquetas]\nplantilla = 2X8 ; de la papeleria\ninicial = 16\n",
         ""},
        {"# propia\n[etiquetas]\nplantilla = 2 5 100 50 5 10 100 55\n", "--etiqueta-inicial 10"},
        // Las opciones mandan: la inicial 20 no cabria en la hoja 2x7 del fichero.
        {"[etiquetas]\nplantilla = 2x7\n", "--etiquetas 3x8 --etiqueta-inicial=20"},
        {"[etiquetas]\nplantilla = continuo\ninicial = 99\n", "--papel a4 --printer-pdf"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero + c.opciones);
        escenario::DirTemporal dir;
        // Arranca y llega a esperar una tecla: el guion vacio acaba con 124.
        auto r = Arranca(dir, c.fichero, c.opciones);
        EXPECT_EQ(124, r.estado) << r.errores;
    }
}

} // namespace
