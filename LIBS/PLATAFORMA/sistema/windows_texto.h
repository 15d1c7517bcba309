// Texto de Windows: UTF-8 del programa a UTF-16 de las llamadas de Win32, y vuelta. Solo para
// los windows*.cpp de este cuarto.
#pragma once
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

inline bool es_separador(wchar_t c) {
    return c == L'\\' || c == L'/';
}

inline std::wstring ancho(const std::string& s) {
    if (s.empty()) return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), &w[0], n);
    // Windows no mira una ruta larga (\\?\...): las '/' que el programa le anade (dir + "/datos")
    // pasan aqui a ser '\\'.
    if (w.size() >= 4 && es_separador(w[0]) && es_separador(w[1]) && w[2] == L'?' &&
        es_separador(w[3]))
        for (wchar_t& c : w)
            if (c == L'/') c = L'\\';
    return w;
}

inline std::string utf8(const wchar_t* w, size_t largo) {
    if (largo == 0) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, w, int(largo), nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, w, int(largo), &s[0], n, nullptr, nullptr);
    return s;
}

inline std::string utf8(const std::wstring& w) {
    return utf8(w.data(), w.size());
}

// El texto del sistema para un error de Windows, en UTF-8, sin el punto ni el salto de linea
// del final; "error N" si no tiene.
inline std::string texto_de_windows(DWORD e) {
    wchar_t b[512];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, e,
                             0, b, DWORD(sizeof b / sizeof b[0]), nullptr);
    while (n > 0 &&
           (b[n - 1] == L'\r' || b[n - 1] == L'\n' || b[n - 1] == L' ' || b[n - 1] == L'.'))
        n--;
    if (n == 0) return "error " + std::to_string((unsigned long)e);
    return utf8(b, n);
}
