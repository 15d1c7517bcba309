// Lo impreso en PDF por el programa: la lista de nombres con sus saltos de pagina, la ficha, y
// las etiquetas en las celdas de las hojas, al fichero *.pdf y a la orden de impresion; el
// fichero de texto, igual byte a byte con cualquier ajuste del papel; y las paginas que la
// version de Windows dibuja en una impresora de su cola, iguales a las del fichero *.pdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ALUMMM.h"
#include "ALUM_GST.h"
#include "comun_registro.h"
#include "maqueta.h"
#include "pdf_comun.h"

namespace {

using registro::Alumno;
using registro::Ejecuta;
using registro::EscribeRegistro;
using registro::Esperas;

// Configuracion del programa: salida al fichero dado, o a la impresora si es nulo.
void Configura(const escenario::DirTemporal& dir, const char* fichero) {
    dos_pon_directorios(dir.ruta, ALUMNOS_INSTALACION);
    BDatos b;
    ASSERT_EQ(0, b.AbrirReg("datos\\config.cfg", 669));
    CONFIG c = ConfigPorOmision;
    c.Impresora.Printer = fichero ? 0 : 1;
    if (fichero) snprintf(c.Impresora.PrintTo, sizeof c.Impresora.PrintTo, "%s", fichero);
    ASSERT_EQ(0, b.InsReg(&c, 0, 1));
    b.CerrarReg();
}

// Alumnos N0, N1, ... con direccion, localidad y provincia con acentos.
std::vector<AntiguosAlumnos> Alumnos(int n) {
    std::vector<AntiguosAlumnos> v;
    for (int i = 0; i < n; i++) {
        AntiguosAlumnos a = Alumno("N" + std::to_string(i),
                                   "GARC\xD6"
                                   "A L\xE0PEZ",
                                   "C/ CERVANTES " + std::to_string(i));
        std::strcpy(a.Localidad, "ALCAL\xB5 DE H.");
        std::strcpy(a.Provincia, "C\xB5"
                                 "DIZ");
        a.CodPostal = 11000 + i;
        v.push_back(a);
    }
    return v;
}

TEST(EtiquetasPdf, AlFicheroPdfEnLasCeldasDesdeLaInicial) {
    escenario::DirTemporal dir;
    Configura(dir, "Etiquetas.PDF");
    EscribeRegistro(dir, Alumnos(30));
    auto r =
        Ejecuta(dir, "key Enter\nkey Enter\n" + Esperas(34), "--etiqueta-inicial 3 /ETIQUETAS");
    EXPECT_EQ(0, r.estado) << r.errores;
    std::string ruta = dir / "Etiquetas.PDF";
    auto paginas = pdf::palabras(ruta);
    pdf::comprueba_hojas(paginas, pdf::plantilla_a4("3x8"), 2, 0, 30, "N");
    // Acentos como se escribieron.
    bool acento = false;
    for (const auto& w : paginas[0].palabras)
        acento = acento || w.texto == "GARCÍA";
    EXPECT_TRUE(acento);
    EXPECT_NE(std::string::npos, pdf::fuentes(ruta).find(pdf::fuente_esperada()));
    EXPECT_TRUE(pdf::captura(ruta, 1, 60, "impresion_pdf_etiquetas_3x8.png"));
}

// A la orden, un trabajo por cada vez que el programa espera: tras las 36 etiquetas y la pregunta
// de realinear, el segundo trabajo sigue en la celda siguiente de la hoja (la que se vuelve a
// poner en la bandeja).
TEST(EtiquetasPdf, ALaOrdenConPrinterPdfUnTrabajoPorTandaQueSigueEnLaHoja) {
    escenario::DirTemporal dir;
    Configura(dir, nullptr);
    EscribeRegistro(dir, Alumnos(40));
    escenario::escribe_fichero(dir / "trabajo.sh", "n=$(ls '" + dir.ruta +
                                                       "'/trabajo-*.pdf 2>/dev/null | wc -l)\n"
                                                       "cat > '" +
                                                       dir.ruta + "'/trabajo-$n.pdf\n");
    // Medio segundo de espera en la pregunta cierra el primer trabajo.
    auto r = Ejecuta(dir,
                     "key Enter\nkey Enter\nkey Enter\n" + Esperas(40) + "wait 600\nkey Enter\n" +
                         Esperas(10) + "wait 600\n",
                     "--printer 'sh \"" + dir / "trabajo.sh" +
                         "\"' --printer-pdf --etiquetas 2x7 "
                         "/ETIQUETAS");
    EXPECT_EQ(0, r.estado) << r.errores;
    ASSERT_TRUE(escenario::existe(dir / "trabajo-0.pdf"));
    ASSERT_TRUE(escenario::existe(dir / "trabajo-1.pdf"));
    EXPECT_FALSE(escenario::existe(dir / "trabajo-2.pdf"));
    Plantilla pl = pdf::plantilla_a4("2x7");
    pdf::comprueba_hojas(pdf::palabras(dir / "trabajo-0.pdf"), pl, 0, 0, 36, "N");
    pdf::comprueba_hojas(pdf::palabras(dir / "trabajo-1.pdf"), pl, 36 % 14, 36, 4, "N");
}

// Las rutinas del programa llamadas directamente, con la salida al fichero dado.
struct ListadoPdf : ::testing::Test {
    escenario::DirTemporal dir;
    void Abre(const char* fichero) {
        dos_pon_directorios(dir.ruta, ALUMNOS_INSTALACION);
        Config = ConfigPorOmision;
        std::strcpy(Config.Impresora.PrintTo, fichero);
        ASSERT_EQ(0, BAlum.AbrirReg("datos\\alum.dbf", 1337)) << BAlum.cError;
    }
};

TEST_F(ListadoPdf, ListaDeNombresUnaPaginaPorSalto) {
    Abre("lista.pdf");
    auto v = Alumnos(150);
    for (size_t i = 0; i < v.size(); i++)
        ASSERT_EQ(0, BAlum.InsReg(&v[i], i == 0 ? 0 : long(i) - 1, i == 0 ? 0 : 1));
    ImprimeNombrees(1);
    BAlum.CerrarReg();
    std::string ruta = dir / "lista.pdf";
    auto paginas = pdf::palabras(ruta);
    // Cabecera y 66 registros, 66, y los 18 ultimos.
    ASSERT_EQ(3u, paginas.size());
    EXPECT_EQ("Nombre", paginas[0].palabras[0].texto);
    const char* primeros[] = {"N0", "N66", "N132"};
    const size_t lineas[] = {68, 66, 18};
    for (size_t h = 0; h < 3; h++) {
        const pdf::Pagina& p = paginas[h];
        std::vector<std::string> nombres;
        double m = MARGEN_PAGINA_MM * PUNTOS_POR_MM;
        for (const pdf::Palabra& w : p.palabras) {
            if (w.texto.size() > 1 && w.texto[0] == 'N' && isdigit((unsigned char)w.texto[1]))
                nombres.push_back(w.texto);
            EXPECT_TRUE(w.x0 >= m - 0.01 && w.x1 <= p.ancho - m + 0.01 && w.y0 >= m - 0.01 &&
                        w.y1 <= p.alto - m + 0.01)
                << w.texto << " fuera de los margenes";
        }
        ASSERT_FALSE(nombres.empty());
        EXPECT_EQ(primeros[h], nombres[0]);
        EXPECT_EQ(lineas[h] - (h == 0 ? 2 : 0), nombres.size());
    }
    EXPECT_TRUE(pdf::captura(ruta, 1, 60, "impresion_pdf_lista.png"));
}

TEST_F(ListadoPdf, FichaConSuRecuadro) {
    Abre("ficha.pdf");
    SAlum = Alumnos(1)[0];
    std::strcpy(SAlum.Telefono1, "956 123 456");
    std::strcpy(SAlum.Notas[0], "Promoci\xA2n de 1998, Bachillerato");
    std::strcpy(SAlum.Notas[1], "Quiere recibir la revista");
    SAlum.CC = {2100, 1234, 56, 1234567890.0};
    ASSERT_EQ(0, BAlum.InsReg(&SAlum, 0, 0));
    ImprimeFichaAAlum();
    BAlum.CerrarReg();
    std::string ruta = dir / "ficha.pdf";
    auto paginas = pdf::palabras(ruta);
    ASSERT_EQ(1u, paginas.size());
    std::string todo;
    for (const auto& w : paginas[0].palabras)
        todo += w.texto + " ";
    // Los recuadros son rayas: no queda ningun caracter de recuadro como texto.
    for (const char* caja : {"┌", "─", "│", "└", "┘", "┐"})
        EXPECT_EQ(std::string::npos, todo.find(caja)) << caja;
    for (const char* t : {"Ficha:", "00000", "Dirección:", "GARCÍA", "Promoción", "Cod.Post:"})
        EXPECT_NE(std::string::npos, todo.find(t)) << t;
    EXPECT_TRUE(pdf::captura(ruta, 1, 60, "impresion_pdf_ficha.png"));
}

// El fichero de texto y la impresora en bruto reciben los mismos bytes con cualquier ajuste del
// papel, y un nombre que no acaba en .pdf no es un PDF.
TEST(EtiquetasPdf, ElTextoNoCambiaConLosAjustesDelPapel) {
    auto v = Alumnos(3);
    std::string referencia;
    {
        escenario::DirTemporal dir;
        EscribeRegistro(dir, v);
        ASSERT_EQ(0, Ejecuta(dir, "key Enter\nkey Enter\n" + Esperas(6), "/ETIQUETAS").estado);
        referencia = escenario::lee_fichero(dir / "PrnFile.out");
        ASSERT_EQ(9 * 3, std::count(referencia.begin(), referencia.end(), '\n'));
    }
    struct Caso {
        const char* fichero; // nulo: PrnFile.out
        std::string opciones, ajustes;
    } casos[] = {
        {nullptr, "--etiquetas 2x7 --papel carta --etiqueta-inicial 5", ""},
        {nullptr, "", "[papel]\ntamano = carta\n[etiquetas]\nplantilla = continuo\n"},
        {"etiquetas.pdfx", "--etiquetas 3x7", ""},
        {"ETIQUETAS.TXT", "", "[etiquetas]\nplantilla = 2 2 90 50 10 10 95 55\ninicial = 4\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.opciones + c.ajustes);
        escenario::DirTemporal dir;
        EscribeRegistro(dir, v);
        if (c.fichero) Configura(dir, c.fichero);
        if (!c.ajustes.empty()) escenario::escribe_ajustes_papel(dir, c.ajustes);
        auto r = Ejecuta(dir, "key Enter\nkey Enter\n" + Esperas(6), c.opciones + " /ETIQUETAS");
        EXPECT_EQ(0, r.estado) << r.errores;
        EXPECT_EQ(referencia,
                  escenario::lee_fichero(dir / (c.fichero ? c.fichero : "PrnFile.out")));
    }
    // A la impresora en bruto, los bytes del programa tal cual (LF CR).
    escenario::DirTemporal dir;
    EscribeRegistro(dir, v);
    Configura(dir, nullptr);
    std::string impreso = dir / "impreso.txt";
    auto r = Ejecuta(dir, "key Enter\nkey Enter\nkey Enter\n" + Esperas(6),
                     "--printer 'cat >> \"" + impreso +
                         "\"' --printer-raw --etiquetas 2x8 --etiqueta-inicial 7 /ETIQUETAS");
    EXPECT_EQ(0, r.estado) << r.errores;
    std::string bruto = referencia;
    for (size_t p = bruto.find("\r\n"); p != std::string::npos; p = bruto.find("\r\n", p))
        bruto.erase(p, 1);
    EXPECT_EQ(bruto, escenario::lee_fichero(impreso));
}

// Un PDF nuevo en la carpeta (uno que no estaba antes), cuando ya no crece; "" si no llega.
std::string PdfNuevo(const std::string& carpeta, const std::vector<std::string>& antes) {
    for (int i = 0; i < 600; i++) {
        std::vector<std::string> ahora = escenario::lista_directorio(carpeta);
        for (const std::string& n : ahora) {
            if (n.size() < 4 || n.compare(n.size() - 4, 4, ".pdf") != 0) continue;
            if (std::find(antes.begin(), antes.end(), n) != antes.end()) continue;
            std::string ruta = carpeta + "/" + n, a = escenario::lee_fichero(ruta);
            escenario::duerme_ms(500);
            if (!a.empty() && a == escenario::lee_fichero(ruta)) return ruta;
        }
        escenario::duerme_ms(100);
    }
    return "";
}

// El texto de una palabra con los caracteres que comparten letra en una fuente vueltos a uno
// solo. Un conversor que no es nuestro (el de la cola: el controlador PostScript de Wine, CUPS y
// Ghostscript) escribe el texto de cada letra dibujada, y para una letra que sirve a dos
// caracteres elige uno segun las fuentes y conversores de la maquina, no segun el programa.
std::string MismaLetra(std::string t) {
    const char* const pares[][2] = {
        {"\xC2\xAD", "-"},     // guion blando
        {"\xE2\x80\x90", "-"}, // guion
        {"\xE2\x80\x91", "-"}, // guion que no parte
        {"\xC2\xA0", " "},     // espacio que no parte
    };
    for (const auto& par : pares)
        for (size_t p = t.find(par[0]); p != std::string::npos; p = t.find(par[0], p))
            t.replace(p, std::strlen(par[0]), par[1]);
    return t;
}

// Los nombres de las fuentes de un PDF (de pdffonts, sin el prefijo del subconjunto), para
// leer a la primera por que una pagina de la cola sale distinta en otra maquina.
std::string NombresDeFuentes(const std::string& ruta) {
    std::string f = pdf::fuentes(ruta), lista;
    std::vector<std::string> nombres;
    // Tras las dos lineas de la cabecera, una por fuente: el nombre es la primera columna.
    size_t i = f.find('\n', f.find('\n') + 1);
    for (; i != std::string::npos && i + 1 < f.size(); i = f.find('\n', i + 1)) {
        std::string n = f.substr(i + 1, f.find_first_of(" \n", i + 1) - i - 1);
        if (n.size() > 7 && n[6] == '+') n.erase(0, 7);
        if (!n.empty() && std::find(nombres.begin(), nombres.end(), n) == nombres.end())
            nombres.push_back(n);
    }
    for (const std::string& n : nombres)
        lista += (lista.empty() ? "" : ", ") + n;
    return lista.empty() ? "ninguna" : lista;
}

// La impresora de la cola de Windows (la version de Windows, por Wine, hasta una cola de CUPS
// que escribe PDF: ALUMNOS_PRUEBA_COLA y la carpeta en que los deja, ALUMNOS_PRUEBA_COLA_SALIDA):
// las paginas que dibuja GDI son las del fichero .pdf, con las mismas palabras en el mismo sitio
// (la letra que Wine pone por la Courier New no tiene la caja de la del PDF: lo alto, mas suelto).
// Se juzga lo que el programa decide: el sitio y el ancho de cada palabra y su texto con
// MismaLetra, porque el codigo que la cola da a una letra compartida no es del programa.
TEST(ColaDeImpresion, LasPaginasDibujadasSonLasDelPdf) {
    std::string cola = escenario::del_entorno("ALUMNOS_PRUEBA_COLA", "");
    std::string salida = escenario::del_entorno("ALUMNOS_PRUEBA_COLA_SALIDA", "");
    if (cola.empty() || salida.empty()) GTEST_SKIP() << "sin ALUMNOS_PRUEBA_COLA";
    struct Caso {
        const char* nombre;
        std::string argumentos, al_fichero, a_la_cola; // a la cola, tras preparar la impresora
    } casos[] = {
        {"lista", "/NOMBRES", Esperas(3), Esperas(3)},
        {"etiquetas", "--etiqueta-inicial 2 /ETIQUETAS", "key Enter\nkey Enter\n" + Esperas(34),
         "key Enter\nkey Enter\nkey Enter\n" + Esperas(34)},
        {"ficha", "", "key F2\nkey Esc\n" + Esperas(3),
         "key F2\nkey Enter\nkey Esc\n" + Esperas(3)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        escenario::DirTemporal fichero, impresora;
        for (const escenario::DirTemporal* d : {&fichero, &impresora})
            EscribeRegistro(*d, Alumnos(20));
        Configura(fichero, "salida.pdf");
        Configura(impresora, nullptr);
        auto r = Ejecuta(fichero, c.al_fichero, c.argumentos);
        EXPECT_EQ(0, r.estado) << r.errores;
        std::vector<std::string> antes = escenario::lista_directorio(salida);
        r = Ejecuta(impresora, c.a_la_cola, "--printer '" + cola + "' " + c.argumentos);
        EXPECT_EQ(0, r.estado) << r.errores;
        std::string dibujado = PdfNuevo(salida, antes);
        ASSERT_NE("", dibujado) << "la cola no dejo ningun PDF en " << salida;
        std::string fuentes = NombresDeFuentes(dibujado);
        std::printf("fuentes de la cola (%s): %s\n", c.nombre, fuentes.c_str());
        SCOPED_TRACE("fuentes de la cola: " + fuentes);
        auto esperadas = pdf::palabras(fichero / "salida.pdf"), vistas = pdf::palabras(dibujado);
        ASSERT_EQ(esperadas.size(), vistas.size());
        for (size_t h = 0; h < esperadas.size(); h++) {
            const auto &e = esperadas[h].palabras, &v = vistas[h].palabras;
            EXPECT_NEAR(esperadas[h].ancho, vistas[h].ancho, 1);
            EXPECT_NEAR(esperadas[h].alto, vistas[h].alto, 1);
            ASSERT_EQ(e.size(), v.size()) << "pagina " << h + 1;
            for (size_t i = 0; i < e.size(); i++) {
                EXPECT_EQ(MismaLetra(e[i].texto), MismaLetra(v[i].texto));
                EXPECT_NEAR(e[i].x0, v[i].x0, 1) << e[i].texto;
                EXPECT_NEAR(e[i].x1, v[i].x1, 1) << e[i].texto;
                EXPECT_NEAR((e[i].y0 + e[i].y1) / 2, (v[i].y0 + v[i].y1) / 2, 3) << e[i].texto;
            }
        }
        EXPECT_TRUE(
            pdf::captura(dibujado, 1, 60, std::string("impresion_cola_") + c.nombre + ".png"));
        // Lo que la cola deja fuera de la prueba no se queda.
        std::remove(dibujado.c_str());
        std::remove((dibujado + ".pagina.png").c_str());
    }
}

} // namespace
