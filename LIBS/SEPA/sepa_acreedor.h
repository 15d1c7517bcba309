// El acreedor: su NIF y su identificador de acreedor SEPA (AT-02) de España.
#pragma once
#include <string>

// El NIF sin blancos ni guiones y en mayusculas; "" (y el motivo) si no vale: DNI (8 cifras y
// letra), NIE (X, Y o Z, 7 cifras y letra) o NIF de una entidad (letra, 7 cifras y control).
std::string nif_normaliza(const std::string& nif, std::string& motivo);

// ES + 2 cifras de control + sufijo (3) + NIF. El control se calcula sobre el NIF seguido de
// "ES00", sin el sufijo: G12345674 y 000 dan ES37000G12345674.
std::string identificador_acreedor(const std::string& nif, const std::string& sufijo);
// Que un identificador dado tenga la forma y el control buenos ("" si vale; si no, el motivo).
std::string identificador_acreedor_motivo(const std::string& id);

// BIC: 4 letras del banco, 2 del pais, 2 de la plaza y 3 de la oficina (opcionales).
bool bic_valido(const std::string& bic);
