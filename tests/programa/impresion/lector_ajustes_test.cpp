// El lector del fichero de ajustes, el mismo en Linux y en Windows: cada linea es una linea (ni
// se corta ni sigue a la anterior), hasta 4096 bytes, con su numero de verdad en los errores; ni
// secciones ni claves repetidas; numeros solo en decimal.
#include <gtest/gtest.h>

#include <string>

#include "escenario.h"

namespace {

TEST(LectorAjustes, CadaLineaConSuNumeroDeVerdad) {
    const std::string largo(4000, 'x');
    struct Caso {
        std::string fichero;
        std::string error; // vacio: arranca
    } casos[] = {
        // Un comentario largo es un comentario entero: lo que lleva al final no se aplica.
        {"[papel]\n; " + largo + " tamano = A5\ntamano = carta\n", ""},
        {"; " + largo + "\n[papel]\ncolor = rojo\n",
         "alumnos.conf, línea 3: en [papel] solo hay la clave tamano, no «color»"},
        {std::string(4096, ';') + "\n", ""},
        {"[papel]\n" + std::string(4097, ';') + "\n",
         "alumnos.conf, línea 2: la línea pasa de 4096 bytes"},
        {"; uno\r\n; dos\r\n" + std::string(5000, '#'),
         "alumnos.conf, línea 3: la línea pasa de 4096 bytes"},
        // Una linea sangrada no sigue a la anterior: es otra clave, aqui repetida.
        {"[papel]\n  tamano = carta\n", ""},
        {"[papel]\ntamano = A4\n    tamano = carta\n",
         "alumnos.conf, línea 3: la clave «tamano» de [papel] está repetida: ya estaba en la "
         "línea 2"},
        {"[etiquetas]\nplantilla = 2x7\nInicial = 3\nPLANTILLA = 3x8\n",
         "alumnos.conf, línea 4: la clave «PLANTILLA» de [etiquetas] está repetida: ya estaba en "
         "la línea 2"},
        {"[papel]\ntamano = A4\n[etiquetas]\ninicial = 2\n[Papel]\n",
         "alumnos.conf, línea 5: la sección [Papel] está repetida: ya estaba en la línea 1"},
        {"[etiquetas]\ninicial = 9\n[impresora]\n",
         "alumnos.conf, línea 3: no hay ninguna sección [impresora]: las hay [papel], "
         "[etiquetas], [acreedor], [remesa] y [copias]"},
        {"[etiquetas]\ninicial = 3\nzona = 1\n",
         "alumnos.conf, línea 3: en [etiquetas] solo hay las claves plantilla e inicial"},
        // Numeros solo en decimal.
        {"[etiquetas]\ninicial = 0x10\n",
         "alumnos.conf, línea 2: la etiqueta inicial es un número"},
        {"[etiquetas]\ninicial = +3\n", "alumnos.conf, línea 2: la etiqueta inicial es un número"},
        {"[etiquetas]\nplantilla = 3 8 0x46 37 0 0.5 70 37\n",
         "alumnos.conf, línea 2: «0x46» no es un número"},
        {"[etiquetas]\nplantilla = 3 8 7e1 37 0 0.5 70 37\n",
         "alumnos.conf, línea 2: «7e1» no es un número"},
        {"[etiquetas]\nplantilla = 3 8 70 37 0 0,5 70 37 ; la de siempre\n", ""},
        {"\xEF\xBB\xBF[papel]\r\ntamano = carta\r\n", ""},
        {"[papel]\ntamano\n", "alumnos.conf, línea 2: no se entiende"},
        {"[papel] x\n", "alumnos.conf, línea 1: no se entiende"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero.substr(0, 80));
        escenario::DirTemporal dir;
        escenario::escribe_ajustes_papel(dir, c.fichero);
        auto r = escenario::ejecuta(dir, "", "");
        if (c.error.empty()) {
            // Arranca y llega a esperar una tecla: el guion vacio acaba con 124.
            EXPECT_EQ(124, r.estado) << r.errores;
        } else {
            EXPECT_EQ(2, r.estado);
            EXPECT_NE(std::string::npos, r.errores.find(c.error)) << r.errores;
        }
    }
}

} // namespace
