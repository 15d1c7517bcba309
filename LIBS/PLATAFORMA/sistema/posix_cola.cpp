// La cola de impresion en Linux: no la hay; la impresora es una orden (impresion/impresora.cpp).
#include "sistema.h"

// An empty job, which exists so that the drawing calls have something to pass around. It is
// created in sis_cola_abre and deleted in sis_cola_cierra.
struct TrabajoCola {};

namespace {
const char* const SIN_COLA = "no hay cola de impresi\u00f3n";
}

bool sis_hay_cola(void) {
    return false;
}

std::string sis_impresora_predeterminada(void) {
    return "";
}

bool sis_impresora_existe(const std::string&) {
    return false;
}

bool sis_imprime_en_bruto(const std::string&, const std::string&, const std::string&,
                          std::string& motivo) {
    motivo = SIN_COLA;
    return false;
}

// Gives a real object, not null, so the caller can follow its normal path; the failure shows up on
// closing.
TrabajoCola* sis_cola_abre(const std::string&, const std::string&, double, double) {
    return new TrabajoCola;
}

void sis_cola_empieza_pagina(TrabajoCola*) {}

void sis_cola_raya(TrabajoCola*, double, double, double, double, double) {}

void sis_cola_texto(TrabajoCola*, double, double, double, double, const std::string&) {}

void sis_cola_acaba_pagina(TrabajoCola*) {}

// Must be called once per opened job, also to cancel it, because it frees t; the pointer is not
// valid afterwards.
bool sis_cola_cierra(TrabajoCola* t, bool, std::string& motivo) {
    delete t;
    motivo = SIN_COLA;
    return false;
}
