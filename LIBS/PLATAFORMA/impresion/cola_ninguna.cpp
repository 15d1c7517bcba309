// Sin cola de impresion (Linux): la impresora es la orden de impresion.
#include "cola_impresion.h"

bool cola_disponible(void) {
    return false;
}

std::string cola_predeterminada(void) {
    return "";
}

bool cola_existe(const std::string&) {
    return false;
}

bool cola_en_bruto(const std::string&, const std::string&, std::string& motivo) {
    motivo = "no hay cola de impresi\u00f3n";
    return false;
}

bool cola_en_paginas(const std::string&, const AjustesPapel&, bool, long, const std::string&, long*,
                     std::string& motivo) {
    motivo = "no hay cola de impresi\u00f3n";
    return false;
}
