// alumnos-datos: mira, verifica, repara, compacta, exporta e importa los ficheros de registros
// del programa (datos/alum.dbf, datos/config.cfg, datos/themes.cfg); las que escriben, solo con el
// programa cerrado (toman el cerrojo de su directorio).
#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "ALUMMM.h"
#include "ALUM_CFG.h"
#include "ALUM_GST.h"
#include "BDatos.h"
#include "BDatos_es.h"
#include "datos_correos.h"
#include "datos_copias.h"
#include "datos_csv.h"
#include "datos_etiquetas.h"
#include "datos_fichero.h"
#include "datos_salida.h"
#include "datos_sepa.h"
#include "dos_cp850.h"
#include "dos_ficheros.h"
#include "sistema.h"

namespace {

// Turns the command line into one operation on a record file and returns its outcome as the exit
// status. main sorts the arguments into options and positions, refuses options the order does not
// take, and calls the function for that order. repara, compacta and importa take the directory
// lock before they analyse the file, and the global cerrojo_datos holds it until the process ends.
// repara rewrites the index itself, while compacta and importa go through BDatos once
// ruta_para_bdatos has set its directories. Records are copied as raw bytes, so these assertions
// stop the build if a structure no longer has its size on disk.
static_assert(sizeof(AntiguosAlumnos) == 1337, "registro de antiguos alumnos");
static_assert(sizeof(CONFIG) == 669, "registro de ajustes");
static_assert(sizeof(THEMES) == 628, "registro de temas");

const char* const AYUDA =
    "Uso: alumnos-datos ORDEN ...\n"
    "\n"
    "Herramienta para los ficheros de registros del registro de antiguos alumnos\n"
    "(datos/alum.dbf, datos/config.cfg, datos/themes.cfg). repara, compacta e importa\n"
    "no escriben con el programa abierto (en el directorio real del fichero, aunque\n"
    "se llegue por un enlace); las demás órdenes se pueden usar con él. Los ficheros\n"
    "que se escriben (CSV, etiquetas, la copia de repara) aparecen enteros o nada.\n"
    "\n"
    "Órdenes:\n"
    "  info FICHERO        cabecera, longitud, huecos libres y clase de registro\n"
    "  verifica FICHERO    comprueba el formato; sale con 1 si hay problemas\n"
    "  repara FICHERO      copia el fichero en FICHERO.bak y rehace un índice\n"
    "                      consistente sin perder registros\n"
    "  compacta FICHERO    quita los huecos libres y acorta el fichero\n"
    "  exporta FICHERO [--separador C] [-o SALIDA]\n"
    "                      los registros de antiguos alumnos, en su orden, como CSV\n"
    "                      (UTF-8, con cabecera) a la salida estándar (o «-o -»)\n"
    "                      o a SALIDA; un texto que empieza por = + - @, un\n"
    "                      tabulador o un retorno de carro lleva un apóstrofo\n"
    "                      delante, que importa quita\n"
    "  etiquetas FICHERO -o SALIDA.pdf [--plantilla P] [--desde N] [--hasta M]\n"
    "            [--inicial K]\n"
    "                      las etiquetas de las fichas N a M (desde 1; por omisión\n"
    "                      todas) en hojas de etiquetas de la plantilla P desde la\n"
    "                      etiqueta K, como las imprime el programa (P y K, por\n"
    "                      omisión, las de alumnos.conf); una SALIDA que no acaba en\n"
    "                      .pdf recibe el texto que iría a la impresora\n"
    "  plantillas          las plantillas de hojas de etiquetas y sus medidas\n"
    "  importa CSV FICHERO [--separador C]\n"
    "                      añade al final las filas de un CSV como el que exporta\n"
    "                      (columnas por nombre, en cualquier orden; las que falten,\n"
    "                      en blanco). Se comprueban todas las filas antes y no se\n"
    "                      escribe nada si alguna está mal; después se añaden\n"
    "                      todas en una sola operación (todas o ninguna, también\n"
    "                      si se corta). CSV \"-\": la entrada estándar (como mucho\n"
    "                      256 MiB, un millón de filas y 64 KiB por fila)\n"
    "  cuentas FICHERO     el estado de la cuenta de cada ficha y su IBAN\n"
    "  remesa FICHERO -o REMESA.xml --fecha AAAA-MM-DD [--importe 25,00]\n"
    "         [--concepto TEXTO] [--secuencia RCUR|FRST|OOFF]\n"
    "                      los recibos SEPA (pain.008.001.02) de las fichas con\n"
    "                      cuenta válida y nombre, y el informe en REMESA.txt;\n"
    "                      guarda en las fichas los mandatos nuevos (con el\n"
    "                      programa cerrado); el acreedor, en alumnos.conf\n"
    "  correos FICHERO [--separador C]\n"
    "                      «Nombre Apellidos <correo>» de cada ficha con correo,\n"
    "                      una por línea, para pegarlas como destinatarios; con\n"
    "                      --separador, en una línea separadas por C y un blanco\n"
    "\n"
    "  copias [--dir DIR]  las copias del día del directorio de trabajo DIR (por\n"
    "                      omisión, el del programa): fecha, registros y bytes\n"
    "  restaura AAAA-MM-DD [--dir DIR]\n"
    "                      vuelve a esa copia (con el programa cerrado); lo que había\n"
    "                      queda antes en otra copia con la hora en el nombre\n"
    "\n"
    "  --help              esta ayuda\n"
    "  --version           la versión\n"
    "\n"
    "Separador: una coma por omisión al exportar; al importar se deduce de la\n"
    "cabecera (coma, punto y coma o tabulador). --separador tab para el tabulador.\n"
    "Límites al importar, lo que cabe en el fichero (lo que se exporta siempre se\n"
    "importa): Nombre, Localidad, Provincia, Telefono1 y Fax 16 caracteres;\n"
    "Apellidos 31; Direccion 29; cada línea de Notas 38 (un texto que llena su campo\n"
    "se guarda sin terminador); en los textos, cualquier carácter de la página de\n"
    "códigos 850 menos el nulo; CodigoR -2147483648 a 2147483647; CodPostal 0 a\n"
    "4294967295 (o negativo, desde -2147483648, que se guarda con su patrón de bits);\n"
    "Oficina y Sucursal -32768 a 32767; DigControl -128 a 127; NumCuenta un número\n"
    "entero.\n"
    "\n"
    "Estado de salida: 0 bien, 1 problemas en el fichero o en los datos, 2 mal uso,\n"
    "un fichero que no se puede leer o escribir (un fallo al escribir deja el que\n"
    "había), un tamaño de registro que no es de ninguna clase (1337, 669 o 628 bytes)\n"
    "o un CSV demasiado grande, 3 el programa está en marcha con ese directorio\n"
    "(repara, compacta e importa no escriben mientras tanto), 4 importa parada con\n"
    "Ctrl+C o una petición de acabar (no se ha añadido nada).\n";

// Returns the status as well as printing, so that callers can write it as a single return.
int uso(const std::string& m) {
    fprintf(stderr, "alumnos-datos: %s\nPruebe «alumnos-datos --help».\n", m.c_str());
    return USO;
}

bool existe(const std::string& ruta) {
    return sis_existe(ruta);
}

// Texto de bytes de un fichero, visible: lo que no es ASCII imprimible va como \xNN.
std::string visible(const char* p, size_t n) {
    std::string r;
    // Stops at the first zero byte or after n bytes, so a field filled to its end without a
    // terminator is also read correctly.
    for (size_t i = 0; i < n && p[i]; i++) {
        unsigned char c = (unsigned char)p[i];
        if (c >= 32 && c < 127) {
            r += (char)c;
        } else {
            char b[8];
            // Two digits always, so byte 7 appears as \x07.
            snprintf(b, sizeof b, "\\x%02X", c);
            r += b;
        }
    }
    return r;
}

// Lo que dice un fichero que no se puede tratar; el estado que corresponde.
int no_es_de_registros(const Analisis& a) {
    // A file that cannot be read is status 2; one that can be read but has another format is a
    // problem of the data, status 1.
    if (!a.legible) {
        fprintf(stderr, "alumnos-datos: %s: %s\n", a.ruta.c_str(), a.motivo.c_str());
        return USO;
    }
    fprintf(stderr, "alumnos-datos: %s no es un fichero de registros: %s\n", a.ruta.c_str(),
            a.motivo.c_str());
    return PROBLEMAS;
}

// Prepara las rutas del DOS para abrir el fichero con BDatos: el directorio del fichero es el
// de trabajo y la ruta que se pasa, su nombre. Comprueba que esa ruta lleva justo a ese fichero.
bool ruta_para_bdatos(const std::string& ruta, std::string& nombre, std::string& error) {
    std::string dir = directorio_de(ruta);
    nombre = nombre_de(ruta);
    if (nombre.empty() || nombre.find('\\') != std::string::npos || nombre == "." ||
        nombre == "..") {
        error = "el nombre del fichero no vale para el programa: «" + nombre + "»";
        return false;
    }
    std::string real = sis_ruta_real(dir);
    if (real.empty()) {
        error = "no se encuentra el directorio " + dir + ": " + sis_texto_error(errno);
        return false;
    }
    dos_pon_directorios(real, "");
    std::string esperada = real + "/" + nombre;
    bool ya = existe(esperada);
    if (dos_ruta(nombre.c_str(), !ya) != esperada &&
        dos_ruta(nombre.c_str(), !ya) != real + "//" + nombre) {
        error = "en " + real + " hay otro fichero que solo se distingue de «" + nombre +
                "» en las mayúsculas";
        return false;
    }
    return true;
}

// El fichero al que lleva de verdad la ruta: sin enlaces ni otra forma de escribirla (un
// enlace a datos/alum.dbf, un montaje, "datos/../datos"). Uno que aun no existe, con el nombre
// dado en el directorio real. false (y el mensaje dicho) si la ruta es un enlace que no lleva a
// nada: se escribiria a donde apunta.
bool ruta_de_verdad(const std::string& ruta, std::string& real) {
    real = ruta;
    if (sis_existe(ruta)) {
        std::string r = sis_ruta_real(ruta);
        if (!r.empty()) real = r;
        return true;
    }
    if (sis_es_enlace(ruta)) {
        fprintf(stderr,
                "alumnos-datos: %s es un enlace simbólico que no lleva a ningún fichero; no se "
                "escribe a través de él. No se ha tocado nada.\n",
                ruta.c_str());
        return false;
    }
    std::string r = sis_ruta_real(directorio_de(ruta));
    if (!r.empty()) real = r + "/" + nombre_de(ruta);
    return true;
}

// repara, compacta e importa toman el cerrojo del directorio real del fichero, el mismo que el
// programa tiene mientras esta en marcha, y lo guardan hasta acabar. Sin poder crearlo (un
// directorio que no existe o en el que no se puede escribir) nadie mas lo tiene: la orden sigue
// y dira ella por que no puede escribir.
Cerrojo cerrojo_datos;

bool toma_cerrojo(const std::string& real, const std::string& orden) {
    std::string dir = directorio_de(real);
    DuenoCerrojo dueno;
    ResultadoCerrojo r = dos_cerrojo_datos(dir, "alumnos-datos " + orden, cerrojo_datos, dueno);
    if (r == CERROJO_TOMADO) return true;
    if (r == CERROJO_FALLO) {
        // Sin cerrojo no se escribe: el programa podria tener el fichero (un cerrojo plantado,
        // un enlace en su sitio...).
        fprintf(stderr,
                "alumnos-datos: no se puede tomar el cerrojo de %s: %s. No se ha tocado nada.\n",
                sis_ruta_real(dir).c_str(), sis_texto_error(errno).c_str());
        return false;
    }
    std::string quien = dueno.quien.empty() || dueno.quien == DOS_QUIEN_PROGRAMA
                            ? std::string("el programa")
                            : dueno.quien;
    if (dueno.proceso > 0) quien += " (proceso " + std::to_string(dueno.proceso) + ")";
    fprintf(stderr,
            "alumnos-datos: el directorio %s está en uso por %s; ciérrelo antes de "
            "usar «%s». No se ha tocado nada. «info», «verifica» y «exporta» sí se pueden usar "
            "con el programa en marcha.\n",
            sis_ruta_real(dir).c_str(), quien.c_str(), orden.c_str());
    return false;
}

// Lo de antes de una orden que escribe el fichero: su ruta real y el cerrojo de su directorio.
// 0 si se puede seguir; si no, el estado de salida.
int prepara_escritura(const std::string& ruta, const std::string& orden, std::string& real) {
    if (!ruta_de_verdad(ruta, real)) return USO;
    if (!toma_cerrojo(real, orden)) return EN_USO;
    // Una operacion que quedo a medias se deshace antes de mirar el fichero.
    if (!bd_recupera(real)) {
        fprintf(stderr,
                "alumnos-datos: %s tiene una operación a medias que no se puede deshacer: "
                "%s. No se ha tocado nada.\n",
                ruta.c_str(), sis_texto_error(errno).c_str());
        return USO;
    }
    // La copia del dia, antes del primer cambio.
    activa_copias_de(real);
    // Un disco lleno o un limite de tamano se dicen como un fallo al escribir, sin morir a medias.
    sis_errores_sin_senales();
    return 0;
}

// Needs only a valid header, so it also describes files that verifica would reject. That is why
// the counts are limited below before they are used as indexes.
int orden_info(const std::string& ruta) {
    Analisis a = analiza(ruta);
    if (!a.es_registros) return no_es_de_registros(a);
    const Header& h = a.h;
    // A negative count is taken as 0, as problemas does, so that both give the same implied
    // length.
    int64_t implicada = bd_desp_entrada(a.S, h.NRegTotal < 0 ? 0 : h.NRegTotal);
    printf("Fichero: %s\n", ruta.c_str());
    // The 13 bytes compared are the 12 characters and the zero that ends them, so a longer text
    // with the same start counts as unusual.
    printf("Texto de identificación: \"%s\"%s\n", visible(h.NBD, sizeof h.NBD).c_str(),
           memcmp(h.NBD, "BDatos::ZQ::", 13) == 0 ? "" : " (no es el habitual \"BDatos::ZQ::\")");
    printf("Versión del formato: %d.%d\n", (int)(unsigned char)h.VerHi,
           (int)(unsigned char)h.VerLow);
    printf("Programa: \"%s\", versión %d.%d\n",
           visible(h.MyHeader.ProgName, sizeof h.MyHeader.ProgName).c_str(),
           (int)(unsigned char)h.MyHeader.VerHi, (int)(unsigned char)h.MyHeader.VerLow);
    std::string clase = clase_de_registro(a.S);
    printf("Tamaño de registro: %lld bytes: %s\n", (long long)a.S,
           clase.empty() ? "clase desconocida" : clase.c_str());
    printf("Registros vivos: %d\n", (int)h.NRegistros);
    printf("Huecos: %d, libres %d\n", (int)h.NRegTotal, (int)(h.NRegTotal - h.NRegistros));
    printf("Longitud: %lld bytes; la cabecera implica %lld%s\n", (long long)a.longitud,
           (long long)implicada, a.longitud == implicada ? "" : " (no coinciden)");
    // Los huecos que designan las entradas libres, el liberado mas reciente primero.
    int64_t desde = h.NRegistros < 0 ? 0 : h.NRegistros;
    // The header may count more entries than the file holds. With 5 live, 8 counted and 7 whole
    // slots, entries 5 and 6 are listed.
    int64_t hasta = h.NRegTotal < a.enteros ? h.NRegTotal : a.enteros;
    if (hasta > desde) {
        std::string lista;
        int64_t mostrados = 0;
        // Shows at most 20 slots; the dots after the loop say that there are more.
        for (int64_t k = desde; k < hasta && mostrados < 20; k++, mostrados++)
            lista += (lista.empty() ? "" : " ") + std::to_string(a.entradas[(size_t)k].pos);
        if (hasta - desde > mostrados) lista += " ...";
        printf("Huecos libres (el más reciente primero): %s\n", lista.c_str());
    }
    return BIEN;
}

int orden_verifica(const std::string& ruta) {
    Analisis a = analiza(ruta);
    if (!a.legible) return no_es_de_registros(a);
    std::vector<std::string> p = problemas(a);
    for (const std::string& t : bloques_danados(a)) // los mandatos de las fichas
        p.push_back(t);
    if (p.empty()) {
        printf("%s es consistente: %d registros vivos, %d huecos.\n", ruta.c_str(),
               (int)a.h.NRegistros, (int)a.h.NRegTotal);
        return BIEN;
    }
    printf("%s tiene problemas:\n", ruta.c_str());
    for (const std::string& t : p)
        printf("  - %s\n", t.c_str());
    return PROBLEMAS;
}

// Copia byte a byte, llevada al disco (con su entrada en el directorio) antes de volver; la
// copia solo aparece entera.
bool copia_fichero(const std::string& de, const std::string& a, std::string& error) {
    int o = sis_abre(de, SIS_SOLO_LEER);
    if (o < 0) {
        error = sis_texto_error(errno);
        return false;
    }
    SalidaSegura s;
    if (!salida_abre(s, a)) {
        error = s.error;
        sis_cierra(o);
        return false;
    }
    std::vector<char> buf(1 << 20);
    bool bien = true;
    for (;;) {
        int64_t n = sis_lee(o, buf.data(), buf.size());
        if (n < 0) {
            error = "al leerlo: " + sis_texto_error(errno);
            bien = false;
            break;
        }
        if (n == 0 || fwrite(buf.data(), 1, (size_t)n, s.f) != (size_t)n) break;
    }
    sis_cierra(o);
    if (!salida_cierra(s, bien) && bien) error = s.error;
    if (!s.aviso.empty()) error = s.aviso;
    // Sin la entrada del directorio en el disco, un corte podria llevarse la copia.
    return bien && s.aviso.empty() && error.empty();
}

int orden_repara(const std::string& ruta) {
    std::string real;
    if (int e = prepara_escritura(ruta, "repara", real)) return e;
    Analisis a = analiza(real);
    a.ruta = ruta;
    if (!a.es_registros) return no_es_de_registros(a);
    Reparacion r = planea_reparacion(a);
    if (r.cambios.empty()) {
        printf("%s no necesita reparación: %d registros vivos, %d huecos.\n", ruta.c_str(),
               (int)a.h.NRegistros, (int)a.h.NRegTotal);
        return BIEN;
    }
    // La copia, junto al fichero de verdad, sin pisar nunca una anterior.
    std::string base = sis_es_enlace(ruta) ? real : ruta;
    std::string copia = base + ".bak";
    for (int n = 1; existe(copia) || sis_es_enlace(copia); n++)
        copia = base + ".bak." + std::to_string(n);
    std::string error;
    if (!copia_fichero(real, copia, error)) {
        fprintf(stderr, "alumnos-datos: no se pudo copiar %s en %s: %s; no se ha tocado nada\n",
                ruta.c_str(), copia.c_str(), error.c_str());
        return USO;
    }
    if (copia != base + ".bak")
        printf("Ya había una copia %s.bak, que se conserva.\n", base.c_str());
    printf("Copia del fichero tal como estaba: %s\n", copia.c_str());

    int fd = sis_abre(real, SIS_LEER_ESCRIBIR);
    if (fd < 0) {
        fprintf(stderr, "alumnos-datos: no se puede escribir %s: %s\n", ruta.c_str(),
                sis_texto_error(errno).c_str());
        return USO;
    }
    bool bien = bd_diario_asocia(fd, real, false) && aplica_reparacion(fd, a, r);
    int e = errno;
    bd_diario_suelta(fd);
    sis_cierra(fd);
    if (!bien) {
        fprintf(stderr, "alumnos-datos: fallo al escribir %s: %s; el original está en %s\n",
                ruta.c_str(), sis_texto_error(e).c_str(), copia.c_str());
        return USO;
    }
    printf("Reparado %s:\n", ruta.c_str());
    for (const std::string& t : r.cambios)
        printf("  - %s\n", t.c_str());
    std::vector<std::string> quedan = problemas(analiza(real));
    if (!quedan.empty()) {
        printf("Siguen problemas:\n");
        for (const std::string& t : quedan)
            printf("  - %s\n", t.c_str());
        return PROBLEMAS;
    }
    printf("Ahora: %d registros vivos, %d huecos.\n", (int)r.N, (int)r.T);
    return BIEN;
}

int orden_compacta(const std::string& ruta) {
    std::string real;
    if (int e = prepara_escritura(ruta, "compacta", real)) return e;
    Analisis a = analiza(real);
    a.ruta = ruta;
    if (!a.es_registros) return no_es_de_registros(a);
    std::vector<std::string> p = problemas(a);
    if (!p.empty()) {
        fprintf(stderr,
                "alumnos-datos: %s tiene problemas (véalos con «verifica»); repárelo antes con "
                "«repara». No se ha tocado.\n",
                ruta.c_str());
        return PROBLEMAS;
    }
    if (a.h.NRegTotal == a.h.NRegistros) {
        printf("%s no tiene huecos libres: nada que compactar.\n", ruta.c_str());
        return BIEN;
    }
    std::string nombre, error;
    if (!ruta_para_bdatos(real, nombre, error)) return uso(error);
    BDatos bd;
    if (bd.AbrirReg(nombre.c_str(), a.S) != 0) {
        fprintf(stderr, "alumnos-datos: %s: %s\n", ruta.c_str(), bd.cError);
        return USO;
    }
    bd.lError = 0;
    errno = 0;
    int r = bd.ShortReg();
    int causa = errno;
    long vivos = bd.Registros();
    bd.CerrarReg();
    if (r != 0 || bd.lError != 0) {
        std::string por = causa ? " (" + sis_texto_error(causa) + ")" : "";
        if (bd.lError == BD_NO_PERMITIDA)
            fprintf(stderr,
                    "alumnos-datos: %s no se deja acortar%s; queda como estaba, sin compactar.\n",
                    ruta.c_str(), por.c_str());
        else
            fprintf(stderr,
                    "alumnos-datos: fallo al compactar %s: %s%s. Compruébelo con «verifica» y, "
                    "si tiene problemas, arréglelo con «repara»: ningún registro se pierde.\n",
                    ruta.c_str(), cp850_a_utf8(bd.cError).c_str(), por.c_str());
        return USO;
    }
    InfoFichero info;
    sis_info(real, info);
    printf("Compactado %s: %ld registros, %d huecos libres quitados, %lld -> %lld bytes.\n",
           ruta.c_str(), vivos, (int)(a.h.NRegTotal - a.h.NRegistros), (long long)a.longitud,
           (long long)info.longitud);
    return BIEN;
}

// The tab can be given as "tab", as a backslash and a t, or as the character itself. Anything else
// must be one byte, so "ñ", two bytes in UTF-8, is refused; so are the quote and the line ends,
// which have their own meaning in CSV.
bool separador_de(const std::string& v, char& c) {
    if (v == "tab" || v == "\\t" || v == "\t") {
        c = '\t';
        return true;
    }
    if (v.size() != 1 || v[0] == '"' || v[0] == '\r' || v[0] == '\n') return false;
    c = v[0];
    return true;
}

// Un registro de antiguos alumnos sin problemas, para leer todas sus fichas; si no, el estado
// de salida (y el mensaje dicho).
int alumnos_legibles(const Analisis& a, const char* orden) {
    // On BIEN the caller knows that records have the size of AntiguosAlumnos and that each live
    // entry names a slot present in the file. orden_exporta and orden_etiquetas depend on this
    // when they follow entries and copy records.
    if (!a.es_registros) return no_es_de_registros(a);
    if (a.S != (int64_t)sizeof(AntiguosAlumnos)) {
        std::string clase = clase_de_registro(a.S);
        fprintf(stderr,
                "alumnos-datos: %s solo trata registros de antiguos alumnos (1337 bytes); "
                "%s tiene registros de %lld bytes%s\n",
                orden, a.ruta.c_str(), (long long)a.S,
                clase.empty() ? "" : (" (" + clase + ")").c_str());
        return PROBLEMAS;
    }
    // Only the first problem is quoted; verifica gives the complete list.
    std::vector<std::string> p = problemas(a);
    if (!p.empty()) {
        fprintf(stderr,
                "alumnos-datos: %s tiene problemas (%s); véalos con «verifica» y repárelo con "
                "«repara»\n",
                a.ruta.c_str(), p[0].c_str());
        return PROBLEMAS;
    }
    return BIEN;
}

// Lo que se dice cuando un fichero de salida no quedo: el que habia sigue como estaba.
int salida_fallida(const SalidaSegura& s, bool existia) {
    fprintf(stderr, "alumnos-datos: no se pudo escribir %s: %s; %s\n", s.destino.c_str(),
            s.error.c_str(),
            existia ? "el fichero que había queda como estaba" : "no se ha creado");
    return USO;
}

int orden_exporta(const std::string& ruta, char separador, const std::string& salida) {
    Analisis a = analiza(ruta);
    if (int e = alumnos_legibles(a, "exporta")) return e;
    FILE* f = stdout;
    SalidaSegura s;
    bool existia = false;
    if (!salida.empty()) {
        if (sis_mismo_fichero(salida, ruta))
            return uso("la salida no puede ser el mismo fichero de registros");
        sis_errores_sin_senales();
        existia = existe(salida) || sis_es_enlace(salida);
        if (!salida_abre(s, salida)) return salida_fallida(s, existia);
        f = s.f;
    }
    int fd = sis_abre(ruta, SIS_SOLO_LEER);
    if (fd < 0) {
        fprintf(stderr, "alumnos-datos: %s: %s\n", ruta.c_str(), sis_texto_error(errno).c_str());
        if (f != stdout) salida_cierra(s, false);
        return USO;
    }
    std::string cab;
    for (const std::string& c : columnas_csv())
        cab += (cab.empty() ? "" : std::string(1, separador)) + c;
    fprintf(f, "%s\r\n", cab.c_str());
    std::vector<char> bytes;
    bool leido = true, escrito = true;
    for (int64_t k = 0; leido && escrito && k < a.h.NRegistros; k++) {
        leido = lee_registro(fd, a, a.entradas[(size_t)k].pos, bytes);
        if (!leido) break;
        AntiguosAlumnos r;
        memcpy(&r, bytes.data(), sizeof r);
        std::string fila = fila_csv(r, separador) + "\r\n";
        escrito = fwrite(fila.data(), 1, fila.size(), f) == fila.size();
    }
    sis_cierra(fd);
    if (!leido) {
        fprintf(stderr, "alumnos-datos: fallo al leer %s\n", ruta.c_str());
        if (f != stdout) salida_cierra(s, false);
        return USO;
    }
    if (f == stdout) {
        if (fflush(stdout) != 0 || !escrito) {
            fprintf(stderr, "alumnos-datos: fallo al escribir el CSV en la salida estándar\n");
            return USO;
        }
        return BIEN;
    }
    if (!salida_cierra(s, escrito)) return salida_fallida(s, existia);
    if (!s.aviso.empty()) fprintf(stderr, "alumnos-datos: aviso: %s\n", s.aviso.c_str());
    return BIEN;
}

// Fuentes del lector de CSV: un descriptor, y la copia de paso en otro.
int64_t lee_de_fd(void* dato, char* buf, size_t n) {
    return sis_lee(*static_cast<int*>(dato), buf, n);
}
bool copia_a_fd(void* dato, const char* p, size_t n) {
    return sis_escribe_todo(*static_cast<int*>(dato), p, n);
}

// Lo que dice una lectura del CSV que no se puede seguir; el estado que corresponde, o 0 si
// se puede.
int lectura_fallida(ResultadoFila r, const std::string& csv, const LectorCsv& l,
                    const std::string& ruta) {
    std::string por;
    if (r == FILA_ENORME)
        por = "la fila de la línea " + std::to_string(l.linea) + " pasa de " +
              std::to_string(CSV_FILA_MAXIMA / 1024) +
              " KiB (ninguna fila de fichas es tan larga; ¿unas comillas sin cerrar?)";
    else if (r == CSV_ENORME)
        por = "pasa de " + std::to_string(CSV_MAXIMO / (1024 * 1024)) +
              " MiB; impórtelo en varias partes";
    else if (r == CSV_ILEGIBLE)
        por = "fallo al leerlo: " + sis_texto_error(errno);
    else if (r == CSV_SIN_COPIA)
        por = "no se pudo guardar la copia de paso (en el directorio temporal): " +
              sis_texto_error(errno);
    else
        return 0;
    fprintf(stderr, "alumnos-datos: %s no se puede importar: %s. No se ha escrito nada en %s.\n",
            csv.c_str(), por.c_str(), ruta.c_str());
    return USO;
}

// La linea de avance de una importacion larga, solo en una terminal: aparece a los dos segundos
// y se rehace cuatro veces por segundo como mucho. hechas < 0 la borra.
void avance(const char* que, int64_t hechas, int64_t total) {
    static int64_t empieza = -1, ultima = 0;
    static bool puesta = false;
    static int terminal = -1;
    if (terminal < 0) terminal = sis_es_terminal(SIS_ERRORES) ? 1 : 0;
    if (!terminal) return;
    int64_t ahora = sis_milisegundos();
    if (empieza < 0) empieza = ahora;
    if (hechas < 0) {
        if (puesta) fputs("\r\033[K", stderr);
        puesta = false;
        return;
    }
    if (ahora - empieza < 2000 || ahora - ultima < 250) return;
    ultima = ahora;
    puesta = true;
    if (total > 0)
        fprintf(stderr, "\r%s: %lld de %lld filas (%d %%)\033[K", que, (long long)hechas,
                (long long)total, (int)(hechas * 100 / total));
    else
        fprintf(stderr, "\r%s: %lld filas\033[K", que, (long long)hechas);
}

// Lo que se dice al parar una importacion con Ctrl+C o una peticion de acabar.
int importacion_interrumpida(const std::string& ruta) {
    avance("", -1, 0);
    fprintf(stderr,
            "alumnos-datos: importación interrumpida; no se ha añadido nada a %s, que queda como "
            "estaba.\n",
            ruta.c_str());
    return INTERRUMPIDA;
}

// Los problemas del registro de destino que impiden importar. Bytes de mas tras el ultimo hueco
// (lo que deja una importacion cortada por un corte de luz) no: se escribe encima y se quitan.
std::vector<std::string> problemas_para_importar(Analisis a) {
    int64_t T = a.h.NRegTotal, implicada = bd_desp_entrada(a.S, T < 0 ? 0 : T);
    if (T >= 0 && a.longitud > implicada) {
        a.longitud = implicada;
        a.enteros = std::min<int64_t>(a.enteros, T);
        a.sueltos = 0;
        a.entradas.resize((size_t)a.enteros);
    }
    return problemas(a);
}

// La segunda vuelta: las filas ya comprobadas, de la copia de paso, una a una para AnadeLote.
struct FuenteImportacion {
    LectorCsv lector;
    const CabeceraCsv* cab = nullptr;
    ErroresCsv errores;
    int64_t dadas = 0, total = 0;
    bool cabecera_leida = false, interrumpida = false, paso_malo = false;
};

int siguiente_fila(void* dato, void* registro) {
    FuenteImportacion& f = *static_cast<FuenteImportacion*>(dato);
    if (sis_interrumpido()) {
        f.interrumpida = true;
        return -1;
    }
    FilaCsv fila;
    for (;;) {
        ResultadoFila r = lee_fila(f.lector, fila, f.errores);
        if (r == FIN) return 0;
        if (r != FILA) {
            f.paso_malo = true;
            return -1;
        }
        if (f.cabecera_leida) break;
        f.cabecera_leida = true;
    }
    AntiguosAlumnos a;
    if (!fila_a_registro(*f.cab, fila, a, f.errores)) {
        f.paso_malo = true;
        return -1;
    }
    memcpy(registro, &a, sizeof a);
    avance("Añadiendo", ++f.dadas, f.total);
    return 1;
}

int orden_importa(const std::string& csv, const std::string& ruta, char separador) {
    std::string real;
    if (int e = prepara_escritura(ruta, "importa", real)) return e;
    // Ctrl+C o una peticion de acabar paran la importacion sin escribir nada.
    sis_atiende_interrupciones();
    int fuente = csv == "-" ? SIS_ENTRADA : sis_abre(csv, SIS_SOLO_LEER);
    if (fuente < 0) {
        fprintf(stderr, "alumnos-datos: no se puede leer %s: %s\n", csv.c_str(),
                sis_texto_error(errno).c_str());
        return USO;
    }
    // Lo leido se guarda en una copia de paso, solo del usuario, para escribirlo despues de
    // comprobarlo entero sin tenerlo en memoria (la entrada estandar no se lee dos veces, y un
    // fichero podria cambiar entretanto).
    std::string paso = sis_crea_temporal("alumnos-datos-importa");
    int fpaso = paso.empty() ? -1 : sis_abre(paso, SIS_LEER_ESCRIBIR);
    if (fpaso < 0) {
        fprintf(stderr,
                "alumnos-datos: no se puede crear un fichero de paso en el directorio "
                "temporal: %s\n",
                sis_texto_error(errno).c_str());
        if (!paso.empty()) sis_borra(paso);
        if (fuente != SIS_ENTRADA) sis_cierra(fuente);
        return USO;
    }
    struct Paso { // se borra al salir, pase lo que pase
        std::string ruta;
        int fd;
        ~Paso() {
            if (fd >= 0) sis_cierra(fd);
            sis_borra(ruta);
        }
    } borra_paso{paso, fpaso};

    // Primera vuelta: se comprueba todo y se cuentan las filas de datos.
    LectorCsv l;
    l.lee = lee_de_fd;
    l.dato = &fuente;
    l.copia = copia_a_fd;
    l.dato_copia = &fpaso;
    l.separador = separador;
    ErroresCsv errores;
    CabeceraCsv cab;
    bool hay_cabecera = false, cabecera_buena = false, forma_buena = true;
    int64_t filas = 0;
    FilaCsv f;
    AntiguosAlumnos r;
    ResultadoFila leida = FIN;
    while (!sis_interrumpido() &&
           ((leida = lee_fila(l, f, errores)) == FILA || leida == FILA_MALA)) {
        if (leida == FILA_MALA) {
            forma_buena = false;
            continue;
        }
        if (!hay_cabecera) {
            hay_cabecera = true;
            // Si la primera linea esta mal, no se sabe que columnas hay: solo se dice la forma.
            cabecera_buena = (f.linea == 1 || forma_buena) && lee_cabecera(f, cab, errores);
            continue;
        }
        if (!cabecera_buena) continue;
        fila_a_registro(cab, f, r, errores);
        avance("Comprobando", filas + 1, 0);
        if (++filas > CSV_FILAS_MAXIMAS) {
            avance("", -1, 0);
            fprintf(stderr,
                    "alumnos-datos: %s no se puede importar: tiene más de %lld filas de datos; "
                    "impórtelo en varias partes. No se ha escrito nada en %s.\n",
                    csv.c_str(), (long long)CSV_FILAS_MAXIMAS, ruta.c_str());
            if (fuente != SIS_ENTRADA) sis_cierra(fuente);
            return USO;
        }
    }
    if (fuente != SIS_ENTRADA) sis_cierra(fuente);
    if (sis_interrumpido()) return importacion_interrumpida(ruta);
    avance("", -1, 0);
    if (int e = lectura_fallida(leida, csv, l, ruta)) return e;
    if (!hay_cabecera)
        anota_error(errores, 0,
                    "el CSV está vacío: falta la fila de cabecera con los nombres de las columnas");
    if (!errores.empty()) {
        // En el orden del fichero, las de forma y las de valores juntas; las que no son de una
        // linea, al final.
        std::stable_sort(errores.begin(), errores.end(), [](const ErrorCsv& x, const ErrorCsv& y) {
            return (x.linea > 0 ? x.linea : INT_MAX) < (y.linea > 0 ? y.linea : INT_MAX);
        });
        fprintf(stderr, "alumnos-datos: %s no se puede importar:\n", csv.c_str());
        for (const ErrorCsv& t : errores)
            fprintf(stderr, "  %s\n", t.texto.c_str());
        fprintf(stderr, "No se ha escrito nada en %s.\n", ruta.c_str());
        return PROBLEMAS;
    }
    if (existe(real)) {
        Analisis a = analiza(real);
        a.ruta = ruta;
        if (!a.es_registros) return no_es_de_registros(a);
        if (a.S != (int64_t)sizeof(AntiguosAlumnos)) {
            fprintf(stderr,
                    "alumnos-datos: %s no es un registro de antiguos alumnos (sus registros "
                    "tienen %lld bytes); no se ha escrito nada\n",
                    ruta.c_str(), (long long)a.S);
            return PROBLEMAS;
        }
        if (!problemas_para_importar(a).empty()) {
            fprintf(stderr,
                    "alumnos-datos: %s tiene problemas (véalos con «verifica»); repárelo antes "
                    "con «repara». No se ha escrito nada.\n",
                    ruta.c_str());
            return PROBLEMAS;
        }
    }
    if (filas == 0) {
        printf("%s no tiene filas de datos: nada que añadir.\n", csv.c_str());
        return BIEN;
    }
    std::string nombre, error;
    if (!ruta_para_bdatos(real, nombre, error)) return uso(error);

    // Segunda vuelta, de la copia de paso: las mismas filas, ya comprobadas, al registro, todas
    // en una sola operacion.
    int releer = sis_abre(paso, SIS_SOLO_LEER);
    if (releer < 0) {
        fprintf(stderr,
                "alumnos-datos: no se puede leer el fichero de paso %s: %s; no se ha "
                "escrito nada\n",
                paso.c_str(), sis_texto_error(errno).c_str());
        return USO;
    }
    BDatos bd;
    bool nuevo = !existe(real);
    if (bd.AbrirReg(nombre.c_str(), (long)sizeof(AntiguosAlumnos)) != 0) {
        fprintf(stderr, "alumnos-datos: %s: %s; no se ha escrito nada\n", ruta.c_str(), bd.cError);
        sis_cierra(releer);
        return USO;
    }
    FuenteImportacion fi;
    fi.lector.lee = lee_de_fd;
    fi.lector.dato = &releer;
    fi.lector.separador = l.separador;
    fi.cab = &cab;
    fi.total = filas;
    long antes = bd.Registros();
    int hecho = bd.AnadeLote(siguiente_fila, &fi, (long)filas);
    sis_cierra(releer);
    long despues = bd.Registros();
    bd.CerrarReg();
    avance("", -1, 0);
    if (hecho != 0) {
        // Un registro que se creo para la importacion no queda, vacio, tras ella.
        if (nuevo) sis_borra(real);
        if (fi.interrumpida) return importacion_interrumpida(ruta);
        // Sin escribir mas alla de lo que no se lee, el registro sigue como estaba.
        std::string causa = bd.cCausa[0] ? " (" + cp850_a_utf8(bd.cCausa) + ")" : "";
        if (fi.paso_malo)
            fprintf(stderr,
                    "alumnos-datos: %s: el fichero de paso no se pudo leer igual; no se ha "
                    "añadido nada\n",
                    ruta.c_str());
        else
            fprintf(stderr,
                    "alumnos-datos: fallo al escribir %s: %s%s; no se ha añadido nada, queda "
                    "como estaba\n",
                    ruta.c_str(), cp850_a_utf8(bd.cError).c_str(), causa.c_str());
        return USO;
    }
    printf("Añadidos %ld registros a %s (tenía %ld, ahora %ld).\n", despues - antes, ruta.c_str(),
           antes, despues);
    return BIEN;
}

int principal(int argc, char* argv[]) {
    std::vector<std::string> args = sis_argumentos(argc, argv);
    if (!args.empty()) args.erase(args.begin());
    if (args.empty()) return uso("falta la orden");
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h" || a == "ayuda") {
            fputs(AYUDA, stdout);
            return BIEN;
        }
        if (a == "--version") {
            printf("alumnos-datos %s\n", ALUMNOS_VERSION);
            return BIEN;
        }
    }
    std::string orden = args[0];
    if (orden == "cuentas" || orden == "remesa")
        return orden_sepa(args, {prepara_escritura, ruta_para_bdatos, alumnos_legibles});
    if (orden == "copias" || orden == "restaura") {
        std::vector<std::string> resto(args.begin() + 1, args.end());
        return orden == "copias" ? orden_copias(resto) : orden_restaura(resto);
    }
    std::vector<std::string> pos;
    char separador = 0;
    std::string salida;
    // Opciones de las etiquetas: nombre y valor.
    const char* const de_etiquetas[] = {"--plantilla", "--desde", "--hasta", "--inicial"};
    std::string valores[4];
    bool hay[4] = {false, false, false, false};
    for (size_t i = 1; i < args.size(); i++) {
        const std::string& a = args[i];
        int e = -1;
        for (int k = 0; k < 4; k++)
            if (a == de_etiquetas[k]) e = k;
        if (e >= 0) {
            if (i + 1 >= args.size()) return uso(a + " necesita un valor");
            valores[e] = args[++i];
            hay[e] = true;
        } else if (a == "--separador" || a == "-s") {
            if (i + 1 >= args.size() || !separador_de(args[i + 1], separador))
                return uso("--separador necesita un carácter (o «tab»)");
            i++;
        } else if (a == "-o" || a == "--salida") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return uso("-o necesita un fichero");
            salida = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            return uso("opción desconocida: " + a);
        } else {
            pos.push_back(a);
        }
    }
    auto pide = [&](size_t n, const char* forma) -> bool {
        if (pos.size() == n) return true;
        uso(std::string("uso: alumnos-datos ") + forma);
        return false;
    };
    bool con_separador = separador != 0, con_salida = !salida.empty();
    bool con_etiquetas = hay[0] || hay[1] || hay[2] || hay[3];
    // Lo que quedo a medias se deshace antes de leerlo, si se puede.
    if ((orden == "etiquetas" || orden == "info" || orden == "verifica" || orden == "exporta") &&
        pos.size() == 1)
        recupera_si_se_puede(pos[0]);
    if (orden == "etiquetas") {
        if (con_separador) return uso("etiquetas no admite --separador");
        if (!pide(1, "etiquetas FICHERO -o SALIDA.pdf [--plantilla P] [--desde N] [--hasta M] "
                     "[--inicial K]"))
            return USO;
        if (!con_salida) return uso("etiquetas necesita -o SALIDA.pdf");
        Analisis a = analiza(pos[0]);
        if (int e = alumnos_legibles(a, "etiquetas")) return e;
        PeticionEtiquetas p;
        p.salida = salida;
        p.plantilla = hay[0] ? &valores[0] : nullptr;
        p.desde = hay[1] ? &valores[1] : nullptr;
        p.hasta = hay[2] ? &valores[2] : nullptr;
        p.inicial = hay[3] ? &valores[3] : nullptr;
        return orden_etiquetas(a, p);
    }
    if (con_etiquetas) return uso(orden + " no admite --plantilla, --desde, --hasta ni --inicial");
    if (orden == "plantillas") {
        if (con_separador || con_salida || !pos.empty()) return uso("plantillas no admite nada");
        return orden_plantillas();
    }
    if (orden == "info" || orden == "verifica" || orden == "repara" || orden == "compacta") {
        if (con_separador || con_salida) return uso(orden + " no admite --separador ni -o");
        if (!pide(1, (orden + " FICHERO").c_str())) return USO;
        if (orden == "info") return orden_info(pos[0]);
        if (orden == "verifica") return orden_verifica(pos[0]);
        if (orden == "repara") return orden_repara(pos[0]);
        return orden_compacta(pos[0]);
    }
    if (orden == "exporta") {
        if (!pide(1, "exporta FICHERO [--separador C] [-o SALIDA]")) return USO;
        // "-o -" es la salida estandar, como "importa -" lee la entrada estandar.
        return orden_exporta(pos[0], separador ? separador : ',', salida == "-" ? "" : salida);
    }
    if (orden == "correos") {
        if (con_salida) return uso("correos no admite -o");
        if (!pide(1, "correos FICHERO [--separador C]")) return USO;
        Analisis a = analiza(pos[0]);
        if (int e = alumnos_legibles(a, "correos")) return e;
        return orden_correos(a, separador);
    }
    if (orden == "importa") {
        if (con_salida) return uso("importa no admite -o");
        if (!pide(2, "importa CSV FICHERO [--separador C]")) return USO;
        return orden_importa(pos[0], pos[1], separador);
    }
    return uso("orden desconocida: " + orden);
}

} // namespace

int main(int argc, char* argv[]) {
    sis_prepara_salida();
    // Lo que se tiene en memoria depende de la longitud real del fichero (no de lo que diga su
    // cabecera); uno tan grande que no cabe se dice como un fichero que no se puede tratar.
    try {
        return principal(argc, argv);
    } catch (const std::bad_alloc&) {
        fprintf(stderr, "alumnos-datos: no hay memoria bastante para tratar ese fichero; no se "
                        "ha terminado la orden\n");
        return USO;
    }
}
