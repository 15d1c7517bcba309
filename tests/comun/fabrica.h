// Los 669 bytes de fabrica del registro de configuracion, escritos a mano desde la tabla de
// campos, y la cabecera de un fichero de registros, para las pruebas.
#pragma once
#include <cstdint>
#include <string>

inline std::string ImagenFabrica() {
    std::string b(669, '\0');
    const unsigned char colores[12] = {6, 1, 0, 4, 0, 56, 60, 56, 63, 4, 0, 63};
    for (int i = 0; i < 12; i++)
        b[i] = char(colores[i]);
    b.replace(13, 11, "PrnFile.out");
    b[93] = 66;
    b[482] = 5;                                                        // CambioHorario
    b[487] = 6;                                                        // PorcentajeMesa
    const unsigned char protector[8] = {0, 0, 0, 0, 0, 0, 0x5E, 0x40}; // 120.0
    for (int i = 0; i < 8; i++)
        b[490 + i] = char(protector[i]);
    b.replace(498, 18, "fonts\\prot_ptl.fnt");
    b.replace(578, 18, "fonts\\vent_msg.fnt");
    const unsigned char horas[6] = {8, 12, 16, 20, 24, 4};
    for (int i = 0; i < 6; i++)
        b[658 + i] = char(horas[i]);
    b[664] = 1; // UltimaEmpresa, 32 bits little-endian
    b[668] = 2; // Intentos
    return b;
}

inline void PonLargo(std::string& s, size_t pos, int32_t v) {
    for (int i = 0; i < 4; i++)
        s[pos + i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
}

// Cabecera de 245 bytes de un fichero de registros.
inline std::string Cabecera(int32_t registros, int32_t total, int32_t tamano, char version = 1) {
    std::string h(245, '\0');
    h.replace(0, 12, "BDatos::ZQ::");
    h[13] = 0x1A;
    h[14] = version;
    h[15] = 0;
    PonLargo(h, 233, registros);
    PonLargo(h, 237, total);
    PonLargo(h, 241, tamano);
    return h;
}

// Un fichero de configuracion con un solo registro en el hueco 0.
inline std::string FicheroConfig(const std::string& registro) {
    std::string f = Cabecera(1, 1, 669);
    f += char(0x20);
    f += std::string(4, '\0');
    return f + registro;
}
