// La remesa de recibos de un registro de antiguos alumnos, para el programa y para
// alumnos-datos: cada ficha con una cuenta valida y un nombre se cobra una vez con su propio
// mandato; las que no tienen referencia de mandato reciben una nueva, que se guarda en su bloque
// de datos ampliados. Escribe el mensaje (REMESA.xml) y su informe (REMESA.txt, al lado) enteros
// o nada, y no imprime: el informe vuelve al llamador.
//
// Quien llama tiene el cerrojo del directorio de datos (el programa en marcha, o la herramienta
// al tomarlo) y el fichero de fichas abierto.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sepa_ajustes.h"

class BDatos;

struct PeticionRemesa {
    std::string salida;      // el mensaje; el informe, con .txt en vez de .xml
    std::string fecha_cobro; // AAAA-MM-DD, hoy o despues
    // Vacios: los de los ajustes.
    std::string importe, concepto, secuencia;
    // Vacios: los del reloj (las pruebas los fijan).
    std::string hoy;   // AAAA-MM-DD
    std::string ahora; // AAAA-MM-DDThh:mm:ss
};

struct FichaFuera {
    long posicion = 0;  // desde 1
    std::string nombre; // "Nombre Apellidos", UTF-8, tal como esta en la ficha
    std::string motivo; // "sin cuenta", "DC incorrecto (debería ser 45)"...
};

struct InformeRemesa {
    int estado = 2;      // 0 escrita; 2 nada escrito (mal los ajustes, la peticion o el disco)
    std::string error;   // por que no, UTF-8
    std::string aviso;   // escrita, pero algo que decir
    std::string mensaje; // MsgId
    std::string orden;   // el orden de la cuenta tomado y por que
    long recibos = 0;    // fichas cobradas, una vez cada una
    int64_t total = 0;   // centimos
    long mandatos_nuevos = 0;
    std::vector<FichaFuera> fuera;
    std::string ruta_xml, ruta_txt;
    std::string texto; // el informe, como en REMESA.txt (UTF-8)
};

// Los ajustes a (de alumnos.conf) ya leidos; los comprueba aqui.
InformeRemesa remesa_escribe(BDatos& bd, const AjustesSepa& a, const PeticionRemesa& p);

// La ruta del informe junto a la del mensaje: REMESA.xml da REMESA.txt.
std::string informe_ruta_txt(const std::string& ruta_xml);
// Nombre y apellidos de una ficha (bytes de la pagina 850) en UTF-8, sin blancos de mas.
std::string nombre_ficha_utf8(const char* nombre, size_t n1, const char* apellidos, size_t n2);
