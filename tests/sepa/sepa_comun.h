// Ayudas de las pruebas de las remesas: el esquema ISO con libxml2, los adeudos de un mensaje y
// las reglas de SEPA que el esquema no mira, escritas aparte del codigo que las cumple.
#pragma once
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstdarg>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sepa_prueba {

// Callback with the signature libxml2 uses for its error functions: dato must point to a live
// std::string. The text is added at the end, never replaced, so several calls build up one report.
inline void anota_error_xml(void* dato, const char* formato, ...) {
    char b[1024];
    va_list va;
    va_start(va, formato);
    // vsnprintf cuts a piece of more than 1023 bytes and still ends it with a null, so the append
    // below stays inside the buffer.
    vsnprintf(b, sizeof b, formato, va);
    va_end(va);
    *static_cast<std::string*>(dato) += b;
}

// "" si el mensaje cumple el esquema pain.008.001.02; si no, lo que dice libxml2.
inline std::string valida_esquema(const std::string& xml) {
    std::string errores;
    std::string xsd = std::string(SEPA_FIXTURES) + "/pain.008.001.02.xsd";
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(xsd.c_str());
    xmlSchemaPtr esquema = xmlSchemaParse(pc);
    // The parsed schema does not depend on its parser context, so the context can go before the
    // result is checked; this way it is also freed when the parse fails.
    xmlSchemaFreeParserCtxt(pc);
    if (!esquema) return "no se pudo leer el esquema " + xsd;
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(esquema);
    // Errors and warnings share the same callback and string, so a warning alone is enough to give
    // a result that is not "".
    xmlSchemaSetValidErrors(vc, anota_error_xml, anota_error_xml, &errores);
    xmlDocPtr doc = xmlReadMemory(xml.data(), (int)xml.size(), "remesa.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        // Malformed XML never reaches the validator, so the reason is set here; otherwise the
        // empty string would read as success.
        errores = "no es XML bien formado";
    } else if (xmlSchemaValidateDoc(vc, doc) != 0 && errores.empty()) {
        // The validator can return nonzero without having written a message. This text keeps ""
        // reserved for a message that validates.
        errores = "no cumple el esquema";
    }
    if (doc) xmlFreeDoc(doc);
    // The validation context refers to the schema, so it is freed first.
    xmlSchemaFreeValidCtxt(vc);
    xmlSchemaFree(esquema);
    return errores;
}

// One direct debit as raw text, with nothing converted, so that reglas_sepa can judge the exact
// form, such as an amount without two decimals.
struct Tx {
    std::string id, importe, moneda, mandato, firma, nombre, iban, concepto;
};

// What lee_mensaje takes out of a message and reglas_sepa then checks. If the XML cannot be
// parsed, bien stays false and the containers stay empty.
struct Leido {
    bool bien = false;
    // The keys carry no namespace prefix, as in "GrpHdr/MsgId". A path without a match is still
    // stored, with an empty vector.
    std::map<std::string, std::vector<std::string>> grupo; // camino desde GrpHdr o PmtInf
    std::vector<Tx> txs;
    std::vector<std::pair<std::string, std::string>> hojas; // cada elemento hoja y su texto
    // Gives the first value of a path, or "" if the path is unknown or has no nodes, so a missing
    // element and an empty one look the same here. Using find instead of [] lets it be const and
    // adds no keys.
    std::string uno(const std::string& camino) const {
        auto it = grupo.find(camino);
        return it == grupo.end() || it->second.empty() ? "" : it->second[0];
    }
};

// Returns the text of the nodes an XPath finds, elements or attributes alike. A relative
// expression starts at desde; an absolute one may pass nullptr. The context keeps desde as its
// current node afterwards.
inline std::vector<std::string> busca(xmlXPathContextPtr c, const char* xpath, xmlNodePtr desde) {
    std::vector<std::string> r;
    c->node = desde;
    xmlXPathObjectPtr o = xmlXPathEvalExpression(BAD_CAST xpath, c);
    // The object is null if the expression cannot be evaluated, and its node set may be null when
    // nothing matches; both cases give an empty vector.
    if (o && o->nodesetval)
        for (int i = 0; i < o->nodesetval->nodeNr; i++) {
            // libxml2 returns a newly allocated copy, which is freed once std::string has taken
            // its own.
            xmlChar* t = xmlNodeGetContent(o->nodesetval->nodeTab[i]);
            r.push_back(t ? (const char*)t : "");
            xmlFree(t);
        }
    // Frees the result and its node list, not the nodes, which still belong to the document.
    xmlXPathFreeObject(o);
    return r;
}

// Walks the tree depth first, so the leaves come out in document order. Attributes are not
// collected, which is why the currency is read separately in lee_mensaje.
inline void hojas_de(xmlNodePtr n, std::vector<std::pair<std::string, std::string>>& r) {
    for (xmlNodePtr h = n->children; h; h = h->next) {
        if (h->type != XML_ELEMENT_NODE) continue;
        // A leaf is an element with no child elements; text or comments inside it do not count
        // against it. An empty element is therefore a leaf with "" as its text.
        bool hoja = true;
        for (xmlNodePtr k = h->children; k; k = k->next)
            if (k->type == XML_ELEMENT_NODE) hoja = false;
        if (hoja) {
            xmlChar* t = xmlNodeGetContent(h);
            r.push_back({(const char*)h->name, t ? (const char*)t : ""});
            xmlFree(t);
        } else {
            hojas_de(h, r);
        }
    }
}

// Reads the message in three passes over one document: the fixed header paths, the debits and then
// the leaves. It does not validate: absent elements are left empty or marked for the later checks.
inline Leido lee_mensaje(const std::string& xml) {
    Leido l;
    xmlDocPtr doc = xmlReadMemory(xml.data(), (int)xml.size(), "remesa.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return l;
    xmlXPathContextPtr c = xmlXPathNewContext(doc);
    // XPath 1.0 has no default namespace: a name without a prefix would match nothing in this
    // message. Hence the "p" prefix in the expressions of this function.
    xmlXPathRegisterNs(c, BAD_CAST "p", BAD_CAST "urn:iso:std:iso:20022:tech:xsd:pain.008.001.02");
    const char* caminos[] = {"GrpHdr/MsgId",
                             "GrpHdr/NbOfTxs",
                             "GrpHdr/CtrlSum",
                             "GrpHdr/InitgPty/Nm",
                             "GrpHdr/InitgPty/Id/OrgId/Othr/Id",
                             "PmtInf/PmtInfId",
                             "PmtInf/NbOfTxs",
                             "PmtInf/CtrlSum",
                             "PmtInf/PmtTpInf/SeqTp",
                             "PmtInf/PmtTpInf/SvcLvl/Cd",
                             "PmtInf/PmtTpInf/LclInstrm/Cd",
                             "PmtInf/ReqdColltnDt",
                             "PmtInf/Cdtr/Nm",
                             "PmtInf/CdtrAcct/Id/IBAN",
                             "PmtInf/ChrgBr",
                             "PmtInf/CdtrSchmeId/Id/PrvtId/Othr/Id",
                             "PmtInf/CdtrSchmeId/Id/PrvtId/Othr/SchmeNm/Prtry"};
    for (const char* k : caminos) {
        std::string x = "/p:Document/p:CstmrDrctDbtInitn";
        std::string s = k;
        // Puts "p:" before each step of the path. For "GrpHdr/MsgId", i=0 and j=6 add "/p:GrpHdr",
        // then i=7 and j=12 add "/p:MsgId". At the last step j is the size, so i becomes 13 and
        // the loop ends.
        for (size_t i = 0, j; i <= s.size(); i = j + 1) {
            j = s.find('/', i);
            if (j == std::string::npos) j = s.size();
            x += "/p:" + s.substr(i, j - i);
        }
        l.grupo[k] = busca(c, x.c_str(), nullptr);
    }
    c->node = nullptr;
    xmlXPathObjectPtr o = xmlXPathEvalExpression(
        BAD_CAST "/p:Document/p:CstmrDrctDbtInitn/p:PmtInf/p:DrctDbtTxInf", c);
    if (o && o->nodesetval)
        for (int i = 0; i < o->nodesetval->nodeNr; i++) {
            xmlNodePtr n = o->nodesetval->nodeTab[i];
            // Looks inside this debit only, because the paths are relative to n. "(falta)" tells a
            // missing element from one that is present but empty.
            auto v = [&](const char* x) {
                std::vector<std::string> r = busca(c, x, n);
                return r.empty() ? std::string("(falta)") : r[0];
            };
            Tx t;
            t.id = v("p:PmtId/p:EndToEndId");
            t.importe = v("p:InstdAmt");
            t.moneda = v("p:InstdAmt/@Ccy");
            t.mandato = v("p:DrctDbtTx/p:MndtRltdInf/p:MndtId");
            t.firma = v("p:DrctDbtTx/p:MndtRltdInf/p:DtOfSgntr");
            t.nombre = v("p:Dbtr/p:Nm");
            t.iban = v("p:DbtrAcct/p:Id/p:IBAN");
            // The concept may be absent, so it becomes "" and not "(falta)".
            std::vector<std::string> u = busca(c, "p:RmtInf/p:Ustrd", n);
            t.concepto = u.empty() ? "" : u[0];
            l.txs.push_back(t);
        }
    xmlXPathFreeObject(o);
    hojas_de(xmlDocGetRootElement(doc), l.hojas);
    // The XPath context points into the document, so it is freed before it.
    xmlXPathFreeContext(c);
    xmlFreeDoc(doc);
    // Means that the XML was parsed and walked, not that the expected elements were there.
    l.bien = true;
    return l;
}

// El texto de las hojas bajo el primer elemento de ese nombre.
inline std::string busca_texto(const std::string& xml, const std::string& elemento) {
    size_t p = xml.find("<" + elemento + ">");
    size_t f = xml.find("</" + elemento + ">");
    if (p == std::string::npos || f == std::string::npos) return "";
    std::string r, t = xml.substr(p, f - p);
    bool dentro = false;
    for (char c : t) {
        if (c == '<')
            dentro = true;
        else if (c == '>')
            dentro = false;
        else if (!dentro && c != ' ' && c != '\n')
            r += c;
    }
    return r;
}

// Comprobaciones hechas a mano, sin las funciones del programa.
inline int resto97(const std::string& cifras_y_letras) {
    int r = 0;
    for (char ch : cifras_y_letras) {
        if (ch >= 'A' && ch <= 'Z')
            r = (r * 100 + (ch - 'A' + 10)) % 97;
        else
            r = (r * 10 + (ch - '0')) % 97;
    }
    return r;
}
inline bool iban_bueno(const std::string& iban) {
    // No country has an IBAN under 15 characters, and this also keeps the substr(4) below in
    // range.
    if (iban.size() < 15) return false;
    // The country and check digits move to the end, and the whole number must leave remainder 1.
    if (resto97(iban.substr(4) + iban.substr(0, 4)) != 1) return false;
    // The inner check digits below are particular to Spanish accounts; for other countries the
    // remainder is enough.
    if (iban.compare(0, 2, "ES") != 0) return true;
    if (iban.size() != 24) return false;
    const int p[10] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    // Weighted sum modulo 11 over ten digits. For bank and branch 21000418, "0021000418" adds up
    // to 95, which leaves 7, and 11-7 gives 4, the digit at position 12 of
    // ES9121000418450200051332. Results 11 and 10 become 0 and 1 to fit in one digit.
    auto dc = [&](const std::string& s) {
        int t = 0;
        for (int i = 0; i < 10; i++)
            t += (s[(size_t)i] - '0') * p[i];
        int d = 11 - t % 11;
        return d == 11 ? 0 : d == 10 ? 1 : d;
    };
    return dc("00" + iban.substr(4, 8)) == iban[12] - '0' && dc(iban.substr(14)) == iban[13] - '0';
}
// The three characters at positions 4 to 6 do not enter the calculation. For ES37000G12345674 the
// remainder of "G12345674ES00" is 61, and 98-61 gives the 37 at position 2.
inline bool identificador_bueno(const std::string& id) {
    if (id.size() < 8 || id.compare(0, 2, "ES") != 0) return false;
    int r = resto97(id.substr(7) + "ES00");
    char b[8];
    snprintf(b, sizeof b, "%02d", 98 - r);
    return id.substr(2, 2) == b;
}
// Explicit ranges do not depend on the locale. The bytes of an accented UTF-8 letter fail; an
// empty string passes.
inline bool caracteres_sepa(const std::string& s) {
    const std::string otros = "/-?:().,'+ ";
    for (char ch : s)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
              otros.find(ch) != std::string::npos))
            return false;
    return true;
}
// Testing for empty first is what allows front() and back() afterwards.
inline bool identificador_sepa(const std::string& s) {
    return !s.empty() && s.size() <= 35 && caracteres_sepa(s) && s.find(' ') == std::string::npos &&
           s.front() != '/' && s.back() != '/' && s.find("//") == std::string::npos;
}
// Centimos de un importe con dos decimales exactos; -1 si no lo es.
inline long long centimos(const std::string& s) {
    size_t p = s.find('.');
    if (p == std::string::npos || p == 0 || s.size() - p != 3) return -1;
    long long v = 0;
    for (size_t i = 0; i < s.size(); i++) {
        if (i == p) continue;
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// Lo que el mensaje incumple de las reglas de SEPA que el esquema no mira.
inline std::vector<std::string> reglas_sepa(const Leido& l) {
    std::vector<std::string> mal;
    auto falla = [&](const std::string& m) { mal.push_back(m); };
    for (const auto& h : l.hojas) {
        if (!caracteres_sepa(h.second)) falla(h.first + " fuera del juego SEPA: " + h.second);
        // size() counts bytes, which equal characters for text that passed the SEPA set check
        // above.
        if (h.first == "Nm" && h.second.size() > 70) falla("Nm de más de 70: " + h.second);
        if (h.first == "Ustrd" && h.second.size() > 140) falla("Ustrd de más de 140");
        if ((h.first == "MsgId" || h.first == "PmtInfId" || h.first == "EndToEndId" ||
             h.first == "MndtId") &&
            !identificador_sepa(h.second))
            falla(h.first + " no vale como identificador: " + h.second);
        if (h.first != "Nm" && h.first != "Ustrd" && h.second.find(' ') != std::string::npos)
            falla(h.first + " con blancos: " + h.second);
    }
    long long suma = 0;
    std::set<std::string> ids, mandatos;
    std::string cobro = l.uno("PmtInf/ReqdColltnDt");
    for (const Tx& t : l.txs) {
        long long c = centimos(t.importe);
        // The range runs from 0.01 to 999999999.99. The -1 of a badly written amount also falls
        // outside it.
        if (c < 1 || c > 99999999999LL) falla("importe sin dos decimales o fuera: " + t.importe);
        suma += c;
        if (t.moneda != "EUR") falla("moneda " + t.moneda);
        if (!ids.insert(t.id).second) falla("EndToEndId repetido: " + t.id);
        if (!mandatos.insert(t.mandato).second) falla("MndtId repetido: " + t.mandato);
        // Dates written year-month-day sort as text in calendar order. Signing on the day of
        // collection is accepted.
        if (t.firma > cobro) falla("firma " + t.firma + " tras el cobro " + cobro);
        if (!iban_bueno(t.iban)) falla("IBAN del deudor malo: " + t.iban);
    }
    // The debits come from the whole message, while uno gives the first block's total, so both
    // totals agree only when one payment block holds all the debits.
    for (const char* k : {"GrpHdr/CtrlSum", "PmtInf/CtrlSum"})
        if (centimos(l.uno(k)) != suma) falla(std::string(k) + " no es la suma: " + l.uno(k));
    for (const char* k : {"GrpHdr/NbOfTxs", "PmtInf/NbOfTxs"})
        if (l.uno(k) != std::to_string(l.txs.size())) falla(std::string(k) + " no es la cuenta");
    if (l.uno("GrpHdr/MsgId") == l.uno("PmtInf/PmtInfId")) falla("MsgId igual que PmtInfId");
    if (!iban_bueno(l.uno("PmtInf/CdtrAcct/Id/IBAN"))) falla("IBAN del acreedor malo");
    // Kept in a variable because the initiating party must carry the same identifier as the
    // creditor.
    std::string id = l.uno("PmtInf/CdtrSchmeId/Id/PrvtId/Othr/Id");
    if (!identificador_bueno(id)) falla("identificador del acreedor malo: " + id);
    if (l.uno("GrpHdr/InitgPty/Id/OrgId/Othr/Id") != id) falla("InitgPty sin el identificador");
    if (l.uno("PmtInf/PmtTpInf/SvcLvl/Cd") != "SEPA" ||
        l.uno("PmtInf/PmtTpInf/LclInstrm/Cd") != "CORE" || l.uno("PmtInf/ChrgBr") != "SLEV" ||
        l.uno("PmtInf/CdtrSchmeId/Id/PrvtId/Othr/SchmeNm/Prtry") != "SEPA")
        falla("no es un adeudo SEPA CORE");
    // Narrower than the schema, which also admits FNAL.
    std::string s = l.uno("PmtInf/PmtTpInf/SeqTp");
    if (s != "RCUR" && s != "FRST" && s != "OOFF") falla("secuencia " + s);
    return mal;
}

} // namespace sepa_prueba
