// Pagina de codigos 850 del DOS: conversion con Unicode y UTF-8.
#include "dos_cp850.h"

// Codigo Unicode de los bytes 0x80 a 0xFF.
static const uint16_t ALTOS[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// A uint8_t minus 0x80 stays within 0 to 127, so the index never leaves ALTOS: 0x82 reads
// ALTOS[2], 0x00E9.
uint32_t cp850_a_unicode(uint8_t c) {
    return c < 0x80 ? c : ALTOS[c - 0x80];
}

// Inverse of cp850_a_unicode by linear search, the index giving the byte back: 0x00E9 is found at
// i = 2 and returns 0x82.
int unicode_a_cp850(uint32_t u) {
    if (u < 0x80) return int(u);
    for (int i = 0; i < 128; i++)
        if (ALTOS[i] == u) return 0x80 + i;
    return -1;
}

std::string cp850_a_utf8(const std::string& texto) {
    std::string r;
    r.reserve(texto.size());
    for (unsigned char c : texto) {
        uint32_t u = cp850_a_unicode(c);
        if (u < 0x80) {
            r += char(u);
        } else if (u < 0x800) {
            // Two bytes, five bits and then six: 0x00E9 becomes 0xC3 0xA9.
            r += char(0xC0 | (u >> 6));
            r += char(0x80 | (u & 0x3F));
        } else {
            // Three bytes are enough, as the largest value in ALTOS is 0x25A0; 0x2592 becomes 0xE2
            // 0x96 0x92.
            r += char(0xE0 | (u >> 12));
            r += char(0x80 | ((u >> 6) & 0x3F));
            r += char(0x80 | (u & 0x3F));
        }
    }
    return r;
}

// Decodifica un caracter UTF-8 en texto[i]; avanza i. Devuelve -1 si la secuencia no es valida.
static long siguiente_utf8(const std::string& t, size_t& i) {
    unsigned char c = (unsigned char)t[i++];
    if (c < 0x80) return c;
    // n is how many continuation bytes must follow; a continuation byte in first place (0x80 to
    // 0xBF) gives -1.
    int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (n < 0 || c >= 0xF8) return -1;
    // Keeps the payload bits of the first byte: the mask is 0x1F, 0x0F or 0x07 for n = 1, 2 or 3.
    long u = c & (0x3F >> n);
    for (int k = 0; k < n; k++) {
        if (i >= t.size()) return -1;
        unsigned char d = (unsigned char)t[i];
        if ((d & 0xC0) != 0x80) return -1;
        u = (u << 6) | (d & 0x3F);
        i++;
    }
    return u;
}

bool utf8_a_cp850(const std::string& texto, std::string& salida, size_t* posicion_mala) {
    // salida must be a different string from texto, or this would empty the input; after a failure
    // it holds what was converted up to the bad character.
    salida.clear();
    size_t i = 0;
    while (i < texto.size()) {
        // siguiente_utf8 moves i even when it fails, so the byte offset where the character starts
        // is kept for posicion_mala.
        size_t inicio = i;
        long u = siguiente_utf8(texto, i);
        int c = u < 0 ? -1 : unicode_a_cp850(uint32_t(u));
        if (c < 0) {
            if (posicion_mala) *posicion_mala = inicio;
            return false;
        }
        salida += char(c);
    }
    return true;
}
