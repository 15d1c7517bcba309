// Ajustes de las domiciliaciones, en alumnos.conf junto a los del papel:
//   [acreedor] nombre, nif, sufijo, identificador, iban, bic
//   [remesa]   concepto, importe, secuencia, fecha_firma, orden_ccc
// Cada valor se comprueba al leerlo; que haya todo lo que pide una remesa, al hacerla.
#pragma once
#include <cstdint>
#include <string>

#include "sepa_cuentas.h"

struct AjustesSepa {
    // [acreedor], ya comprobados y normalizados (el nombre, tal como se escribio).
    std::string nombre, nif, sufijo = "000", identificador, iban, bic;
    // [remesa]
    std::string concepto;
    int64_t importe = 0; // centimos; 0 si no se dio
    std::string secuencia = "RCUR";
    std::string fecha_firma = "2009-10-31"; // la de los mandatos de antes de SEPA
    OrdenCcc orden = ORDEN_SUCURSAL_OFICINA;
};

// Los de la sesion: los llena la lectura de alumnos.conf (los deja como al empezar antes).
extern AjustesSepa ajustes_sepa;

// Una clave de esas secciones (seccion y clave en minusculas; valor en UTF-8). false con el
// motivo si la clave no existe o el valor no vale.
bool sepa_pon_clave(AjustesSepa& a, const std::string& seccion, const std::string& clave,
                    const std::string& valor, std::string& motivo);
// Con el fichero entero leido: que lo dado cuadre entre si (el identificador con el NIF y el
// sufijo). false con el motivo.
bool sepa_comprueba_lectura(const AjustesSepa& a, std::string& motivo);
// Lo que pide una remesa: nombre, NIF e IBAN del acreedor. El identificador, calculado si no se
// dio. false con el motivo.
bool sepa_comprueba_acreedor(AjustesSepa& a, std::string& motivo);

// Importe en euros ("25", "25,5", "25,00" o "25.00") a centimos: positivo, con dos decimales
// como mucho y hasta 999999999,99. false si no.
bool importe_de(const std::string& texto, int64_t& centimos);
// Centimos en euros con dos decimales y el separador dado: 2500 → "25.00".
std::string importe_texto(int64_t centimos, char separador = '.');
bool secuencia_valida(const std::string& s); // RCUR, FRST u OOFF
