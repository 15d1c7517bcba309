// Modelo de referencia del formato de ficheros de registros: el procedimiento literal, entrada a
// entrada, sobre una imagen del fichero en memoria. Las pruebas comparan el fichero que deja
// BDatos con la imagen que deja este modelo, byte a byte.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bdatos_prueba.h"
#include "temporal.h"

#include "BDatos.h"
#include "dos_ficheros.h"

namespace modelo {

// Assembles the value from the high byte down, so storage is little-endian on any host: bytes 39
// 05 00 00 give 0x539, 1337. The unsigned char cast stops bytes of 0x80 and up from being
// sign-extended.
inline int32_t lee32(const std::string& f, size_t d) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--)
        v = (v << 8) | (unsigned char)f[d + i];
    return (int32_t)v;
}
// Overwrites in place and never grows the string, so the four bytes at d must already exist.
inline void pon32(std::string& f, size_t d, int32_t v) {
    for (int i = 0; i < 4; i++)
        f[d + i] = (char)(((uint32_t)v >> (8 * i)) & 0xFF);
}

// Cabecera recien creada, escrita byte a byte.
inline std::string cabecera_nueva(int32_t S) {
    // The pieces add up to 16 + 217 + 8 + 4 = 245 bytes, which puts N at 233, T at 237, S at 241
    // and entry 0 at 245.
    std::string h = std::string("BDatos::ZQ::") + '\0' + '\x1A' + '\x01' + '\x00';
    h += std::string(217, '\0');
    h += std::string(8, '\0');
    h += std::string(4, '\0');
    pon32(h, 241, S);
    return h;
}

// Slot k holds a 5-byte entry (code, slot number) followed by S data bytes. Entry k's data lies in
// slot pos(k), not necessarily k, so reordering moves only entries. Entries 0 to N-1 are live, N
// to T-1 are free, and together they name each slot once.
struct Fichero {
    std::string f;
    int32_t S;
    long actual = 0;

    explicit Fichero(int32_t s) : f(cabecera_nueva(s)), S(s) {}
    int32_t N() const { return lee32(f, 233); }
    int32_t T() const { return lee32(f, 237); }
    size_t ent(long k) const { return 245 + (size_t)k * (S + 5); }
    size_t reg(long k) const { return ent(k) + 5; }
    char codigo(long k) const { return f[ent(k)]; }
    int32_t pos(long k) const { return lee32(f, ent(k) + 1); }
    void escribe(size_t d, const std::string& b) {
        if (f.size() < d + b.size()) f.resize(d + b.size(), '\0');
        f.replace(d, b.size(), b);
    }
    std::string entrada(long k) const { return f.substr(ent(k), 5); }
    void pon_entrada(long k, char c, int32_t p) {
        std::string e(5, '\0');
        e[0] = c;
        pon32(e, 1, p);
        escribe(ent(k), e);
    }

    // A position out of range leaves actual alone, but one rejected by its entry has already moved
    // it.
    int lee(std::string& dato, long p) {
        if (p < 0 || p >= N()) return 1;
        actual = p;
        if (pos(p) < 0 || codigo(p) != 0x20) return 1;
        dato = f.substr(reg(pos(p)), S);
        return 0;
    }
    int ins(const std::string& dato, long p, char ab) {
        long n = N(), t = T();
        if (ab == 1 && p == n - 1) p = n;
        if (p < 0 || p > n) return 1;
        long s;
        // Entry n names a reusable slot and must be read before the shift below overwrites it.
        if (t > n) {
            s = pos(n);
        } else {
            s = n;
            pon32(f, 237, t + 1);
        }
        // Runs downwards so each entry is copied before being overwritten. With n=3, p=0, ab=1,
        // entries 2 and 1 move up and position 1 is left for the new one.
        for (long k = n; k >= p + ab + 1; k--)
            escribe(ent(k), entrada(k - 1));
        long tt = n == 0 ? 0 : (p + ab < n ? p + ab : p);
        actual = tt;
        pon_entrada(tt, 0x20, (int32_t)s);
        escribe(reg(s), dato);
        pon32(f, 233, n + 1);
        return 0;
    }
    int del(long p) {
        long n = N();
        if (p > n - 1 || p < 0) return 1;
        std::string e = entrada(p);
        for (long k = p; k <= n - 2; k++)
            escribe(ent(k), entrada(k + 1));
        // Deleting the only record leaves -1.
        actual = n - 2;
        e[0] = 0x2A;
        escribe(ent(n - 1), e);
        pon32(f, 233, n - 1);
        return 0;
    }
    int compacta() {
        long n = N(), t = T();
        if (t - n <= 0) return 0;
        // Empties slot k by moving its data to fp, the slot named by free entry k, and repointing
        // the owner. With n=2 and slots 2,0,1, entry 0 takes slot 1 and slot 2 can be cut off.
        for (long k = t - 1; k >= n; k--) {
            int32_t fp = pos(k);
            std::string b = f.substr(reg(k), S);
            for (long r = k; r >= 0; r--) {
                if (pos(r) == k) {
                    pon_entrada(r, codigo(r), fp);
                    escribe(reg(fp), b);
                    break;
                }
            }
        }
        actual = n - 1;
        pon32(f, 237, n);
        f.resize(ent(n));
        return 0;
    }
    // Quicksort literal, recursivo en los dos tramos.
    int ordena_i(FuncionComparaReg fcmp, long izq, long der, std::string& A, std::string& B) {
        long i = izq, j = der;
        // The pivot sits just above the middle: 2 to 6 gives 5. With fewer than two records,
        // position 1 does not exist and the sort returns 1.
        if (lee(A, (izq + der) / 2 + 1)) return 1;
        do {
            if (lee(B, i)) return 1;
            while (i < der && fcmp(B.data(), A.data()) < 0) {
                i++;
                if (lee(B, i)) return 1;
            }
            if (lee(B, j)) return 1;
            while (j > izq && fcmp(A.data(), B.data()) < 0) {
                j--;
                if (lee(B, j)) return 1;
            }
            // Equal keys stop both scans and get swapped, so the order is not stable. When i
            // equals j the swap changes nothing, but both indices must still cross to end the
            // loop.
            if (i <= j) {
                std::string ei = entrada(i), ej = entrada(j);
                escribe(ent(i), ej);
                escribe(ent(j), ei);
                i++;
                j--;
            }
        } while (i <= j);
        if (izq < j) ordena_i(fcmp, izq, j, A, B);
        if (i < der) ordena_i(fcmp, i, der, A, B);
        return 0;
    }
    int ordena(FuncionComparaReg fcmp) {
        std::string A(S, '\0'), B(S, '\0');
        return ordena_i(fcmp, 0, N() - 1, A, B);
    }
};

} // namespace modelo

using temporal::escribe_fichero;
using temporal::lee_fichero;

// Directorio de trabajo temporal propio para las rutas del DOS ("datos\\x.dbf").
struct DirPrueba {
    std::string ruta;
    // Redirects DOS paths, so it must be built before a BDatos opens its file and outlive it.
    DirPrueba() {
        ruta = temporal::crea_directorio("bdatos-prueba-");
        std::filesystem::create_directory(std::filesystem::u8path(ruta + "/datos"));
        dos_pon_directorios(ruta, "");
    }
    ~DirPrueba() {
        temporal::borra(ruta);
        dos_pon_directorios(".", "");
    }
    std::string operator/(const std::string& rel) const { return ruta + "/" + rel; }
};
