// Ordenacion del fichero: quicksort de Hoare sobre el indice en disco.
//
// Sigue el procedimiento paso a paso (pivote en la mitad superior, primero la exploracion por
// la izquierda, intercambio de entradas cuando i <= j), asi que los registros iguales acaban
// donde ese procedimiento los deja. Tres cambios:
// - el fichero se proyecta en memoria (copia privada) mientras dura: cada lectura de registro se
//   compara en las paginas de la copia, sin copiarlo otra vez (los bytes de los registros no se
//   mueven al ordenar, solo las entradas), y cada intercambio escribe las dos entradas en ella
//   (sin proyeccion, las lecturas y escrituras de la tabla de acceso); lo que cambio llega al
//   fichero como una operacion, con su diario, al final;
// - se recursa en el tramo menor y se itera en el mayor, con lo que la pila es logaritmica; los
//   dos tramos son disjuntos, el orden en que se tratan no cambia el fichero, y la ultima
//   posicion leida se calcula como la dejaria el orden original;
// - un pivote malo una y otra vez (dos mitades ya ordenadas, en orden de organo, dos series
//   intercaladas...) lo haria cuadratico: un tramo largo que llega mas hondo que
//   bd_orden_profundidad_maxima se acaba con una mezcla de sus entradas en memoria, n log n en
//   el peor caso. Solo ahi los iguales pueden quedar en otro orden que el del procedimiento, y
//   la ultima posicion leida es la ultima de ese tramo.
#include "BDatos_orden.h"

#include "BDatos.h"
#include "BDatos_es.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

struct Orden {
    long* actual; // la posicion actual del objeto
    char *A, *B;  // sus registros pivote y explorado
    FuncionComparaReg fcmp;
    int fd;
    int64_t S, N, longitud;
    char* mapa;  // nullptr sin proyeccion
    long limite; // profundidad a partir de la cual un tramo largo se mezcla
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

// Los bytes del registro que designa la entrada e: en la proyeccion, o leidos en destino.
const char* bytes_de(Orden& o, const BTree& e, char* destino) {
    if (e.code != BD_ENTRADA_VIVA || e.pos < 0) return nullptr;
    int64_t d = bd_desp_registro(o.S, e.pos);
    if (!o.mapa) return bd_lee(o.fd, destino, (size_t)o.S, d) ? destino : nullptr;
    if (d + o.S > o.longitud) return nullptr;
    return o.mapa + d;
}

// Lo mismo que LeeReg: tambien deja la posicion como actual. nullptr si no se pudo leer.
const char* lee(Orden& o, long pos, char* destino) {
    if (pos < 0 || pos >= o.N) return nullptr;
    *o.actual = pos;
    BTree e;
    if (!lee_entrada(o, pos, e)) return nullptr;
    return bytes_de(o, e, destino);
}

bool intercambia(Orden& o, long i, long j) {
    BTree ei, ej;
    if (!lee_entrada(o, i, ei) || !lee_entrada(o, j, ej)) return false;
    return escribe_entrada(o, i, ej) && escribe_entrada(o, j, ei);
}

// Mezcla de abajo arriba de las entradas izquierda .. derecha (estable, sin recursion) y de
// vuelta al fichero; false si alguna no designa un registro que se pueda leer.
bool mezcla(Orden& o, long izquierda, long derecha) {
    // Como las lecturas del procedimiento: solo posiciones de registros vivos.
    if (izquierda < 0 || derecha >= o.N) return false;
    size_t n = (size_t)(derecha - izquierda + 1);
    std::vector<BTree> a(n), b(n);
    // Con proyeccion, el registro de cada entrada se mira directamente; sin ella se lee.
    std::vector<const char*> p(o.mapa ? n : 0);
    for (size_t k = 0; k < n; k++) {
        if (!lee_entrada(o, izquierda + (long)k, a[k])) return false;
        const char* r = bytes_de(o, a[k], o.A);
        if (!r) return false;
        if (o.mapa) p[k] = r;
    }
    std::vector<const char*> q(p.size());
    bool bien = true;
    // Va antes el de la derecha solo si es menor: los iguales quedan como estaban.
    auto antes = [&](size_t d, size_t i, const std::vector<BTree>& v,
                     const std::vector<const char*>& r) {
        if (o.mapa) return o.fcmp(r[d], r[i]) < 0;
        const char* x = bytes_de(o, v[d], o.A);
        const char* y = bytes_de(o, v[i], o.B);
        if (!x || !y) {
            bien = false;
            return false;
        }
        return o.fcmp(x, y) < 0;
    };
    for (size_t ancho = 1; ancho < n && bien; ancho *= 2) {
        for (size_t desde = 0; desde < n; desde += 2 * ancho) {
            size_t medio = desde + ancho < n ? desde + ancho : n;
            size_t fin = medio + ancho < n ? medio + ancho : n;
            size_t i = desde, d = medio, k = desde;
            while (i < medio && d < fin) {
                size_t t = antes(d, i, a, p) ? d++ : i++;
                b[k] = a[t];
                if (o.mapa) q[k] = p[t];
                k++;
            }
            for (; i < medio; i++, k++) {
                b[k] = a[i];
                if (o.mapa) q[k] = p[i];
            }
            for (; d < fin; d++, k++) {
                b[k] = a[d];
                if (o.mapa) q[k] = p[d];
            }
        }
        a.swap(b);
        p.swap(q);
    }
    if (!bien) return false;
    for (size_t k = 0; k < n; k++)
        if (!escribe_entrada(o, izquierda + (long)k, a[k])) return false;
    *o.actual = derecha;
    return true;
}

// Ordena izquierda .. derecha, que esta a la profundidad dada; false en la primera lectura que
// falla (se abandona todo). Al volver bien, NRegActual es la ultima posicion que leeria el orden
// original.
bool ordena(Orden& o, long izquierda, long derecha, long profundidad) {
    char* A = o.A;
    char* B = o.B;
    bool fijado = false;
    long ultimo = 0;
    for (;; profundidad++) {
        if (profundidad > o.limite && derecha - izquierda + 1 > BD_ORDEN_TRAMO_CORTO) {
            if (!mezcla(o, izquierda, derecha)) return false;
            if (!fijado) ultimo = *o.actual;
            break;
        }
        long i = izquierda, j = derecha;
        const char* pivote = lee(o, (izquierda + derecha) / 2 + 1, A);
        if (!pivote) return false;
        const char* r;
        do {
            if (!(r = lee(o, i, B))) return false;
            while (i < derecha && o.fcmp(r, pivote) < 0) {
                i++;
                if (!(r = lee(o, i, B))) return false;
            }
            if (!(r = lee(o, j, B))) return false;
            while (j > izquierda && o.fcmp(pivote, r) < 0) {
                j--;
                if (!(r = lee(o, j, B))) return false;
            }
            if (i <= j) {
                if (!intercambia(o, i, j)) return false;
                i++;
                j--;
            }
        } while (i <= j);
        long propio = *o.actual;
        bool hay_izq = izquierda < j, hay_der = i < derecha;
        if (hay_izq && hay_der) {
            if (j - izquierda < derecha - i) {
                // El orden original acabaria en el tramo derecho, que sigue este bucle.
                if (!ordena(o, izquierda, j, profundidad + 1)) return false;
                izquierda = i;
            } else {
                if (!ordena(o, i, derecha, profundidad + 1)) return false;
                if (!fijado) {
                    ultimo = *o.actual;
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
    *o.actual = ultimo;
    return true;
}

} // namespace

long bd_orden_profundidad_maxima(long registros) {
    long l = 0;
    while (registros > 1) {
        registros /= 2;
        l++;
    }
    return 2 * l;
}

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
    o.actual = &NRegActual;
    o.A = A;
    o.B = B;
    o.fcmp = fcmp;
    o.fd = handle_BDatos;
    o.S = (uint16_t)BDatosHeader.SizeReg;
    o.N = BDatosHeader.NRegistros;
    // Una operacion entera o nada: los intercambios (en la copia proyectada, o por la tabla de
    // acceso), con su diario, al fichero de una vez al final.
    bool bien = bd_empieza(o.fd);
    o.longitud = bd_longitud(o.fd);
    o.mapa = bien ? bd_proyecta(o.fd, o.longitud) : nullptr;
    o.limite = bd_orden_profundidad_maxima(derecha - izquierda + 1);
    bien = bien && ordena(o, izquierda, derecha, 0);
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
