// Orden del registro de antiguos alumnos: la comparacion y la orden "Ordenar por...".
#include "ALUMMM.h"
#include "ALUM_GST.h"
#include "ALUM_UTL.h"

char TIPO_ORDENACION = 0;

// Como bytes sin signo de la pagina 850; el final del texto cuenta como un 0. No se pasa del
// campo aunque le falte el terminador.
static int ComparaTexto(const char* a, const char* b, size_t tamano) {
    for (size_t i = 0; i < tamano; i++) {
        int ca = (unsigned char)a[i], cb = (unsigned char)b[i];
        if (ca != cb) return ca - cb;
        if (ca == 0) break;
    }
    return 0;
}

template <typename T> static int ComparaValor(T a, T b) {
    return a > b ? 1 : (a < b ? -1 : 0);
}

int Ordenar(const void far* A, const void far* B) {
    const AntiguosAlumnos* a = static_cast<const AntiguosAlumnos*>(A);
    const AntiguosAlumnos* b = static_cast<const AntiguosAlumnos*>(B);
    int r;
    switch (TIPO_ORDENACION) {
    case 0:
        r = ComparaTexto(a->Nombre, b->Nombre, sizeof a->Nombre);
        if (r == 0) r = ComparaTexto(a->Apellidos, b->Apellidos, sizeof a->Apellidos);
        return r;
    case 1:
        r = ComparaTexto(a->Apellidos, b->Apellidos, sizeof a->Apellidos);
        if (r == 0) r = ComparaTexto(a->Nombre, b->Nombre, sizeof a->Nombre);
        return r;
    case 2:
    case 3:
        return ComparaTexto(a->Direccion, b->Direccion, sizeof a->Direccion);
    case 4: {
        CuentaBancaria ca = a->CC, cb = b->CC;
        if ((r = ComparaValor<int16_t>(ca.Oficina, cb.Oficina)) != 0) return r;
        if ((r = ComparaValor<int16_t>(ca.Sucursal, cb.Sucursal)) != 0) return r;
        if ((r = ComparaValor<int8_t>(ca.DigControl, cb.DigControl)) != 0) return r;
        return ComparaValor<double>(ca.NumCuenta, cb.NumCuenta);
    }
    default:
        return 0;
    }
}

static void AvisoOrdenando(void) {
    Optar(3, "Comando Ordenar", "Ordenando la base de", "datos. Esto puede tardar unos",
          "minutos. Por favor, espere...", nullptr);
}

void OrdenaRegistro(int Entrada) {
    TIPO_ORDENACION = char(Entrada - 1);
    AvisoOrdenando();
    if (dos_access("datos\\alum.dbf", 0) == 0) {
        if (BAlum.AbrirReg("datos\\alum.dbf", 1337) != 0) Error(1, BAlum.cError);
        // Como cualquier otra operacion del registro: la que no acaba no se da por buena.
        if (BAlum.SortReg(Ordenar) != 0) Error(1, BAlum.cError);
        BAlum.CerrarReg();
    }
    // El aviso sigue puesto: la misma llamada lo quita.
    AvisoOrdenando();
}
