// Bloque de datos ampliados de una ficha: los datos que el registro de DOS no tenia (el
// mandato de la domiciliacion y su fecha de firma; desde la version 2 tambien el correo, el
// movil, un IBAN y su BIC), al principio de los 1024 bytes reservados
// del registro (FuturaAmpliacion). Todo a cero es "sin bloque", como en toda ficha de DOS.
//
// Byte a byte, desde el principio de la zona:
//   0   2  'D' 'A'   marca
//   2   1  version   la del campo mas nuevo que lleva (1 o 2), y nunca menos que la leida
//   3   2  L         bytes de campos que siguen, little-endian (0..1015)
//   5   L  campos    cada uno: etiqueta (1 byte, 1..255), longitud n (1 byte, 1..255) y n
//                    bytes de valor en la pagina 850, sin NUL; etiquetas sin repetir
//   5+L 4  CRC-32    (el de zlib: polinomio EDB88320, inicio y final FFFFFFFF) de los bytes
//                    0..4+L, little-endian
//   resto  ceros
// Un campo vacio no se escribe. Las etiquetas que no se conocen se conservan tal cual al
// reescribir el bloque, y su version tambien (nunca baja).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

const size_t BLOQUE_ZONA = 1024;  // sizeof FuturaAmpliacion
const uint8_t BLOQUE_VERSION = 2; // la mas nueva que conoce este programa

struct BloqueAmpliacion {
    uint8_t version = 0;     // la leida; 0 si no habia bloque
    std::string mandato;     // etiqueta 1: referencia del mandato, hasta 35, juego SEPA
    std::string fecha_firma; // etiqueta 2: AAAA-MM-DD
    std::string correo;      // etiqueta 3 (version 2): correo electronico, hasta 60
    std::string movil;       // etiqueta 4 (version 2): telefono movil, hasta 16
    std::string iban;        // etiqueta 5 (version 2): IBAN sin blancos, hasta 34
    std::string bic;         // etiqueta 6 (version 2): BIC de 8 u 11
    // Campos de etiquetas que este programa no conoce: etiqueta, longitud y valor, tal cual.
    std::vector<std::string> otros;
};

// Cada campo conocido: una fila. Un campo nuevo es una fila mas (y su miembro en el struct).
struct CampoBloque {
    uint8_t etiqueta;
    const char* nombre; // el de la columna del CSV
    size_t maximo;      // bytes
    uint8_t version;    // la primera que lo tiene
    std::string BloqueAmpliacion::*miembro;
    // "" si el valor (no vacio) vale; si no, el motivo.
    std::string (*valida)(const std::string& v);
    // La forma que se guarda de lo que llega de fuera (un CSV, lo tecleado); nullptr: tal cual.
    std::string (*normaliza)(const std::string& v) = nullptr;
};
const std::vector<CampoBloque>& campos_bloque();
const CampoBloque* campo_bloque(const std::string& nombre); // nullptr si no hay

enum EstadoBloque { BLOQUE_NINGUNO, BLOQUE_BUENO, BLOQUE_DANADO };

// Lee la zona (n bytes; se mira entera). DANADO (con el motivo) se trata como NINGUNO: b queda
// vacio.
EstadoBloque bloque_lee(const unsigned char* zona, size_t n, BloqueAmpliacion& b,
                        std::string* motivo = nullptr);
// Escribe el bloque en la zona entera (lo que sobra, a cero; sin ningun campo, toda a cero).
// false con el motivo, sin tocar la zona, si un valor no vale o no cabe.
bool bloque_escribe(const BloqueAmpliacion& b, unsigned char* zona, size_t n,
                    std::string* motivo = nullptr);

// Un campo por su nombre, para el CSV: su valor ("" sin bloque o con uno danado) y ponerlo en
// una zona que ya tiene un bloque bueno o ninguno (false con el motivo si no). El valor que se
// pone pasa antes por la normalizacion de su campo.
std::string bloque_valor(const unsigned char* zona, size_t n, const std::string& nombre);
bool bloque_pon_valor(unsigned char* zona, size_t n, const std::string& nombre,
                      const std::string& valor, std::string& motivo);

uint32_t crc32_de(const unsigned char* p, size_t n);
