// La impresora del DOS sobre una orden de impresion (--printer, o lp): los bytes impresos van a
// su entrada estandar, convertidos a UTF-8, tal cual (en bruto) o en paginas PDF (lp, o con
// --printer-pdf); el PDF de un trabajo sale pagina a pagina. La orden se lanza con el primer
// byte de un trabajo, y el trabajo termina (se cierra la entrada de la orden y se la espera)
// cuando el programa lo acaba (impresion_pausa, impresion_acaba): ni el tiempo ni las esperas
// de entrada lo parten. Preguntar el estado no lanza nada. Un trabajo que no llega a la impresora
// (la orden acaba mal, la matan o deja de leer antes del final) guarda sus bytes en un fichero del
// directorio de trabajo y queda anotado, con la ultima linea de errores de la orden, para que el
// programa lo cuente en su siguiente espera.
// Donde el sistema tiene cola de impresion (Windows) la impresora es una de la cola, la
// predeterminada o la nombrada con --printer: el trabajo se junta entero y al terminar se dibuja
// en paginas (o va tal cual con --printer-raw); uno que la cola no acepta se cuenta igual.
#include "bios.h"
#include "dibujo_cola.h"
#include "dispositivo.h"
#include "documento_pdf.h"
#include "dos_cp850.h"
#include "dos_ficheros.h"
#include "impresion.h"
#include "pantalla.h"
#include "sistema.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

constexpr int LISTA = 0x90;    // sin ocupar y seleccionada
constexpr int NO_LISTA = 0x28; // error de E/S y sin papel: el programa pregunta que hacer
// El aviso de un trabajo que no llego sale en una espera de entrada pasado este tiempo desde su
// final: antes se ve la pantalla a la que vuelve el programa.
constexpr int64_t PAUSA_AVISO = 500;

struct Trabajo {
    Proceso proceso;             // la orden (id -1 si acabo o no se pudo lanzar)
    bool escrito = false;        // ya recibio bytes
    bool sin_leer = false;       // la orden dejo de tomar bytes antes del final
    bool sin_orden = false;      // la orden no se pudo lanzar
    DocumentoPdf* doc = nullptr; // su PDF, desde el primer byte
    std::string enviado;         // lo que se dio a la orden, para guardarlo si no llega
    bool etiquetas = false;      // cola: la tirada en curso en el primer byte
    long celda = 0;              // y la celda en que empezaba
};

struct Impresora {
    bool configurada = false;
    std::string orden;
    bool en_bruto = false;
    bool pdf = false;
    bool cola = false;                 // la impresora es de la cola del sistema, no una orden
    std::string impresora;             // cola: la nombrada ("" la predeterminada)
    Trabajo trabajo;                   // trabajo en curso (sin proceso ni bytes: ninguno)
    std::vector<Trabajo> pendientes;   // trabajos cerrados que aun no habian terminado
    std::string errores;               // fichero temporal con la salida de errores de la orden
    std::deque<FalloImpresion> fallos; // sin contar todavia al usuario
    int64_t avisar_desde = 0;          // milisegundos del dispositivo
    void (*aviso)(void) = nullptr;
    bool avisando = false;
};

Impresora imp;

bool hay_trabajo(void) {
    return imp.trabajo.proceso.id >= 0 || imp.trabajo.escrito;
}

// La ultima linea no vacia de la salida de errores de la orden, en la pagina 850.
std::string ultima_linea_de_errores(void) {
    if (imp.errores.empty()) return "";
    int fd = sis_abre(imp.errores, SIS_SOLO_LEER);
    if (fd < 0) return "";
    int64_t n = sis_longitud(fd);
    int64_t desde = n > 4096 ? n - 4096 : 0;
    std::string b(size_t(n > desde ? n - desde : 0), '\0');
    if (!b.empty() && !sis_lee_en(fd, &b[0], b.size(), desde)) b.clear();
    sis_cierra(fd);
    while (!b.empty() && (b.back() == '\n' || b.back() == '\r' || b.back() == ' '))
        b.pop_back();
    size_t corte = b.find_last_of("\r\n");
    std::string linea = corte == std::string::npos ? b : b.substr(corte + 1);
    std::string cp850;
    if (!utf8_a_cp850(linea, cp850)) {
        cp850.clear();
        for (unsigned char c : linea)
            cp850 += c >= 32 && c < 127 ? char(c) : '?';
    }
    return cp850;
}

// Guarda los bytes de un trabajo en IMPR0001.TXT (IMPR0001.PDF en PDF, o el primer numero libre)
// del directorio de trabajo; nunca encima de otro fichero ni a traves de un enlace. El nombre, o
// "" si no se pudo.
std::string guarda_trabajo(const std::string& bytes, bool pdf) {
    for (int i = 1; i <= 9999; i++) {
        char nombre[13];
        snprintf(nombre, sizeof nombre, "IMPR%04d.%s", i, pdf ? "PDF" : "TXT");
        std::string ruta = dos_ruta(nombre, true);
        if (sis_existe(ruta) || sis_es_enlace(ruta)) continue;
        int fd = sis_abre(ruta, SIS_CREAR_NUEVO);
        if (fd < 0) {
            if (sis_existe(ruta) || sis_es_enlace(ruta)) continue;
            return "";
        }
        bool bien = sis_escribe_todo(fd, bytes.data(), bytes.size()) && sis_sincroniza(fd);
        bien = sis_cierra(fd) && bien;
        if (!bien) {
            sis_borra(ruta);
            return "";
        }
        return nombre;
    }
    return "";
}

// Un fallo nuevo sin contar, con su motivo y los bytes guardados; quien lo anota pone lo demas.
FalloImpresion& nuevo_fallo(const std::string& error, const std::string& bytes, bool pdf) {
    FalloImpresion f;
    std::memset(&f, 0, sizeof f);
    std::snprintf(f.error, sizeof f.error, "%s", error.c_str());
    std::string guardado = guarda_trabajo(bytes, pdf);
    std::snprintf(f.guardado, sizeof f.guardado, "%s", guardado.c_str());
    imp.fallos.push_back(f);
    return imp.fallos.back();
}

// Anota un trabajo que no llego a la impresora, con sus bytes guardados en el directorio de
// trabajo. estado -1: no se pudo lanzar (o la cola no lo acepto).
FalloImpresion& anota_fallo(const Trabajo& t, int estado, int senal, const std::string& error) {
    FalloImpresion& f = nuevo_fallo(error, t.enviado, imp.pdf);
    f.estado = estado;
    f.senal = senal;
    f.sin_leer = t.sin_leer;
    return f;
}

// Un trabajo ya acabado: si no llego a la impresora, se guardan sus bytes y se anota.
void evalua(const Trabajo& t, const FinProceso& fin) {
    if (!t.escrito) return;
    bool mal = t.sin_orden || fin.por_senal || fin.estado != 0 || t.sin_leer;
    if (!mal) return;
    anota_fallo(t, t.sin_orden ? -1 : fin.estado, fin.por_senal ? fin.senal : 0,
                t.sin_orden ? "" : ultima_linea_de_errores());
}

void recoge_pendientes(void) {
    for (size_t i = 0; i < imp.pendientes.size();) {
        FinProceso fin;
        if (sis_espera(imp.pendientes[i].proceso, 0, fin)) {
            evalua(imp.pendientes[i], fin);
            imp.pendientes.erase(imp.pendientes.begin() + long(i));
        } else {
            i++;
        }
    }
}

// Arranca la orden con una tuberia a su entrada, y sus errores al fichero temporal.
bool arranca(void) {
    imp.trabajo = Trabajo();
    if (imp.errores.empty()) imp.errores = sis_crea_temporal("alumnos-impresora");
    return sis_lanza(imp.orden, imp.errores, imp.trabajo.proceso);
}

// Lo que se da a la orden: se guarda tambien, y una orden que ya no toma bytes no los recibe (el
// trabajo sigue hasta su final para guardarlo entero).
void envia(const char* p, size_t n) {
    Trabajo& t = imp.trabajo;
    t.enviado.append(p, n);
    if (t.proceso.entrada >= 0 && !t.sin_leer && !sis_escribe_todo(t.proceso.entrada, p, n))
        t.sin_leer = true;
}

bool escribe_tubo(const unsigned char* p, size_t n, void*) {
    envia(reinterpret_cast<const char*>(p), n);
    return true;
}

// Termina el PDF del trabajo, que sale entero por la tuberia antes de cerrarla.
void termina_pdf(void) {
    Trabajo& t = imp.trabajo;
    if (!t.doc) return;
    long c = 0;
    documento_cierra(t.doc, &c);
    t.doc = nullptr;
    tirada_sigue_en(c);
}

std::string impresora_de_la_cola(void) {
    return imp.impresora.empty() ? sis_impresora_predeterminada() : imp.impresora;
}

// El trabajo entero a la cola; si no lo acepta, se guarda y se anota como una orden que no se
// pudo lanzar, con el motivo.
void a_la_cola(void) {
    Trabajo& t = imp.trabajo;
    std::string motivo, impresora = impresora_de_la_cola();
    long c = t.celda;
    bool bien = false;
    if (impresora.empty())
        motivo = "no hay impresora predeterminada";
    else if (imp.en_bruto)
        bien = sis_imprime_en_bruto(impresora, TITULO_TRABAJO, t.enviado, motivo);
    else
        bien =
            cola_en_paginas(impresora, ajustes_papel, t.etiquetas, t.celda, t.enviado, &c, motivo);
    if (t.etiquetas) tirada_sigue_en(c);
    if (bien) return;
    std::string cp850;
    if (!utf8_a_cp850(motivo, cp850)) cp850 = "la cola no acept\xA2 el trabajo";
    anota_fallo(t, -1, 0, cp850).cola = true;
}

// Cierra la entrada de la orden y la espera. Antes, mientras la orden siga viva, se deja que lea
// lo que tiene en la tuberia: si acaba sin leerlo, dejo de leer antes del final. Sin ventana las
// esperas no tienen limite, para que el resultado no dependa de la maquina; con ella, una orden
// que tarda se recoge mas tarde.
void cierra_trabajo(bool matar) {
    if (!hay_trabajo()) return;
    imp.avisar_desde = dispositivo_actual->milisegundos() + PAUSA_AVISO;
    if (imp.cola) {
        if (!matar) a_la_cola();
        imp.trabajo = Trabajo();
        return;
    }
    termina_pdf();
    Trabajo& t = imp.trabajo;
    int limite = tiempo_virtual ? -1 : 5000;
    int64_t desde = sis_milisegundos();
    if (!matar && t.proceso.id >= 0) {
        while (sis_sin_leer(t.proceso) > 0 && !sis_ha_acabado(t.proceso) &&
               (limite < 0 || sis_milisegundos() - desde < limite))
            sis_duerme(1);
        if (sis_sin_leer(t.proceso) > 0 && sis_ha_acabado(t.proceso)) t.sin_leer = true;
    }
    sis_cierra_entrada(t.proceso);
    if (matar) sis_termina(t.proceso);
    FinProceso fin;
    if (sis_espera(t.proceso, limite, fin)) {
        evalua(t, fin);
        if (matar) sis_termina_grupo(t.proceso);
    } else {
        imp.pendientes.push_back(t);
    }
    imp.trabajo = Trabajo();
}

// La orden del trabajo sigue viva. Una que acabo por su cuenta termina su trabajo (si ya tenia
// bytes, no llego entero a la impresora).
bool trabajo_vivo(void) {
    if (imp.trabajo.proceso.id < 0) return false;
    FinProceso fin;
    if (!sis_espera(imp.trabajo.proceso, 0, fin)) return true;
    termina_pdf();
    if (sis_sin_leer(imp.trabajo.proceso) > 0) imp.trabajo.sin_leer = true;
    sis_cierra_entrada(imp.trabajo.proceso);
    evalua(imp.trabajo, fin);
    imp.trabajo = Trabajo();
    return false;
}

int64_t flujo_escribe(void*, const char* buf, size_t n) {
    if (!imp.configurada) return int64_t(n); // sin impresora: los bytes no van a ninguna parte
    Trabajo& t = imp.trabajo;
    if (imp.cola) {
        if (!t.escrito) {
            t.etiquetas = tirada_en_curso();
            t.celda = tirada_celda();
        }
        t.enviado.append(buf, n);
        t.escrito = true;
        return int64_t(n);
    }
    if (!hay_trabajo() && !arranca()) t.sin_orden = true;
    if (imp.pdf) {
        if (!t.doc) {
            std::string motivo;
            t.doc = documento_abre(ajustes_papel, tirada_en_curso(), tirada_celda(), escribe_tubo,
                                   nullptr, motivo);
            if (!t.doc) {
                fprintf(stderr, "alumnos: no se puede hacer el PDF: %s\n", motivo.c_str());
                return int64_t(n);
            }
        }
        documento_bytes(t.doc, buf, n);
    } else {
        std::string bytes(buf, n);
        if (!imp.en_bruto) bytes = cp850_a_utf8(bytes);
        envia(bytes.data(), bytes.size());
    }
    t.escrito = true;
    return int64_t(n);
}

// Lo que el programa escribio y aun espera en el flujo llega al trabajo, y el trabajo acaba.
void acaba_trabajo(void) {
    sis_vacia_flujo(flujo_impresora());
    cierra_trabajo(false);
}

void impresora_cuenta_fallos(void) {
    if (!imp.aviso || imp.avisando || imp.fallos.empty()) return;
    if (dispositivo_actual->milisegundos() < imp.avisar_desde) return;
    imp.avisando = true;
    imp.aviso();
    imp.avisando = false;
}

// En cada espera de entrada: se recogen las ordenes de trabajos ya acabados que seguian vivas y,
// en la pantalla grafica, el programa cuenta un fallo que quede. Ningun trabajo acaba aqui.
void en_cada_espera(void) {
    recoge_pendientes();
    if (pantalla_modo == MODO_640X480) impresora_cuenta_fallos();
}

// La primera palabra de la orden, si la shell la buscaria en el PATH; "" si la orden empieza de
// otro modo (comillas, variables, una orden de la propia shell...), que solo se sabe lanzandola.
std::string programa_de_la_orden(const std::string& orden) {
    static const char* const DE_LA_SHELL[] = {
        "!",     "{",       "(",     ".",       ":",        "[",       "alias",    "bg",
        "break", "case",    "cd",    "command", "continue", "echo",    "eval",     "exec",
        "exit",  "export",  "false", "fg",      "for",      "getopts", "hash",     "if",
        "jobs",  "kill",    "local", "printf",  "pwd",      "read",    "readonly", "return",
        "set",   "shift",   "test",  "times",   "trap",     "true",    "type",     "ulimit",
        "umask", "unalias", "unset", "until",   "wait",     "while"};
    size_t i = 0;
    for (;;) {
        while (i < orden.size() && (orden[i] == ' ' || orden[i] == '\t'))
            i++;
        size_t j = i;
        while (j < orden.size() && !std::strchr(" \t\n;&|<>()", orden[j]))
            j++;
        std::string palabra = orden.substr(i, j - i);
        if (palabra.empty() || palabra.find_first_of("'\"`$\\*?[~=") != std::string::npos) {
            // NOMBRE=valor delante de la orden no cuenta; cualquier otra cosa, no se sabe.
            size_t igual = palabra.find('=');
            if (igual != std::string::npos && igual > 0 &&
                palabra.find_first_of("'\"`$\\") == std::string::npos &&
                palabra.find_first_not_of(
                    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_0123456789") == igual) {
                i = j;
                continue;
            }
            return "";
        }
        for (const char* s : DE_LA_SHELL)
            if (palabra == s) return "";
        return palabra;
    }
}

// Si la orden puede imprimir, sin lanzarla: su programa esta donde la shell lo buscaria. Una
// orden que solo falla al ejecutarse esta lista; su trabajo no llega y se cuenta.
bool orden_disponible(void) {
    std::string p = programa_de_la_orden(imp.orden);
    if (p.empty()) return true;
    if (p.find('/') != std::string::npos) return sis_existe(p) && !sis_es_directorio(p);
    return sis_hay_orden(p);
}

} // namespace

void impresion_empieza(FILE* salida) {
    // Lo que llego a la impresora sin trabajo es uno aparte, que acaba aqui.
    if (salida == flujo_impresora()) acaba_trabajo();
}

void impresion_pausa(FILE* salida) {
    if (salida == flujo_impresora()) acaba_trabajo();
}

void impresion_sigue(FILE* salida) {
    impresion_empieza(salida);
}

int impresion_acaba(FILE* salida) {
    if (salida != flujo_impresora()) return sis_cierra_flujo(salida);
    acaba_trabajo();
    return 0;
}

void impresion_anota_fallo_fichero(const std::string& nombre, const std::string& causa,
                                   const std::string& bytes, bool pdf) {
    FalloImpresion& f = nuevo_fallo(causa, bytes, pdf);
    std::snprintf(f.fichero, sizeof f.fichero, "%s", nombre.c_str());
}

void impresora_configura(const char* orden, bool en_bruto, bool pdf) {
    sis_errores_sin_senales();
    al_esperar = en_cada_espera;
    imp.en_bruto = en_bruto;
    imp.pdf = pdf && !en_bruto;
    if (sis_hay_cola()) {
        // La cola dibuja las paginas ella misma: --printer-pdf no cambia nada.
        imp.cola = true;
        imp.pdf = false;
        imp.impresora = orden ? orden : "";
        imp.configurada = true;
        return;
    }
    if (orden) {
        imp.orden = orden;
    } else if (sis_hay_orden("lp")) {
        // lp recibe paginas PDF, que CUPS imprime en cualquier impresora.
        imp.orden = "lp";
        imp.pdf = !en_bruto;
    } else {
        imp.orden.clear();
    }
    imp.configurada = !imp.orden.empty();
}

FILE* flujo_impresora(void) {
    static FILE* f = [] {
        FuncionesFlujo fn = {nullptr, flujo_escribe, nullptr, nullptr};
        FILE* s = sis_flujo_propio(nullptr, "w", fn);
        if (s) setvbuf(s, nullptr, _IONBF, 0);
        return s;
    }();
    return f;
}

void impresora_avisa_con(void (*aviso)(void)) {
    imp.aviso = aviso;
    al_esperar = en_cada_espera;
}

bool impresora_fallo(FalloImpresion* fallo) {
    if (imp.fallos.empty()) return false;
    if (fallo) *fallo = imp.fallos.front();
    imp.fallos.pop_front();
    return true;
}

void impresora_espera_todo(void) {
    sis_vacia_flujo(flujo_impresora());
    if (hay_trabajo()) {
        // Un trabajo abierto sin bytes (se miro el estado y no se imprimio) no se manda.
        cierra_trabajo(!imp.trabajo.escrito);
    }
    for (Trabajo& t : imp.pendientes) {
        FinProceso fin;
        if (!sis_espera(t.proceso, 2000, fin)) {
            // El programa acaba: una orden que no termina se termina, con todo lo que lanzo, y
            // su trabajo queda guardado.
            sis_termina(t.proceso);
            sis_espera(t.proceso, 2000, fin);
        }
        evalua(t, fin);
        sis_termina_grupo(t.proceso);
    }
    imp.pendientes.clear();
    // Ya no habra otra espera: lo que no se conto se dice en la salida de errores.
    FalloImpresion f;
    while (impresora_fallo(&f)) {
        if (f.fichero[0])
            fprintf(stderr, "alumnos: un listado no se pudo escribir en %s (%s)",
                    cp850_a_utf8(f.fichero).c_str(), cp850_a_utf8(f.error).c_str());
        else
            fprintf(stderr, "alumnos: un listado no lleg\u00f3 a la impresora");
        fprintf(stderr, "%s%s\n", f.guardado[0] ? "; est\u00e1 en " : "", f.guardado);
    }
    if (!imp.errores.empty()) sis_borra(imp.errores);
    imp.errores.clear();
}

int biosprint(int cmd, int abyte, int port) {
    if (port != 0 || !imp.configurada) return NO_LISTA;
    if (cmd == 0) {
        char c = char(abyte);
        fwrite(&c, 1, 1, flujo_impresora());
    }
    // Con la cola, lista si la impresora existe; un trabajo empezado sigue hasta su final.
    if (imp.cola)
        return imp.trabajo.escrito || sis_impresora_existe(impresora_de_la_cola()) ? LISTA
                                                                                   : NO_LISTA;
    // Un trabajo cuya orden sigue viva esta en la impresora; si no, la orden tiene que existir.
    if (trabajo_vivo()) return LISTA;
    return orden_disponible() ? LISTA : NO_LISTA;
}
