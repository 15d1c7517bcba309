// Analisis, verificacion y plan de reparacion de un fichero de registros.
#include "datos_fichero.h"

#include <cerrno>
#include <cstring>

#include "BDatos_es.h"
#include "sistema.h"

namespace {

std::string hex2(unsigned char c) {
    // The parameter is unsigned so that a byte such as 0xFF prints with two digits and not as a
    // sign-extended negative.
    char b[8];
    snprintf(b, sizeof b, "0x%02X", c);
    return b;
}

} // namespace

std::string clase_de_registro(int64_t S) {
    // The sizes must match the structures exactly; datos_main.cpp fixes the same three numbers
    // with static_assert. An empty result is also what makes analiza reject a header.
    if (S == 1337) return "registro de antiguos alumnos (datos\\alum.dbf)";
    if (S == 669) return "ajustes del programa (datos\\config.cfg)";
    if (S == 628) return "temas de colores (datos\\themes.cfg)";
    return "";
}

// Goes from the outside in: opening, file type, length, header, version, record size and index.
// Each early exit closes the descriptor and leaves its reason in motivo. The two flags separate a
// file that could not be read (legible false) from one that was read but is not a register, and
// the callers give them different exit statuses.
Analisis analiza(const std::string& ruta) {
    Analisis a;
    a.ruta = ruta;
    int fd = sis_abre(ruta, SIS_SOLO_LEER);
    if (fd < 0) {
        a.motivo = std::string("no se puede abrir: ") + sis_texto_error(errno);
        return a;
    }
    InfoFichero info;
    if (!sis_info_fd(fd, info) || !info.normal) {
        a.motivo = "no es un fichero normal";
        sis_cierra(fd);
        return a;
    }
    // Provisional: a failed read of the header or the index, or an unknown record size, sets it
    // back to false.
    a.legible = true;
    a.longitud = bd_longitud(fd);
    if (a.longitud < BD_TAM_CABECERA) {
        a.motivo = "es más corto que la cabecera de un fichero de registros (" +
                   std::to_string(a.longitud) + " bytes de 245)";
        sis_cierra(fd);
        return a;
    }
    if (!bd_lee(fd, &a.h, sizeof a.h, 0)) {
        a.legible = false;
        a.motivo = "no se pudo leer la cabecera";
        sis_cierra(fd);
        return a;
    }
    if (a.h.VerHi != 1) {
        a.motivo =
            "su versión de formato es " + std::to_string((int)(unsigned char)a.h.VerHi) + " y no 1";
        sis_cierra(fd);
        return a;
    }
    // Solo las tres clases del programa: con otro tamano (0, o uno pequeno en un fichero
    // grande) las entradas que habria que tener en memoria no tendrian fin. Se da por un fichero
    // que la herramienta no sabe leer.
    if (clase_de_registro(a.h.SizeReg).empty()) {
        a.legible = false;
        a.motivo = "el tamaño de registro de la cabecera (" + std::to_string(a.h.SizeReg) +
                   " bytes) no es el de ninguna clase de registro del programa (1337, 669 o 628 "
                   "bytes); no se sabe leer";
        sis_cierra(fd);
        return a;
    }
    a.es_registros = true;
    a.S = a.h.SizeReg;
    // Each slot takes up one record plus one index entry. A body of 3 * H + 10 bytes therefore
    // gives enteros = 3 and sueltos = 10.
    int64_t H = a.S + BD_TAM_ENTRADA;
    a.enteros = (a.longitud - BD_TAM_CABECERA) / H;
    a.sueltos = (a.longitud - BD_TAM_CABECERA) % H;
    // The number of entries comes from the real length and not from the header, so a false count
    // there cannot ask for more memory than the file justifies.
    if (!bd_lee_indice(fd, a.S, a.enteros, a.entradas)) {
        a.legible = false;
        a.es_registros = false;
        a.motivo = "no se pudieron leer las entradas de índice";
    }
    sis_cierra(fd);
    return a;
}

bool lee_registro(int fd, const Analisis& a, int64_t hueco, std::vector<char>& destino) {
    destino.resize((size_t)a.S);
    // Slots are checked against what the file really holds, not against the header count. On
    // false, destino has the right size but its contents mean nothing.
    if (hueco < 0 || hueco >= a.enteros) return false;
    return bd_lee(fd, destino.data(), destino.size(), bd_desp_registro(a.S, hueco));
}

// Gathers everything it finds instead of stopping at the first fault: first the header counts,
// then the length, then the entries and last the slots that no entry names. It works only on the
// analysis and does not open the file.
std::vector<std::string> problemas(const Analisis& a) {
    std::vector<std::string> p;
    if (!a.es_registros) {
        p.push_back("no es un fichero de registros: " + a.motivo);
        return p;
    }
    int64_t N = a.h.NRegistros, T = a.h.NRegTotal;
    if (N < 0) p.push_back("la cabecera cuenta " + std::to_string(N) + " registros vivos");
    if (T < N)
        p.push_back("la cabecera cuenta más registros vivos (" + std::to_string(N) +
                    ") que huecos (" + std::to_string(T) + ")");
    // The offset of entry T, one past the last, is also the length of a file with exactly T slots.
    int64_t esperada = bd_desp_entrada(a.S, T < 0 ? 0 : T);
    if (a.longitud < esperada)
        p.push_back("el fichero mide " + std::to_string(a.longitud) + " bytes y la cabecera (" +
                    std::to_string(T) + " huecos) implica " + std::to_string(esperada));
    else if (a.longitud > esperada)
        p.push_back("el fichero mide " + std::to_string(a.longitud) + " bytes, " +
                    std::to_string(a.longitud - esperada) + " más de los " +
                    std::to_string(esperada) + " que implica la cabecera (" + std::to_string(T) +
                    " huecos)");

    // Entradas de los huecos que cuenta la cabecera y que el fichero tiene enteros.
    int64_t hasta = T < a.enteros ? T : a.enteros;
    // With a negative T nothing is walked, and the size of the vector below stays valid.
    if (hasta < 0) hasta = 0;
    const size_t MAXIMO = 30; // por clase de problema; despues solo la cuenta
    size_t malos_codigo = 0, fuera = 0, repetidas = 0, sin_entrada = 0;
    std::vector<std::string> l_codigo, l_fuera, l_repetidas, l_sin;
    // Los huecos que faltan en el fichero ya salen en la longitud; se siguen los que hay.
    std::vector<int32_t> quien((size_t)hasta, -1);
    for (int64_t k = 0; k < hasta; k++) {
        const BTree& e = a.entradas[(size_t)k];
        // The header count draws the border: entries 0 to N - 1 must be live and the following
        // ones free.
        bool viva = k < N;
        unsigned char esperado = viva ? BD_ENTRADA_VIVA : BD_ENTRADA_LIBRE;
        if ((unsigned char)e.code != esperado) {
            // The counter rises for each fault, but only the first 30 become text.
            if (malos_codigo++ < MAXIMO)
                l_codigo.push_back("la entrada " + std::to_string(k) + " (" +
                                   (viva ? "viva" : "libre") + ") tiene el código " +
                                   hex2((unsigned char)e.code) + " y no " + hex2(esperado));
        }
        // With T = 10 and 8 slots in the file, pos 10 is out of range, while 8 and 9 fall through
        // both branches because the length message already covers them.
        if (e.pos < 0 || e.pos >= T) {
            if (fuera++ < MAXIMO)
                l_fuera.push_back("la entrada " + std::to_string(k) + " designa el hueco " +
                                  std::to_string(e.pos) + ", fuera de 0.." + std::to_string(T - 1));
        } else if (e.pos < hasta) {
            if (quien[(size_t)e.pos] >= 0) {
                if (repetidas++ < MAXIMO)
                    l_repetidas.push_back("las entradas " + std::to_string(quien[(size_t)e.pos]) +
                                          " y " + std::to_string(k) + " designan el mismo hueco " +
                                          std::to_string(e.pos));
            } else {
                // Only the first owner is kept, so a third entry on the same slot is also reported
                // against the first one.
                quien[(size_t)e.pos] = (int32_t)k;
            }
        }
    }
    for (size_t s = 0; s < quien.size(); s++) {
        // The order of the && matters: sin_entrada must rise only for slots without an owner.
        if (quien[s] < 0 && sin_entrada++ < MAXIMO)
            l_sin.push_back("ninguna entrada designa el hueco " + std::to_string(s));
    }
    auto junta = [&](std::vector<std::string>& l, size_t total, const char* que) {
        for (auto& t : l)
            p.push_back(t);
        // With 45 faults and 30 texts the last line says 15 more.
        if (total > l.size())
            p.push_back("... y " + std::to_string(total - l.size()) + " " + que + " más");
    };
    junta(l_codigo, malos_codigo, "entradas con otro código");
    junta(l_fuera, fuera, "entradas fuera de los huecos");
    junta(l_repetidas, repetidas, "entradas repetidas");
    junta(l_sin, sin_entrada, "huecos sin entrada");
    return p;
}

// Only computes the plan; aplica_reparacion writes it. It relies on the whole slots of the file
// and not on the header counts, and in the result each of the P slots appears exactly once.
// Example with P = 4 and entries live 0, live 0, free 2, strange code 3: the second entry is
// dropped, slot 1 is left without an owner and the new order is 0, 3, 1 live and 2 free, so N = 3
// and T = 4.
Reparacion planea_reparacion(const Analisis& a) {
    Reparacion r;
    const int64_t P = a.enteros;
    const std::vector<BTree>& E = a.entradas;
    // Solo una entrada marcada libre dice que su registro se borro: todas las demas (las vivas,
    // las de codigo extrano y las vivas que una insercion cortada dejo tras la cuenta de la
    // cabecera) quedan vivas, en su orden, y las libres detras. Las vivas eligen hueco primero,
    // para que una libre repetida nunca deje fuera un registro vivo.
    std::vector<char> usado((size_t)P, 0);
    std::vector<int32_t> vivos, libres;
    const size_t MAXIMO = 30;
    size_t contados = 0, omitidos = 0;
    auto cambio = [&](const std::string& t) {
        if (contados++ < MAXIMO)
            r.cambios.push_back(t);
        else
            omitidos++;
    };
    for (int vuelta = 0; vuelta < 2; vuelta++) {
        bool viva = vuelta == 0;
        for (int64_t k = 0; k < P; k++) {
            const BTree& e = E[(size_t)k];
            // Skips the entries that belong to the other round: the free ones in the first, all
            // the rest in the second.
            if (((unsigned char)e.code == BD_ENTRADA_LIBRE) == viva) continue;
            int32_t p = e.pos; // copia: el campo esta empaquetado
            if (p < 0 || p >= P) {
                cambio(std::string("se quita la entrada ") + (viva ? "viva " : "libre ") +
                       std::to_string(k) + ": designaba el hueco " + std::to_string(p) +
                       ", que no existe");
                continue;
            }
            // The first entry to claim a slot keeps it. As usado is shared by both rounds, a free
            // entry also loses against a live one.
            if (usado[(size_t)p]) {
                cambio(std::string("se quita la entrada ") + (viva ? "viva " : "libre ") +
                       std::to_string(k) + ": repetía el hueco " + std::to_string(p));
                continue;
            }
            usado[(size_t)p] = 1;
            (viva ? vivos : libres).push_back(p);
            if (viva && (unsigned char)e.code != BD_ENTRADA_VIVA)
                cambio("la entrada " + std::to_string(k) + " tenía el código " +
                       hex2((unsigned char)e.code) + "; queda viva");
        }
    }
    // Nothing says that the record in an unclaimed slot was deleted, so it is kept as live.
    for (int64_t s = 0; s < P; s++) {
        if (!usado[(size_t)s]) {
            cambio("ninguna entrada designaba el hueco " + std::to_string(s) +
                   ": su registro se añade al final como vivo");
            vivos.push_back((int32_t)s);
        }
    }
    r.N = (int32_t)vivos.size();
    r.T = (int32_t)P;
    // vivos and libres together add up to P, so the two loops below fill the index without gaps.
    r.indice.resize((size_t)P);
    for (size_t k = 0; k < vivos.size(); k++)
        r.indice[k] = BTree{BD_ENTRADA_VIVA, vivos[k]};
    for (size_t k = 0; k < libres.size(); k++)
        r.indice[vivos.size() + k] = BTree{BD_ENTRADA_LIBRE, libres[k]};

    // El orden nuevo de las entradas cambia bytes que los mensajes de arriba no nombran.
    size_t movidas = 0;
    for (int64_t k = 0; k < P; k++)
        if (memcmp(&r.indice[(size_t)k], &E[(size_t)k], sizeof(BTree)) != 0) movidas++;
    // From here on the texts are added directly, without passing through the limit of 30, so that
    // these totals are shown even after a long list.
    if (omitidos) r.cambios.push_back("... y " + std::to_string(omitidos) + " cambios más");
    if (movidas) r.cambios.push_back(std::to_string(movidas) + " entradas de índice reescritas");
    if (r.N != a.h.NRegistros)
        r.cambios.push_back("registros vivos: " + std::to_string(a.h.NRegistros) + " -> " +
                            std::to_string(r.N));
    if (r.T != a.h.NRegTotal)
        r.cambios.push_back("huecos: " + std::to_string(a.h.NRegTotal) + " -> " +
                            std::to_string(r.T) + " (los que el fichero tiene enteros)");
    // The new length ends right after the last whole slot, which is what removes the loose bytes.
    r.longitud = bd_desp_entrada(a.S, P);
    if (a.sueltos)
        r.cambios.push_back("se quitan " + std::to_string(a.sueltos) +
                            " bytes sueltos del final, menos que un hueco entero");
    return r;
}

bool aplica_reparacion(int fd, const Analisis& a, const Reparacion& r) {
    // Entera o nada, con el diario del fichero si fd lo tiene.
    bool bien = bd_empieza(fd);
    // The plan must come from this same analysis: entries are compared one by one with those read
    // then, and only the different ones are written.
    for (int64_t k = 0; bien && k < (int64_t)r.indice.size(); k++)
        if (memcmp(&r.indice[(size_t)k], &a.entradas[(size_t)k], sizeof(BTree)) != 0)
            bien = bd_escribe_entrada(fd, a.S, k, r.indice[(size_t)k]);
    // Starting from the header that was read preserves its other fields; only the two counts
    // change.
    Header h = a.h;
    h.NRegistros = r.N;
    h.NRegTotal = r.T;
    bien = bien && bd_escribe(fd, &h, sizeof h, 0);
    // The file is cut after the entries and the header have been written, and before confirming,
    // so that the cut belongs to the same operation. The planned length comes from the whole slots
    // present, so it can only be equal or shorter.
    if (bien && a.longitud != r.longitud) bien = bd_acorta(fd, r.longitud);
    if (bien) return bd_confirma(fd);
    // Any failed step ends here, and the operation is cancelled instead of confirmed.
    bd_anula(fd);
    return false;
}
