// Ayudas de las pruebas de escenario: ejecutan build/alumnos sin ventana con un guion en un
// directorio de trabajo temporal y leen lo que dejo (ficheros, salida, estado, capturas PNG).
#pragma once
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace escenario {

// Los programas que se prueban y donde van las capturas. Las variables de entorno los cambian:
// asi las mismas pruebas de escenario pasan tambien por la version de Windows, con Wine.
inline std::string del_entorno(const char* variable, const char* si_no) {
    const char* v = getenv(variable);
    return v && *v ? v : si_no;
}
inline std::string programa_alumnos() {
    return del_entorno("ALUMNOS_PRUEBA_BIN", ALUMNOS_BIN);
}
// Un programa propio de las pruebas (su ruta en esta compilacion). Con ALUMNOS_PRUEBA_PROGRAMAS,
// el del mismo nombre en ese directorio: la compilacion de Windows deja alli los suyos, cada uno
// por Wine.
inline std::string programa_propio(const std::string& ruta) {
    const char* dir = getenv("ALUMNOS_PRUEBA_PROGRAMAS");
    if (!dir || !*dir) return ruta;
    return std::string(dir) + "/" + ruta.substr(ruta.find_last_of('/') + 1);
}
inline std::string capturas_dir() {
    return del_entorno("ALUMNOS_PRUEBA_CAPTURAS", CAPTURAS_DIR);
}

struct Resultado {
    int estado = -1;     // estado de salida del programa
    std::string salida;  // salida estandar (la pantalla de texto, en UTF-8)
    std::string errores; // salida de errores ("script ended", pitidos, ...)
};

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

inline std::string lee_fichero(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline void escribe_fichero(const std::string& ruta, const std::string& bytes) {
    std::ofstream f(ruta, std::ios::binary);
    f << bytes;
}

inline bool existe(const std::string& ruta) {
    return access(ruta.c_str(), F_OK) == 0;
}

// Directorio temporal propio, con datos/ dentro. Se borra al destruirse salvo que
// ALUMNOS_CONSERVA esté definida.
struct DirTemporal {
    std::string ruta;
    DirTemporal() {
        char plantilla[] = "/tmp/alumnos-prueba-XXXXXX";
        ruta = mkdtemp(plantilla);
        std::string d = ruta + "/datos";
        mkdir_p(d);
    }
    ~DirTemporal() {
        if (!getenv("ALUMNOS_CONSERVA")) std::system(("rm -rf '" + ruta + "'").c_str());
    }
    std::string operator/(const std::string& rel) const { return ruta + "/" + rel; }
    static void mkdir_p(const std::string& d) { std::system(("mkdir -p '" + d + "'").c_str()); }
};

// Escribe los ajustes del papel que el programa leera en el directorio de la prueba (ejecuta
// pone alli XDG_CONFIG_HOME).
inline void escribe_ajustes_papel(const DirTemporal& dir, const std::string& texto) {
    DirTemporal::mkdir_p(dir / "config/alumnos");
    escribe_fichero(dir / "config/alumnos/alumnos.conf", texto);
}

// Ejecuta el programa sin ventana. guion: el texto del guion. extra: más argumentos (ya
// entrecomillados para la shell). La hora virtual empieza en la dada. envoltura: una orden que
// lanza el programa (por ejemplo "timeout -s KILL 20").
inline Resultado ejecuta(const DirTemporal& dir, const std::string& guion,
                         const std::string& extra = "",
                         const std::string& hora = "2026-03-02 10:30:00",
                         const std::string& programa = programa_alumnos(),
                         const std::string& envoltura = "") {
    std::string fguion = dir / "guion.txt";
    escribe_fichero(fguion, guion);
    std::string fsal = dir / "salida.txt", ferr = dir / "errores.txt";
    // Los ajustes del papel, los del directorio de la prueba (config/alumnos/alumnos.conf).
    std::string orden = "cd '" + dir.ruta + "' && XDG_CONFIG_HOME='" + dir.ruta + "/config' " +
                        envoltura + " '" + programa + "' --headless --script '" + fguion +
                        "' --dir '" + dir.ruta + "' --time '" + hora + "' " + extra + " >'" + fsal +
                        "' 2>'" + ferr + "' </dev/null";
    int st = std::system(orden.c_str());
    Resultado r;
    r.estado = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    r.salida = lee_fichero(fsal);
    r.errores = lee_fichero(ferr);
    return r;
}

// Pitidos del campo de entrada (440 Hz) que el programa anoto en su salida de errores.
inline size_t pitidos(const std::string& errores) {
    size_t n = 0;
    for (size_t i = errores.find("sonido 440"); i != std::string::npos;
         i = errores.find("sonido 440", i + 1))
        n++;
    return n;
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

// Color RGB de 8 bits de un color EGA de 6 bits (rgbRGB), como lo muestra la paleta por omisión.
inline unsigned color_ega(int v) {
    auto c = [](int prim, int sec) {
        int x = prim * 0x2A + sec * 0x15;
        return unsigned((x << 2) | (x >> 4));
    };
    return (c((v >> 2) & 1, (v >> 5) & 1) << 16) | (c((v >> 1) & 1, (v >> 4) & 1) << 8) |
           c(v & 1, (v >> 3) & 1);
}

// Copia una captura a build/capturas/ para que la vea una persona.
inline void guarda_captura(const std::string& origen, const std::string& nombre) {
    std::system(("cp '" + origen + "' '" + capturas_dir() + "/" + nombre + "'").c_str());
}

} // namespace escenario
