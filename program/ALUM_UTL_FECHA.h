// Fechas como se ven y se teclean en las pantallas (DD-MM-AAAA) y como se guardan (AAAA-MM-DD).
#pragma once
#include <string>

// Lo tecleado (DD-MM-AAAA, tambien con / o . y sin los ceros de delante) a AAAA-MM-DD. 1 si es
// un dia del calendario; 0 si tiene la forma pero no existe; -1 si no tiene la forma.
int FechaTecleada(const char* tecleado, std::string& iso);
// AAAA-MM-DD a DD-MM-AAAA (otra cosa, tal cual).
std::string FechaVista(const std::string& iso);
