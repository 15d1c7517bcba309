// Compactacion con fallos del disco: el recorte, cada paso al disco y cada escritura (del
// fichero y de su diario) fallan por turno sobre el disco en memoria. La compactacion dice que
// fallo y el fichero queda byte a byte como estaba, con los mismos registros en su orden.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "disco_memoria.h"
#include "modelo.h"

namespace {

const int32_t S = 1337;
const char* const RUTA = "datos\\compacta.dbf";

// Que falla: el recorte, el paso al disco numero n o la escritura numero n (desde 1).
struct Fallo {
    enum Clase { NINGUNO, RECORTE, AL_DISCO, ESCRITURA } clase = NINGUNO;
    int n = 0;
    int pasos = 0, escrituras = 0; // los que van, para saber cuantos hay
};
Fallo fallo;

bool escribe(int fd, const void* buf, size_t n, int64_t desp) {
    if (++fallo.escrituras == fallo.n && fallo.clase == Fallo::ESCRITURA) return false;
    return disco::escribe(fd, buf, n, desp);
}
bool acorta(int fd, int64_t l) {
    if (fallo.clase == Fallo::RECORTE) return false;
    return disco::acorta(fd, l);
}
bool al_disco(int fd) {
    if (++fallo.pasos == fallo.n && fallo.clase == Fallo::AL_DISCO) return false;
    return disco::al_disco(fd);
}

std::string registro(int id) {
    std::string r((size_t)S, '\0');
    modelo::pon32(r, 0, id);
    for (int32_t i = 4; i < S; i++)
        r[(size_t)i] = (char)('a' + (id * 5 + i) % 26);
    return r;
}

// La identidad de cada registro que se lee del fichero del disco en memoria (-1 si sus bytes no
// son los que se escribieron), tras abrirlo de nuevo con el motor.
std::vector<int> revisa(std::string& error) {
    std::vector<int> v;
    BDatos bd;
    if (bd.AbrirReg(RUTA, S) != 0) {
        error = "no se abre";
        return v;
    }
    std::string r((size_t)S, '\0');
    for (long p = 0; p < bd.Registros() && bd.LeeReg(&r[0], p) == 0; p++)
        v.push_back(r == registro(modelo::lee32(r, 0)) ? modelo::lee32(r, 0) : -1);
    bd.CerrarReg();
    return v;
}

} // namespace

TEST(CompactacionConFallos, CadaFalloDejaLosRegistrosVivosUnaVez) {
    DirPrueba dir;
    disco::EnMemoria memoria;
    AccesoFichero tabla = disco::TABLA;
    tabla.escribe = escribe;
    tabla.acorta = acorta;
    tabla.sincroniza = al_disco;
    // Doce registros; se borran varios, tambien del final, para que haya que mover bytes.
    std::vector<int> vivos;
    {
        BDatos bd;
        ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
        for (int i = 1; i <= 12; i++) {
            vivos.push_back(i);
            ASSERT_EQ(bd.InsReg(registro(i).data(), bd.Registros() - 1, 1), 0);
        }
        for (long p : {0L, 4L, 9L, 1L}) {
            ASSERT_EQ(bd.DelReg(p), 0);
            vivos.erase(vivos.begin() + p);
        }
        bd.CerrarReg();
    }
    const disco::Imagen imagen = disco::estado().ahora;
    const std::string ruta = dir / "datos/compacta.dbf";
    disco::estado().anota = false;

    // Sin fallos, para contar los pasos al disco y las escrituras (las del diario tambien).
    bd_acceso = tabla;
    fallo = Fallo();
    {
        BDatos bd;
        ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
        ASSERT_EQ(bd.ShortReg(), 0);
    }
    const int pasos = fallo.pasos, escrituras = fallo.escrituras;
    ASSERT_GE(pasos, 3);
    ASSERT_GE(escrituras, 2);
    EXPECT_EQ(disco::estado().ahora.de(ruta).size(), 245u + vivos.size() * (S + 5));

    std::vector<Fallo> casos;
    casos.push_back({Fallo::RECORTE, 0});
    for (int n = 1; n <= pasos; n++)
        casos.push_back({Fallo::AL_DISCO, n});
    for (int n = 1; n <= escrituras; n++)
        casos.push_back({Fallo::ESCRITURA, n});
    for (const Fallo& c : casos) {
        const char* que[] = {"nada", "el recorte", "el paso al disco", "la escritura"};
        SCOPED_TRACE(std::string("falla ") + que[c.clase] + " " + std::to_string(c.n));
        disco::estado().ahora = imagen;
        fallo = c;
        int r;
        {
            BDatos bd;
            ASSERT_EQ(bd.AbrirReg(RUTA, S), 0);
            r = bd.ShortReg();
        }
        fallo = Fallo();
        EXPECT_NE(r, 0) << "el fallo no se dice";
        // Entera o nada: con cualquier fallo el fichero queda como estaba, byte a byte, sin
        // que haga falta repararlo.
        EXPECT_EQ(disco::estado().ahora.de(ruta), imagen.de(ruta));
        std::string error;
        std::vector<int> leidos = revisa(error);
        ASSERT_EQ(error, "");
        EXPECT_EQ(leidos, vivos);
    }
    bd_acceso = disco::TABLA;
}
