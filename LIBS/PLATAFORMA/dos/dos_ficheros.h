// Servicios de ficheros, disco y directorio del DOS. Esta parte no depende de SDL2 ni de libpng,
// de modo que el motor de ficheros de registros y la herramienta de datos la usan solos.
//
// Las rutas son del DOS ("datos\alum.dbf") y el directorio de trabajo hace de unidad: la unidad
// ("C:") y una '\' al principio llevan a su raiz, '\' y '/' separan, "." no cuenta y ".." sube un
// nombre y en la raiz se queda en ella, de modo que ninguna ruta sale del directorio de trabajo
// (o, para leer, del arbol de instalacion). Cada componente que ya existe se busca sin distinguir
// mayusculas. Un fichero que se abre para leer se busca en el directorio de trabajo y despues en
// el arbol de instalacion; los ficheros se crean en el directorio de trabajo. Todos los servicios
// de aqui resuelven las rutas con dos_ruta.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "sistema.h"

// Directorio de trabajo y arbol de instalacion (por omision, el directorio actual y el de la
// variable ALUMNOS_INSTALACION).
void dos_pon_directorios(const std::string& trabajo, const std::string& instalacion);
const std::string& dos_directorio_trabajo(void);
const std::string& dos_directorio_instalacion(void);

// Ruta de Linux para una ruta del DOS. para_crear: la ruta donde se crearia (trabajo); si no,
// la del fichero existente (trabajo y luego instalacion), o la de trabajo si no existe.
std::string dos_ruta(const char* ruta_dos, bool para_crear = false);

// fopen del DOS: en modo texto (sin "b") cada '\n' escrito sale como CR LF y CR LF se lee como
// '\n'. Los modos "r" y "r+" buscan el fichero tambien en la instalacion.
// Con 'x' tras 'w' ("wbx") solo crea un fichero nuevo, nunca a traves de un enlace.
FILE* dos_fopen(const char* ruta_dos, const char* modo);

int dos_access(const char* ruta_dos, int modo); // 0 si existe (modo 0), -1 si no
int chsize(int descriptor, long tamano);        // 0 o -1
int dos_remove(const char* ruta_dos);
int dos_rename(const char* antigua, const char* nueva);
int dos_mkdir(const char* ruta_dos);

// Lo que hay donde se crearia o escribiria la ruta (en el directorio de trabajo). DOS_FUERA: el
// camino pasa por un enlace simbolico que lleva fuera del directorio de trabajo, o por uno roto
// (escribir crearia un fichero donde apunte). DOS_NO_VALIDO: un nombre que el DOS no admite y
// que Windows cambia o lee de otro modo (con ':', un caracter reservado, o acabado en punto o
// espacio); DOS_DISPOSITIVO: el nombre de un dispositivo (CON, NUL, AUX, COM1, PRN.TXT...).
enum {
    DOS_NUEVO = 0,
    DOS_FICHERO = 1,
    DOS_DIRECTORIO = 2,
    DOS_FUERA = 3,
    DOS_NO_VALIDO = 4,
    DOS_DISPOSITIVO = 5
};
int dos_destino(const char* ruta_dos);
// La ruta, resuelta como para crearla, relativa al directorio de trabajo ("" si es el mismo).
std::string dos_ruta_relativa(const char* ruta_dos);
// Si dos rutas del DOS nombran el mismo fichero: los mismos nombres sin distinguir mayusculas, o
// el mismo fichero del disco en el directorio de trabajo o en la instalacion (por un enlace).
bool dos_mismo_fichero(const char* a, const char* b);

// Busqueda en un directorio ("datos\*.*"); atributo 0: solo ficheros normales.
#define FA_RDONLY 0x01
#define FA_HIDDEN 0x02
#define FA_SYSTEM 0x04
#define FA_LABEL 0x08
#define FA_DIREC 0x10
#define FA_ARCH 0x20
struct ffblk {
    char ff_reserved[21];
    char ff_attrib;
    unsigned short ff_ftime;
    unsigned short ff_fdate;
    long ff_fsize;
    char ff_name[13];
    // estado propio de la busqueda
    void* ff_estado;
};
int findfirst(const char* patron_dos, struct ffblk* bloque, int atributo); // 0 si encontro
int findnext(struct ffblk* bloque);                                        // 0 si encontro

// Disco: unidad actual (funcion 19h, 0 = A) y espacio libre (funcion 36h), acotado como el DOS
// informa de un disco grande: a lo sumo 65535 grupos libres de 32 KiB.
struct dfree {
    unsigned df_avail; // grupos libres
    unsigned df_total; // grupos en total
    unsigned df_bsec;  // bytes por sector
    unsigned df_sclus; // sectores por grupo
};
int getdisk(void);
void getdfree(unsigned char unidad, struct dfree* libre); // unidad 0 = la actual, 1 = A
// Lo que una persona quiere ver: los bytes libres de verdad del sistema de ficheros del
// directorio de trabajo, en 64 bits y sin la cota del DOS; -1 si no se sabe.
int64_t dos_espacio_libre(void);

// Cerrojo del directorio de datos (el datos\ del directorio de trabajo, o el de un fichero de
// registros): uno por directorio de verdad, con los enlaces resueltos, de modo que el programa y
// alumnos-datos lo encuentran ocupado lleguen por la ruta que lleguen. Lo suelta el sistema
// cuando el proceso acaba, de cualquier modo. quien: como se llama quien lo toma; dueno: quien
// lo tiene, si esta ocupado.
ResultadoCerrojo dos_cerrojo_datos(const std::string& directorio, const std::string& quien,
                                   Cerrojo& c, DuenoCerrojo& dueno);
// Como se dice quien tiene el cerrojo: "otra copia del programa (proceso 123)", "alumnos-datos
// importa (proceso 123)"... en UTF-8.
std::string dos_dueno_cerrojo(const DuenoCerrojo& dueno);
// El nombre con que el programa toma el cerrojo.
#define DOS_QUIEN_PROGRAMA "alumnos"
// El fichero del cerrojo dentro de ese directorio (nadie debe escribir en el).
#define DOS_FICHERO_CERROJO ".cerrojo"
