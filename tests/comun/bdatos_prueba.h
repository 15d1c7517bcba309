// La costura de las pruebas con el estado de dentro de BDatos que ninguna operacion deja ver:
// si hay un fichero abierto, su descriptor, la posicion actual (para ver que una operacion la pone)
// y los registros de la ordenacion (para ver que no quedan reservados).
#pragma once
#include "BDatos.h"

struct BDatosPrueba {
    static bool abierto(const BDatos& bd) { return bd.rError == 0; }
    static void pon_actual(BDatos& bd, long pos) { bd.NRegActual = pos; }
    static int descriptor(const BDatos& bd) { return bd.handle_BDatos; }
    static bool sin_registros_de_ordenar(const BDatos& bd) {
        return bd.A == nullptr && bd.B == nullptr;
    }
};
