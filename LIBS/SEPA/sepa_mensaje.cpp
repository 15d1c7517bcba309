// El texto XML de una remesa pain.008.001.02.
#include "sepa_mensaje.h"

#include "sepa_ajustes.h"

namespace {

// Los textos son del juego SEPA, pero el apostrofo y lo que no deberia estar se escapan igual.
std::string xml(const std::string& s) {
    // Escapes byte by byte. Bytes of multibyte UTF-8 characters are 0x80 or above, so they match
    // none of the five cases and pass through whole.
    std::string r;
    for (char c : s) {
        if (c == '&')
            r += "&amp;";
        else if (c == '<')
            r += "&lt;";
        else if (c == '>')
            r += "&gt;";
        else if (c == '\'')
            r += "&apos;";
        else if (c == '"')
            r += "&quot;";
        else
            r += c;
    }
    return r;
}

// Builds indented XML in t. Each abre needs its cierra in reverse order, because nivel is only a
// counter and the names are not checked against each other. With escribe left null nothing is
// handed out and the text just grows in t.
struct Escritor {
    std::string t;
    int nivel = 0;
    bool (*escribe)(void*, const char*, size_t) = nullptr;
    void* dato = nullptr;
    bool bien = true;
    // El tramo escrito hasta aqui a su destino, si lo hay y ya es grande (o al final).
    void vacia(bool final) {
        // Before the end, a piece goes out only once t holds 65536 bytes or more; with final set,
        // whatever is left goes out, however short.
        if (!escribe || (!final && t.size() < 64 * 1024)) return;
        // A failure sticks: bien never goes back to true, so escribe is not called again, while t
        // is still emptied to keep memory bounded.
        if (bien && !escribe(dato, t.data(), t.size())) bien = false;
        t.clear();
    }
    // Two blanks per level, so nivel 3 gives six.
    void sangra() { t.append((size_t)nivel * 2, ' '); }
    void abre(const char* e) {
        sangra();
        t += "<";
        t += e;
        t += ">\n";
        nivel++;
    }
    void cierra(const char* e) {
        nivel--;
        sangra();
        t += "</";
        t += e;
        t += ">\n";
    }
    // Only the value v is escaped. The element name and atributos go out as they are, so atributos
    // must be well-formed XML and begin with its own blank.
    void hoja(const char* e, const std::string& v, const char* atributos = "") {
        sangra();
        t += "<";
        t += e;
        t += atributos;
        t += ">";
        t += xml(v);
        t += "</";
        t += e;
        t += ">\n";
    }
    // Un camino de elementos con un valor al final: "Id/OrgId/Othr/Id".
    void camino(std::initializer_list<const char*> es, const std::string& v) {
        // The list needs at least one name, since the last one is read without a check. With
        // {"SvcLvl", "Cd"}, SvcLvl is opened, Cd becomes the leaf holding v, and then SvcLvl is
        // closed.
        auto it = es.begin();
        std::vector<const char*> abiertos;
        // Written as k + 1 < size because size() - 1 would wrap round on an unsigned zero.
        for (size_t k = 0; k + 1 < es.size(); k++, ++it) {
            abre(*it);
            abiertos.push_back(*it);
        }
        hoja(*it, v);
        // Closes from the innermost outwards. The test comes before the decrement, so the unsigned
        // index stops after reaching 0.
        for (size_t k = abiertos.size(); k-- > 0;)
            cierra(abiertos[k]);
    }
};

} // namespace

// Works in whole cents, so no rounding builds up. The same sum feeds CtrlSum in the message and
// the total in the report; an empty list gives 0.
int64_t mensaje_total(const Mensaje& m) {
    int64_t t = 0;
    for (const Adeudo& a : m.adeudos)
        t += a.centimos;
    return t;
}

namespace {

// Adapter that lets the piecewise writer fill a string: dato is the std::string itself. It has no
// failure to report, so mensaje_pain008 can ignore the result.
bool anade(void* dato, const char* p, size_t n) {
    static_cast<std::string*>(dato)->append(p, n);
    return true;
}

} // namespace

std::string mensaje_pain008(const Mensaje& m) {
    std::string r;
    // An estimate of about 900 bytes per debit to save reallocations, not a limit.
    r.reserve(1024 + m.adeudos.size() * 900);
    mensaje_pain008_por_tramos(m, anade, &r);
    return r;
}

bool mensaje_pain008_por_tramos(const Mensaje& m,
                                bool (*escribe)(void* dato, const char* p, size_t n), void* dato) {
    Escritor w;
    w.escribe = escribe;
    w.dato = dato;
    // Room for the 64 KiB threshold plus the debit that crosses it, so the buffer seldom has to
    // grow.
    w.t.reserve(80 * 1024);
    // Both are worked out before any text is written, because the headers come ahead of the
    // debits. GrpHdr and PmtInf carry the same figures since the message has a single payment
    // block.
    std::string n = std::to_string(m.adeudos.size()), total = importe_texto(mensaje_total(m));
    w.t += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    w.t += "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.008.001.02\">\n";
    // Document is written by hand because of its xmlns attribute, so the level is set by hand too,
    // and its closing tag is added the same way at the end.
    w.nivel = 1;
    w.abre("CstmrDrctDbtInitn");
    w.abre("GrpHdr");
    w.hoja("MsgId", m.id);
    w.hoja("CreDtTm", m.creado);
    w.hoja("NbOfTxs", n);
    w.hoja("CtrlSum", total);
    w.abre("InitgPty");
    w.hoja("Nm", m.acreedor);
    w.camino({"Id", "OrgId", "Othr", "Id"}, m.identificador);
    w.cierra("InitgPty");
    w.cierra("GrpHdr");

    // The schema fixes the order of the elements here and in each debit, so these calls cannot be
    // rearranged freely.
    w.abre("PmtInf");
    w.hoja("PmtInfId", m.id_pago);
    w.hoja("PmtMtd", "DD");
    w.hoja("NbOfTxs", n);
    w.hoja("CtrlSum", total);
    w.abre("PmtTpInf");
    w.camino({"SvcLvl", "Cd"}, "SEPA");
    w.camino({"LclInstrm", "Cd"}, "CORE");
    w.hoja("SeqTp", m.secuencia);
    w.cierra("PmtTpInf");
    w.hoja("ReqdColltnDt", m.fecha_cobro);
    w.camino({"Cdtr", "Nm"}, m.acreedor);
    w.camino({"CdtrAcct", "Id", "IBAN"}, m.iban);
    if (m.bic.empty())
        w.camino({"CdtrAgt", "FinInstnId", "Othr", "Id"}, "NOTPROVIDED");
    else
        w.camino({"CdtrAgt", "FinInstnId", "BIC"}, m.bic);
    w.hoja("ChrgBr", "SLEV");
    w.abre("CdtrSchmeId");
    w.abre("Id");
    w.abre("PrvtId");
    w.abre("Othr");
    w.hoja("Id", m.identificador);
    w.camino({"SchmeNm", "Prtry"}, "SEPA");
    w.cierra("Othr");
    w.cierra("PrvtId");
    w.cierra("Id");
    w.cierra("CdtrSchmeId");

    for (const Adeudo& a : m.adeudos) {
        w.abre("DrctDbtTxInf");
        w.camino({"PmtId", "EndToEndId"}, a.id);
        w.hoja("InstdAmt", importe_texto(a.centimos), " Ccy=\"EUR\"");
        w.abre("DrctDbtTx");
        w.abre("MndtRltdInf");
        w.hoja("MndtId", a.mandato);
        w.hoja("DtOfSgntr", a.fecha_firma);
        w.hoja("AmdmntInd", "false");
        w.cierra("MndtRltdInf");
        w.cierra("DrctDbtTx");
        if (a.bic.empty())
            w.camino({"DbtrAgt", "FinInstnId", "Othr", "Id"}, "NOTPROVIDED");
        else
            w.camino({"DbtrAgt", "FinInstnId", "BIC"}, a.bic);
        w.camino({"Dbtr", "Nm"}, a.nombre);
        w.camino({"DbtrAcct", "Id", "IBAN"}, a.iban);
        // Both branches are const strings that outlive the iteration, so the reference binds to
        // one of them without a copy.
        const std::string& concepto = a.concepto.empty() ? m.concepto : a.concepto;
        if (!concepto.empty()) w.camino({"RmtInf", "Ustrd"}, concepto);
        w.cierra("DrctDbtTxInf");
        // Checked once per debit, so a piece always ends on a whole debit and passes the threshold
        // by one debit at most.
        w.vacia(false);
        // Stops at the first failed write rather than formatting the remaining debits for nothing.
        if (!w.bien) return false;
    }
    w.cierra("PmtInf");
    w.cierra("CstmrDrctDbtInitn");
    w.t += "</Document>\n";
    // Sends the tail. A short message that never reached the threshold goes out here in one piece.
    w.vacia(true);
    return w.bien;
}
