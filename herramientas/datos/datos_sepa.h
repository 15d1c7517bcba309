// alumnos-datos cuentas y remesa: el estado de la cuenta de cada ficha y la remesa de recibos
// SEPA; y los bloques de datos ampliados danados, para verifica.
#pragma once
#include <string>
#include <vector>

#include "datos_fichero.h"

// Lo de datos_main que usan estas ordenes: el cerrojo, las rutas de BDatos y la comprobacion
// del registro (cada una devuelve lo mismo que alli).
struct AyudasDatos {
    int (*prepara_escritura)(const std::string& ruta, const std::string& orden, std::string& real);
    bool (*ruta_para_bdatos)(const std::string& ruta, std::string& nombre, std::string& error);
    int (*alumnos_legibles)(const Analisis& a, const char* orden);
};

// args: la orden ("cuentas" o "remesa") y lo que la sigue. El estado de salida.
int orden_sepa(const std::vector<std::string>& args, const AyudasDatos& ayudas);

// Las fichas de un registro de antiguos alumnos cuyo bloque de datos ampliados no se puede leer,
// una linea por ficha (como mucho 50 y cuantas mas).
std::vector<std::string> bloques_danados(const Analisis& a);
