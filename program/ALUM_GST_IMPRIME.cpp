// Listados impresos del registro: lista de nombres, lista de cuentas y la ficha de un alumno,
// a la impresora o al fichero de salida de la configuracion.
#include <cstdio>
#include <cstring>
#include <string>

#include "ALUMMM.h"
#include "ALUM_GST.h"
#include "ALUM_UTL.h"
#include "plataforma.h"

// Writes student records as fixed-width text to stdprn or to a file, as SalidaAFichero decides
// before any output. The lists walk all the records through the shared SAlum, one line each, and
// then reload the one that was current; the card prints SAlum as it stands, so it must already
// hold the current record. A file from AbreSalidaImpresion is closed by the listing that opened
// it, while stdprn is only flushed and stays open for later jobs. Printer readiness is bit 0x80 of
// the BIOS status, so the result is 128 or 0, not 1.
int Comprueba_Impresora(void) {
    return biosprint(2, 0, 0) & 0x80;
}

// Fichero de salida en modo texto del DOS (cada '\n' sale como CR LF), o en PDF si se llama
// *.pdf; nulo si no se puede crear, o si el nombre no vale (con su aviso).
FILE* AbreSalidaImpresion(void) {
    char nombre[sizeof Config.Impresora.PrintTo + 1];
    size_t l = strnlen(Config.Impresora.PrintTo, sizeof Config.Impresora.PrintTo);
    std::memcpy(nombre, Config.Impresora.PrintTo, l);
    nombre[l] = 0;
    int clase = ClaseSalidaImpresion(nombre);
    if (clase != SALIDA_FICHERO) {
        AvisoSalidaImpresion(clase, nombre);
        return nullptr;
    }
    ProtegeFicherosPrograma();
    return fichero_impresion(nombre);
}

int PreguntaPreparaImpresora(void) {
    return Optar(1, "\xAD Prepare la impresora !", "Prepare y encienda la",
                 "impresora, y pulse ACEPTAR", "cuando este lista...", (char*)0);
}

void ImprimeCabeceraAlum(char como, FILE* file_out) {
    // The literal is split after \x82 because the f that follows is a hexadecimal digit and would
    // be taken as part of the escape. Any value of como other than 1 or 3 prints nothing, not even
    // the rule.
    if (como == 1)
        fputs("Nombre y Apellidos               Direcci\xA2n                      Tel\x82"
              "fono\n\r",
              file_out);
    else if (como == 3)
        fputs("Sucursal  Ofic. DC. Num Cuenta   Nombre, Apellidos\n\r", file_out);
    else
        return;
    fputs("------------------------------------------------------------------------\n\r", file_out);
}

// Un numero del registro en curso como lo escriben los listados (un double enorme de un fichero
// danado da trescientas cifras: caben).
static std::string Impreso(int campo, long posicion = 0) {
    char b[512];
    const CampoAlum& c = CAMPOS_ALUM[campo];
    alum_formatea(c, SAlum, posicion, c.impreso, b, sizeof b);
    return b;
}

// Linea de un registro en la lista de nombres o en la de cuentas.
static void ImprimeLineaAlum(char como, FILE* f) {
    TextoCampo a, b;
    if (como == 1) {
        std::string nombre = TextoSeguro(a, SAlum.Nombre);
        nombre += ' ';
        nombre += TextoSeguro(b, SAlum.Apellidos);
        if (nombre.size() > 31) nombre.resize(31);
        TextoCampo c, d;
        fprintf(f, "%-30s  %-28s  %-15s\n\r", nombre.c_str(), TextoSeguro(c, SAlum.Direccion),
                TextoSeguro(d, SAlum.Telefono1));
    } else if (como == 3) {
        fprintf(f, "    %s  %s  %s  %s", Impreso(CAMPO_SUCURSAL).c_str(),
                Impreso(CAMPO_OFICINA).c_str(), Impreso(CAMPO_DIGCONTROL).c_str(),
                Impreso(CAMPO_NUMCUENTA).c_str());
        fprintf(f, "   %-15s, %s\n", TextoSeguro(a, SAlum.Nombre), TextoSeguro(b, SAlum.Apellidos));
    }
}

void ImprimeNombrees(char como) {
    long old_reg = BAlum.RegActual();
    FILE* f;
    bool fichero = SalidaAFichero();
    if (fichero) {
        f = AbreSalidaImpresion();
        if (f == nullptr) return;
    } else {
        while (Comprueba_Impresora() == 0) {
            if (Optar(1, "ERROR IMPRESORA", "Encienda la impresora",
                      "y pulse ACEPTAR para continuar", (char*)0) == 0)
                return;
        }
        f = stdprn;
    }
    impresion_empieza(f);
    ImprimeCabeceraAlum(como, f);
    int Pag = 0;
    long total = BAlum.Registros();
    for (long i = 0; i < total; i++) {
        Pag++;
        if (Pag > Config.Impresora.Lineas) {
            Pag = 1;
            fputc(12, f);
        }
        // Un registro que no se puede leer sale como una ficha en blanco.
        if (BAlum.LeeReg(&SAlum, i) != 0) AlumNuevoRegistro(&SAlum);
        ImprimeLineaAlum(como, f);
    }
    impresion_acaba(f);
    BAlum.LeeReg(&SAlum, old_reg);
}

void ImprimeFichaAAlum(void) {
    FILE* f;
    bool fichero = SalidaAFichero();
    if (fichero) {
        f = AbreSalidaImpresion();
        if (f == nullptr) return;
    } else {
        if (PreguntaPreparaImpresora() == 0) return;
        f = stdprn;
    }
    impresion_empieza(f);
    const std::string h16(16, '\xC4'), h55(55, '\xC4'), h72(72, '\xC4');
    const char* blanca =
        "\xB3                                                                        \xB3\n";
    TextoCampo a, b;
    fprintf(f, "\xDA%s\xBF\n", h16.c_str());
    fprintf(f, "\xB3 Ficha:   %s \xB3\n", Impreso(CAMPO_FICHA, BAlum.RegActual()).c_str());
    fprintf(f, "\xB3----------------\xC0%s\xBF\n", h55.c_str());
    fputs(blanca, f);
    fprintf(f, "\xB3 Nombre: %-30s, %-15s                \xB3\n", TextoSeguro(a, SAlum.Apellidos),
            TextoSeguro(b, SAlum.Nombre));
    fputs(blanca, f);
    fprintf(f, "\xB3 Direcci\xA2n:     %-30s                          \xB3\n",
            TextoSeguro(a, SAlum.Direccion));
    fprintf(f, "\xB3 Localidad: %-15s Provincia: %-15s  Cod.Post: %s \xB3\n",
            TextoSeguro(a, SAlum.Localidad), TextoSeguro(b, SAlum.Provincia),
            Impreso(CAMPO_CODPOSTAL).c_str());
    fputs(blanca, f);
    fprintf(f, "\xB3 Telefono:  %-15s  %-15s                            \xB3\n",
            TextoSeguro(a, SAlum.Telefono1), TextoSeguro(b, SAlum.Fax));
    fputs(blanca, f);
    fputs("\xB3 CC: Sucursal Oficina D.C. Num Cuenta                                   \xB3\n", f);
    fprintf(f, "\xB3         %s    %s   %s %s                                   \xB3\n",
            Impreso(CAMPO_SUCURSAL).c_str(), Impreso(CAMPO_OFICINA).c_str(),
            Impreso(CAMPO_DIGCONTROL).c_str(), Impreso(CAMPO_NUMCUENTA).c_str());
    fputs(blanca, f);
    fprintf(f, "\xC0%s\xD9\n", h72.c_str());
    fputs("\n", f);
    fputs(" Notas:\n", f);
    for (int i = 0; i < 4; i++)
        fprintf(f, "         %s\n", TextoSeguro(a, SAlum.Notas[i]));
    impresion_acaba(f);
}
