// Segunda pagina de la ficha ("Mas datos", F3 en la pantalla de fichas): los campos de la pagina
// 2 de la tabla de campos, que viven en el bloque de datos ampliados. Se editan como los de la
// ficha; un valor que no vale se queda en el campo con su aviso y no se guarda hasta que vale o
// se borra.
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
enum { SECUENCIA_MAS = 5, GRUPO_MAS = 32, PAGINA_MAS = 2, PRIMERA_MAS = 4 };

// Los campos de la pagina son las columnas de la pagina 2 de la tabla, desde la 4 y seguidas,
// en el orden del cursor.
static const CampoAlum& CampoMas(int columna) {
    return *alum_campo_columna(columna, PAGINA_MAS);
}

static int UltimaMas(void) {
    int c = PRIMERA_MAS;
    while (alum_campo_columna(c + 1, PAGINA_MAS))
        c++;
    return c;
}

static std::string GuardadoMas(const CampoAlum& c) {
    return bloque_valor(SAlum.FuturaAmpliacion, sizeof SAlum.FuturaAmpliacion, c.nombre);
}

// El valor guardado de un campo, como se ve: el IBAN en grupos de cuatro, la fecha DD-MM-AAAA.
static std::string TextoMas(const CampoAlum& c) {
    std::string v = GuardadoMas(c);
    if (v.empty()) return v;
    if (c.numero == CAMPO_IBAN) return iban_en_grupos(v);
    if (c.numero == CAMPO_FECHAMANDATO) return FechaVista(v);
    return v;
}

static void MuestraCampoMas(const CampoAlum& c, char como) {
    const Rectangulo& r = c.ficha.r;
    if (c.ficha.pequena) settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    char buf[sizeof(TextoCampo::t)];
    std::snprintf(buf, sizeof buf, c.ficha.formato, TextoMas(c).c_str());
    setfillstyle(SOLID_FILL, como ? Config.TxtBgI : Config.TxtBgN);
    bar(r.x0, r.y0, r.x1, r.y1);
    setcolor(como ? Config.TxtFgI : Config.TxtFgN);
    outtextxy(r.x0 + 2, r.y0, buf);
    if (c.ficha.pequena) settextstyle(SMALL_FONT, HORIZ_DIR, 5);
}

static void MuestraAyudaMas(const CampoAlum& c) {
    setfillstyle(SOLID_FILL, 0);
    bar(7, 457, 498, 473);
    setcolor(63);
    outtextxy(7, 457, c.ayuda);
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
static bool ValorMas(const CampoAlum& campo, const char* tecleado, std::string& valor,
                     std::string& motivo) {
    std::string t = tecleado;
    while (!t.empty() && t[0] == ' ')
        t.erase(0, 1);
    valor = t;
    if (t.empty()) return true;
    if (campo.numero == CAMPO_FECHAMANDATO) {
        int f = FechaTecleada(t.c_str(), valor);
        if (f < 0) motivo = "la fecha va como DD-MM-AAAA";
        if (f == 0)
            motivo = "el " + t +
                     " no es un d\xA1"
                     "a del calendario";
        return f > 0;
    }
    const CampoBloque* c = campo_bloque(campo.nombre);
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
        if (bloque_valor(otra.FuturaAmpliacion, sizeof otra.FuturaAmpliacion,
                         CAMPOS_ALUM[CAMPO_MANDATO].nombre) == ref)
            hay = k;
    }
    // El registro actual del motor vuelve a ser el de la pagina.
    if (BAlum.LeeReg(&otra, registro) != 0) Error(1, BAlum.cError);
    return hay;
}

// Edita el campo hasta que lo tecleado vale (y queda guardado) o se deja con Esc.
static void EditaCampoMas(const CampoAlum& c, long registro) {
    const Rectangulo& r = c.ficha.r;
    char buf[sizeof(TextoCampo::t)];
    std::snprintf(buf, sizeof buf, "%s", TextoMas(c).c_str());
    for (;;) {
        if (c.ficha.pequena) settextstyle(SMALL_FONT, HORIZ_DIR, 4);
        int k = InputCadenaG(buf, 0, c.ficha.lmax, Config.TxtBgN, Config.TxtFgN, r.x0, r.y0, r.x1,
                             r.y1);
        if (c.ficha.pequena) settextstyle(SMALL_FONT, HORIZ_DIR, 5);
        if ((k >> 8) != 0) return;
        std::string valor, motivo;
        if (!ValorMas(c, buf, valor, motivo)) {
            AvisoMas(std::string(c.aviso) + " no se ha guardado:", motivo);
            continue;
        }
        // Lo que ya estaba no se escribe: un bloque danado solo se rehace si se guarda algo.
        if (valor == GuardadoMas(c)) return;
        long otra =
            c.numero == CAMPO_MANDATO && !valor.empty() ? MandatoEnOtra(valor, registro) : -1;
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
        if (c.numero == CAMPO_IBAN && !valor.empty() && !iban_de_pais_sepa(valor))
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
    const int ultima = UltimaMas();
    for (int c = PRIMERA_MAS; c <= ultima; c++)
        MuestraCampoMas(CampoMas(c), 0);
    BloqueAmpliacion b;
    if (bloque_lee(SAlum.FuturaAmpliacion, sizeof SAlum.FuturaAmpliacion, b) == BLOQUE_DANADO)
        Optar(0, "ATENCION", "Los datos de esta p\xA0gina",
              "estaban da\xA4"
              "ados en el fichero:",
              "se ven en blanco y se rehacen", "al guardar un campo.", nullptr);

    int actual = PRIMERA_MAS, antes = -1;
    bool sale = false;
    while (!sale) {
        if (actual != antes) {
            antes = actual;
            MuestraAyudaMas(CampoMas(actual));
        }
        MuestraCampoMas(CampoMas(actual), 1);
        int boton = Comprueba_Secuencia(SECUENCIA_MAS, EsperaMas);
        MuestraCampoMas(CampoMas(actual), 0);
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
                actual = actual == PRIMERA_MAS ? ultima : actual - 1;
                break;
            case EXT_ABAJO:
            case EXT_DERECHA:
            case TECLA_TAB:
                actual = actual == ultima ? PRIMERA_MAS : actual + 1;
                break;
            case EXT_INICIO:
                actual = PRIMERA_MAS;
                break;
            case EXT_FIN:
                actual = ultima;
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
            EditaCampoMas(CampoMas(actual), registro);
            MuestraCampoMas(CampoMas(actual), 0);
            if (actual < ultima) actual++;
            break;
        }
        }
    }
    putimage(0, 0, fichas, COPY_PUT);
    farfree(fichas);
    settextstyle(texto.font, texto.direction, texto.charsize);
}
