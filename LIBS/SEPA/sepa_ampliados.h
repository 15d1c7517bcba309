// Los datos ampliados de la segunda pagina de la ficha: correo electronico, movil, un IBAN que
// sustituye a la cuenta de la ficha (tambien de otro pais) y su BIC. Como se comprueban y como
// se guardan; los mismos para el programa y para alumnos-datos.
#pragma once
#include <string>

#include "sepa_cuentas.h"

// Cada una: "" si el valor (ya normalizado, no vacio) vale; si no, el motivo en UTF-8.
// Correo: una sola arroba, algo delante, un punto dentro del dominio y nada de blancos ni de
// los signos que lo cortarian en una lista de destinatarios (< > , ; " ...).
std::string correo_motivo(const std::string& v);
// Movil: cifras, blancos, un '+' delante y - . ( ) ; al menos seis cifras.
std::string movil_motivo(const std::string& v);
// IBAN sin blancos y en mayusculas: control modulo 97, la longitud de su pais (si es de uno de
// la zona SEPA) y, en los de Espana, los digitos de control del CCC.
std::string iban_motivo(const std::string& v);
// BIC: 4 letras del banco, 2 del pais, 2 letras o cifras del lugar y, si lleva, 3 de la oficina.
std::string bic_motivo(const std::string& v);

// Lo tecleado o leido de un CSV en la forma que se guarda: sin blancos en los extremos; el IBAN
// y el BIC ademas sin blancos dentro y en mayusculas.
std::string iban_normalizado(const std::string& v);
std::string bic_normalizado(const std::string& v);

// La cuenta de los recibos de una ficha: el IBAN guardado en su bloque (iban_guardado, sin
// blancos) en vez de la de sus campos cuando lo tiene; de un pais de fuera de la zona SEPA,
// CUENTA_NO_SEPA. Sin el, la de sus campos en el orden dado.
CuentaComprobada cuenta_de_cobro(const CuentaFicha& c, const std::string& iban_guardado,
                                 OrdenCcc orden);

// Si el IBAN (guardado) es de un pais de la zona SEPA: solo a esos se les pasan recibos.
bool iban_de_pais_sepa(const std::string& iban);
// Longitud del IBAN de un pais de la zona SEPA por sus dos letras; 0 si no es de la zona.
int iban_largo_sepa(const std::string& pais);
