// Directorio temporal propio para una prueba, con std::filesystem, y los bytes de un fichero:
// lo mismo en Linux y en Windows. La ruta sale con '/', como las del resto del programa.
#pragma once
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace temporal {

inline std::string crea_directorio(const std::string& prefijo) {
    namespace fs = std::filesystem;
    static std::atomic<unsigned> cuenta{0};
    fs::path base = fs::temp_directory_path();
    auto semilla = std::chrono::steady_clock::now().time_since_epoch().count();
    for (;;) {
        std::error_code e;
        fs::path p = base / (prefijo + std::to_string(semilla) + "-" + std::to_string(cuenta++));
        if (fs::create_directory(p, e)) {
            std::string r = p.generic_u8string();
            return r;
        }
        if (e && e != std::errc::file_exists) return "";
    }
}

inline void borra(const std::string& ruta) {
    std::error_code e;
    std::filesystem::remove_all(std::filesystem::u8path(ruta), e);
}

// Los bytes de un fichero (ninguno si no se puede leer) y un fichero con los bytes dados.
inline std::string lee_fichero(const std::string& ruta) {
    std::ifstream f(std::filesystem::u8path(ruta), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline void escribe_fichero(const std::string& ruta, const std::string& bytes) {
    std::ofstream f(std::filesystem::u8path(ruta), std::ios::binary);
    f << bytes;
}

} // namespace temporal
