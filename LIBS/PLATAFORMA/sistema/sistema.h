// Todo lo que el proyecto pide al sistema operativo, en tipos sencillos de C++. Es el unico sitio
// que toca el sistema: posix.cpp lo cumple en Linux; otro sistema cumple esta misma cabecera.
//
// Los descriptores son los de la biblioteca de C (fileno de un FILE*). Una funcion que falla
// deja en errno la causa, que sis_texto_error dice en castellano.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

// La causa de un error del sistema (un valor de errno), en castellano y en UTF-8.
std::string sis_texto_error(int codigo);

// Causas propias, que errno no tiene, con su texto en sis_texto_error.
const int SIS_ERROR_NO_NORMAL = 0x10001; // una tuberia, un dispositivo o un directorio
const int SIS_ERROR_ENLACE = 0x10002;    // un enlace donde solo vale un fichero nuestro
const int SIS_ERROR_FUERA = 0x10003;     // lleva fuera del directorio donde tiene que estar

// La clase de la causa de un error del sistema, para lo que el usuario puede arreglar (cada
// una tiene su estado de salida al arrancar).
enum CausaError {
    CAUSA_PERMISO,       // permiso denegado
    CAUSA_NO_DIRECTORIO, // hay otra cosa donde tendria que haber un directorio
    CAUSA_SOLO_LECTURA,  // un sistema de ficheros de solo lectura
    CAUSA_SIN_SITIO,     // el disco (o la cuota del usuario) esta lleno
    CAUSA_OTRA,
};
CausaError sis_causa(int error);

// Descriptores de siempre de la entrada, la salida y los errores estandar.
const int SIS_ENTRADA = 0, SIS_SALIDA = 1, SIS_ERRORES = 2;

// ---- Ficheros ----

// Solo se abren ficheros normales: una tuberia, un dispositivo o un directorio da
// SIS_ERROR_NO_NORMAL (o EISDIR) al momento, sin quedarse esperando. Lo creado es solo del
// usuario (0600).
enum ModoApertura {
    SIS_SOLO_LEER,     // un fichero que existe, para leerlo
    SIS_LEER_ESCRIBIR, // un fichero que existe, para leerlo y cambiarlo
    SIS_CREAR_NUEVO,   // un fichero que no existe (si existe, o es un enlace, falla)
};
int sis_abre(const std::string& ruta, ModoApertura modo); // descriptor, o -1
bool sis_cierra(int fd);

// Lectura y escritura seguidas; reintentan tras una interrupcion.
int64_t sis_lee(int fd, void* buf, size_t n); // bytes leidos, 0 al final, -1 si falla
bool sis_escribe_todo(int fd, const char* p, size_t n);

// Lectura y escritura de n bytes en el desplazamiento desp, sin mover la posicion del
// descriptor; false si no se pudieron leer o escribir todos (tambien al llegar al final).
bool sis_lee_en(int fd, void* buf, size_t n, int64_t desp);
bool sis_escribe_en(int fd, const void* buf, size_t n, int64_t desp);

int64_t sis_longitud(int fd); // -1 si no se sabe
bool sis_trunca(int fd, int64_t longitud);

// Lleva al disco los datos del fichero (y lo que hace falta para leerlos), o las entradas de
// un directorio (un fichero nuevo o renombrado no se pierde con el directorio).
bool sis_sincroniza(int fd);
bool sis_sincroniza_directorio(const std::string& ruta);

// El fichero entero en memoria, compartido: lo que se escribe en la proyeccion va al fichero.
// nullptr si no se puede (quien llama lee y escribe por tramos).
char* sis_proyecta(int fd, int64_t longitud);
void sis_suelta_proyeccion(char* mapa, int64_t longitud);
// Lo mismo como copia privada: lo que se escribe en ella no llega nunca al fichero. Se suelta
// con sis_suelta_proyeccion.
char* sis_proyecta_copia(int fd, int64_t longitud);
// El contenido entero de origen en destino (vacio) compartiendo los bloques del disco, donde el
// sistema de ficheros lo sabe hacer; false si no (quien llama copia los bytes).
bool sis_clona(int origen, int destino);

// Posicion de un flujo de stdio, en 64 bits (desde: SEEK_SET, SEEK_CUR o SEEK_END).
bool sis_situa_flujo(FILE* f, int64_t pos, int desde);
int64_t sis_posicion_flujo(FILE* f); // -1 si falla

// Un flujo de stdio hecho de funciones propias. Las que faltan (nullptr) no se pueden usar en
// el flujo: una lectura o una escritura falla, una busqueda falla, cerrar no hace nada mas.
struct FuncionesFlujo {
    int64_t (*lee)(void* dato, char* buf, size_t n);           // bytes, 0 al final, -1 si falla
    int64_t (*escribe)(void* dato, const char* buf, size_t n); // bytes escritos, -1 si falla
    int (*busca)(void* dato, int64_t* pos, int desde);         // 0 y la posicion nueva, o -1
    int (*cierra)(void* dato);                                 // 0 o -1
};
FILE* sis_flujo_propio(void* dato, const char* modo, const FuncionesFlujo& funciones);
// Vacia un flujo (fflush): lo escrito en uno propio ha llegado a su funcion de escribir al
// volver. 0, o EOF si no se pudo. Un flujo propio se vacia siempre asi.
int sis_vacia_flujo(FILE* f);
// Cierra un flujo (fclose): uno propio entrega antes lo que tenga y llama a su funcion de
// cerrar. 0, o EOF si algo fallo. Un flujo propio se cierra siempre asi.
int sis_cierra_flujo(FILE* f);
// La salida estandar (stdout) pasa a ser un flujo propio de escribir; sus funciones escriben la
// salida de verdad en SIS_SALIDA. Linea a linea si es un terminal. false si no se puede.
bool sis_salida_propia(void* dato, const FuncionesFlujo& funciones);

// fopen con la ruta en UTF-8. Un modo sin 'b' es el modo texto de la biblioteca de C: solo
// traduce los saltos de linea donde sis_modo_texto_crlf() lo dice. Como sis_abre, solo ficheros
// normales y sin esperar; "w" no vacia nada que no lo sea; 'x' (tras 'w') solo crea uno nuevo,
// nunca a traves de un enlace.
FILE* sis_abre_flujo(const std::string& ruta, const char* modo);
// Si el modo texto de la biblioteca de C ya es el del DOS (CR LF, Ctrl-Z al final), como en
// Windows; si no, quien quiere un texto del DOS lo traduce con un flujo propio.
bool sis_modo_texto_crlf(void);

// ---- Ficheros dentro de un directorio ----

// Quien es un fichero, sea cual sea su nombre.
struct IdFichero {
    uint64_t dispositivo = 0, nodo = 0;
    bool operator==(const IdFichero& o) const {
        return dispositivo == o.dispositivo && nodo == o.nodo;
    }
};
bool sis_id(const std::string& ruta, IdFichero& id); // false si no existe
bool sis_id_fd(int fd, IdFichero& id);
// Abre para escribir (sin vaciarlo) el fichero normal de la ruta relativa (con '/') dentro de
// raiz o, con crear, lo crea solo del usuario si falta; las carpetas del camino tienen que
// existir. Lo abierto se comprueba por su descriptor, no por su nombre: si por un enlace (o por
// un cambio de nombres mientras tanto) el fichero o su carpeta quedan fuera de raiz, no se
// escribe nada y se da SIS_ERROR_FUERA; un enlace roto tampoco crea nada. Los enlaces que se
// quedan dentro se siguen. *creado: si lo creo esta llamada; *real: la ruta relativa a la que se
// llego (tambien si no existe), sin enlaces en su ultimo nombre.
int sis_abre_dentro(const std::string& raiz, const std::string& relativa, bool crear, bool* creado,
                    std::string* real);
// Crea junto a la ruta relativa (dentro de raiz, comprobado igual) un fichero nuevo de nombre
// "<nombre>.<sufijo>" (o el primero libre, con un numero detras); su descriptor y, en temporal,
// su ruta relativa.
int sis_crea_junto(const std::string& raiz, const std::string& relativa, const char* sufijo,
                   std::string& temporal);
// Renombra dentro de una misma carpeta de raiz (el nombre nuevo se reemplaza si existe, sin
// seguirlo si es un enlace), y borra un nombre de raiz.
bool sis_renombra_dentro(const std::string& raiz, const std::string& de, const std::string& a);
bool sis_borra_dentro(const std::string& raiz, const std::string& relativa);

// ---- Lo que se sabe de una ruta ----

struct InfoFichero {
    bool directorio = false;
    bool normal = false; // un fichero normal (ni directorio, ni dispositivo, ni tuberia)
    int64_t longitud = 0;
    int64_t modificado = 0; // segundos desde 1970-01-01 UTC
};
bool sis_info(const std::string& ruta, InfoFichero& info); // false si no existe
bool sis_info_fd(int fd, InfoFichero& info);
bool sis_existe(const std::string& ruta);
bool sis_es_directorio(const std::string& ruta);
// Si el usuario puede leerlo y/o escribirlo (sin ninguno de los dos: si existe).
bool sis_permite(const std::string& ruta, bool leer, bool escribir);
bool sis_mismo_fichero(const std::string& a, const std::string& b); // el mismo, por otra ruta
bool sis_es_enlace(const std::string& ruta); // un enlace simbolico, aunque no lleve a nada

// ---- Directorios ----

// Los nombres de un directorio (sin "." ni ".."), en el orden del sistema; false si no se lee.
bool sis_lista_directorio(const std::string& ruta, std::vector<std::string>& nombres);
bool sis_crea_directorio(const std::string& ruta);
// Crea la carpeta de la ruta y todas las que le faltan por encima. Si falla no deja ninguna de
// las que creo, y errno dice la causa (ENOTDIR: hay otra cosa en medio del camino).
bool sis_crea_directorios(const std::string& ruta);
bool sis_borra(const std::string& ruta);            // un fichero
bool sis_borra_directorio(const std::string& ruta); // uno vacio
bool sis_renombra(const std::string& antigua, const std::string& nueva);
std::string sis_ruta_real(const std::string& ruta); // absoluta, sin enlaces; "" si no existe
bool sis_es_absoluta(const std::string& ruta);
// La ultima barra que separa carpetas en una ruta ('/'; en Windows tambien '\\'), o npos.
size_t sis_ultima_barra(const std::string& ruta);
std::string sis_directorio_actual(void); // "." si no se sabe
bool sis_cambia_directorio(const std::string& ruta);

// Donde guarda sus datos un usuario ($XDG_DATA_HOME o ~/.local/share) y donde esta el
// ejecutable en marcha ("" si no se sabe).
std::string sis_directorio_datos(void);
// Donde guarda sus ajustes un usuario ($XDG_CONFIG_HOME o ~/.config; en Windows %APPDATA%).
std::string sis_directorio_configuracion(void);
std::string sis_directorio_ejecutable(void);
std::string sis_entorno(const char* nombre); // "" si no esta
// Un fichero nuevo y vacio, solo del usuario, en el directorio temporal del sistema: su ruta, o
// "" si no se pudo crear. Quien lo pide lo borra.
std::string sis_crea_temporal(const char* prefijo);

// ---- Disco ----

// Bytes libres (para el usuario) y totales del sistema de ficheros que tiene la ruta.
bool sis_espacio(const std::string& ruta, int64_t& libres, int64_t& total);

// ---- Cerrojo ----

// Un cerrojo exclusivo sobre un fichero (se crea si falta), que el sistema suelta solo cuando
// el proceso acaba de cualquier modo: nunca queda uno viejo que limpiar. No espera. El fichero
// dice quien lo tiene; nunca se abre a traves de un enlace, ni uno que no sea normal o que
// tenga otro nombre (se da SIS_ERROR_ENLACE o SIS_ERROR_NO_NORMAL).
enum ResultadoCerrojo { CERROJO_TOMADO, CERROJO_OCUPADO, CERROJO_FALLO };
struct Cerrojo {
    int fd = -1;
};
struct DuenoCerrojo {
    int proceso = -1;  // su numero, o -1 si no se sabe
    std::string quien; // lo que dijo de si al tomarlo ("" si no se sabe)
};
// quien: el nombre de quien lo toma (el programa o la orden de la herramienta). Con
// CERROJO_OCUPADO, dueno dice quien lo tiene.
ResultadoCerrojo sis_toma_cerrojo(const std::string& fichero, const std::string& quien, Cerrojo& c,
                                  DuenoCerrojo& dueno);
// Lo suelta antes de acabar (una orden que solo lo quiere un momento).
void sis_suelta_cerrojo(Cerrojo& c);

// ---- Procesos ----

// Una orden del interprete (/bin/sh -c) que lee de una tuberia nuestra. Su salida va a nuestra
// salida de errores (no a la pantalla de texto) y sus errores al fichero errores si se da (se
// vacia al empezar), si no a los nuestros.
// La orden va en un grupo propio (en Windows, un trabajo): terminarla termina tambien todo lo
// que ella haya lanzado.
struct Proceso {
    int64_t id = -1;    // -1: ninguno
    int entrada = -1;   // nuestro extremo de su entrada estandar
    int64_t grupo = -1; // su grupo de procesos (-1: ninguno)
};
struct FinProceso {
    int estado = 0;         // el de salida, si acabo sin senal
    bool por_senal = false; // lo acabo una senal
    int senal = 0;
};
bool sis_lanza(const std::string& orden, const std::string& errores, Proceso& p);
void sis_cierra_entrada(Proceso& p);
// Bytes escritos en su entrada que la orden aun no ha leido (-1 si no se sabe).
int64_t sis_sin_leer(const Proceso& p);
// Si ya acabo, sin recogerlo: la espera sigue dando su estado.
bool sis_ha_acabado(const Proceso& p);
// Espera a que acabe como mucho ms milisegundos (0: solo mira; menos de 0: sin limite). true si
// acabo (p.id pasa a -1); uno que ya no se puede esperar cuenta como acabado bien.
bool sis_espera(Proceso& p, int ms, FinProceso& fin);
// Le pide que acabe, a ella y a todo su grupo (tambien despues de recogerla: lo que lanzo
// puede seguir vivo).
void sis_termina(const Proceso& p);
void sis_termina_grupo(Proceso& p); // y suelta el grupo
// Nombre de una orden que esta en el PATH.
bool sis_hay_orden(const std::string& nombre);
// Escribir en una tuberia que nadie lee, o pasar el limite de tamano de fichero, da un error de
// escritura en vez de matar el programa.
void sis_errores_sin_senales(void);
// Ctrl+C y la peticion de acabar (SIGINT y SIGTERM; en Windows, los avisos de la consola) solo
// anotan que se pidio parar: quien los atiende mira sis_interrumpido() y acaba a su manera.
void sis_atiende_interrupciones(void);
bool sis_interrumpido(void);

// ---- Cola de impresion ----

// La cola de impresion del sistema, donde la hay (Windows; en Linux la impresora es una orden y
// esto no hace nada). Nombres de impresora en UTF-8; medidas en puntos desde la esquina de
// arriba a la izquierda del papel. Lo que falla deja el motivo en castellano.
bool sis_hay_cola(void);
std::string sis_impresora_predeterminada(void); // "" si no hay ninguna
bool sis_impresora_existe(const std::string& impresora);
// Los bytes tal cual (tipo de datos RAW).
bool sis_imprime_en_bruto(const std::string& impresora, const std::string& titulo,
                          const std::string& bytes, std::string& motivo);
// Un trabajo de paginas dibujadas: se abre con el papel de la primera, cada pagina se empieza y
// se acaba, y al cerrar se entrega (o se anula). Tras un fallo el resto no hace nada y el
// cierre da false con el motivo del primero.
struct TrabajoCola;
TrabajoCola* sis_cola_abre(const std::string& impresora, const std::string& titulo, double ancho,
                           double alto);
void sis_cola_empieza_pagina(TrabajoCola* t);
void sis_cola_raya(TrabajoCola* t, double x0, double y0, double x1, double y1, double grosor);
// Texto monoespaciado (UTF-8) con la base en y, cada caracter paso puntos a la derecha del
// anterior.
void sis_cola_texto(TrabajoCola* t, double x, double y, double tamano, double paso,
                    const std::string& texto);
void sis_cola_acaba_pagina(TrabajoCola* t);
bool sis_cola_cierra(TrabajoCola* t, bool anula, std::string& motivo);

// ---- Terminal ----

bool sis_es_terminal(int fd);
// Una tecla de la entrada estandar, sin eco y sin esperar a Intro; -1 al momento si la entrada
// no es un terminal, o al final.
int sis_lee_tecla(void);
// Aparta la salida de errores (a nada) mientras una biblioteca prueba un dispositivo y habla de
// su entorno; sis_recupera_errores la devuelve. Da lo que hay que pasarle, o -1 si no se pudo.
int sis_aparta_errores(void);
void sis_recupera_errores(int apartada);

// ---- Arranque ----

// Los argumentos de la linea de ordenes en UTF-8 (Windows los da en UTF-16).
std::vector<std::string> sis_argumentos(int argc, char* argv[]);
// La entrada, la salida y los errores estandar pasan los bytes tal cual; un programa de
// ventana arrancado desde una consola escribe en ella.
void sis_prepara_salida(void);

// ---- Reloj ----

int64_t sis_milisegundos(void); // reloj que solo avanza, desde un origen cualquiera
void sis_duerme(int ms);
void sis_hora_local(int64_t segundos, struct tm& tm); // segundos desde 1970-01-01 UTC
void sis_hora_utc(int64_t segundos, struct tm& tm);
int64_t sis_segundos_utc(const struct tm& tm); // la inversa de sis_hora_utc
// La hora local de ahora, con sus centesimas.
void sis_ahora(struct tm& tm, int& centesimas);
