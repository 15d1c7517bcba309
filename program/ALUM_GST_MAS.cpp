// Segunda pagina de la ficha ("Mas datos", F3 en la pantalla de fichas): seis campos del bloque
// de datos ampliados. Se editan como los de la ficha; un valor que no vale se queda en el campo
// con su aviso y no se guarda hasta que vale o se borra.
#include "ALUM_GST_MAS.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ALUMMM.h"
#include "ALUM_GST.h"
#include "ALUM_UTL.h"
#include "ALUM_UTL_FECHA.h"
#include "ALUM_UTL_LINEAS.h"
#include "KALUMA_BOT.h"
#include "dos_cp850.h"
#include "plataforma.h"
#include "sepa_ampliados.h"
#include "sepa_bloque.h"
#include "sepa_cuentas.h"
#include "sepa_texto.h"

static const char FICHERO_OBJETOS[] = "systm\\alum.img";
enum { SECUENCIA_MAS = 5, GRUPO_MAS = 32, CAMPOS_MAS = 6 };

struct CampoMas {
    const char* nombre; // el del campo en el bloque
    int X0, Y0, X1, Y1;
    int lmax; // lo que deja teclear el campo
    const char* ayuda;
    const char* aviso; // como se nombra en un aviso
};

// En el orden del cursor. El IBAN se teclea con o sin blancos: 34 y un blanco cada cuatro.
static const CampoMas CamposMas[CAMPOS_MAS] = {
    {"Correo", 14, 152, 626, 173, 60, "Correo electr\xA2nico del antiguo alumno",
     "El correo electr\xA2nico"},
    {"Movil", 14, 199, 170, 220, 16,
     "Tel\x82"
     "fono m\xA2vil del antiguo alumno",
     "El tel\x82"
     "fono m\xA2vil"},
    {"IBAN", 14, 277, 430, 298, 42, "IBAN de la cuenta de los recibos, con o sin blancos",
     "El IBAN"},
    {"BIC", 450, 277, 576, 298, 11, "BIC del banco de esa cuenta: 8 u 11 caracteres", "El BIC"},
    {"Mandato", 14, 324, 430, 345, 35, "Referencia del mandato de la domiciliaci\xA2n",
     "La referencia"},
    {"FechaMandato", 450, 324, 555, 345, 10, "Fecha de firma del mandato: DD-MM-AAAA",
     "La fecha de firma"},
};

// El valor guardado de un campo, como se ve: el IBAN en grupos de cuatro, la fecha DD-MM-AAAA.
static std::string TextoMas(int i) {
    std::string v =
        bloque_valor(SAlum.FuturaAmpliacion, sizeof SAlum.FuturaAmpliacion, CamposMas[i].nombre);
    if (v.empty()) return v;
    if (i == 2) return iban_en_grupos(v);
    if (i == 5) return FechaVista(v);
    return v;
}

static void MuestraCampoMas(int i, char como) {
    const CampoMas& c = CamposMas[i];
    setfillstyle(SOLID_FILL, como ? Config.TxtBgI : Config.TxtBgN);
    bar(c.X0, c.Y0, c.X1, c.Y1);
    setcolor(como ? Config.TxtFgI : Config.TxtFgN);
    outtextxy(c.X0 + 2, c.Y0, TextoMas(i).c_str());
}

static void MuestraAyudaMas(int i) {
    setfillstyle(SOLID_FILL, 0);
    bar(7, 457, 498, 473);
    setcolor(63);
    outtextxy(7, 457, CamposMas[i].ayuda);
}

// Un aviso de la caja de dialogo: la primera linea y el motivo partido en lineas que caben en
// la caja (tres como mucho).
static void AvisoMas(const std::string& primera, std::string motivo) {
    if (!motivo.empty() && motivo[0] >= 'a' && motivo[0] <= 'z') motivo[0] -= 'a' - 'A';
    motivo += ".";
    std::string l[3];
    int n = LineasDeCaja(motivo, l, 3);
    Optar(0, "ATENCION", primera.c_str(), n > 0 ? l[0].c_str() : nullptr,
          n > 1 ? l[1].c_str() : nullptr, n > 2 ? l[2].c_str() : nullptr, nullptr);
}

// Los motivos de la biblioteca vienen en UTF-8 (son tambien los de alumnos-datos).
static std::string DeUtf8(const std::string& t) {
    std::string r;
    utf8_a_cp850(t, r);
    return r;
}

// Lo tecleado en la forma que se guarda; false con el motivo (en la pagina 850) si no vale. La
// fecha se teclea DD-MM-AAAA (tambien con / o . y sin ceros delante) y se guarda AAAA-MM-DD.
static bool ValorMas(int i, const char* tecleado, std::string& valor, std::string& motivo) {
    std::string t = tecleado;
    while (!t.empty() && t[0] == ' ')
        t.erase(0, 1);
    valor = t;
    if (t.empty()) return true;
    if (i == 5) {
        int f = FechaTecleada(t.c_str(), valor);
        if (f < 0) motivo = "la fecha va como DD-MM-AAAA";
        if (f == 0)
            motivo = "el " + t +
                     " no es un d\xA1"
                     "a del calendario";
        return f > 0;
    }
    const CampoBloque* c = campo_bloque(CamposMas[i].nombre);
    if (c->normaliza) valor = c->normaliza(t);
    if (valor.size() > c->maximo) {
        motivo = "admite " + std::to_string(c->maximo) + " caracteres, y tiene " +
                 std::to_string(valor.size());
        return false;
    }
    motivo = DeUtf8(c->valida(valor));
    return motivo.empty();
}

// La primera otra ficha con esa referencia de mandato, o -1: cada mandato es de una sola
// ficha, y la remesa no cobra ninguna de dos que lo compartan.
static long MandatoEnOtra(const std::string& ref, long registro) {
    AntiguosAlumnos otra;
    long hay = -1;
    for (long k = 0; k < BAlum.Registros() && hay < 0; k++) {
        if (k == registro || BAlum.LeeReg(&otra, k) != 0) continue;
        if (bloque_valor(otra.FuturaAmpliacion, sizeof otra.FuturaAmpliacion, "Mandato") == ref)
            hay = k;
    }
    // El registro actual del motor vuelve a ser el de la pagina.
    if (BAlum.LeeReg(&otra, registro) != 0) Error(1, BAlum.cError);
    return hay;
}

// Edita el campo i hasta que lo tecleado vale (y queda guardado) o se deja con Esc.
static void EditaCampoMas(int i, long registro) {
    const CampoMas& c = CamposMas[i];
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s", TextoMas(i).c_str());
    for (;;) {
        int r = InputCadenaG(buf, 0, c.lmax, Config.TxtBgN, Config.TxtFgN, c.X0, c.Y0, c.X1, c.Y1);
        if ((r >> 8) != 0) return;
        std::string valor, motivo;
        if (!ValorMas(i, buf, valor, motivo)) {
            AvisoMas(std::string(c.aviso) + " no se ha guardado:", motivo);
            continue;
        }
        // Lo que ya estaba no se escribe: un bloque danado solo se rehace si se guarda algo.
        if (valor == bloque_valor(SAlum.FuturaAmpliacion, sizeof SAlum.FuturaAmpliacion, c.nombre))
            return;
        long otra = i == 4 && !valor.empty() ? MandatoEnOtra(valor, registro) : -1;
        if (otra >= 0) {
            char n[32]; // como la dice la pantalla de fichas
            std::snprintf(n, sizeof n, "%08ld", otra);
            AvisoMas(std::string(c.aviso) + " no se ha guardado:",
                     std::string("ya la tiene la ficha n\xA7 ") + n);
            continue;
        }
        unsigned char zona[sizeof SAlum.FuturaAmpliacion];
        std::memcpy(zona, SAlum.FuturaAmpliacion, sizeof zona);
        BloqueAmpliacion b;
        if (bloque_lee(zona, sizeof zona, b) == BLOQUE_DANADO) std::memset(zona, 0, sizeof zona);
        if (!bloque_pon_valor(zona, sizeof zona, c.nombre, valor, motivo)) {
            AvisoMas(std::string(c.aviso) + " no se ha guardado:", DeUtf8(motivo));
            continue;
        }
        std::memcpy(SAlum.FuturaAmpliacion, zona, sizeof zona);
        if (BAlum.EscribeReg(&SAlum, registro) != 0) Error(1, BAlum.cError);
        if (i == 2 && !valor.empty() && !iban_de_pais_sepa(valor))
            AvisoMas("El IBAN se ha guardado, pero",
                     "no es de un pa\xA1s de la zona SEPA: no se le pasar\xA0n recibos");
        return;
    }
}

// La tecla tal como llego. El despachador da las letras en mayusculas (un nombre empieza asi),
// pero un correo se guarda como se teclea.
static int TeclaTal = -1;
static int EsperaMas(void) {
    int r = Espera_TeclaRaton();
    TeclaTal = -1;
    if (r == 0) {
        TeclaTal = getch();
        ungetch(TeclaTal);
    }
    return r;
}

void MasDatosAlum(long registro) {
    if (BAlum.LeeReg(&SAlum, registro) != 0) Error(1, BAlum.cError);
    // La pantalla de fichas se guarda entera y vuelve tal cual al salir.
    unsigned long tam = ZQ_imagesize(0, 0, 639, 479);
    if (imagesize(0, 0, 639, 479) > tam) tam = imagesize(0, 0, 639, 479);
    void far* fichas = farmalloc(tam);
    if (fichas == nullptr) Error(4, "Memoria insuficiente");
    getimage(0, 0, 639, 479, fichas);
    struct textsettingstype texto;
    gettextsettings(&texto);

    setfillstyle(Config.FillBgS, Config.FillBgC);
    bar(0, 0, 640, 480);
    Imprime_Estaticos(GRUPO_MAS, FICHERO_OBJETOS);
    settextstyle(SMALL_FONT, HORIZ_DIR, 5);
    // Ficha, nombre y apellidos como en la ficha, para saber de quien es la pagina.
    for (int c = 4; c <= 6; c++)
        MuestraAlum((char)c, 0, 0);
    for (int i = 0; i < CAMPOS_MAS; i++)
        MuestraCampoMas(i, 0);
    BloqueAmpliacion b;
    if (bloque_lee(SAlum.FuturaAmpliacion, sizeof SAlum.FuturaAmpliacion, b) == BLOQUE_DANADO)
        Optar(0, "ATENCION", "Los datos de esta p\xA0gina",
              "estaban da\xA4"
              "ados en el fichero:",
              "se ven en blanco y se rehacen", "al guardar un campo.", nullptr);

    int actual = 0, antes = -1;
    bool sale = false;
    while (!sale) {
        if (actual != antes) {
            antes = actual;
            MuestraAyudaMas(actual);
        }
        MuestraCampoMas(actual, 1);
        int boton = Comprueba_Secuencia(SECUENCIA_MAS, EsperaMas);
        MuestraCampoMas(actual, 0);
        switch (boton) {
        case 0:
            vacia_teclado();
            break;
        case 1:
            sale = true;
            break;
        case -1:
            switch (getch()) {
            case EXT_ARRIBA:
            case EXT_IZQUIERDA:
            case EXT_MAYTAB:
                actual = actual == 0 ? CAMPOS_MAS - 1 : actual - 1;
                break;
            case EXT_ABAJO:
            case EXT_DERECHA:
            case TECLA_TAB:
                actual = actual == CAMPOS_MAS - 1 ? 0 : actual + 1;
                break;
            case EXT_INICIO:
                actual = 0;
                break;
            case EXT_FIN:
                actual = CAMPOS_MAS - 1;
                break;
            case EXT_F3: // la misma tecla vuelve a la ficha
                sale = true;
                break;
            }
            break;
        case -2: {
            int k = getch();
            if (k == TECLA_ESC) break;
            if (TeclaTal >= 'a' && TeclaTal <= 'z' && k == TeclaTal - ('a' - 'A')) k = TeclaTal;
            // La tecla vuelve al teclado para que sea la primera que lea el campo.
            if (k != TECLA_INTRO) ungetch(k);
            EditaCampoMas(actual, registro);
            MuestraCampoMas(actual, 0);
            if (actual < CAMPOS_MAS - 1) actual++;
            break;
        }
        }
    }
    putimage(0, 0, fichas, COPY_PUT);
    farfree(fichas);
    settextstyle(texto.font, texto.direction, texto.charsize);
}
