// Un listado que no llega a la impresora: la orden acaba con un estado distinto de 0, la mata
// una senal o deja de leer antes del final. El programa lo cuenta en su siguiente espera, en su
// caja de dialogo, y los bytes quedan en un fichero del directorio de trabajo.
#include <cstring>
#include <string>

#include "ALUMMM.h"
#include "dos_cp850.h"

#include "comun_registro.h"

namespace {

using registro::Alumno;

struct FallosImpresora : ::testing::Test {
    escenario::DirTemporal dir;
    void SetUp() override {
        std::vector<AntiguosAlumnos> v;
        // Bastantes para que la lista no quepa en la tuberia de una vez.
        for (int i = 0; i < 1200; i++)
            v.push_back(Alumno("N" + std::to_string(i), "APELLIDO", "CALLE MAYOR", "954"));
        registro::EscribeRegistro(dir, v);
        dos_pon_directorios(dir.ruta, ALUMNOS_INSTALACION);
        BDatos b;
        ASSERT_EQ(0, b.AbrirReg("datos\\config.cfg", 669));
        CONFIG c = ConfigPorOmision;
        c.Impresora.Printer = 1; // a la impresora
        ASSERT_EQ(0, b.InsReg(&c, 0, 1));
        b.CerrarReg();
    }
    // La lista de nombres desde el menu con la orden dada, y una captura pasado el medio segundo
    // que cierra el trabajo; Intro cierra el aviso.
    escenario::Resultado Lista(const std::string& orden, bool aviso = true,
                               const std::string& extra = "") {
        return escenario::ejecuta(dir,
                                  std::string("key L\nkey 1\nwait 600\nshot aviso.png\n") +
                                      (aviso ? "key Enter\n" : "") + "wait 1\nwait 1\nkey S\n",
                                  "--printer '" + orden + "' " + extra);
    }
};

// La caja de dialogo esta en pantalla: su barra de titulo azul y su fondo gris.
bool HayAviso(const std::string& png) {
    escenario::Imagen im = escenario::lee_png(png);
    return im.valida() && im.pixel(320, 175) == 0x0000AAu && im.pixel(320, 300) == 0x616D79u &&
           im.pixel(180, 200) == 0x616D79u;
}

TEST_F(FallosImpresora, LaQueLlegaNoAvisaYLasQueNoSeCuentanYSeGuardan) {
    // Lo que recibe una orden que lo lee todo: lo que se debe guardar cuando no llega.
    auto r = Lista("cat > impreso.txt", false);
    EXPECT_EQ(0, r.estado) << r.errores;
    const std::string impreso = escenario::lee_fichero(dir / "impreso.txt");
    EXPECT_EQ(0u, impreso.find("Nombre y Apellidos"));
    EXPECT_GT(impreso.size(), 65536u);
    EXPECT_FALSE(HayAviso(dir / "aviso.png"));
    EXPECT_FALSE(escenario::existe(dir / "IMPR0001.TXT"));
    escenario::guarda_captura(dir / "aviso.png", "impresion_sin_fallo.png");
    std::remove((dir / "impreso.txt").c_str());

    struct Caso {
        const char* nombre;
        const char* orden;
        const char* captura;
    } casos[] = {
        {"estado 3", "cat >/dev/null; echo primera >&2; echo sin papel en la bandeja >&2; exit 3",
         "impresion_fallo_estado.png"},
        {"matada", "head -c 10 >/dev/null; kill -9 $$", "impresion_fallo_senal.png"},
        {"deja de leer", "head -c 10 >/dev/null", "impresion_fallo_sin_leer.png"},
        {"no lee nada", "sleep 0.2", nullptr},
        {"lee y luego acaba mal", "cat >/dev/null; exit 1", nullptr},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        r = Lista(c.orden);
        EXPECT_EQ(0, r.estado) << r.errores;
        EXPECT_TRUE(HayAviso(dir / "aviso.png"));
        // Cada fallo en un fichero nuevo, con todo lo que la orden tenia que recibir.
        char guardado[16];
        snprintf(guardado, sizeof guardado, "IMPR%04d.TXT", ++n);
        EXPECT_EQ(impreso, escenario::lee_fichero(dir / guardado));
        // La salida de errores de la orden no va a la del programa.
        EXPECT_EQ(std::string::npos, r.errores.find("sin papel"));
        if (c.captura) escenario::guarda_captura(dir / "aviso.png", c.captura);
    }
    EXPECT_FALSE(escenario::existe(dir / "IMPR0006.TXT"));
}

} // namespace

namespace {

TEST_F(FallosImpresora, AlSalirSeDiceEnLaSalidaDeErrores) {
    // El programa directo acaba en cuanto imprime: no hay otra espera donde avisar.
    auto r = escenario::ejecuta(dir, "wait 1\n",
                                "--printer 'cat >/dev/null; exit 3' --printer-raw /NOMBRES",
                                "2026-03-02 10:30:00", escenario::programa_propio(REGISTRO_BIN));
    EXPECT_EQ(0, r.estado) << r.errores;
    EXPECT_NE(std::string::npos,
              r.errores.find("un listado no lleg\u00f3 a la impresora; est\u00e1 en IMPR0001.TXT"))
        << r.errores;
    EXPECT_EQ(0u, escenario::lee_fichero(dir / "IMPR0001.TXT").find("Nombre y Apellidos"));
}

TEST_F(FallosImpresora, EnPdfSeGuardaElPdf) {
    auto r = Lista("cat >/dev/null; exit 2", true, "--printer-pdf");
    EXPECT_EQ(0, r.estado) << r.errores;
    EXPECT_TRUE(HayAviso(dir / "aviso.png"));
    EXPECT_EQ(0u, escenario::lee_fichero(dir / "IMPR0001.PDF").find("%PDF"));
    EXPECT_FALSE(escenario::existe(dir / "IMPR0001.TXT"));
}

} // namespace
