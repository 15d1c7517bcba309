// Los textos de un mensaje SEPA: el juego de caracteres latino de SEPA, la transliteracion de
// lo que no esta en el, los identificadores y las fechas.
#pragma once
#include <cstddef>
#include <string>

// a-z A-Z 0-9 / - ? : ( ) . , ' + y el blanco.
bool sepa_caracter(char c);
bool sepa_texto_valido(const std::string& s);

// Transliteracion al juego SEPA: las letras con tilde, dieresis, cedilla... a su letra (ñ→n,
// Ç→C, ü→u, ª→a, º→o), cualquier otra cosa a un blanco; blancos juntos en uno, sin blancos en
// los extremos, y cortado a maximo caracteres (0: sin corte). Desde UTF-8 (los ajustes; UTF-8
// mal formado da blancos) o desde la pagina 850 (las fichas).
std::string translitera_utf8(const std::string& s, size_t maximo = 0);
std::string translitera_cp850(const std::string& s, size_t maximo = 0);

// Un identificador (MsgId, PmtInfId, EndToEndId, MndtId): 1..35 caracteres del juego SEPA sin
// blancos, sin '/' al principio ni al final y sin "//". "" si vale; si no, el motivo.
std::string sepa_identificador_motivo(const std::string& id);

// Fecha AAAA-MM-DD de verdad (de 1900 a 9999); dias desde 1970-01-01 en *dias.
bool fecha_valida(const std::string& f, long* dias = nullptr);
