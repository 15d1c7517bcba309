// Cargador de los ficheros de definicion de objetos: la tabla de botones.
#include "KALUMA_BOT.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

int Secuencias = 0;
int far* n_Botones_Secuencia = nullptr;
Kaluma_Boton far* Botones = nullptr;
char memoria_asignada = 0;

namespace {

// El tamano de la tabla en bytes se lleva en 16 bits con signo: 2184 botones como mucho.
constexpr long MAX_BOTONES = 32767 / long(sizeof(Kaluma_Boton));

// El byte 0xFF hace de fin de fichero, este donde este.
constexpr char FIN = char(0xFF);

inline char siguiente(FILE* f) {
    return char(std::fgetc(f));
}

} // namespace

long ObtenNumero(FILE far* handle, char far* ch) {
    // Aritmetica de 32 bits que da la vuelta sin desbordarse.
    uint32_t valor = 0;
    bool menos = false;
    *ch = siguiente(handle);
    while (*ch != ',' && *ch != '\n' && *ch != FIN) {
        signed char c = static_cast<signed char>(*ch);
        if (c >= '0' && c <= '9')
            valor = valor * 10u + uint32_t(c - '0');
        else if (c == '-')
            menos = true;
        *ch = siguiente(handle);
    }
    if (menos) valor = 0u - valor;
    return long(int32_t(valor));
}

int P_Sec(int numero) {
    if (!memoria_asignada || n_Botones_Secuencia == nullptr) return 0;
    if (numero > Secuencias) numero = Secuencias;
    int suma = 0;
    for (int k = 0; k < numero; k++)
        suma += n_Botones_Secuencia[k];
    return suma;
}

void Libera_Memoria(void) {
    if (memoria_asignada == 1) {
        std::free(n_Botones_Secuencia);
        std::free(Botones);
        n_Botones_Secuencia = nullptr;
        Botones = nullptr;
        memoria_asignada = 0;
    }
    // Sin tablas no queda ninguna secuencia: nadie debe leer las entradas que ya no existen.
    Secuencias = 0;
}

int lee_objeto(FILE far* fichero) {
    Botones = static_cast<Kaluma_Boton*>(std::calloc(1, sizeof(Kaluma_Boton)));
    if (Botones == nullptr) return 5;
    memoria_asignada = 1;
    Secuencias = 0;

    long total = 0;  // botones declarados por los "!" leidos
    long cursor = 0; // siguiente boton que llena un "$"
    int ultima = 0;  // ultima secuencia declarada
    bool hay_cabecera = false;
    bool roto = false; // el fichero no sigue las reglas: se rechaza

    char ch = siguiente(fichero);
    while (ch != FIN && !roto) {
        if (ch == '*') {
            while (ch != '\n' && ch != FIN)
                ch = siguiente(fichero);
        }
        if (ch == '#') {
            // Las cuentas y los numeros de secuencia se guardan en 16 bits, como cualquier campo.
            long n = short(ObtenNumero(fichero, &ch));
            // Una sola cabecera, antes de todo "!", con al menos una secuencia.
            if (hay_cabecera || n < 1) {
                roto = true;
                break;
            }
            hay_cabecera = true;
            n_Botones_Secuencia = static_cast<int*>(std::malloc(size_t(n) * sizeof(int)));
            if (n_Botones_Secuencia == nullptr) {
                std::printf("\nNo Hay suficiente Memoria, ni para un Boton\n\n");
                Libera_Memoria();
                return 5;
            }
            Secuencias = int(n);
        }
        if (ch == '!') {
            long s = short(ObtenNumero(fichero, &ch));
            long n = ch == FIN ? 0 : short(ObtenNumero(fichero, &ch));
            // Las secuencias van 1, 2, ... cada una tras todos los botones de la anterior.
            if (!hay_cabecera || s != ultima + 1 || s > Secuencias || cursor != total || n < 0 ||
                total + n > MAX_BOTONES || total + n < 1) {
                roto = true;
                break;
            }
            ultima = int(s);
            n_Botones_Secuencia[s - 1] = int(n);
            Kaluma_Boton* nuevo = static_cast<Kaluma_Boton*>(
                std::realloc(Botones, size_t(total + n) * sizeof(Kaluma_Boton)));
            if (nuevo == nullptr) {
                Libera_Memoria();
                return 5;
            }
            Botones = nuevo;
            std::memset(Botones + total, 0, size_t(n) * sizeof(Kaluma_Boton));
            total += n;
        }
        if (ch == '$') {
            if (cursor >= total) {
                roto = true;
                break;
            }
            Kaluma_Boton& b = Botones[cursor];
            long v[11] = {0};
            for (int i = 0; i < 11 && ch != FIN; i++)
                v[i] = ObtenNumero(fichero, &ch);
            b.Left = short(v[0]);
            b.Up = short(v[1]);
            b.Right = short(v[2]);
            b.Down = short(v[3]);
            b.Cdf = static_cast<unsigned char>(v[4]);
            b.Cb1 = static_cast<unsigned char>(v[5]);
            b.Cb2 = static_cast<unsigned char>(v[6]);
            b.Ab = static_cast<signed char>(v[7]);
            b.Pb = static_cast<signed char>(v[8]);
            b.Isc = static_cast<unsigned char>(v[9]);
            b.Sc = static_cast<unsigned char>(v[10]);
            cursor++;
        }
        if (ch == FIN) break;
        ch = siguiente(fichero);
    }
    // Cada secuencia declarada necesita su "!" y todos sus botones.
    if (!roto && (!hay_cabecera || ultima != Secuencias || cursor != total)) roto = true;
    if (roto) {
        Libera_Memoria();
        return 5;
    }
    return 0;
}

int carga_botones(const char far* f_datos) {
    static char vez = 0;
    if (!vez) {
        vez = 1;
        std::atexit(Libera_Memoria);
    }
    Libera_Memoria();
    FILE* f = dos_fopen(f_datos, "r");
    if (f == nullptr) return 6;
    int resultado = lee_objeto(f);
    if (std::fclose(f) != 0) return 7;
    return resultado;
}

void despliega_datos(void) {
    // La pantalla de texto es la salida estandar, que no se puede borrar: se escribe a
    // continuacion.
    for (int k = 0; k < Secuencias && memoria_asignada; k++) {
        for (int j = 0; j < n_Botones_Secuencia[k]; j++) {
            const Kaluma_Boton& b = Botones[P_Sec(k) + j];
            std::printf("!%d,%02d U/L/R/D: %d-%d-%d-%d, C: %d-%d-%d Ab/Pb %d-%d, Isc-Sc %03d%03d\n",
                        k, j, b.Up, b.Left, b.Right, b.Down, b.Cdf, b.Cb1, b.Cb2, b.Ab, b.Pb, b.Isc,
                        b.Sc);
        }
    }
}
