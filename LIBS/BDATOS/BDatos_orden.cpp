// Ordenacion del fichero: quicksort de Hoare sobre el indice en disco.
//
// Sigue el procedimiento paso a paso (pivote en la mitad superior, primero la exploracion por
// la izquierda, intercambio de entradas cuando i <= j), asi que los registros iguales acaban
// donde ese procedimiento los deja. Dos cambios que no alteran el resultado:
// - el fichero se proyecta en memoria (copia privada) mientras dura: cada lectura de registro es
//   una copia de memoria y cada intercambio escribe las dos entradas en la copia (sin
//   proyeccion, las lecturas y escrituras de la tabla de acceso); lo que cambio llega al
//   fichero como una operacion, con su diario, al final;
// - se recursa en el tramo menor y se itera en el mayor, con lo que la profundidad es
//   logaritmica; los dos tramos son disjuntos, el orden en que se tratan no cambia el fichero,
//   y la ultima posicion leida se calcula como la dejaria el orden original.
#include "BDatos.h"
#include "BDatos_es.h"

#include <cstring>
#include <new>

namespace {

struct Orden {
    BDatos* bd;
    FuncionComparaReg fcmp;
    int fd;
    int64_t S, N, longitud;
    char* mapa; // nullptr sin proyeccion
};

bool lee_entrada(Orden& o, int64_t k, BTree& e) {
    int64_t d = bd_desp_entrada(o.S, k);
    if (!o.mapa) return bd_lee(o.fd, &e, sizeof e, d);
    if (d < 0 || d + (int64_t)sizeof e > o.longitud) return false;
    memcpy(&e, o.mapa + d, sizeof e);
    return true;
}

bool escribe_entrada(Orden& o, int64_t k, const BTree& e) {
    int64_t d = bd_desp_entrada(o.S, k);
    if (!o.mapa) return bd_escribe(o.fd, &e, sizeof e, d);
    if (d < 0 || d + (int64_t)sizeof e > o.longitud) return false;
    memcpy(o.mapa + d, &e, sizeof e);
    return true;
}

// Lo mismo que LeeReg: tambien deja la posicion como actual.
bool lee(Orden& o, long pos, char* destino) {
    if (pos < 0 || pos >= o.N) return false;
    o.bd->NRegActual = pos;
    BTree e;
    if (!lee_entrada(o, pos, e) || e.code != BD_ENTRADA_VIVA || e.pos < 0) return false;
    int64_t d = bd_desp_registro(o.S, e.pos);
    if (!o.mapa) return bd_lee(o.fd, destino, (size_t)o.S, d);
    if (d + o.S > o.longitud) return false;
    memcpy(destino, o.mapa + d, (size_t)o.S);
    return true;
}

bool intercambia(Orden& o, long i, long j) {
    BTree ei, ej;
    if (!lee_entrada(o, i, ei) || !lee_entrada(o, j, ej)) return false;
    return escribe_entrada(o, i, ej) && escribe_entrada(o, j, ei);
}

// Ordena izquierda .. derecha; false en la primera lectura que falla (se abandona todo).
// Al volver bien, NRegActual es la ultima posicion que leeria el orden original.
bool ordena(Orden& o, long izquierda, long derecha) {
    char* A = o.bd->A;
    char* B = o.bd->B;
    bool fijado = false;
    long ultimo = 0;
    for (;;) {
        long i = izquierda, j = derecha;
        if (!lee(o, (izquierda + derecha) / 2 + 1, A)) return false;
        do {
            if (!lee(o, i, B)) return false;
            while (i < derecha && o.fcmp(B, A) < 0) {
                i++;
                if (!lee(o, i, B)) return false;
            }
            if (!lee(o, j, B)) return false;
            while (j > izquierda && o.fcmp(A, B) < 0) {
                j--;
                if (!lee(o, j, B)) return false;
            }
            if (i <= j) {
                if (!intercambia(o, i, j)) return false;
                i++;
                j--;
            }
        } while (i <= j);
        long propio = o.bd->NRegActual;
        bool hay_izq = izquierda < j, hay_der = i < derecha;
        if (hay_izq && hay_der) {
            if (j - izquierda < derecha - i) {
                // El orden original acabaria en el tramo derecho, que sigue este bucle.
                if (!ordena(o, izquierda, j)) return false;
                izquierda = i;
            } else {
                if (!ordena(o, i, derecha)) return false;
                if (!fijado) {
                    ultimo = o.bd->NRegActual;
                    fijado = true;
                }
                derecha = j;
            }
        } else if (hay_izq) {
            derecha = j;
        } else if (hay_der) {
            izquierda = i;
        } else {
            if (!fijado) ultimo = propio;
            break;
        }
    }
    o.bd->NRegActual = ultimo;
    return true;
}

} // namespace

int BDatos::SortReg(FuncionComparaReg fcmp) {
    Empieza();
    size_t S = (uint16_t)BDatosHeader.SizeReg;
    delete[] A;
    delete[] B;
    A = new (std::nothrow) char[S ? S : 1]();
    B = A ? new (std::nothrow) char[S ? S : 1]() : nullptr;
    if (!A || !B) {
        delete[] A;
        A = nullptr;
        return Falla(BD_MEMORIA);
    }
    int dev = SortRegi(fcmp, 0, BDatosHeader.NRegistros - 1);
    delete[] A;
    delete[] B;
    A = B = nullptr;
    return dev;
}

int BDatos::SortRegi(FuncionComparaReg fcmp, long izquierda, long derecha) {
    // Sin fichero abierto la primera lectura falla como cualquier otra lectura de la ordenacion.
    if (rError == 1 || !fcmp) return Falla(BD_POSICION);
    // Llamada directa, sin SortReg: los dos registros de trabajo solo mientras dure.
    bool propios = false;
    if (!A || !B) {
        size_t S = (uint16_t)BDatosHeader.SizeReg;
        delete[] A;
        delete[] B;
        A = new (std::nothrow) char[S ? S : 1]();
        B = A ? new (std::nothrow) char[S ? S : 1]() : nullptr;
        if (!A || !B) {
            delete[] A;
            A = nullptr;
            return Falla(BD_MEMORIA);
        }
        propios = true;
    }

    Orden o;
    o.bd = this;
    o.fcmp = fcmp;
    o.fd = handle_BDatos;
    o.S = (uint16_t)BDatosHeader.SizeReg;
    o.N = BDatosHeader.NRegistros;
    // Una operacion entera o nada: los intercambios (en la copia proyectada, o por la tabla de
    // acceso), con su diario, al fichero de una vez al final.
    bool bien = bd_empieza(o.fd);
    o.longitud = bd_longitud(o.fd);
    o.mapa = bien ? bd_proyecta(o.fd, o.longitud) : nullptr;
    bien = bien && ordena(o, izquierda, derecha);
    if (o.mapa) bien = bd_suelta(o.fd, o.mapa, o.longitud) && bien;
    if (bien)
        bien = bd_confirma(o.fd);
    else
        bd_anula(o.fd);
    if (propios) {
        delete[] A;
        delete[] B;
        A = B = nullptr;
    }
    return bien ? 0 : Falla(BD_POSICION);
}
