// Pagina de codigos 850 del DOS, la de todo lo que el programa guarda, dibuja e imprime.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

uint32_t cp850_a_unicode(uint8_t c);
int unicode_a_cp850(uint32_t u); // -1 si el caracter no esta en la pagina 850
std::string cp850_a_utf8(const std::string& texto);
// false si hay UTF-8 mal formado o un caracter fuera de la pagina 850 (su posicion en
// *posicion_mala).
bool utf8_a_cp850(const std::string& texto, std::string& salida, size_t* posicion_mala = nullptr);
