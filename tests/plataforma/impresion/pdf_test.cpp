// Lo impreso en PDF: cada etiqueta en su celda de la hoja segun las cajas de texto del PDF
// (pdftotext -bbox), acentos, fuente incrustada (pdffonts) y una pagina por hoja.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "documento_pdf.h"
#include "pdf_comun.h"

namespace {

bool a_fichero(const unsigned char* p, size_t n, void* datos) {
    return fwrite(p, 1, n, static_cast<FILE*>(datos)) == n;
}

// Escribe el PDF de los bytes dados con los ajustes dados.
void Escribe(const std::string& ruta, const AjustesPapel& a, bool etiquetas, long celda,
             const std::string& bytes) {
    FILE* f = fopen(ruta.c_str(), "wb");
    ASSERT_TRUE(f);
    std::string motivo;
    DocumentoPdf* d = documento_abre(a, etiquetas, celda, a_fichero, f, motivo);
    ASSERT_TRUE(d) << motivo;
    documento_bytes(d, bytes.data(), bytes.size());
    EXPECT_TRUE(documento_cierra(d, nullptr));
    fclose(f);
}

// Una etiqueta como las del programa, con el numero k en el nombre para reconocerla.
std::string Etiqueta(int k) {
    const std::string fin = "\n\r";
    char nombre[64];
    snprintf(nombre, sizeof nombre, "%-32s   ",
             ("ETQ" + std::to_string(k) +
              " GARC\xD6"
              "A")
                 .c_str());
    std::string s = fin + "N\xA7 Alumno:     0" + fin + fin + nombre + fin;
    s += "C/ ALCAL\xB5 DE LOS GAZULES 128        " + fin + fin;
    s += "DOS HERMANAS123 (SEVILLA CAPITAL)   " + fin + "C.P. 41700" + fin + fin;
    return s;
}

AjustesPapel Ajustes(const std::string& plantilla) {
    AjustesPapel a;
    std::string motivo;
    EXPECT_TRUE(papel_pon_plantilla(plantilla, "prueba", a, motivo)) << motivo;
    EXPECT_TRUE(papel_comprueba(a, motivo)) << motivo;
    return a;
}

TEST(Pdf, CadaEtiquetaEnSuCeldaEnTodasLasPlantillas) {
    escenario::DirTemporal dir;
    const char* const plantillas[] = {"3x8", "3x7", "2x7", "2x8", "2 4 90 60 10 20 100 65"};
    for (size_t i = 0; i < sizeof plantillas / sizeof plantillas[0]; i++) {
        const char* nombre = plantillas[i];
        SCOPED_TRACE(nombre);
        AjustesPapel a = Ajustes(nombre);
        const Plantilla& pl = a.plantilla;
        int celdas = pl.columnas * pl.filas;
        long inicial = 2;
        int n = celdas + 5;
        std::string bytes;
        for (int k = 0; k < n; k++)
            bytes += Etiqueta(k);
        std::string ruta = dir / ("etiquetas_" + std::to_string(i) + ".pdf");
        Escribe(ruta, a, true, inicial, bytes);
        auto paginas = pdf::palabras(ruta);
        pdf::comprueba_hojas(paginas, pl, inicial, 0, n, "ETQ");
        for (const pdf::Pagina& p : paginas)
            EXPECT_NEAR(210 * PUNTOS_POR_MM, p.ancho, 0.01);
    }
}

TEST(Pdf, AcentosYFuenteIncrustada) {
    escenario::DirTemporal dir;
    std::string ruta = dir / "lista.pdf";
    Escribe(ruta, Ajustes("3x8"), false, 0,
            "Nombre y Apellidos               Direcci\xA2n                      Tel\x82"
            "fono\n\r\xDA\xC4\xBF\n\xB3\xA4\xB3\n\xC0\xC4\xD9\n"
            "\xA5U\xA0 \xAD\xA8 \xA6\xA7 \x80\x87\n\r");
    auto paginas = pdf::palabras(ruta);
    ASSERT_EQ(1u, paginas.size());
    std::vector<std::string> t;
    for (const auto& w : paginas[0].palabras)
        t.push_back(w.texto);
    // Los recuadros son rayas, no letras; la ñ de dentro si es letra.
    std::vector<std::string> esperadas = {"Nombre", "y",   "Apellidos", "Dirección", "Teléfono",
                                          "ñ",      "ÑUá", "¡¿",        "ªº",        "Çç"};
    std::sort(esperadas.begin(), esperadas.end());
    std::sort(t.begin(), t.end());
    EXPECT_EQ(esperadas, t);
    std::string f = pdf::fuentes(ruta);
    EXPECT_NE(std::string::npos, f.find("DejaVuSansMono")) << f;
    // Cada fuente incrustada: la columna emb dice yes.
    size_t lineas = 0;
    for (size_t i = f.find("---"); (i = f.find('\n', i)) != std::string::npos && i + 1 < f.size();
         i++) {
        std::string l = f.substr(i + 1, f.find('\n', i + 1) - i - 1);
        if (l.empty()) continue;
        lineas++;
        EXPECT_NE(std::string::npos, l.find(" yes ")) << l;
    }
    EXPECT_GE(lineas, 1u);
}

} // namespace
