// Un icono de Windows (.ico) hecho de imagenes PNG: cada PNG va tal cual en su entrada, como
// admite Windows desde Vista; la cabecera lleva el ancho y el alto que dice el PNG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ico {

// Ancho y alto de un PNG (de su cabecera IHDR); false si no es un PNG.
inline bool medidas_png(const std::string& png, uint32_t& ancho, uint32_t& alto) {
    static const char firma[] = "\x89PNG\r\n\x1a\n";
    if (png.size() < 24 || png.compare(0, 8, std::string(firma, 8)) != 0 ||
        png.compare(12, 4, "IHDR") != 0)
        return false;
    auto be32 = [&](size_t i) {
        return (uint32_t((unsigned char)png[i]) << 24) |
               (uint32_t((unsigned char)png[i + 1]) << 16) |
               (uint32_t((unsigned char)png[i + 2]) << 8) | uint32_t((unsigned char)png[i + 3]);
    };
    ancho = be32(16);
    alto = be32(20);
    return ancho > 0 && alto > 0 && ancho <= 256 && alto <= 256;
}

// Los bytes del .ico con los PNG en su orden; "" si alguno no vale.
inline std::string de_png(const std::vector<std::string>& pngs) {
    std::string r;
    auto le16 = [&](uint32_t v) {
        r += char(v & 0xff);
        r += char((v >> 8) & 0xff);
    };
    auto le32 = [&](uint32_t v) {
        le16(v & 0xffff);
        le16(v >> 16);
    };
    le16(0); // reservado
    le16(1); // icono
    le16(uint32_t(pngs.size()));
    uint32_t desp = 6 + 16 * uint32_t(pngs.size());
    for (const std::string& p : pngs) {
        uint32_t ancho, alto;
        if (!medidas_png(p, ancho, alto)) return "";
        r += char(ancho == 256 ? 0 : ancho); // 0 quiere decir 256
        r += char(alto == 256 ? 0 : alto);
        r += char(0); // sin paleta
        r += char(0);
        le16(1);  // planos
        le16(32); // bits por pixel
        le32(uint32_t(p.size()));
        le32(desp);
        desp += uint32_t(p.size());
    }
    for (const std::string& p : pngs)
        r += p;
    return r;
}

// Los tamanos del icono del programa, de escritorio/iconos/NxN.png.
inline const std::vector<int>& tamanos() {
    static const std::vector<int> t = {16, 32, 48, 64, 128, 256};
    return t;
}

} // namespace ico
