// El sistema operativo en Windows (Win32): cumple sistema.h. Las rutas llegan y salen en UTF-8
// con '/' y se pasan a Windows en UTF-16; los descriptores son los de la biblioteca de C, con
// el HANDLE de Windows debajo.
#include "sistema.h"
#include "windows_texto.h"

#include <conio.h>
#include <fcntl.h>
#include <io.h>
#include <shlobj.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Las rutas que devuelve el sistema, con '/' como las del resto del programa.
std::string ruta_nuestra(const std::wstring& w) {
    std::string s = utf8(w);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// errno a partir del ultimo error de Windows, para strerror.
void pon_errno(DWORD e = GetLastError()) {
    switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE:
        errno = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        errno = EACCES;
        break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        errno = EEXIST;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        errno = ENOSPC;
        break;
    case ERROR_DIR_NOT_EMPTY:
        errno = ENOTEMPTY;
        break;
    case ERROR_FILENAME_EXCED_RANGE:
        errno = ENAMETOOLONG;
        break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        errno = ENOMEM;
        break;
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_HANDLE:
    case ERROR_NEGATIVE_SEEK:
        errno = EINVAL;
        break;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        errno = EPIPE;
        break;
    default:
        errno = EIO;
        break;
    }
}

HANDLE handle_de(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

const DWORD COMPARTIDO = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Un descriptor de la biblioteca de C sobre un HANDLE ya abierto (se queda con el).
int descriptor(HANDLE h, int flags) {
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags);
    if (fd < 0) {
        CloseHandle(h);
        errno = EMFILE;
        return -1;
    }
    _setmode(fd, _O_BINARY);
    return fd;
}

// Abre una ruta por su HANDLE. Los ficheros se comparten del todo, como en POSIX: otro puede
// leerlos, cambiarlos y renombrarlos o borrarlos mientras estan abiertos.
HANDLE abre_handle(const std::string& ruta, DWORD acceso, DWORD disposicion, DWORD banderas = 0) {
    HANDLE h = CreateFileW(ancho(ruta).c_str(), acceso, COMPARTIDO, nullptr, disposicion,
                           FILE_ATTRIBUTE_NORMAL | banderas, nullptr);
    if (h == INVALID_HANDLE_VALUE) pon_errno();
    return h;
}

// Posicion del descriptor, para dejarla como estaba tras una lectura o escritura posicional
// (en Windows, ReadFile con desplazamiento tambien mueve la del HANDLE).
struct GuardaPosicion {
    HANDLE h;
    LARGE_INTEGER pos;
    bool hay;
    explicit GuardaPosicion(HANDLE h_) : h(h_) {
        LARGE_INTEGER cero;
        cero.QuadPart = 0;
        hay = SetFilePointerEx(h, cero, &pos, FILE_CURRENT) != 0;
    }
    ~GuardaPosicion() {
        if (hay) SetFilePointerEx(h, pos, nullptr, FILE_BEGIN);
    }
};

OVERLAPPED en(int64_t desp) {
    OVERLAPPED o;
    memset(&o, 0, sizeof o);
    o.Offset = DWORD(uint64_t(desp) & 0xffffffffu);
    o.OffsetHigh = DWORD(uint64_t(desp) >> 32);
    return o;
}

// FILETIME (centenas de nanosegundos desde 1601) a segundos desde 1970.
int64_t segundos_unix(const FILETIME& ft) {
    uint64_t t = (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    return int64_t(t / 10000000ull) - 11644473600ll;
}

} // namespace

// ---- Ficheros ----

namespace {

// Solo un fichero del disco: ni la consola, ni una tuberia, ni un dispositivo, ni un
// directorio.
bool es_normal(HANDLE h) {
    if (GetFileType(h) != FILE_TYPE_DISK) {
        errno = SIS_ERROR_NO_NORMAL;
        return false;
    }
    BY_HANDLE_FILE_INFORMATION d;
    if (GetFileInformationByHandle(h, &d) && (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = EISDIR;
        return false;
    }
    return true;
}

// Un fichero lo tiene abierto otro programa sin compartirlo: se dice asi, no como un permiso.
void pon_errno_ocupado(DWORD e) {
#ifdef ETXTBSY
    if (e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION) {
        errno = ETXTBSY;
        return;
    }
#endif
    pon_errno(e);
}

HANDLE abre_normal(const std::string& ruta, DWORD acceso, DWORD disposicion, DWORD banderas = 0) {
    HANDLE h = CreateFileW(ancho(ruta).c_str(), acceso, COMPARTIDO, nullptr, disposicion,
                           FILE_ATTRIBUTE_NORMAL | banderas, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        pon_errno_ocupado(GetLastError());
        return h;
    }
    if (!es_normal(h)) {
        int e = errno;
        CloseHandle(h);
        errno = e;
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

} // namespace

int sis_abre(const std::string& ruta, ModoApertura modo) {
    HANDLE h = INVALID_HANDLE_VALUE;
    int flags = 0;
    switch (modo) {
    case SIS_SOLO_LEER:
        h = abre_normal(ruta, GENERIC_READ, OPEN_EXISTING);
        flags = _O_RDONLY;
        break;
    case SIS_LEER_ESCRIBIR:
        h = abre_normal(ruta, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
        break;
    case SIS_CREAR_NUEVO:
        // CREATE_NEW falla con cualquier cosa en el sitio, tambien un enlace.
        h = abre_normal(ruta, GENERIC_READ | GENERIC_WRITE, CREATE_NEW,
                        FILE_FLAG_OPEN_REPARSE_POINT);
        break;
    default:
        errno = EINVAL;
        return -1;
    }
    if (h == INVALID_HANDLE_VALUE) return -1;
    return descriptor(h, flags);
}

bool sis_cierra(int fd) {
    return _close(fd) == 0;
}

int64_t sis_lee(int fd, void* buf, size_t n) {
    if (n > (1u << 30)) n = 1u << 30;
    return _read(fd, buf, unsigned(n));
}

namespace {
// La salida estandar de verdad cuando stdout es un flujo propio (sis_salida_propia).
int salida_real = -1;
} // namespace

bool sis_escribe_todo(int fd, const char* p, size_t n) {
    if (fd == SIS_SALIDA && salida_real >= 0) fd = salida_real;
    while (n > 0) {
        unsigned trozo = unsigned(n > (1u << 30) ? (1u << 30) : n);
        int w = _write(fd, p, trozo);
        if (w <= 0) return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

bool sis_lee_en(int fd, void* buf, size_t n, int64_t desp) {
    if (desp < 0) return false;
    HANDLE h = handle_de(fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    GuardaPosicion guarda(h);
    char* p = static_cast<char*>(buf);
    while (n > 0) {
        DWORD trozo = DWORD(n > (1u << 30) ? (1u << 30) : n), leidos = 0;
        OVERLAPPED o = en(desp);
        if (!ReadFile(h, p, trozo, &leidos, &o)) {
            DWORD e = GetLastError();
            // Llegar al final no es un error del disco.
            if (e == ERROR_HANDLE_EOF)
                errno = 0;
            else
                pon_errno(e);
            return false;
        }
        if (leidos == 0) return false;
        p += leidos;
        n -= leidos;
        desp += leidos;
    }
    return true;
}

bool sis_escribe_en(int fd, const void* buf, size_t n, int64_t desp) {
    if (desp < 0) return false;
    HANDLE h = handle_de(fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    GuardaPosicion guarda(h);
    const char* p = static_cast<const char*>(buf);
    while (n > 0) {
        DWORD trozo = DWORD(n > (1u << 30) ? (1u << 30) : n), escritos = 0;
        OVERLAPPED o = en(desp);
        if (!WriteFile(h, p, trozo, &escritos, &o)) {
            pon_errno();
            return false;
        }
        if (escritos == 0) return false;
        p += escritos;
        n -= escritos;
        desp += escritos;
    }
    return true;
}

int64_t sis_longitud(int fd) {
    LARGE_INTEGER t;
    if (!GetFileSizeEx(handle_de(fd), &t)) {
        pon_errno();
        return -1;
    }
    return int64_t(t.QuadPart);
}

bool sis_trunca(int fd, int64_t longitud) {
    if (longitud < 0) {
        errno = EINVAL;
        return false;
    }
    FILE_END_OF_FILE_INFO fin;
    fin.EndOfFile.QuadPart = longitud;
    if (!SetFileInformationByHandle(handle_de(fd), FileEndOfFileInfo, &fin, sizeof fin)) {
        pon_errno();
        return false;
    }
    return true;
}

bool sis_sincroniza(int fd) {
    if (FlushFileBuffers(handle_de(fd))) return true;
    DWORD e = GetLastError();
    // Un fichero abierto solo para leer no tiene nada que llevar al disco.
    if (e == ERROR_ACCESS_DENIED) return true;
    pon_errno(e);
    return false;
}

bool sis_sincroniza_directorio(const std::string& ruta) {
    // NTFS lleva sus entradas de directorio en su diario; se pide igualmente, y donde el
    // sistema de ficheros no deja abrir un directorio para escribir no hay nada mas que hacer.
    HANDLE h = CreateFileW(ancho(ruta).c_str(), GENERIC_READ | GENERIC_WRITE, COMPARTIDO, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD e = GetLastError();
        if (e == ERROR_ACCESS_DENIED) return true;
        pon_errno(e);
        return false;
    }
    if (!FlushFileBuffers(h)) {
        DWORD e = GetLastError();
        CloseHandle(h);
        if (e == ERROR_ACCESS_DENIED || e == ERROR_INVALID_FUNCTION) return true;
        pon_errno(e);
        return false;
    }
    CloseHandle(h);
    return true;
}

char* sis_proyecta(int fd, int64_t longitud) {
    if (longitud <= 0 || uint64_t(longitud) > SIZE_MAX) return nullptr;
    HANDLE m =
        CreateFileMappingW(handle_de(fd), nullptr, PAGE_READWRITE, DWORD(uint64_t(longitud) >> 32),
                           DWORD(uint64_t(longitud) & 0xffffffffu), nullptr);
    if (!m) {
        pon_errno();
        return nullptr;
    }
    void* v = MapViewOfFile(m, FILE_MAP_WRITE, 0, 0, size_t(longitud));
    // La vista guarda la proyeccion abierta hasta que se suelta.
    CloseHandle(m);
    if (!v) pon_errno();
    return static_cast<char*>(v);
}

void sis_suelta_proyeccion(char* mapa, int64_t longitud) {
    if (!mapa) return;
    // Las paginas cambiadas se mandan ya al fichero: la sincronizacion siguiente las incluye.
    FlushViewOfFile(mapa, size_t(longitud));
    UnmapViewOfFile(mapa);
}

char* sis_proyecta_copia(int fd, int64_t longitud) {
    if (longitud <= 0 || uint64_t(longitud) > SIZE_MAX) return nullptr;
    HANDLE m =
        CreateFileMappingW(handle_de(fd), nullptr, PAGE_WRITECOPY, DWORD(uint64_t(longitud) >> 32),
                           DWORD(uint64_t(longitud) & 0xffffffffu), nullptr);
    if (!m) {
        pon_errno();
        return nullptr;
    }
    void* v = MapViewOfFile(m, FILE_MAP_COPY, 0, 0, size_t(longitud));
    CloseHandle(m);
    if (!v) pon_errno();
    return static_cast<char*>(v);
}

bool sis_clona(int, int) {
    // La clonacion de bloques de ReFS no se usa: se copian los bytes.
    errno = ENOTSUP;
    return false;
}

bool sis_situa_flujo(FILE* f, int64_t pos, int desde) {
    return _fseeki64(f, pos, desde) == 0;
}

int64_t sis_posicion_flujo(FILE* f) {
    return int64_t(_ftelli64(f));
}

// La biblioteca de C de Windows no tiene flujos hechos de funciones. Un flujo propio de
// escritura es un fichero temporal: lo escrito espera en el y se pasa a la funcion de escribir,
// en este mismo hilo, al vaciarlo con sis_vacia_flujo o cerrarlo con sis_cierra_flujo (que llama
// tambien a la de cerrar), y al salir. fflush y fclose son los de la biblioteca de C: la capa
// vacia y cierra sus flujos ella misma (la salida estandar en cada espera de entrada y al salir,
// la impresora al acabar cada trabajo, el fichero de impresion con impresion_acaba).
namespace {

struct FlujoPropio {
    FILE* f;
    void* dato;
    FuncionesFlujo fn;
};

std::vector<FlujoPropio>& flujos_propios() {
    static std::vector<FlujoPropio> v;
    return v;
}

// 0, o EOF si algo no se pudo entregar.
int entrega(FlujoPropio& p) {
    if (fflush(p.f) != 0) return EOF;
    int fd = _fileno(p.f);
    int64_t hasta = sis_longitud(fd);
    if (hasta <= 0) return hasta < 0 ? EOF : 0;
    std::vector<char> b(static_cast<size_t>(hasta));
    bool leido = sis_lee_en(fd, b.data(), b.size(), 0);
    // Se empieza de nuevo el fichero: lo que no se pudo entregar no se entrega dos veces.
    _fseeki64(p.f, 0, SEEK_SET);
    sis_trunca(fd, 0);
    if (!leido || !p.fn.escribe) return EOF;
    size_t hecho = 0;
    while (hecho < b.size()) {
        int64_t r = p.fn.escribe(p.dato, b.data() + hecho, b.size() - hecho);
        if (r <= 0) return EOF;
        hecho += size_t(r);
    }
    return 0;
}

void entrega_todos(void) {
    for (FlujoPropio& p : flujos_propios())
        entrega(p);
}

// Lo que quede en los flujos propios se entrega tambien al salir.
void registra(const FlujoPropio& p) {
    if (flujos_propios().empty()) atexit(entrega_todos);
    flujos_propios().push_back(p);
}

FILE* fichero_temporal(void) {
    wchar_t dir[MAX_PATH + 1], nombre[MAX_PATH + 1];
    if (!GetTempPathW(MAX_PATH, dir) || !GetTempFileNameW(dir, L"alu", 0, nombre)) {
        pon_errno();
        return nullptr;
    }
    HANDLE h = CreateFileW(nombre, GENERIC_READ | GENERIC_WRITE, COMPARTIDO, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        pon_errno();
        DeleteFileW(nombre);
        return nullptr;
    }
    int fd = descriptor(h, 0);
    if (fd < 0) return nullptr;
    FILE* f = _fdopen(fd, "w+b");
    if (!f) _close(fd);
    return f;
}

} // namespace

FILE* sis_flujo_propio(void* dato, const char* modo, const FuncionesFlujo& funciones) {
    // Solo flujos de escribir: los textos del DOS usan el modo texto de la biblioteca de C.
    if (!modo || (modo[0] != 'w' && modo[0] != 'a') || strchr(modo, '+') || funciones.lee) {
        errno = EINVAL;
        return nullptr;
    }
    FILE* f = fichero_temporal();
    if (!f) return nullptr;
    registra(FlujoPropio{f, dato, funciones});
    return f;
}

bool sis_salida_propia(void* dato, const FuncionesFlujo& funciones) {
    // stdout no se puede cambiar por otro FILE: su descriptor pasa a ser el fichero temporal y
    // SIS_SALIDA sigue siendo la salida de verdad.
    fflush(stdout);
    FILE* t = fichero_temporal();
    if (!t) return false;
    int real = _dup(SIS_SALIDA);
    bool bien = real >= 0 && _dup2(_fileno(t), SIS_SALIDA) == 0;
    fclose(t);
    if (!bien) {
        if (real >= 0) _close(real);
        return false;
    }
    _setmode(SIS_SALIDA, _O_BINARY);
    salida_real = real;
    setvbuf(stdout, nullptr, _IOFBF, 4096);
    registra(FlujoPropio{stdout, dato, funciones});
    return true;
}

int sis_vacia_flujo(FILE* f) {
    if (!f) {
        entrega_todos();
        return fflush(f);
    }
    for (FlujoPropio& p : flujos_propios())
        if (p.f == f) return entrega(p);
    return fflush(f);
}

int sis_cierra_flujo(FILE* f) {
    std::vector<FlujoPropio>& v = flujos_propios();
    for (size_t i = 0; i < v.size(); i++)
        if (v[i].f == f) {
            FlujoPropio p = v[i];
            int r = entrega(p);
            v.erase(v.begin() + long(i));
            if (fclose(f) != 0) r = EOF; // el temporal se borra solo
            if (p.fn.cierra && p.fn.cierra(p.dato) != 0) r = EOF;
            return r;
        }
    return fclose(f);
}

FILE* sis_abre_flujo(const std::string& ruta, const char* modo) {
    if (!modo || (modo[0] != 'r' && modo[0] != 'w' && modo[0] != 'a')) {
        errno = EINVAL;
        return nullptr;
    }
    bool mas = strchr(modo, '+') != nullptr, nuevo = strchr(modo, 'x') != nullptr;
    DWORD acceso = 0, disposicion = OPEN_EXISTING, banderas = 0;
    int flags = 0;
    switch (modo[0]) {
    case 'r':
        acceso = GENERIC_READ | (mas ? GENERIC_WRITE : 0);
        if (!mas) flags = _O_RDONLY;
        break;
    case 'w':
        acceso = GENERIC_WRITE | (mas ? GENERIC_READ : 0);
        disposicion = nuevo ? CREATE_NEW : OPEN_ALWAYS;
        if (nuevo) banderas = FILE_FLAG_OPEN_REPARSE_POINT;
        break;
    case 'a':
        acceso = GENERIC_WRITE | (mas ? GENERIC_READ : 0);
        disposicion = OPEN_ALWAYS;
        flags = _O_APPEND;
        break;
    }
    HANDLE h = abre_normal(ruta, acceso, disposicion, banderas);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    int fd = descriptor(h, flags);
    if (fd < 0) return nullptr;
    // Se vacia ya visto que es un fichero normal; antes no.
    if (modo[0] == 'w' && !sis_trunca(fd, 0)) {
        int e = errno;
        _close(fd);
        errno = e;
        return nullptr;
    }
    // Sin 'b', el modo texto de la biblioteca de C (CR LF y Ctrl-Z).
    if (!strchr(modo, 'b')) _setmode(fd, _O_TEXT);
    std::string sin_x;
    for (const char* p = modo; *p; p++)
        if (*p != 'x') sin_x += *p;
    FILE* f = _fdopen(fd, sin_x.c_str());
    if (!f) {
        int e = errno;
        _close(fd);
        errno = e;
    }
    return f;
}

bool sis_modo_texto_crlf(void) {
    return true;
}

// ---- Lo que se sabe de una ruta ----

bool sis_info(const std::string& ruta, InfoFichero& info) {
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExW(ancho(ruta).c_str(), GetFileExInfoStandard, &d)) {
        pon_errno();
        return false;
    }
    info.directorio = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.normal = !info.directorio && !(d.dwFileAttributes & FILE_ATTRIBUTE_DEVICE);
    info.longitud = int64_t((uint64_t(d.nFileSizeHigh) << 32) | d.nFileSizeLow);
    info.modificado = segundos_unix(d.ftLastWriteTime);
    return true;
}

bool sis_info_fd(int fd, InfoFichero& info) {
    HANDLE h = handle_de(fd);
    info = InfoFichero();
    if (GetFileType(h) != FILE_TYPE_DISK) return GetFileType(h) != FILE_TYPE_UNKNOWN;
    BY_HANDLE_FILE_INFORMATION d;
    if (!GetFileInformationByHandle(h, &d)) {
        pon_errno();
        return false;
    }
    info.directorio = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.normal = !info.directorio;
    info.longitud = int64_t((uint64_t(d.nFileSizeHigh) << 32) | d.nFileSizeLow);
    info.modificado = segundos_unix(d.ftLastWriteTime);
    return true;
}

bool sis_existe(const std::string& ruta) {
    return GetFileAttributesW(ancho(ruta).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool sis_es_directorio(const std::string& ruta) {
    DWORD a = GetFileAttributesW(ancho(ruta).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool sis_permite(const std::string& ruta, bool leer, bool escribir) {
    DWORD a = GetFileAttributesW(ancho(ruta).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) {
        pon_errno();
        return false;
    }
    if (!leer && !escribir) return true;
    // Se prueba a abrirlo: asi cuentan tambien los permisos de la carpeta (Archivos de programa).
    bool dir = (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (escribir && !dir && (a & FILE_ATTRIBUTE_READONLY)) {
        errno = EACCES;
        return false;
    }
    DWORD acceso = (leer ? (dir ? FILE_LIST_DIRECTORY : GENERIC_READ) : 0) |
                   (escribir ? (dir ? FILE_ADD_FILE : GENERIC_WRITE) : 0);
    HANDLE h = CreateFileW(ancho(ruta).c_str(), acceso, COMPARTIDO, nullptr, OPEN_EXISTING,
                           dir ? FILE_FLAG_BACKUP_SEMANTICS : 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        pon_errno();
        return false;
    }
    CloseHandle(h);
    return true;
}

namespace {

bool identidad(const std::string& ruta, BY_HANDLE_FILE_INFORMATION& d) {
    HANDLE h = CreateFileW(ancho(ruta).c_str(), 0, COMPARTIDO, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool bien = GetFileInformationByHandle(h, &d) != 0;
    CloseHandle(h);
    return bien;
}

} // namespace

bool sis_mismo_fichero(const std::string& a, const std::string& b) {
    IdFichero ia, ib;
    return sis_id(a, ia) && sis_id(b, ib) && ia == ib;
}

bool sis_es_enlace(const std::string& ruta) {
    DWORD a = GetFileAttributesW(ancho(ruta).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

namespace {

bool llena_id(bool bien, const BY_HANDLE_FILE_INFORMATION& d, IdFichero& id) {
    if (!bien) return false;
    id.dispositivo = d.dwVolumeSerialNumber;
    id.nodo = (uint64_t(d.nFileIndexHigh) << 32) | d.nFileIndexLow;
    return true;
}

} // namespace

bool sis_id(const std::string& ruta, IdFichero& id) {
    BY_HANDLE_FILE_INFORMATION d;
    return llena_id(identidad(ruta, d), d, id);
}

bool sis_id_fd(int fd, IdFichero& id) {
    BY_HANDLE_FILE_INFORMATION d;
    bool bien = GetFileInformationByHandle(handle_de(fd), &d) != 0;
    if (!bien) pon_errno();
    return llena_id(bien, d, id);
}

namespace {

// La ruta de verdad de lo que tiene abierto un HANDLE, con '/' y sin el prefijo de las rutas
// largas (\\?\C:\... y \\?\UNC\servidor\...); "" si el sistema de ficheros no la da.
std::string ruta_de_handle(HANDLE h) {
    std::wstring w(32768, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, &w[0], DWORD(w.size()), FILE_NAME_NORMALIZED);
    if (n == 0 || n >= w.size()) return "";
    w.resize(n);
    if (w.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        w = L"\\\\" + w.substr(8);
    else if (w.compare(0, 4, L"\\\\?\\") == 0)
        w = w.substr(4);
    return ruta_nuestra(w);
}

// La parte de real que queda bajo raiz (las dos de verdad), o false si no esta dentro. Windows
// no distingue mayusculas en los nombres.
bool relativa_a(const std::string& real, const std::string& raiz, std::string& relativa) {
    if (real.empty() || raiz.empty() || real.size() <= raiz.size()) return false;
    std::wstring a = ancho(real.substr(0, raiz.size())), b = ancho(raiz);
    if (CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) !=
        CSTR_EQUAL)
        return false;
    if (real[raiz.size()] != '/' && raiz.back() != '/') return false;
    relativa = real.substr(raiz.size() + (raiz.back() == '/' ? 0 : 1));
    return true;
}

void borra_por_handle(HANDLE h) {
    FILE_DISPOSITION_INFO borrar;
    borrar.DeleteFile = TRUE;
    SetFileInformationByHandle(h, FileDispositionInfo, &borrar, sizeof borrar);
}

} // namespace

int sis_abre_dentro(const std::string& raiz, const std::string& relativa, bool crear, bool* creado,
                    std::string* real) {
    if (creado) *creado = false;
    if (real) *real = relativa;
    std::string raiz_real = sis_ruta_real(raiz);
    if (raiz_real.empty()) return -1;
    std::string ruta = raiz + "/" + relativa;
    bool nuevo = false;
    HANDLE h = abre_normal(ruta, GENERIC_WRITE | DELETE, OPEN_EXISTING);
    if (h == INVALID_HANDLE_VALUE && errno == ENOENT) {
        // Un enlace roto existe: CREATE_NEW falla con el y no crea lo que no existia.
        if (sis_es_enlace(ruta)) {
            errno = SIS_ERROR_FUERA;
            return -1;
        }
        if (!crear) return -1;
        h = abre_normal(ruta, GENERIC_WRITE | DELETE, CREATE_NEW, FILE_FLAG_OPEN_REPARSE_POINT);
        nuevo = h != INVALID_HANDLE_VALUE;
    }
    if (h == INVALID_HANDLE_VALUE) return -1;
    std::string dentro;
    if (!relativa_a(ruta_de_handle(h), raiz_real, dentro)) {
        if (nuevo) borra_por_handle(h);
        CloseHandle(h);
        errno = SIS_ERROR_FUERA;
        return -1;
    }
    if (real) *real = dentro;
    if (creado) *creado = nuevo;
    return descriptor(h, 0);
}

int sis_crea_junto(const std::string& raiz, const std::string& relativa, const char* sufijo,
                   std::string& temporal) {
    std::string raiz_real = sis_ruta_real(raiz);
    if (raiz_real.empty()) return -1;
    for (int i = 0; i < 1000; i++) {
        std::string prueba = relativa + "." + sufijo + (i ? std::to_string(i) : "");
        HANDLE h = abre_normal(raiz + "/" + prueba, GENERIC_WRITE | DELETE, CREATE_NEW,
                               FILE_FLAG_OPEN_REPARSE_POINT);
        if (h == INVALID_HANDLE_VALUE) {
            if (errno == EEXIST) continue;
            return -1;
        }
        std::string dentro;
        if (!relativa_a(ruta_de_handle(h), raiz_real, dentro)) {
            borra_por_handle(h);
            CloseHandle(h);
            errno = SIS_ERROR_FUERA;
            return -1;
        }
        temporal = dentro;
        return descriptor(h, 0);
    }
    errno = EEXIST;
    return -1;
}

bool sis_renombra_dentro(const std::string& raiz, const std::string& de, const std::string& a) {
    std::string raiz_real = sis_ruta_real(raiz), carpeta = raiz + "/" + de, dentro;
    size_t barra = carpeta.rfind('/');
    carpeta.resize(barra);
    if (!relativa_a(sis_ruta_real(carpeta) + "/x", raiz_real, dentro)) {
        errno = SIS_ERROR_FUERA;
        return false;
    }
    // Como rename de POSIX: reemplaza el nombre nuevo (un enlace, no lo que hay detras).
    if (MoveFileExW(ancho(raiz + "/" + de).c_str(), ancho(raiz + "/" + a).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    pon_errno_ocupado(GetLastError());
    return false;
}

bool sis_borra_dentro(const std::string& raiz, const std::string& relativa) {
    return sis_borra(raiz + "/" + relativa);
}

// ---- Directorios ----

bool sis_lista_directorio(const std::string& ruta, std::vector<std::string>& nombres) {
    nombres.clear();
    std::wstring patron = ancho(ruta.empty() ? "." : ruta);
    if (patron.back() != L'/' && patron.back() != L'\\') patron += L'\\';
    patron += L'*';
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW(patron.c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD e = GetLastError();
        // Un directorio vacio en la raiz de una unidad no tiene ni "." ni "..".
        if (e == ERROR_FILE_NOT_FOUND) return true;
        pon_errno(e);
        return false;
    }
    do {
        if (wcscmp(d.cFileName, L".") == 0 || wcscmp(d.cFileName, L"..") == 0) continue;
        nombres.push_back(utf8(d.cFileName, wcslen(d.cFileName)));
    } while (FindNextFileW(h, &d));
    FindClose(h);
    return true;
}

bool sis_crea_directorio(const std::string& ruta) {
    if (CreateDirectoryW(ancho(ruta).c_str(), nullptr)) return true;
    pon_errno();
    return false;
}

namespace {

// Lo que de una ruta no se crea: la unidad (C:), el servidor y su carpeta compartida
// (\\servidor\carpeta), o lo mismo tras el prefijo de las rutas largas (\\?\C:,
// \\?\UNC\servidor\carpeta). Una ruta relativa no tiene (0).
size_t largo_raiz(const std::string& r) {
    auto separa = [&](size_t i) { return i < r.size() && es_separador(wchar_t(r[i])); };
    auto fin_nombre = [&](size_t i) {
        while (i < r.size() && !separa(i))
            i++;
        return i;
    };
    if (separa(0) && separa(1)) {
        if (r.size() >= 4 && (r[2] == '?' || r[2] == '.') && separa(3)) {
            if (r.size() >= 8 && _strnicmp(r.c_str() + 4, "UNC", 3) == 0 && separa(7))
                return fin_nombre(fin_nombre(8) + 1);
            return fin_nombre(4);
        }
        return fin_nombre(fin_nombre(2) + 1);
    }
    if (r.size() >= 2 && isalpha((unsigned char)r[0]) && r[1] == ':') return 2;
    return 0;
}

} // namespace

bool sis_crea_directorios(const std::string& ruta) {
    std::vector<std::string> creadas;
    size_t i = largo_raiz(ruta);
    while (i < ruta.size()) {
        while (i < ruta.size() && es_separador(wchar_t(ruta[i])))
            i++;
        size_t j = i;
        while (j < ruta.size() && !es_separador(wchar_t(ruta[j])))
            j++;
        if (j == i) break; // separadores al final
        std::string parcial = ruta.substr(0, j);
        i = j;
        if (sis_es_directorio(parcial)) continue;
        if (CreateDirectoryW(ancho(parcial).c_str(), nullptr)) {
            creadas.push_back(parcial);
            continue;
        }
        DWORD e = GetLastError();
        if (sis_es_directorio(parcial)) continue; // otro proceso la creo a la vez
        // Lo creado hasta aqui se quita.
        for (size_t k = creadas.size(); k-- > 0;)
            RemoveDirectoryW(ancho(creadas[k]).c_str());
        pon_errno(e);
        bool queda = false;
        for (size_t k = j; k < ruta.size(); k++)
            queda = queda || !es_separador(wchar_t(ruta[k]));
        if (errno == EEXIST && queda) errno = ENOTDIR;
        return false;
    }
    return true;
}

bool sis_borra(const std::string& ruta) {
    if (DeleteFileW(ancho(ruta).c_str())) return true;
    pon_errno();
    return false;
}

bool sis_borra_directorio(const std::string& ruta) {
    if (RemoveDirectoryW(ancho(ruta).c_str())) return true;
    pon_errno();
    return false;
}

bool sis_renombra(const std::string& antigua, const std::string& nueva) {
    // Como rename de POSIX: el nombre nuevo se reemplaza si existe, y el cambio queda en el
    // disco al volver.
    if (MoveFileExW(ancho(antigua).c_str(), ancho(nueva).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    pon_errno();
    return false;
}

std::string sis_ruta_real(const std::string& ruta) {
    HANDLE h = CreateFileW(ancho(ruta).c_str(), 0, COMPARTIDO, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        pon_errno();
        return "";
    }
    std::string real = ruta_de_handle(h);
    CloseHandle(h);
    if (!real.empty()) return real;
    // Sin nombre final (algunos sistemas de ficheros): la ruta completa basta.
    std::wstring w(32768, L'\0');
    DWORD m = GetFullPathNameW(ancho(ruta).c_str(), DWORD(w.size()), &w[0], nullptr);
    if (m == 0 || m >= w.size()) return "";
    w.resize(m);
    return ruta_nuestra(w);
}

bool sis_es_absoluta(const std::string& ruta) {
    if (ruta.empty()) return false;
    if (ruta[0] == '/' || ruta[0] == '\\') return true;
    return ruta.size() >= 3 && isalpha((unsigned char)ruta[0]) && ruta[1] == ':' &&
           (ruta[2] == '/' || ruta[2] == '\\');
}

size_t sis_ultima_barra(const std::string& ruta) {
    return ruta.find_last_of("/\\");
}

std::string sis_directorio_actual(void) {
    DWORD n = GetCurrentDirectoryW(0, nullptr);
    if (n == 0) return ".";
    std::wstring w(n, L'\0');
    n = GetCurrentDirectoryW(n, &w[0]);
    if (n == 0 || n >= w.size()) return ".";
    w.resize(n);
    return ruta_nuestra(w);
}

bool sis_cambia_directorio(const std::string& ruta) {
    if (SetCurrentDirectoryW(ancho(ruta).c_str())) return true;
    pon_errno();
    return false;
}

std::string sis_directorio_datos(void) {
    // %APPDATA%: los datos del usuario que viajan con su perfil.
    PWSTR w = nullptr;
    std::string r;
    if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &w) == S_OK && w)
        r = ruta_nuestra(w);
    CoTaskMemFree(w);
    if (r.empty()) r = sis_entorno("APPDATA");
    if (r.empty()) r = ".";
    for (char& c : r)
        if (c == '\\') c = '/';
    return r;
}

std::string sis_directorio_configuracion(void) {
    // XDG_CONFIG_HOME, si alguien la pone (las pruebas la ponen), manda tambien aqui.
    std::string xdg = sis_entorno("XDG_CONFIG_HOME");
    if (sis_es_absoluta(xdg)) return xdg;
    return sis_directorio_datos();
}

std::string sis_directorio_ejecutable(void) {
    std::wstring w(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, &w[0], DWORD(w.size()));
    if (n == 0 || n >= w.size()) return "";
    w.resize(n);
    std::string d = ruta_nuestra(w);
    size_t barra = d.rfind('/');
    return barra == std::string::npos ? "" : d.substr(0, barra);
}

std::string sis_entorno(const char* nombre) {
    const wchar_t* v = _wgetenv(ancho(nombre).c_str());
    return v ? utf8(v, wcslen(v)) : "";
}

std::string sis_crea_temporal(const char* prefijo) {
    wchar_t dir[MAX_PATH + 1], nombre[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, dir);
    if (n == 0 || n > MAX_PATH) return "";
    // Crea el fichero vacio con un nombre unico.
    if (GetTempFileNameW(dir, ancho(prefijo).substr(0, 3).c_str(), 0, nombre) == 0) return "";
    return ruta_nuestra(nombre);
}

// ---- Disco ----

bool sis_espacio(const std::string& ruta, int64_t& libres, int64_t& total) {
    libres = total = 0;
    ULARGE_INTEGER para_usuario, todo, libre;
    if (!GetDiskFreeSpaceExW(ancho(ruta).c_str(), &para_usuario, &todo, &libre)) {
        pon_errno();
        return false;
    }
    libres = int64_t(para_usuario.QuadPart);
    total = int64_t(todo.QuadPart);
    return true;
}

// ---- Cerrojo ----

namespace {

// Se cierra un byte muy lejos del principio: los datos del fichero (el numero del dueno)
// quedan libres para leerlos, y el cerrojo es del HANDLE, asi que otra apertura del mismo
// proceso tambien lo encuentra ocupado.
const DWORD CERROJO_ALTO = 0x40000000u;

} // namespace

ResultadoCerrojo sis_toma_cerrojo(const std::string& fichero, const std::string& quien, Cerrojo& c,
                                  DuenoCerrojo& dueno) {
    dueno = DuenoCerrojo();
    // El enlace mismo, no lo que hay detras: uno en su sitio no se usa nunca.
    HANDLE h = abre_handle(fichero, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS,
                           FILE_FLAG_OPEN_REPARSE_POINT);
    if (h == INVALID_HANDLE_VALUE) return CERROJO_FALLO;
    BY_HANDLE_FILE_INFORMATION d;
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &d) ||
        (d.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) ||
        d.nNumberOfLinks != 1) {
        bool normal = GetFileType(h) == FILE_TYPE_DISK;
        CloseHandle(h);
        errno = normal ? SIS_ERROR_ENLACE : SIS_ERROR_NO_NORMAL;
        return CERROJO_FALLO;
    }
    OVERLAPPED o;
    memset(&o, 0, sizeof o);
    o.OffsetHigh = CERROJO_ALTO;
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &o)) {
        DWORD e = GetLastError();
        ResultadoCerrojo r = CERROJO_FALLO;
        if (e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING) {
            char b[128] = {0};
            DWORD n = 0;
            OVERLAPPED cero = en(0);
            if (ReadFile(h, b, sizeof b - 1, &n, &cero) && n > 0) {
                char* fin = nullptr;
                long v = strtol(b, &fin, 10);
                if (v > 0 && v <= INT_MAX) dueno.proceso = int(v);
                if (fin && *fin == ' ') {
                    std::string q = fin + 1;
                    dueno.quien = q.substr(0, q.find_first_of("\r\n"));
                }
            }
            r = CERROJO_OCUPADO;
        }
        CloseHandle(h);
        pon_errno(e);
        return r;
    }
    int fd = descriptor(h, 0);
    if (fd < 0) return CERROJO_FALLO;
    std::string numero = std::to_string(unsigned(GetCurrentProcessId())) + " " + quien + "\n";
    if (!sis_trunca(fd, 0) || !sis_escribe_en(fd, numero.data(), numero.size(), 0)) {
        // Sin el numero el cerrojo vale igual.
    }
    c.fd = fd;
    return CERROJO_TOMADO;
}

void sis_suelta_cerrojo(Cerrojo& c) {
    if (c.fd >= 0) _close(c.fd);
    c.fd = -1;
}

// ---- Procesos ----

namespace {

// Un HANDLE que el hijo hereda (una copia; el original se queda como estaba).
HANDLE heredable(HANDLE h) {
    HANDLE copia = nullptr;
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copia, 0, TRUE,
                         DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copia;
}

void cierra_si(HANDLE h) {
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

} // namespace

bool sis_lanza(const std::string& orden, const std::string& errores, Proceso& p) {
    // La orden la interpreta cmd.exe, el interprete de Windows, como /bin/sh -c en POSIX.
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    HANDLE lee = nullptr, escribe = nullptr;
    if (!CreatePipe(&lee, &escribe, &sa, 0)) {
        pon_errno();
        return false;
    }
    SetHandleInformation(escribe, HANDLE_FLAG_INHERIT, 0);
    HANDLE err = nullptr;
    if (!errores.empty()) {
        err = CreateFileW(ancho(errores).c_str(), GENERIC_WRITE, COMPARTIDO, &sa, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (err == INVALID_HANDLE_VALUE) {
            pon_errno();
            CloseHandle(lee);
            CloseHandle(escribe);
            return false;
        }
    } else {
        err = heredable(GetStdHandle(STD_ERROR_HANDLE));
    }
    HANDLE sal = heredable(GetStdHandle(STD_ERROR_HANDLE));

    STARTUPINFOW si;
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = lee;
    si.hStdOutput = sal;
    si.hStdError = err;
    std::string interprete = sis_entorno("COMSPEC");
    if (interprete.empty()) interprete = "cmd.exe";
    std::wstring linea = L"\"" + ancho(interprete) + L"\" /d /s /c \"" + ancho(orden) + L"\"";
    PROCESS_INFORMATION pi;
    // En un trabajo de Windows propio, para terminarla con todo lo que lance.
    HANDLE grupo = CreateJobObjectW(nullptr, nullptr);
    BOOL bien = CreateProcessW(nullptr, &linea[0], nullptr, nullptr, TRUE,
                               CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &si, &pi);
    DWORD e = GetLastError();
    if (bien) {
        if (!grupo || !AssignProcessToJobObject(grupo, pi.hProcess)) {
            cierra_si(grupo);
            grupo = nullptr;
        }
        ResumeThread(pi.hThread);
    } else {
        cierra_si(grupo);
        grupo = nullptr;
    }
    CloseHandle(lee);
    cierra_si(err);
    cierra_si(sal);
    if (!bien) {
        CloseHandle(escribe);
        pon_errno(e);
        return false;
    }
    CloseHandle(pi.hThread);
    p.id = int64_t(reinterpret_cast<intptr_t>(pi.hProcess));
    p.grupo = grupo ? int64_t(reinterpret_cast<intptr_t>(grupo)) : -1;
    p.entrada = descriptor(escribe, 0);
    return true;
}

void sis_cierra_entrada(Proceso& p) {
    if (p.entrada >= 0) _close(p.entrada);
    p.entrada = -1;
}

int64_t sis_sin_leer(const Proceso&) {
    // El extremo que escribe de una tuberia anonima no deja mirar lo que tiene dentro.
    return -1;
}

bool sis_ha_acabado(const Proceso& p) {
    if (p.id < 0) return true;
    return WaitForSingleObject(reinterpret_cast<HANDLE>(intptr_t(p.id)), 0) != WAIT_TIMEOUT;
}

bool sis_espera(Proceso& p, int ms, FinProceso& fin) {
    fin = FinProceso();
    if (p.id < 0) return true;
    HANDLE h = reinterpret_cast<HANDLE>(intptr_t(p.id));
    DWORD r = WaitForSingleObject(h, ms < 0 ? INFINITE : DWORD(ms));
    if (r == WAIT_TIMEOUT) return false;
    DWORD estado = 0;
    if (r == WAIT_OBJECT_0 && GetExitCodeProcess(h, &estado)) fin.estado = int(estado);
    CloseHandle(h);
    p.id = -1;
    return true;
}

void sis_termina(const Proceso& p) {
    if (p.grupo >= 0)
        TerminateJobObject(reinterpret_cast<HANDLE>(intptr_t(p.grupo)), 1);
    else if (p.id >= 0)
        TerminateProcess(reinterpret_cast<HANDLE>(intptr_t(p.id)), 1);
}

void sis_termina_grupo(Proceso& p) {
    if (p.grupo < 0) return;
    HANDLE g = reinterpret_cast<HANDLE>(intptr_t(p.grupo));
    TerminateJobObject(g, 1);
    CloseHandle(g);
    p.grupo = -1;
}

bool sis_hay_orden(const std::string& nombre) {
    // Como el interprete: en el PATH, con las extensiones de PATHEXT.
    std::wstring w = ancho(nombre), hallada(MAX_PATH, L'\0');
    std::string exts = sis_entorno("PATHEXT");
    if (exts.empty()) exts = ".COM;.EXE;.BAT;.CMD";
    size_t i = 0;
    while (i <= exts.size()) {
        size_t j = exts.find(';', i);
        if (j == std::string::npos) j = exts.size();
        std::wstring ext = ancho(exts.substr(i, j - i));
        if (SearchPathW(nullptr, w.c_str(), ext.empty() ? nullptr : ext.c_str(), MAX_PATH,
                        &hallada[0], nullptr))
            return true;
        i = j + 1;
    }
    return false;
}

void sis_errores_sin_senales(void) {
    // Windows no tiene senales que maten por escribir en una tuberia cerrada.
}

namespace {
volatile LONG interrumpido = 0;
BOOL WINAPI anota_interrupcion(DWORD aviso) {
    if (aviso == CTRL_C_EVENT || aviso == CTRL_BREAK_EVENT || aviso == CTRL_CLOSE_EVENT ||
        aviso == CTRL_SHUTDOWN_EVENT) {
        InterlockedExchange(&interrumpido, 1);
        return TRUE;
    }
    return FALSE;
}
} // namespace

void sis_atiende_interrupciones(void) {
    SetConsoleCtrlHandler(anota_interrupcion, TRUE);
}

bool sis_interrumpido(void) {
    return InterlockedCompareExchange(&interrumpido, 0, 0) != 0;
}

// ---- Terminal ----

bool sis_es_terminal(int fd) {
    if (fd == SIS_SALIDA && salida_real >= 0) fd = salida_real;
    return _isatty(fd) != 0;
}

int sis_lee_tecla(void) {
    if (!_isatty(0)) return -1;
    int c = _getch();
    return c == EOF ? -1 : (c & 0xff);
}

int sis_aparta_errores(void) {
    fflush(stderr);
    int copia = _dup(SIS_ERRORES);
    int nada = _open("NUL", _O_WRONLY | _O_NOINHERIT);
    if (copia < 0 || nada < 0 || _dup2(nada, SIS_ERRORES) < 0) {
        if (copia >= 0) _close(copia);
        if (nada >= 0) _close(nada);
        return -1;
    }
    _close(nada);
    return copia;
}

void sis_recupera_errores(int apartada) {
    if (apartada < 0) return;
    fflush(stderr);
    _dup2(apartada, SIS_ERRORES);
    _close(apartada);
}

// ---- Arranque ----

std::vector<std::string> sis_argumentos(int argc, char* argv[]) {
    int n = 0;
    wchar_t** w = CommandLineToArgvW(GetCommandLineW(), &n);
    if (!w) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> r;
    for (int i = 0; i < n; i++)
        r.push_back(utf8(w[i], wcslen(w[i])));
    LocalFree(w);
    return r;
}

void sis_prepara_salida(void) {
    // Un programa de ventana no tiene consola propia: si lo arranco una, escribe en ella
    // (--help, --version, los avisos).
    HANDLE sal = GetStdHandle(STD_OUTPUT_HANDLE);
    if ((sal == nullptr || sal == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        freopen("CONOUT$", "w", stdout);
        freopen("CONOUT$", "w", stderr);
        freopen("CONIN$", "r", stdin);
    }
    if (GetConsoleWindow()) SetConsoleOutputCP(CP_UTF8);
    // Los bytes tal cual, como en POSIX: la salida ya va en UTF-8 y con sus saltos de linea.
    _setmode(0, _O_BINARY);
    _setmode(1, _O_BINARY);
    _setmode(2, _O_BINARY);
}

// ---- Reloj ----

void sis_duerme(int ms) {
    Sleep(DWORD(ms < 0 ? 0 : ms));
}

void sis_hora_local(int64_t segundos, struct tm& tm) {
    __time64_t t = segundos;
    if (_localtime64_s(&tm, &t) != 0) memset(&tm, 0, sizeof tm);
}

void sis_hora_utc(int64_t segundos, struct tm& tm) {
    __time64_t t = segundos;
    if (_gmtime64_s(&tm, &t) != 0) memset(&tm, 0, sizeof tm);
}

int64_t sis_segundos_utc(const struct tm& tm) {
    struct tm copia = tm;
    return int64_t(_mkgmtime64(&copia));
}
