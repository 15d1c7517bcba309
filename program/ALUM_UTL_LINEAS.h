// Un texto largo (un motivo) partido en lineas que caben en la caja de dialogo de Optar.
#pragma once
#include <string>

// Parte texto (pagina 850) por los blancos en lineas de la letra de la caja que caben en ella;
// como mucho max, la ultima con lo que quepa. Devuelve cuantas.
int LineasDeCaja(const std::string& texto, std::string* lineas, int max);
