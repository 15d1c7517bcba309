// Listados, "Remesa de recibos": pide la fecha de cobro y el importe de cada recibo, escribe la
// remesa SEPA (remesa-AAAA-MM-DD.xml y su informe .txt) en el directorio de trabajo con los
// ajustes del acreedor de alumnos.conf, y dice lo que salio.
#include "ALUM_GST_REMESA.h"

#include <cstdio>
#include <string>
#include <vector>

#include "ALUMMM.h"
#include "ALUM_UTL.h"
#include "ALUM_UTL_FECHA.h"
#include "ALUM_UTL_LINEAS.h"
#include "dos_cp850.h"
#include "plataforma.h"
#include "sepa_ajustes.h"
#include "sepa_remesa.h"
#include "sepa_texto.h"

static const char TITULO[] = "Remesa de recibos";

// Dias desde 1970-01-01 a fecha AAAA-MM-DD (calendario gregoriano).
static std::string FechaDeDias(long z) {
    z += 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    long d = doy - (153 * mp + 2) / 5 + 1;
    long m = mp < 10 ? mp + 3 : mp - 9;
    long a = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char b[64];
    std::snprintf(b, sizeof b, "%04ld-%02ld-%02ld", a, m, d);
    return b;
}

// Pide un valor en la caja de dialogo, como la clave: dos lineas y el campo debajo. false con
// Esc (o sin memoria para la caja).
static bool PideEnCaja(const char* linea1, const char* linea2, char* buf, int lmax) {
    Optar(3, TITULO, linea1, linea2, (char*)0);
    if (!CajaPuesta()) return false;
    int r = InputCadenaG(buf, 0, lmax, Config.TxtBgN, Config.TxtFgN, 250, 268, 390, 290);
    Optar(3, (char*)0); // quita la caja
    return (r >> 8) == 0;
}

// Un mensaje con una primera linea y un texto en UTF-8 (los de la remesa) partido en la caja.
static void Mensaje(const char* primera, const std::string& utf8) {
    std::string t;
    utf8_a_cp850(utf8, t);
    if (!t.empty() && t[0] >= 'a' && t[0] <= 'z') t[0] -= 'a' - 'A';
    t += ".";
    std::string l[3];
    int n = LineasDeCaja(t, l, 3);
    Optar(0, TITULO, primera, n > 0 ? l[0].c_str() : nullptr, n > 1 ? l[1].c_str() : nullptr,
          n > 2 ? l[2].c_str() : nullptr, nullptr);
}

void RemesaRecibos(void) {
    if (dos_access("datos\\alum.dbf", 0) != 0) {
        Optar(0, TITULO, "No hay ninguna ficha:", "no hay recibos que pasar.", nullptr);
        return;
    }
    // Sin acreedor no se pregunta nada: se dice que poner en alumnos.conf.
    AjustesSepa a = ajustes_sepa;
    std::string motivo;
    if (a.nombre.empty() || a.nif.empty() || a.iban.empty()) {
        std::vector<std::string> f;
        if (a.nombre.empty()) f.push_back("nombre");
        if (a.nif.empty()) f.push_back("nif");
        if (a.iban.empty()) f.push_back("iban");
        std::string faltan = f[0];
        for (size_t i = 1; i < f.size(); i++)
            faltan += (i + 1 < f.size() ? ", " : f[i][0] == 'i' ? " e " : " y ") + f[i];
        Optar(0, TITULO, "Faltan los datos del acreedor.", "En alumnos.conf, en la",
              "secci\xA2n [acreedor], ponga:", faltan.c_str(), nullptr);
        return;
    }
    if (!sepa_comprueba_acreedor(a, motivo)) {
        Mensaje("Revise [acreedor] en alumnos.conf:", motivo);
        return;
    }

    // La fecha de cobro: por omision, dentro de una semana (el banco la quiere con tiempo).
    struct date hoy;
    getdate(&hoy);
    char iso_hoy[32];
    std::snprintf(iso_hoy, sizeof iso_hoy, "%04d-%02d-%02d", hoy.da_year, hoy.da_mon, hoy.da_day);
    long dias = 0;
    fecha_valida(iso_hoy, &dias);
    std::string cobro = FechaDeDias(dias + 7);
    char fecha[16];
    std::snprintf(fecha, sizeof fecha, "%s", FechaVista(cobro).c_str());
    for (;;) {
        if (!PideEnCaja("Fecha de cobro", "(DD-MM-AAAA):", fecha, 10)) return;
        if (FechaTecleada(fecha, cobro) > 0 && cobro >= iso_hoy) break;
        Optar(0, TITULO,
              "La fecha de cobro es un d\xA1"
              "a",
              "del calendario, hoy o despu\x82s,", "como DD-MM-AAAA.", nullptr);
    }
    // El importe: por omision, el de [remesa] en alumnos.conf.
    char importe[16] = "";
    if (a.importe > 0)
        std::snprintf(importe, sizeof importe, "%s", importe_texto(a.importe, ',').c_str());
    int64_t centimos = 0;
    for (;;) {
        if (!PideEnCaja("Importe de cada recibo", "(euros):", importe, 12)) return;
        if (importe_de(importe, centimos)) break;
        Optar(0, TITULO, "El importe es una cantidad", "de euros positiva con dos",
              "decimales como mucho (25,00).", nullptr);
    }

    std::string xml = "remesa-" + cobro + ".xml", txt = "remesa-" + cobro + ".txt";
    if (dos_access(xml.c_str(), 0) == 0 &&
        !Optar(1, TITULO, "Ya hay una remesa para el", FechaVista(cobro).c_str(),
               "en el directorio de trabajo.", "\xA8Sustituirla?", nullptr))
        return;

    PeticionRemesa p;
    p.salida = dos_ruta(xml.c_str(), true);
    p.fecha_cobro = cobro;
    p.importe = importe;
    // La fecha y la hora del programa (las del guion, sin ventana).
    struct time t;
    gettime(&t);
    char ahora[48];
    std::snprintf(ahora, sizeof ahora, "%sT%02d:%02d:%02d", iso_hoy, t.ti_hour, t.ti_min, t.ti_sec);
    p.hoy = iso_hoy;
    p.ahora = ahora;
    if (BAlum.AbrirReg("datos\\alum.dbf", 1337) != 0) Error(1, BAlum.cError);
    InformeRemesa r = remesa_escribe(BAlum, a, p);
    BAlum.CerrarReg();
    if (r.estado != 0) {
        Mensaje("No se ha escrito la remesa:", r.error);
        return;
    }
    std::string total;
    utf8_a_cp850("Recibos: " + std::to_string(r.recibos) + ", total " +
                     importe_texto(r.total, ',') + " EUR",
                 total);
    std::string fuera = r.fuera.empty()
                            ? std::string("Se cobran todas las fichas.")
                            : "Sin cobrar: " + std::to_string(r.fuera.size()) + " (ver el informe)";
    std::string informe = "Informe: " + txt;
    Optar(0, TITULO, xml.c_str(), total.c_str(), fuera.c_str(), informe.c_str(), nullptr);
    if (!r.aviso.empty()) Mensaje("Aviso:", r.aviso);
}
