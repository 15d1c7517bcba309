// El mensaje de una remesa de adeudos directos SEPA CORE (ISO 20022 pain.008.001.02), en
// UTF-8, con un bloque de pago para una fecha de cobro y una secuencia. Solo el texto: los
// textos ya vienen transliterados al juego SEPA, los importes en centimos.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Adeudo {
    std::string id; // EndToEndId
    int64_t centimos = 0;
    std::string mandato;     // MndtId
    std::string fecha_firma; // DtOfSgntr, AAAA-MM-DD
    std::string nombre;      // Dbtr/Nm
    std::string iban;        // DbtrAcct
    std::string bic;         // DbtrAgt; sin el, NOTPROVIDED
    std::string concepto;    // RmtInf/Ustrd; "" el del mensaje
};

struct Mensaje {
    std::string id;            // MsgId
    std::string creado;        // CreDtTm, AAAA-MM-DDThh:mm:ss
    std::string acreedor;      // InitgPty/Nm y Cdtr/Nm
    std::string identificador; // del acreedor
    std::string iban, bic;     // del acreedor; sin BIC, NOTPROVIDED
    std::string id_pago;       // PmtInfId
    std::string secuencia;     // RCUR, FRST, OOFF
    std::string fecha_cobro;   // AAAA-MM-DD
    std::string concepto;      // el de los adeudos sin uno propio; "" sin RmtInf
    std::vector<Adeudo> adeudos;
};

// Suma exacta de los importes.
int64_t mensaje_total(const Mensaje& m);
std::string mensaje_pain008(const Mensaje& m);
// Lo mismo por tramos (de unos 64 KiB), para no tener en memoria el mensaje de un registro
// grande: escribe recibe cada tramo y da false si no pudo (entonces se deja de escribir).
bool mensaje_pain008_por_tramos(const Mensaje& m,
                                bool (*escribe)(void* dato, const char* p, size_t n), void* dato);
