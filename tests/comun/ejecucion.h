// La ayuda de las pruebas que ejecutan un programa entero (el programa sin ventana con su
// guion, alumnos-datos, un programa propio de las pruebas) en un directorio de trabajo
// temporal y recogen lo que dejo: estado de salida, salida, errores, ficheros y capturas PNG.
// escenario.h y herramienta.h la visten para el programa y para la herramienta.
#pragma once
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "temporal.h"

namespace ejecucion {

// Los programas que se prueban y donde van las capturas. Las variables de entorno los cambian:
// asi las mismas pruebas pasan tambien por la version de Windows, con Wine.
inline std::string del_entorno(const char* variable, const char* si_no) {
    const char* v = getenv(variable);
    return v && *v ? v : si_no;
}

struct Resultado {
    int estado = -1;     // estado de salida del programa (128 + senal si lo mato una)
    std::string salida;  // salida estandar (la pantalla de texto, en UTF-8)
    std::string errores; // salida de errores ("script ended", pitidos, ...)
};

using temporal::escribe_fichero;
using temporal::lee_fichero;

inline bool existe(const std::string& ruta) {
    return access(ruta.c_str(), F_OK) == 0;
}

// Los nombres de un directorio (ninguno si no existe).
inline std::vector<std::string> lista_directorio(const std::string& ruta) {
    std::vector<std::string> v;
    std::error_code e;
    for (const auto& f : std::filesystem::directory_iterator(ruta, e))
        v.push_back(f.path().filename().string());
    return v;
}

inline void duerme_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Directorio temporal propio en /tmp. Se borra al destruirse salvo que ALUMNOS_CONSERVA este
// definida.
struct DirTemporal {
    std::string ruta;
    explicit DirTemporal(const std::string& prefijo) {
        std::string plantilla = "/tmp/" + prefijo + "XXXXXX";
        ruta = mkdtemp(&plantilla[0]);
    }
    ~DirTemporal() {
        if (!getenv("ALUMNOS_CONSERVA")) temporal::borra(ruta);
    }
    DirTemporal(const DirTemporal&) = delete;
    DirTemporal& operator=(const DirTemporal&) = delete;
    std::string operator/(const std::string& rel) const { return ruta + "/" + rel; }
    static void mkdir_p(const std::string& d) {
        std::error_code e;
        std::filesystem::create_directories(d, e);
    }
};

// El estado de salida de lo que devuelve std::system o waitpid: el del programa, o 128 + la
// senal que lo mato.
inline int estado_de(int st) {
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

// Una ejecucion: el programa con sus argumentos (ya entrecomillados para la shell), en el
// directorio dir, con sus ajustes del papel en dir/config (XDG_CONFIG_HOME) salvo que se diga. La
// salida y los errores se recogen en los ficheros dados de dir; con borra_salidas, se quitan
// despues.
struct Orden {
    std::string dir;
    std::string programa;
    std::string argumentos;
    std::string entrada = "/dev/null";
    std::string envoltura; // una orden que lanza el programa (por ejemplo "timeout -s KILL 20")
    bool ajustes_propios = true; // XDG_CONFIG_HOME en dir/config
    std::string fichero_salida = ".salida";
    std::string fichero_errores = ".errores";
    bool borra_salidas = true;
};

inline Resultado ejecuta(const Orden& o) {
    std::string fs = o.dir + "/" + o.fichero_salida, fe = o.dir + "/" + o.fichero_errores;
    std::string linea = "cd '" + o.dir + "' && ";
    if (o.ajustes_propios) linea += "XDG_CONFIG_HOME='" + o.dir + "/config' ";
    linea += o.envoltura + " '" + o.programa + "' " + o.argumentos + " >'" + fs + "' 2>'" + fe +
             "' <'" + o.entrada + "'";
    Resultado r;
    r.estado = estado_de(std::system(linea.c_str()));
    r.salida = lee_fichero(fs);
    r.errores = lee_fichero(fe);
    if (o.borra_salidas) {
        std::remove(fs.c_str());
        std::remove(fe.c_str());
    }
    return r;
}

// Una captura PNG en RGB.
struct Imagen {
    int ancho = 0, alto = 0;
    std::vector<unsigned char> rgb;
    bool valida() const { return ancho > 0; }
    // Color del pixel como 0xRRGGBB.
    unsigned pixel(int x, int y) const {
        const unsigned char* p = &rgb[(size_t(y) * ancho + x) * 3];
        return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
    }
};

inline Imagen lee_png(const std::string& ruta) {
    Imagen im;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, ruta.c_str())) return im;
    img.format = PNG_FORMAT_RGB;
    im.rgb.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, im.rgb.data(), 0, nullptr)) {
        png_image_free(&img);
        im.rgb.clear();
        return im;
    }
    im.ancho = int(img.width);
    im.alto = int(img.height);
    return im;
}

// Color RGB de 8 bits de un color EGA de 6 bits (rgbRGB), como lo muestra la paleta por omision.
inline unsigned color_ega(int v) {
    auto c = [](int prim, int sec) {
        int x = prim * 0x2A + sec * 0x15;
        return unsigned((x << 2) | (x >> 4));
    };
    return (c((v >> 2) & 1, (v >> 5) & 1) << 16) | (c((v >> 1) & 1, (v >> 4) & 1) << 8) |
           c(v & 1, (v >> 3) & 1);
}

// Donde quedan las capturas para que las vea una persona (build/capturas/).
inline std::string capturas_dir() {
    return del_entorno("ALUMNOS_PRUEBA_CAPTURAS", CAPTURAS_DIR);
}

inline void guarda_captura(const std::string& origen, const std::string& nombre) {
    std::error_code e;
    std::filesystem::copy_file(origen, capturas_dir() + "/" + nombre,
                               std::filesystem::copy_options::overwrite_existing, e);
}

} // namespace ejecucion
