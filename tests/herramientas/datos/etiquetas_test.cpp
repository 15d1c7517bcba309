// alumnos-datos etiquetas y plantillas: las etiquetas de un rango en las celdas de la hoja, con
// los ajustes de alumnos.conf o las opciones, el texto de la impresora, y lo que no vale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "herramienta.h"
#include "pdf_comun.h"

namespace {

using herramienta::Dir;
using herramienta::ejecuta;

// Builds records whose content follows from their number (record 3 is F3, postal code 24003) and
// runs the tool on them in a fresh directory per run. Settings, when a case has them, are written
// before the tool starts. The exit state and messages come back in the result, and the PDF is read
// back as words with positions and compared with the template's cells. The names carry the record
// number, so a label in the wrong cell or out of order shows up.
std::vector<AntiguosAlumnos> Fichas(int n) {
    std::vector<AntiguosAlumnos> v;
    for (int i = 1; i <= n; i++) {
        AntiguosAlumnos a = herramienta::ficha(i, ("F" + std::to_string(i)).c_str(), "MU\xA5OZ");
        // These copies rely on the literals being shorter than their fields. The accented letters
        // are single bytes given as hex escapes, and each escape ends at the next letter because N
        // and O are not hex digits.
        strcpy(a.Direccion, "PLAZA MAYOR 1");
        strcpy(a.Localidad, "LE\xE0N");
        strcpy(a.Provincia, "LE\xE0N");
        a.CodPostal = 24000 + i;
        v.push_back(a);
    }
    return v;
}

void Ajustes(const Dir& d, const std::string& texto) {
    // The / of d binds tighter than +, so the whole path ends up between the quotes. The directory
    // must exist before the file is written into it.
    std::system(("mkdir -p '" + d / "config/alumnos" + "'").c_str());
    herramienta::escribe(d / "config/alumnos/alumnos.conf", texto);
}

TEST(DatosEtiquetas, RangoEnLasCeldasConOpcionesOAjustes) {
    struct Caso {
        const char* nombre;
        std::string ajustes, opciones;
        const char* plantilla;
        long celda, desde, n; // primera celda, primera ficha (desde 1) y cuantas
    } casos[] = {
        {"todas, con lo de siempre", "", "", "3x8", 0, 1, 30},
        {"rango e inicial por opciones", "", "--plantilla 3x7 --desde 3 --hasta 12 --inicial 5",
         "3x7", 4, 3, 10},
        {"los ajustes del fichero", "[etiquetas]\nplantilla = 2x8\ninicial = 3\n", "--desde 0",
         "2x8", 2, 1, 30},
        {"las opciones mandan sobre el fichero", "[etiquetas]\nplantilla = 2x8\ninicial = 3\n",
         "--plantilla 2x7 --inicial 1 --hasta 99", "2x7", 0, 1, 30},
    };
    // The expected celda counts from 0 while --inicial counts from 1, so --inicial 5 gives cell 4.
    // Records 3 to 12 are 10 labels. A --desde of 0 starts at the first record, and a --hasta of
    // 99 stops at the last one, so both give 30.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Dir d;
        herramienta::crea_registro(d, "alum.dbf", Fichas(30));
        // Without settings no alumnos.conf is written, so the first two cases start from the
        // built-in values: 3x8 from the first cell, unless an option says otherwise.
        if (!c.ajustes.empty()) Ajustes(d, c.ajustes);
        auto r = ejecuta(d, "etiquetas alum.dbf -o hojas.pdf " + c.opciones);
        EXPECT_EQ(0, r.estado) << r.errores;
        EXPECT_NE(std::string::npos, r.salida.find(std::to_string(c.n) + " etiquetas en hojas.pdf"))
            << r.salida;
        // With 30 labels on a 3x8 template the first sheet takes 24 and the second the other 6, so
        // this check also covers the move to a new sheet.
        pdf::comprueba_hojas(pdf::palabras(d / "hojas.pdf"), pdf::plantilla_a4(c.plantilla),
                             c.celda, c.desde, c.n, "F");
    }
}

// Con una salida que no es .pdf, los bytes que el programa manda al fichero de impresion.
TEST(DatosEtiquetas, TextoDeLaImpresora) {
    Dir d;
    herramienta::crea_registro(d, "alum.dbf", Fichas(2));
    // Of the two records only the second is in range, so the file holds a single label and can be
    // compared whole.
    auto r = ejecuta(d, "etiquetas alum.dbf -o etiquetas.txt --desde 2");
    EXPECT_EQ(0, r.estado) << r.errores;
    const std::string fin = "\r\n\r";
    // The three text lines are padded to 35 bytes: the name has 8 plus 27 spaces, the address 13
    // plus 22, and the town with its province 11 plus 24. The number and postal code lines carry
    // no padding.
    EXPECT_EQ(fin + "N\xA7 Alumno:     2" + fin + fin + "F2 MU\xA5OZ" + std::string(24 + 3, ' ') +
                  fin + "PLAZA MAYOR 1" + std::string(19 + 3, ' ') + fin + fin +
                  "LE\xE0N (LE\xE0N)" + std::string(21 + 3, ' ') + fin + "C.P. 24002" + fin + fin,
              herramienta::lee(d / "etiquetas.txt"));
}

TEST(DatosEtiquetas, LoQueNoVale) {
    struct Caso {
        std::string argumentos, ajustes;
        // State 2 goes with arguments, settings or files that are refused; state 1 with a
        // well-formed range that holds no record.
        int estado;
        const char* error;
    } casos[] = {
        {"etiquetas alum.dbf", "", 2, "etiquetas necesita -o SALIDA.pdf"},
        {"etiquetas alum.dbf -o x.pdf --plantilla 4x4", "", 2,
         "--plantilla: no hay ninguna plantilla «4x4»"},
        {"etiquetas alum.dbf -o x.pdf --inicial 0", "", 2, "--inicial: la etiqueta inicial es"},
        {"etiquetas alum.dbf -o x.pdf --inicial 25", "", 2,
         "--inicial: la etiqueta inicial 25 no está en la hoja 3x8, que tiene 24 etiquetas"},
        {"etiquetas alum.dbf -o x.pdf --desde tres", "", 2,
         "--desde necesita un número de ficha, no «tres»"},
        {"etiquetas alum.dbf -o x.pdf --hasta", "", 2, "--hasta necesita un valor"},
        {"etiquetas alum.dbf -o x.pdf", "[etiquetas]\nplantilla = A4\n", 2,
         "alumnos.conf, línea 2: no hay ninguna plantilla «A4»"},
        {"etiquetas alum.dbf -o alum.dbf", "", 2, "la salida no puede ser el mismo fichero"},
        {"etiquetas no_hay.dbf -o x.pdf", "", 2, "no_hay.dbf"},
        {"exporta alum.dbf --plantilla 3x8", "", 2, "exporta no admite --plantilla"},
        {"plantillas alum.dbf", "", 2, "plantillas no admite"},
        // Numeros que no caben, ninguna ficha, --inicial sin hoja, hojas que no caben.
        {"etiquetas alum.dbf -o x.pdf --desde 2147483648", "", 2,
         "--desde: «2147483648» está fuera de -2147483648..2147483647"},
        {"etiquetas alum.dbf -o x.pdf --hasta -2147483649", "", 2, "está fuera de"},
        {"etiquetas alum.dbf -o x.pdf --desde 9 --hasta 4", "", 1,
         "ninguna ficha en ese rango (alum.dbf tiene 3); no se ha escrito x.pdf"},
        {"etiquetas alum.dbf -o x.pdf --desde 4", "", 1, "ninguna ficha en ese rango"},
        {"etiquetas alum.dbf -o x.pdf --plantilla continuo --inicial 2", "", 2,
         "--inicial no vale con la plantilla continuo"},
        {"etiquetas alum.dbf -o x.pdf --plantilla '3 8 70 37 0 0,5 70 38'", "", 2,
         "no cabe en el papel A4 (210 x 297 mm) con la plantilla «3 8 70 37 0 0,5 70 38»"},
        {"etiquetas alum.dbf -o x.pdf --plantilla '1 1 2000000000 37 0 0 70 37'", "", 2,
         "«2000000000» pasa de 1000 mm"},
    };
    // The rejected A4 layout has 8 rows of 37 mm every 38 mm from 0.5 mm down: 0.5 + 7 x 38 + 37 =
    // 303.5 mm, more than the 297 of the paper. Its decimal comma is read as such, since the
    // message is about the paper and not the number.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.argumentos);
        Dir d;
        // Three records make --desde 4 the first value past the end, and the message about an
        // empty range quotes that 3.
        herramienta::crea_registro(d, "alum.dbf", Fichas(3));
        if (!c.ajustes.empty()) Ajustes(d, c.ajustes);
        auto r = ejecuta(d, c.argumentos);
        EXPECT_EQ(c.estado, r.estado);
        EXPECT_NE(std::string::npos, r.errores.find(c.error)) << r.errores;
        // A refusal must come without leaving an output file behind, not even an empty one.
        EXPECT_FALSE(herramienta::existe(d / "x.pdf"));
    }
}

// Una etiqueta con la localidad y la provincia llenas es la mas ancha: las de su hoja llevan su
// misma letra. Una plantilla propia de etiquetas pequenas avisa de la letra.
TEST(DatosEtiquetas, LaMismaLetraEnTodaLaHoja) {
    Dir d;
    std::vector<AntiguosAlumnos> v = Fichas(2);
    // Fills the field to its last byte and leaves no terminator, so the tool has to stop at the
    // field size. Only the first record is changed; the second keeps its short town.
    memset(v[0].Localidad, 'L', sizeof v[0].Localidad);
    memset(v[0].Provincia, 'P', sizeof v[0].Provincia);
    herramienta::crea_registro(d, "alum.dbf", v);
    auto r = ejecuta(d, "etiquetas alum.dbf -o hojas.pdf");
    ASSERT_EQ(0, r.estado) << r.errores;
    // The widest label still fits the default template without a warning, unlike the small
    // template below.
    EXPECT_EQ(r.errores, "");
    std::vector<double> altos;
    std::vector<pdf::Pagina> paginas = pdf::palabras(d / "hojas.pdf");
    // These checks must stop the test, because the code after them indexes the first page and then
    // two heights.
    ASSERT_FALSE(paginas.empty());
    for (const pdf::Palabra& w : paginas[0].palabras)
        if (w.texto == "C.P.") altos.push_back(w.y1 - w.y0);
    // Each label has one C.P. word, and its height stands for the letter size. Two heights mean
    // both labels were found, and equal heights that the wide one set the size for its neighbour.
    ASSERT_EQ(altos.size(), 2u);
    EXPECT_NEAR(altos[0], altos[1], 1e-6);

    // Six columns of 30 mm and twenty rows of 14 mm take 180 x 280 mm, which fits on A4. The order
    // therefore succeeds, and the small letter is only a warning.
    r = ejecuta(d, "etiquetas alum.dbf -o hojas.pdf --plantilla '6 20 30 14 0 0 30 14'");
    EXPECT_EQ(0, r.estado) << r.errores;
    EXPECT_NE(std::string::npos, r.errores.find("aviso: con la plantilla «6 20 30 14 0 0 30 14» "
                                                "la letra de las etiquetas es de"))
        << r.errores;
}

TEST(DatosEtiquetas, PlantillasConSusMedidas) {
    Dir d;
    // No register is created first, as this order needs none.
    auto r = ejecuta(d, "plantillas");
    EXPECT_EQ(0, r.estado) << r.errores;
    // The columns are cells, label size, left and top margin, and step from one label to the next.
    // The spaces are part of the comparison, so changing the table's alignment breaks this test.
    // In 3x7, 7.25 + 2 x 66 + 63.5 = 202.75 mm, which leaves the same 7.25 on the right.
    for (const char* linea : {"3x8        3 x 8      70 x 37        0, 0.5             70, 37",
                              "3x7        3 x 7      63.5 x 38.1    7.25, 15.15        66, 38.1",
                              "2x7        2 x 7      99.1 x 38.1    4.65, 15.15        101.6, 38.1",
                              "2x8        2 x 8      105 x 37       0, 0.5             105, 37",
                              "continuo   las etiquetas"})
        EXPECT_NE(std::string::npos, r.salida.find(linea)) << linea << "\n" << r.salida;
}

} // namespace
