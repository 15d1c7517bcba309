// Cuentas bancarias: los digitos de control del CCC de 20 cifras, el IBAN (ISO 13616) y el
// estado de la cuenta guardada en una ficha.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Digito de control de diez cifras (pesos 1 2 4 8 5 10 9 7 3 6); -1 si no son diez cifras.
int ccc_digito(const std::string& diez);
// Los dos digitos de control de entidad, oficina y cuenta (4, 4 y 10 cifras).
int ccc_dc(const std::string& entidad, const std::string& oficina, const std::string& cuenta);

// Resto modulo 97 de un IBAN (cualquier forma: con blancos, minusculas); -1 si tiene algo que
// no es letra, cifra o blanco.
int iban_resto(const std::string& iban);
// IBAN de un CCC de 20 cifras: "ES" + control + CCC.
std::string iban_de_ccc(const std::string& ccc);
// El IBAN sin blancos y en mayusculas; "" (y el motivo) si no vale: pais, longitud (24 para
// ES), control modulo 97 y, en los de ES, los digitos de control del CCC.
std::string iban_normaliza(const std::string& iban, std::string& motivo);
// En grupos de cuatro: "ES91 2100 0418 4502 0005 1332".
std::string iban_en_grupos(const std::string& iban);

// Orden de los dos primeros grupos del CCC en la ficha.
enum OrdenCcc {
    ORDEN_SUCURSAL_OFICINA, // entidad = Sucursal, oficina = Oficina (el de los listados)
    ORDEN_OFICINA_SUCURSAL,
    ORDEN_AUTO, // el que da mas cuentas validas; empatando, el primero
};
bool orden_ccc_de(const std::string& texto, OrdenCcc& o); // false si no es ninguno
const char* orden_ccc_nombre(OrdenCcc o);

enum EstadoCuenta {
    CUENTA_VALIDA,
    CUENTA_VACIA,       // en blanco, entidad 0000 o cuenta 0
    CUENTA_DC_MAL,      // el DC no es el que sale
    CUENTA_CAMBIADA,    // valida solo con entidad y oficina al reves
    CUENTA_FUERA_RANGO, // valores que no caben en un CCC (negativos, 127, 11 cifras, 1.5...)
    CUENTA_NO_SEPA      // el IBAN guardado en la ficha es de un pais de fuera de la zona SEPA
};

// Los campos de la cuenta de la ficha tal como se guardan.
struct CuentaFicha {
    int oficina = 0, sucursal = 0, dc = 0;
    double numero = 0;
};

struct CuentaComprobada {
    EstadoCuenta estado = CUENTA_VACIA;
    int dc_bueno = -1;     // con CUENTA_DC_MAL, el que deberia ser
    std::string ccc;       // las 20 cifras en el orden pedido (si no esta fuera de rango)
    std::string iban;      // con CUENTA_VALIDA, sin blancos
    bool guardado = false; // el IBAN es el de la pagina Mas datos, no el de la cuenta
};

// Con un orden ya decidido (no ORDEN_AUTO). Nunca corrige un DC: uno mal es otra cuenta.
CuentaComprobada cuenta_comprueba(const CuentaFicha& c, OrdenCcc orden);
// Valida en el orden dado (sin contar las que estan en blanco).
bool cuenta_valida_en(const CuentaFicha& c, OrdenCcc orden);
// El estado en palabras: "válida", "sin cuenta", "DC incorrecto (debería ser 45)"...
std::string cuenta_estado_texto(const CuentaComprobada& c);

// ORDEN_AUTO resuelto sobre todas las cuentas: cuantas valen en cada orden y el elegido.
struct EleccionOrden {
    OrdenCcc orden = ORDEN_SUCURSAL_OFICINA;
    long validas_sucursal_oficina = 0, validas_oficina_sucursal = 0;
    std::string porque; // en palabras, para decirlo
};
EleccionOrden orden_ccc_elige(const std::vector<CuentaFicha>& cuentas, OrdenCcc pedido);
