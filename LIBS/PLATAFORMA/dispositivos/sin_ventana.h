// Dispositivo sin ventana: reloj virtual y entrada desde un guion.
#pragma once
#include "guion.h"

#include <ctime>
#include <vector>

// Pone en uso el dispositivo sin ventana con estas ordenes; la hora virtual empieza en inicio
// (segundos de una hora local contada como UTC: sin husos ni cambios de hora).
void sin_ventana_usa(const std::vector<OrdenGuion>& ordenes, time_t inicio);
// "YYYY-MM-DD HH:MM:SS" a esos segundos; false si no es una fecha valida.
bool sin_ventana_hora(const char* texto, time_t* inicio);
