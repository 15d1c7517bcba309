// alumnos-datos remesa y cuentas sobre un registro con cada caso: el mensaje valida contra el
// esquema ISO y cumple las reglas de SEPA; cada ficha valida se cobra una vez a su nombre y
// ninguna otra; los mandatos se dan una vez y se guardan; lo que queda fuera se dice.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "dos_cp850.h"
#include "dos_ficheros.h"
#include "herramienta.h"
#include "sepa_bloque.h"
#include "sepa_comun.h"

using namespace herramienta;
using namespace sepa_prueba;

namespace {

// Runs the alumnos-datos commands in a temporary directory and checks their exit status, messages
// and files. Most tests share casos(), a table that pairs each record with the outcome expected of
// it; fichas_de extracts the records, crea_registro writes them, and the results are matched back
// by position. The tests that run remesa or cuentas normally put this text in place with
// pon_ajustes before calling ejecuta. Several tests also read the registry before and after a
// command, to show what it left alone.
const char* const AJUSTES = "[papel]\n"
                            "tamano = A4\n"
                            "[acreedor]\n"
                            "nombre        = Asociación de Antiguos Alumnos «Colegio Ñandú»\n"
                            "nif           = G12345674\n"
                            "sufijo        = 000\n"
                            "identificador = ES37000G12345674\n"
                            "iban          = ES91 2100 0418 4502 0005 1332\n"
                            "bic           = CAIXESBB\n"
                            "[remesa]\n"
                            "concepto      = Cuota anual 2099 de la asociación (ñ y ç)\n"
                            "importe       = 25,00\n"
                            "secuencia     = RCUR\n"
                            "fecha_firma   = 2009-10-31\n";

// mkdir makes one level at a time, so config has to come before config/alumnos.
void pon_ajustes(const Dir& d, const std::string& texto) {
    mkdir((d / "config").c_str(), 0700);
    mkdir((d / "config/alumnos").c_str(), 0700);
    escribe(d / "config/alumnos/alumnos.conf", texto);
}

// The literals here are UTF-8 while the record fields hold CP850, so names pass through this
// before they reach ficha. The settings text is written as it is, in UTF-8.
std::string cp850(const std::string& utf8) {
    std::string r;
    utf8_a_cp850(utf8, r);
    return r;
}

// Sucursal takes the bank and Oficina the branch: 2100 and 418 give 2100 0418 in the IBAN. The
// number is a double because ten digits, such as 6000001234, do not fit in 32 bits.
AntiguosAlumnos con_cuenta(const char* nombre, const char* apellidos, int sucursal, int oficina,
                           int dc, double numero) {
    AntiguosAlumnos r = ficha(0, cp850(nombre).c_str(), cp850(apellidos).c_str());
    r.CC.Sucursal = (int16_t)sucursal;
    r.CC.Oficina = (int16_t)oficina;
    r.CC.DigControl = (int8_t)dc;
    r.CC.NumCuenta = numero;
    return r;
}

// A failed ASSERT leaves only this helper, and the calling test goes on with the record as it
// stands.
void pon_mandato(AntiguosAlumnos& r, const char* ref, const char* fecha) {
    BloqueAmpliacion b;
    b.mandato = ref;
    b.fecha_firma = fecha;
    ASSERT_TRUE(bloque_escribe(b, r.FuturaAmpliacion, sizeof r.FuturaAmpliacion));
}

// El registro de la prueba: posicion (desde 1), lo que tiene y lo que se espera de el.
struct Caso {
    AntiguosAlumnos ficha;
    const char* nombre_sepa; // Dbtr/Nm si se cobra; nulo si no
    // Read only when nombre_sepa is set. Each case fills either nombre_sepa and iban, or motivo,
    // never both.
    const char* iban;
    const char* motivo; // si no se cobra
};

// The order is part of the data. Positions 13 and 14 appear in the expected reasons, another test
// looks for records 9 and 15 by number, and the damaged block must stay last. New cases put in the
// middle mean changing all of those.
std::vector<Caso> casos() {
    std::vector<Caso> v;
    v.push_back({con_cuenta("María José", "Núñez Ibáñez", 2100, 418, 45, 200051332),
                 "Maria Jose Nunez Ibanez", "ES9121000418450200051332", nullptr});
    v.push_back({con_cuenta("Juan", "Pérez", 0, 0, 0, 0), nullptr, nullptr, "sin cuenta"});
    v.push_back({con_cuenta("Ana", "López", 2100, 418, 46, 200051332), nullptr, nullptr,
                 "DC incorrecto (debería ser 45)"});
    v.push_back({con_cuenta("Luis", "Gómez", 418, 2100, 45, 200051332), nullptr, nullptr,
                 "entidad y oficina cambiadas"});
    // 127 is the largest value an int8_t holds and lies beyond two digits, so it is out of range
    // rather than a wrong DC.
    v.push_back(
        {con_cuenta("Eva", "Ruiz", 2100, 418, 127, 200051332), nullptr, nullptr, "fuera de rango"});
    // The account itself is good, and cuentas lists it as valid; only the remittance leaves it
    // out, for want of a debtor name.
    v.push_back({con_cuenta("", "", 182, 2370, 44, 201234567), nullptr, nullptr, "sin nombre"});
    // Hermanos con la misma cuenta: cada uno con su mandato.
    v.push_back({con_cuenta("François", "Müller Çelik", 2038, 1234, 64, 6000001234.0),
                 "Francois Muller Celik", "ES1820381234646000001234", nullptr});
    v.push_back({con_cuenta("Zoë", "Müller Çelik", 2038, 1234, 64, 6000001234.0),
                 "Zoe Muller Celik", "ES1820381234646000001234", nullptr});
    // Short numbers are padded with zeros: 81, 200, 25 and 1 become 0081 0200 25 0000000001. Its
    // mandate date differs from fecha_firma in the settings, so the test can tell which of the two
    // was used.
    Caso antiguo{con_cuenta("Ángel", "Castaño", 81, 200, 25, 1), "Angel Castano",
                 "ES2000810200250000000001", nullptr};
    pon_mandato(antiguo.ficha, "ANTIGUO-0009", "2015-06-01");
    v.push_back(antiguo);
    // One zero part is enough to count as no account: here the bank, in the next record the
    // number.
    v.push_back({con_cuenta("Rosa", "Díaz", 0, 418, 0, 200051332), nullptr, nullptr, "sin cuenta"});
    v.push_back({con_cuenta("Pedro", "Sanz", 2100, 418, 40, 0), nullptr, nullptr, "sin cuenta"});
    // From here on the accounts are valid and it is the mandate that keeps the record out. This
    // one is signed on 2099-12-31, after the collection date of 2099-01-15.
    Caso tarde{con_cuenta("Carmen", "Vidal", 49, 1500, 1, 512345678), nullptr, nullptr,
               "el mandato se firmó el 2099-12-31, después del cobro"};
    pon_mandato(tarde.ficha, "TARDE-1", "2099-12-31");
    v.push_back(tarde);
    Caso d1{con_cuenta("Pilar", "Soto", 49, 1500, 1, 512345678), nullptr, nullptr,
            "la referencia de mandato DOBLE-1 está también en la ficha 14"};
    // Both holders of a repeated reference are left out, and each reason names the position of the
    // other.
    Caso d2{con_cuenta("Tomás", "Soto", 49, 1500, 1, 512345678), nullptr, nullptr,
            "la referencia de mandato DOBLE-1 está también en la ficha 13"};
    pon_mandato(d1.ficha, "DOBLE-1", "2010-01-01");
    pon_mandato(d2.ficha, "DOBLE-1", "2010-01-01");
    v.push_back(d1);
    v.push_back(d2);
    Caso roto{con_cuenta("Marta", "Gil", 49, 1500, 1, 512345678), nullptr, nullptr,
              "datos del mandato dañados"};
    pon_mandato(roto.ficha, "ROTO-1", "2010-01-01");
    // Flips one bit of the block already written, so it has to come after pon_mandato.
    roto.ficha.FuturaAmpliacion[7] ^= 1;
    v.push_back(roto);
    return v;
}

std::vector<AntiguosAlumnos> fichas_de(const std::vector<Caso>& v) {
    std::vector<AntiguosAlumnos> f;
    for (const Caso& c : v)
        f.push_back(c.ficha);
    return f;
}

std::vector<std::string> ficheros(const Dir& d) {
    std::vector<std::string> r;
    std::string orden = "ls -A '" + d.ruta + "' > '" + d.ruta + "/.lista'";
    if (std::system(orden.c_str()) != 0) return r;
    std::stringstream ss(lee(d / ".lista"));
    for (std::string l; std::getline(ss, l);)
        if (l != ".lista" && l != "config" && l != ".cerrojo") r.push_back(l);
    unlink((d / ".lista").c_str());
    return r;
}

TEST(Remesa, CadaFichaValidaUnaVezASuNombreYLasDemasDichas) {
    Dir d;
    pon_ajustes(d, AJUSTES);
    std::vector<Caso> v = casos();
    crea_registro(d, "alum.dbf", fichas_de(v));
    Resultado r = ejecuta(d, "remesa alum.dbf -o REMESA.xml --fecha 2099-01-15");
    ASSERT_EQ(0, r.estado) << r.errores << r.salida;
    std::string xml = lee(d / "REMESA.xml");
    EXPECT_EQ("", valida_esquema(xml));
    Leido l = lee_mensaje(xml);
    ASSERT_TRUE(l.bien);
    std::vector<std::string> mal = reglas_sepa(l);
    EXPECT_TRUE(mal.empty()) << ::testing::PrintToString(mal);
    EXPECT_EQ("ES37000G12345674", l.uno("GrpHdr/InitgPty/Id/OrgId/Othr/Id"));
    // Accents and ñ are reduced to plain letters and the «» marks are dropped, while the settings
    // keep the original text.
    EXPECT_EQ("Asociacion de Antiguos Alumnos Colegio Nandu", l.uno("PmtInf/Cdtr/Nm"));
    EXPECT_EQ("2099-01-15", l.uno("PmtInf/ReqdColltnDt"));
    EXPECT_EQ("RCUR", l.uno("PmtInf/PmtTpInf/SeqTp"));

    // Cobertura: justo las fichas validas, una vez cada una, con su nombre y su cuenta.
    std::multiset<std::string> esperados, cobrados;
    // A multiset keeps repeats, so a record charged twice would make the two sides differ.
    for (const Caso& c : v)
        if (c.nombre_sepa) esperados.insert(std::string(c.nombre_sepa) + " " + c.iban);
    for (const Tx& t : l.txs) {
        cobrados.insert(t.nombre + " " + t.iban);
        EXPECT_EQ("25.00", t.importe);
        EXPECT_EQ("Cuota anual 2099 de la asociacion (n y c)", t.concepto);
    }
    EXPECT_EQ(esperados, cobrados);

    // Los mandatos: el que habia, con su fecha; los nuevos, guardados en su ficha con la fecha
    // de los ajustes; los hermanos, cada uno el suyo.
    std::vector<AntiguosAlumnos> despues = lee_registro(d, "alum.dbf");
    // The loop below indexes despues with the positions of v, so the sizes must agree before going
    // on.
    ASSERT_EQ(v.size(), despues.size());
    std::map<std::string, std::string> mandato_de; // nombre -> mandato del mensaje
    for (const Tx& t : l.txs) {
        mandato_de[t.nombre] = t.mandato;
        // Only Angel had a mandate beforehand and keeps its date; the new ones take fecha_firma
        // from the settings.
        EXPECT_EQ(t.nombre == "Angel Castano" ? "2015-06-01" : "2009-10-31", t.firma);
    }
    EXPECT_EQ("ANTIGUO-0009", mandato_de["Angel Castano"]);
    // The two share an IBAN, so a reference derived from the account alone would fail here.
    EXPECT_NE(mandato_de["Francois Muller Celik"], mandato_de["Zoe Muller Celik"]);
    for (size_t k = 0; k < v.size(); k++) {
        BloqueAmpliacion b;
        if (v[k].nombre_sepa) {
            // The reference stored in the record must be the very one sent in the message, or the
            // next remittance would use a different one.
            ASSERT_EQ(BLOQUE_BUENO, bloque_lee(despues[k].FuturaAmpliacion, BLOQUE_ZONA, b)) << k;
            EXPECT_EQ(mandato_de[v[k].nombre_sepa], b.mandato) << k;
        }
        // Fuera de su bloque, ninguna ficha cambia; las que no se cobran, nada.
        size_t hasta = v[k].nombre_sepa ? offsetof(AntiguosAlumnos, FuturaAmpliacion)
                                        : sizeof(AntiguosAlumnos);
        // For a charged record the comparison stops where FuturaAmpliacion begins, because the new
        // mandate is written there.
        EXPECT_EQ(0, memcmp(&v[k].ficha, &despues[k], hasta)) << k;
    }

    // Lo que queda fuera, con su motivo, en la salida y en REMESA.txt.
    std::string txt = lee(d / "REMESA.txt");
    // Position 0 means that the output begins with the whole text of REMESA.txt.
    EXPECT_EQ(0u, r.salida.find(txt));
    for (size_t k = 0; k < v.size(); k++) {
        if (!v[k].motivo) continue;
        char pos[32];
        // The position is right-aligned in six columns and followed by two blanks, so index 2
        // gives five blanks, a 3 and two blanks. The search starts at the heading and asks for a
        // newline first, so it only matches the start of a line in that list.
        snprintf(pos, sizeof pos, "%6zu  ", k + 1);
        ASSERT_NE(std::string::npos, txt.find("Fichas que no se cobran: 11")) << txt;
        size_t p = txt.find(std::string("\n") + pos, txt.find("Fichas que no se cobran"));
        ASSERT_NE(std::string::npos, p) << k;
        // p is the newline before the row, so the text runs from p + 1 up to the next newline.
        std::string linea = txt.substr(p + 1, txt.find('\n', p + 1) - p - 1);
        EXPECT_NE(std::string::npos, linea.find(v[k].motivo)) << linea;
    }
    // Four records at 25,00 make 100,00. Three of them get a new mandate, since Angel already had
    // his.
    EXPECT_NE(std::string::npos, txt.find("Recibos: 4, total 100,00 EUR")) << txt;
    EXPECT_NE(std::string::npos, txt.find("Mandatos nuevos, guardados en sus fichas: 3")) << txt;
    // Nada de paso queda junto a la remesa.
    std::vector<std::string> hay = ficheros(d), quedan = {"REMESA.txt", "REMESA.xml", "alum.dbf"};
    // The order of ls depends on the locale; sorting by bytes puts the capitals first, as in
    // quedan.
    std::sort(hay.begin(), hay.end());
    EXPECT_EQ(quedan, hay);
}

// Los mandatos son estables: otra remesa usa los mismos y solo una ficha nueva recibe uno, que
// no es ninguno de los dados.
TEST(Remesa, LosMandatosNoCambianNiSeRepiten) {
    Dir d;
    pon_ajustes(d, AJUSTES);
    std::vector<Caso> v = casos();
    crea_registro(d, "alum.dbf", fichas_de(v));
    ASSERT_EQ(0, ejecuta(d, "remesa alum.dbf -o primera.xml --fecha 2099-01-15").estado);
    Leido a = lee_mensaje(lee(d / "primera.xml"));
    // Una ficha nueva, al principio (las posiciones cambian).
    std::vector<AntiguosAlumnos> fichas = lee_registro(d, "alum.dbf");
    // Every old record moves down one place, so a reference tied to the position would change. The
    // new record also has the same account as María José, so the account cannot decide the
    // reference either. The list was read after the first remittance and so carries the mandates
    // it stored.
    fichas.insert(fichas.begin(), con_cuenta("Nuevo", "Socio", 2100, 418, 45, 200051332));
    unlink((d / "alum.dbf").c_str());
    crea_registro(d, "alum.dbf", fichas);
    // The options take the place of the amount, sequence and concept in the settings, and 12,5 is
    // read as 12.50.
    Resultado r = ejecuta(d, "remesa alum.dbf -o segunda.xml --fecha 2099-02-15 --importe 12,5 "
                             "--secuencia OOFF --concepto 'Excursión'");
    ASSERT_EQ(0, r.estado) << r.errores;
    std::string xml = lee(d / "segunda.xml");
    EXPECT_EQ("", valida_esquema(xml));
    Leido b = lee_mensaje(xml);
    EXPECT_TRUE(reglas_sepa(b).empty());
    EXPECT_EQ("OOFF", b.uno("PmtInf/PmtTpInf/SeqTp"));
    // Five receipts of 12.50: the four from before and the new record.
    EXPECT_EQ("62.50", b.uno("GrpHdr/CtrlSum"));
    EXPECT_NE(a.uno("GrpHdr/MsgId"), b.uno("GrpHdr/MsgId"));
    std::map<std::string, std::string> antes;
    std::set<std::string> dados;
    for (const Tx& t : a.txs) {
        antes[t.nombre] = t.mandato;
        dados.insert(t.mandato);
    }
    ASSERT_EQ(5u, b.txs.size());
    for (const Tx& t : b.txs) {
        EXPECT_EQ("12.50", t.importe);
        EXPECT_EQ("Excursion", t.concepto);
        // The new reference must not be among those given out in the first message, while everyone
        // else keeps theirs.
        if (t.nombre == "Nuevo Socio")
            EXPECT_EQ(0u, dados.count(t.mandato)) << t.mandato;
        else
            EXPECT_EQ(antes[t.nombre], t.mandato) << t.nombre;
    }
    EXPECT_NE(std::string::npos, r.salida.find("Mandatos nuevos, guardados en sus fichas: 1"));
}

// Lo que no deja escribir una remesa sale con 2, sin ningun fichero nuevo y sin tocar el
// registro.
TEST(Remesa, AjustesPeticionesYRegistrosQueNoValenNoEscribenNada) {
    std::string sin_remesa = AJUSTES;
    // Cuts from [remesa] to the end, which removes just that section because it is the last one.
    sin_remesa.resize(sin_remesa.find("[remesa]"));
    // Replaces the whole line of a key. The newline before it and the blank after it keep the
    // search from matching inside a value or a longer key, so the key must be in AJUSTES and not
    // on its first line.
    auto cambia = [](const std::string& clave, const std::string& valor) {
        std::string t = AJUSTES;
        size_t p = t.find("\n" + clave + " ");
        size_t f = t.find('\n', p + 1);
        return t.substr(0, p + 1) + clave + " = " + valor + t.substr(f);
    };
    struct {
        std::string ajustes, opciones, dice;
    } casos_malos[] = {
        {"", "--fecha 2099-01-15", "faltan en la sección [acreedor]"},
        {"[papel]\ntamano = A4\n", "--fecha 2099-01-15", "faltan en la sección [acreedor]"},
        {cambia("nif", "G12345675"), "--fecha 2099-01-15", "NIF"},
        {cambia("identificador", "ES38000G12345674"), "--fecha 2099-01-15", "control"},
        {cambia("identificador", "ES77000B85626240"), "--fecha 2099-01-15",
         "no es el del NIF G12345674"},
        {cambia("iban", "ES92 2100 0418 4502 0005 1332"), "--fecha 2099-01-15", "IBAN"},
        {cambia("iban", "ES91 2100 0418 4602 0005 1332"), "--fecha 2099-01-15", "IBAN"},
        {cambia("nombre", "¿¡@#«»"), "--fecha 2099-01-15", "vacío"},
        {AJUSTES, "--fecha 2000-01-01", "ya ha pasado"},
        {AJUSTES, "--fecha 2099-02-30", "no es una fecha"},
        {AJUSTES, "--fecha mañana", "no es una fecha"},
        {AJUSTES, "--fecha 2099-01-15 --importe 0", "importe"},
        {AJUSTES, "--fecha 2099-01-15 --importe -5", "importe"},
        {AJUSTES, "--fecha 2099-01-15 --importe 1,234", "importe"},
        {AJUSTES, "--fecha 2099-01-15 --importe 25€", "importe"},
        {AJUSTES, "--fecha 2099-01-15 --importe 1.000,00", "importe"},
        {sin_remesa, "--fecha 2099-01-15", "falta el importe"},
        {AJUSTES, "--fecha 2099-01-15 --secuencia FNAL", "secuencia"},
        {AJUSTES, "--fecha 2099-01-15 --concepto '@@@'", "concepto"},
    };
    std::vector<AntiguosAlumnos> fichas = fichas_de(casos());
    for (const auto& c : casos_malos) {
        // Each case has its own directory, so a file left by one cannot hide or cause a failure in
        // another.
        Dir d;
        // An empty text means no settings file at all, which is not the same case as a file
        // without [acreedor].
        if (!c.ajustes.empty()) pon_ajustes(d, c.ajustes);
        crea_registro(d, "alum.dbf", fichas);
        std::string antes = lee(d / "alum.dbf");
        Resultado r = ejecuta(d, "remesa alum.dbf -o REMESA.xml " + c.opciones);
        EXPECT_EQ(2, r.estado) << c.opciones << "\n" << c.ajustes;
        EXPECT_NE(std::string::npos, r.errores.find(c.dice)) << c.dice << ": " << r.errores;
        EXPECT_EQ(antes, lee(d / "alum.dbf")) << c.opciones;
        EXPECT_EQ(std::vector<std::string>{"alum.dbf"}, ficheros(d)) << c.opciones;
    }
    // Ninguna ficha que se pueda cobrar: se dice por que, y nada escrito.
    Dir d;
    pon_ajustes(d, AJUSTES);
    std::vector<Caso> v = casos();
    std::vector<AntiguosAlumnos> malas;
    // Keeps only the records with an expected reason, so nothing is left to charge.
    for (const Caso& c : v)
        if (!c.nombre_sepa) malas.push_back(c.ficha);
    crea_registro(d, "alum.dbf", malas);
    std::string antes = lee(d / "alum.dbf");
    Resultado r = ejecuta(d, "remesa alum.dbf -o REMESA.xml --fecha 2099-01-15");
    EXPECT_EQ(2, r.estado);
    // The refusal goes to the error output, while the reason for each record still goes to the
    // normal output.
    EXPECT_NE(std::string::npos, r.errores.find("ninguna ficha se puede cobrar"));
    EXPECT_NE(std::string::npos, r.salida.find("DC incorrecto (debería ser 45)"));
    EXPECT_EQ(antes, lee(d / "alum.dbf"));
    EXPECT_EQ(std::vector<std::string>{"alum.dbf"}, ficheros(d));
}

// La remesa se escribe como toda salida: nunca por un enlace, nunca encima del registro, nunca
// con el programa en marcha; y sin remesa no se guarda ningun mandato.
TEST(Remesa, SalidasSegurasYCerrojo) {
    Dir d;
    pon_ajustes(d, AJUSTES);
    crea_registro(d, "alum.dbf", fichas_de(casos()));
    std::string antes = lee(d / "alum.dbf");
    escribe(d / "otro.xml", "de otro");
    // The target is relative, so it resolves to the otro.xml beside the link. If the link were
    // followed, the text of that file would change.
    ASSERT_EQ(0, symlink("otro.xml", (d / "enlace.xml").c_str()));
    Resultado r = ejecuta(d, "remesa alum.dbf -o enlace.xml --fecha 2099-01-15");
    EXPECT_EQ(2, r.estado);
    EXPECT_NE(std::string::npos, r.errores.find("enlace")) << r.errores;
    EXPECT_EQ("de otro", lee(d / "otro.xml"));
    EXPECT_EQ(antes, lee(d / "alum.dbf"));
    r = ejecuta(d, "remesa alum.dbf -o alum.dbf --fecha 2099-01-15");
    EXPECT_EQ(2, r.estado);
    EXPECT_EQ(antes, lee(d / "alum.dbf"));
    // Con el cerrojo del directorio en otras manos: 3 y nada escrito.
    Cerrojo c;
    DuenoCerrojo dueno;
    // The test itself holds the lock while ejecuta runs the command, which must then give up with
    // 3 instead of 2.
    ASSERT_EQ(CERROJO_TOMADO, dos_cerrojo_datos(d.ruta, "prueba", c, dueno));
    r = ejecuta(d, "remesa alum.dbf -o REMESA.xml --fecha 2099-01-15");
    EXPECT_EQ(3, r.estado) << r.errores;
    // Released before the last remittance, which would otherwise end with 3 too.
    sis_suelta_cerrojo(c);
    EXPECT_FALSE(existe(d / "REMESA.xml"));
    EXPECT_EQ(antes, lee(d / "alum.dbf"));
    // Una remesa que ya estaba se sustituye entera.
    escribe(d / "REMESA.xml", "vieja");
    ASSERT_EQ(0, ejecuta(d, "remesa alum.dbf -o REMESA.xml --fecha 2099-01-15").estado);
    // Any remains of the old text before or after the message would make it fail the schema.
    EXPECT_EQ("", valida_esquema(lee(d / "REMESA.xml")));
}

TEST(Cuentas, EstadoDeCadaFichaYElOrdenAutomatico) {
    Dir d;
    pon_ajustes(d, AJUSTES);
    std::vector<Caso> v = casos();
    crea_registro(d, "alum.dbf", fichas_de(v));
    std::string antes = lee(d / "alum.dbf");
    Resultado r = ejecuta(d, "cuentas alum.dbf");
    ASSERT_EQ(0, r.estado) << r.errores;
    EXPECT_NE(std::string::npos, r.salida.find("orden_ccc = sucursal-oficina"));
    std::stringstream ss(r.salida);
    std::vector<std::string> lineas;
    for (std::string l; std::getline(ss, l);)
        lineas.push_back(l);
    // One line per record, plus the order line at the start and the totals at the end: 15 + 2 =
    // 17.
    ASSERT_EQ(v.size() + 2, lineas.size()) << r.salida;
    // Covers the first eleven records; the other four have valid accounts and show up in the
    // totals. Record 6 is valid here although the remittance leaves it out.
    const char* const estados[] = {"válida    ES91 2100 0418 4502 0005 1332",
                                   "sin cuenta",
                                   "DC incorrecto (debería ser 45)",
                                   "entidad y oficina cambiadas",
                                   "fuera de rango",
                                   "válida    ES80 0182 2370 4402 0123 4567",
                                   "válida    ES18 2038 1234 6460 0000 1234",
                                   "válida    ES18 2038 1234 6460 0000 1234",
                                   "válida    ES20 0081 0200 2500 0000 0001",
                                   "sin cuenta",
                                   "sin cuenta"};
    for (size_t k = 0; k < sizeof estados / sizeof estados[0]; k++)
        EXPECT_NE(std::string::npos, lineas[k + 1].find(estados[k])) << lineas[k + 1];
    // The listing keeps the accents that the message loses.
    EXPECT_NE(std::string::npos, lineas[1].find("María José Núñez Ibáñez"));
    // The totals add up to the 15 records: 9 + 3 + 1 + 1 + 1. The nine valid ones are the four
    // that are charged, the one without a name and the four with a mandate problem.
    EXPECT_NE(std::string::npos,
              lineas.back().find("Válidas: 9; sin cuenta: 3; DC incorrecto: 1; entidad y "
                                 "oficina cambiadas: 1; fuera de rango: 1"))
        << lineas.back();
    EXPECT_EQ(antes, lee(d / "alum.dbf"));

    // auto: un registro con la mayoria al reves toma oficina-sucursal y lo dice.
    std::vector<AntiguosAlumnos> alreves;
    // Three accounts are valid only with the parts the other way round and one only in the usual
    // order. With 3 against 1, auto takes oficina-sucursal, and the single account then counts as
    // swapped.
    for (int k = 0; k < 3; k++)
        alreves.push_back(con_cuenta("X", "Y", 418, 2100, 45, 200051332));
    alreves.push_back(con_cuenta("Z", "W", 2100, 418, 45, 200051332));
    Dir e;
    // The added line falls under [remesa] because that section closes AJUSTES.
    pon_ajustes(e, std::string(AJUSTES) + "orden_ccc = auto\n");
    crea_registro(e, "alum.dbf", alreves);
    r = ejecuta(e, "cuentas alum.dbf");
    ASSERT_EQ(0, r.estado) << r.errores;
    EXPECT_NE(std::string::npos, r.salida.find("orden_ccc = auto: oficina-sucursal (3 cuentas "
                                               "válidas, frente a 1 en sucursal-oficina)"))
        << r.salida;
    EXPECT_NE(std::string::npos, r.salida.find("Válidas: 3; sin cuenta: 0; DC incorrecto: 0; "
                                               "entidad y oficina cambiadas: 1"))
        << r.salida;
}

// verifica dice la ficha con el bloque danado (y sale con 1); exporta sigue; el CSV lleva y
// trae el mandato, y uno malo no se importa.
TEST(Remesa, BloqueDanadoEnVerificaYMandatosEnElCsv) {
    Dir d;
    std::vector<Caso> v = casos();
    crea_registro(d, "alum.dbf", fichas_de(v));
    Resultado r = ejecuta(d, "verifica alum.dbf");
    EXPECT_EQ(1, r.estado);
    EXPECT_NE(std::string::npos, r.salida.find("la ficha 15 (Marta Gil) tiene los datos ampliados"))
        << r.salida;
    // Record 9 has a mandate in a good block, so verifica must not mention it.
    EXPECT_EQ(std::string::npos, r.salida.find("ficha 9 ")) << r.salida;
    r = ejecuta(d, "exporta alum.dbf -o fichas.csv");
    ASSERT_EQ(0, r.estado) << r.errores;
    std::string csv = lee(d / "fichas.csv");
    // The reference and its date are the last two columns, and the lines end in CRLF.
    EXPECT_NE(std::string::npos, csv.find(",ANTIGUO-0009,2015-06-01\r\n"));
    ASSERT_EQ(0, ejecuta(d, "importa fichas.csv copia.dbf").estado);
    std::vector<AntiguosAlumnos> copia = lee_registro(d, "copia.dbf");
    ASSERT_EQ(v.size(), copia.size());
    // Stops one short of the end because the last record is the damaged one, which cannot come
    // back identical.
    for (size_t k = 0; k + 1 < v.size(); k++) // el danado vuelve sin bloque
        EXPECT_EQ(0, memcmp(&v[k].ficha, &copia[k], sizeof(AntiguosAlumnos))) << k;
    BloqueAmpliacion b;
    EXPECT_EQ(BLOQUE_NINGUNO, bloque_lee(copia.back().FuturaAmpliacion, BLOQUE_ZONA, b));
    escribe(d / "malo.csv", "Nombre,Mandato,FechaMandato\r\nA,CON BLANCO,\r\nB,M1,2021-02-29\r\n");
    r = ejecuta(d, "importa malo.csv malo.dbf");
    EXPECT_EQ(1, r.estado);
    // Both errors must come out of the same run, so the import cannot stop at the first one.
    EXPECT_NE(std::string::npos, r.errores.find("línea 2, columna Mandato")) << r.errores;
    EXPECT_NE(std::string::npos, r.errores.find("línea 3, columna FechaMandato")) << r.errores;
}

} // namespace
