// El sistema operativo en POSIX (Linux): cumple sistema.h.
#include "sistema.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#ifdef __linux__
#include <linux/fs.h>
#endif
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

// ---- Ficheros ----

namespace {

// Abre sin esperar (una tuberia sin nadie al otro lado, un dispositivo) y se queda solo con un
// fichero normal; nunca vacia al abrir: quien quiere vaciarlo lo hace despues de mirarlo.
int abre_normal(int dir, const char* ruta, int banderas) {
    // O_NONBLOCK keeps the open from hanging on a pipe, O_NOCTTY stops a terminal from becoming
    // the controlling one, and O_CLOEXEC keeps the descriptor out of launched programs. Mode 0600
    // matters only when banderas includes O_CREAT.
    int fd = openat(dir, ruta, banderas | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Una tuberia sin lector no se abre para escribir sin esperar: no es un fichero normal.
        if (errno == ENXIO) errno = SIS_ERROR_NO_NORMAL;
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // The error is chosen before close, which may change errno. Directories keep the usual
        // EISDIR; the rest get the program's own code, which sis_texto_error can put into words.
        int e = S_ISDIR(st.st_mode) ? EISDIR : SIS_ERROR_NO_NORMAL;
        close(fd);
        errno = e;
        return -1;
    }
    // Non-blocking mode was wanted for the open alone; it is removed so later reads and writes
    // behave normally.
    int fl = fcntl(fd, F_GETFL);
    if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

} // namespace

int sis_abre(const std::string& ruta, ModoApertura modo) {
    switch (modo) {
    case SIS_SOLO_LEER:
        return abre_normal(AT_FDCWD, ruta.c_str(), O_RDONLY);
    case SIS_LEER_ESCRIBIR:
        return abre_normal(AT_FDCWD, ruta.c_str(), O_RDWR);
    case SIS_CREAR_NUEVO:
        // O_EXCL tampoco sigue un enlace: uno plantado en el sitio hace fallar.
        return abre_normal(AT_FDCWD, ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
    }
    // Reached only with a value outside the three cases.
    errno = EINVAL;
    return -1;
}

bool sis_cierra(int fd) {
    // No retry on EINTR: Linux has already released the descriptor by then, and a second close
    // could hit one that another thread has just opened.
    return close(fd) == 0;
}

// Retries when a signal interrupts it, but makes a single successful read: the result may be less
// than n, and 0 means end of file.
int64_t sis_lee(int fd, void* buf, size_t n) {
    for (;;) {
        ssize_t r = read(fd, buf, n);
        if (r < 0 && errno == EINTR) continue;
        return r;
    }
}

bool sis_escribe_todo(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take only part of the data; the loop goes on from the first byte not yet
        // written.
        p += w;
        n -= size_t(w);
    }
    return true;
}

namespace {

// Los n bytes en desp con pread o pwrite, en tantas llamadas como hagan falta.
template <typename Byte, typename Llamada>
bool completa(int fd, Byte* p, size_t n, int64_t desp, Llamada llamada) {
    // Shared by sis_lee_en and sis_escribe_en. It is all or nothing for the caller: reaching end
    // of file before n bytes returns false, although the first part of the buffer may already be
    // filled. The position of the descriptor isn't moved, because pread and pwrite take their own
    // offset.
    if (desp < 0) return false;
    while (n > 0) {
        ssize_t r = llamada(fd, p, n, off_t(desp));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= size_t(r);
        desp += r;
    }
    return true;
}

} // namespace

bool sis_lee_en(int fd, void* buf, size_t n, int64_t desp) {
    return completa(fd, static_cast<char*>(buf), n, desp, pread);
}

bool sis_escribe_en(int fd, const void* buf, size_t n, int64_t desp) {
    return completa(fd, static_cast<const char*>(buf), n, desp, pwrite);
}

int64_t sis_longitud(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return -1;
    return int64_t(st.st_size);
}

bool sis_trunca(int fd, int64_t longitud) {
    if (longitud < 0) {
        errno = EINVAL;
        return false;
    }
    return ftruncate(fd, off_t(longitud)) == 0;
}

bool sis_sincroniza(int fd) {
    for (;;) {
        // fdatasync waits for the contents and the metadata needed to read them back, such as a
        // new length, but may leave out timestamps.
        if (fdatasync(fd) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// Syncing a file doesn't secure its name: after creating or renaming one, its directory has to be
// synced too for the entry to survive a power cut.
bool sis_sincroniza_directorio(const std::string& ruta) {
    int fd = open(ruta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool bien;
    for (;;) {
        bien = fsync(fd) == 0;
        if (bien || errno != EINTR) break;
    }
    int e = errno;
    close(fd);
    errno = e;
    return bien;
}

char* sis_proyecta(int fd, int64_t longitud) {
    // mmap refuses a length of zero, so an empty file gives nullptr. The SIZE_MAX test matters
    // where size_t has 32 bits and the length would be cut short.
    if (longitud <= 0 || uint64_t(longitud) > SIZE_MAX) return nullptr;
    // MAP_SHARED carries changes made in memory through to the file, so fd must be open for
    // reading and writing.
    void* m = mmap(nullptr, size_t(longitud), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return m == MAP_FAILED ? nullptr : static_cast<char*>(m);
}

void sis_suelta_proyeccion(char* mapa, int64_t longitud) {
    // The length has to be the one used for mapping, or part of the region would stay mapped. It
    // serves both kinds of mapping, and a null map is ignored.
    if (mapa) munmap(mapa, size_t(longitud));
}

char* sis_proyecta_copia(int fd, int64_t longitud) {
    if (longitud <= 0 || uint64_t(longitud) > SIZE_MAX) return nullptr;
    // MAP_PRIVATE gives pages that can be modified without the changes reaching the file.
    void* m = mmap(nullptr, size_t(longitud), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    return m == MAP_FAILED ? nullptr : static_cast<char*>(m);
}

bool sis_clona(int origen, int destino) {
#ifdef FICLONE
    // The destination is the descriptor that receives the call and the source travels as the
    // argument. Both files then share blocks until one is written. It fails where the file system
    // can't do this, so callers need another way to copy.
    return ioctl(destino, FICLONE, origen) == 0;
#else
    (void)origen;
    (void)destino;
    errno = EOPNOTSUPP;
    return false;
#endif
}

bool sis_situa_flujo(FILE* f, int64_t pos, int desde) {
    return fseeko(f, off_t(pos), desde) == 0;
}

int64_t sis_posicion_flujo(FILE* f) {
    return int64_t(ftello(f));
}

namespace {

// Joins the caller's data with its functions, because fopencookie hands back a single pointer. It
// lives on the heap from sis_flujo_propio until the stream is closed; dato still belongs to the
// caller.
struct FlujoPropio {
    void* dato;
    FuncionesFlujo f;
};

ssize_t propio_lee(void* c, char* buf, size_t n) {
    FlujoPropio* p = static_cast<FlujoPropio*>(c);
    if (!p->f.lee) return -1;
    return ssize_t(p->f.lee(p->dato, buf, n));
}

ssize_t propio_escribe(void* c, const char* buf, size_t n) {
    FlujoPropio* p = static_cast<FlujoPropio*>(c);
    if (!p->f.escribe) return -1;
    return ssize_t(p->f.escribe(p->dato, buf, n));
}

int propio_busca(void* c, off64_t* pos, int desde) {
    FlujoPropio* p = static_cast<FlujoPropio*>(c);
    if (!p->f.busca) return -1;
    // The position goes in and out: it holds the requested offset and must come back with the
    // resulting one. A separate int64_t bridges the two types and leaves *pos alone if the search
    // fails.
    int64_t q = int64_t(*pos);
    if (p->f.busca(p->dato, &q, desde) != 0) return -1;
    *pos = off64_t(q);
    return 0;
}

int propio_cierra(void* c) {
    FlujoPropio* p = static_cast<FlujoPropio*>(c);
    // Closing is where the wrapper is freed, whatever the caller's function answers; without a
    // function, closing counts as a success.
    int r = p->f.cierra ? p->f.cierra(p->dato) : 0;
    delete p;
    return r;
}

} // namespace

FILE* sis_flujo_propio(void* dato, const char* modo, const FuncionesFlujo& funciones) {
    FlujoPropio* p = new FlujoPropio{dato, funciones};
    cookie_io_functions_t fn = {propio_lee, propio_escribe, propio_busca, propio_cierra};
    FILE* f = fopencookie(p, modo, fn);
    // With no stream there will be no call to propio_cierra, so the wrapper has to be freed here.
    if (!f) delete p;
    return f;
}

int sis_vacia_flujo(FILE* f) {
    return fflush(f);
}

int sis_cierra_flujo(FILE* f) {
    return fclose(f);
}

bool sis_salida_propia(void* dato, const FuncionesFlujo& funciones) {
    // Empties the old stream first, so text already written comes out before anything sent to the
    // new one.
    fflush(stdout);
    FILE* s = sis_flujo_propio(dato, "w", funciones);
    if (!s) return false;
    // Must come before the first write to the stream. On a terminal each line appears when
    // finished; otherwise output is gathered in blocks of 4096 bytes.
    setvbuf(s, nullptr, sis_es_terminal(SIS_SALIDA) ? _IOLBF : _IOFBF, 4096);
    stdout = s;
    return true;
}

FILE* sis_abre_flujo(const std::string& ruta, const char* modo) {
    if (!modo || (modo[0] != 'r' && modo[0] != 'w' && modo[0] != 'a')) {
        errno = EINVAL;
        return nullptr;
    }
    bool mas = strchr(modo, '+') != nullptr, nuevo = strchr(modo, 'x') != nullptr;
    int banderas = 0;
    switch (modo[0]) {
    case 'r':
        banderas = mas ? O_RDWR : O_RDONLY;
        break;
    case 'w':
        // O_TRUNC is left out on purpose: the file is emptied further down, once abre_normal has
        // confirmed that it is a normal one.
        banderas = (mas ? O_RDWR : O_WRONLY) | O_CREAT;
        if (nuevo) banderas |= O_EXCL | O_NOFOLLOW;
        break;
    case 'a':
        banderas = (mas ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        break;
    }
    int fd = abre_normal(AT_FDCWD, ruta.c_str(), banderas);
    if (fd < 0) return nullptr;
    if (modo[0] == 'w' && ftruncate(fd, 0) != 0) {
        int e = errno;
        close(fd);
        errno = e;
        return nullptr;
    }
    // The x has done its work in the open flags, so it is dropped before fdopen: "wx+" becomes
    // "w+". On success the stream owns the descriptor; on failure it is closed here.
    std::string sin_x;
    for (const char* p = modo; *p; p++)
        if (*p != 'x') sin_x += *p;
    FILE* f = fdopen(fd, sin_x.c_str());
    if (!f) {
        int e = errno;
        close(fd);
        errno = e;
    }
    return f;
}

namespace {

// Si la carpeta abierta esta dentro de la de id raiz: se sube por ".." desde el descriptor,
// asi que cuenta donde esta de verdad, no el nombre por el que se llego.
bool carpeta_dentro(int carpeta, const struct stat& raiz) {
    // Opens its own descriptor for the climb, so the caller's one remains open and usable. O_PATH
    // is enough to identify a folder and doesn't need permission to read it.
    int fd = openat(carpeta, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; fd >= 0 && i < 4096; i++) {
        struct stat st, arriba_st;
        if (fstat(fd, &st) != 0) break;
        // Device and inode together identify a folder whatever name led to it. The root itself
        // counts as inside, since it is compared before climbing.
        if (st.st_dev == raiz.st_dev && st.st_ino == raiz.st_ino) {
            close(fd);
            return true;
        }
        int arriba = openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = arriba;
        if (fd < 0 || fstat(fd, &arriba_st) != 0) break;
        // La raiz del sistema es su propio "..".
        if (arriba_st.st_dev == st.st_dev && arriba_st.st_ino == st.st_ino) break;
    }
    if (fd >= 0) close(fd);
    return false;
}

// La carpeta de una ruta relativa a raiz (abierta y comprobada) y su ultimo nombre.
int abre_carpeta(int raiz, const struct stat& raiz_st, const std::string& relativa,
                 std::string& nombre) {
    // "fichas/a.txt" splits into folder "fichas" and name "a.txt"; a bare "a.txt" uses ".". The
    // folder may be reached through links or "..", because what is checked is where it ends up.
    // The descriptor returned belongs to the caller, who must use it together with nombre rather
    // than resolve the path again.
    size_t barra = relativa.rfind('/');
    std::string carpeta = barra == std::string::npos ? "." : relativa.substr(0, barra);
    nombre = barra == std::string::npos ? relativa : relativa.substr(barra + 1);
    if (carpeta.empty()) carpeta = "/";
    // The last piece must name an entry in the folder; "fichas/" or "fichas/.." would name a
    // directory instead.
    if (nombre.empty() || nombre == "." || nombre == "..") {
        errno = EISDIR;
        return -1;
    }
    int fd = openat(raiz, carpeta.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (!carpeta_dentro(fd, raiz_st)) {
        close(fd);
        errno = SIS_ERROR_FUERA;
        return -1;
    }
    return fd;
}

// Keeps the root folder open, with its identity, for one operation. Callers must look at fd, which
// is -1 on failure. The destructor preserves errno, so the reason for a failure survives the
// return.
struct Raiz {
    int fd = -1;
    struct stat st;
    explicit Raiz(const std::string& ruta) {
        fd = open(ruta.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0 && fstat(fd, &st) != 0) {
            close(fd);
            fd = -1;
        }
    }
    ~Raiz() {
        int e = errno;
        if (fd >= 0) close(fd);
        errno = e;
    }
};

// La ruta relativa a raiz a la que lleva el enlace nombre de la carpeta de relativa, o false si
// sale de raiz.
bool destino_enlace(int carpeta, const std::string& nombre, const std::string& relativa,
                    const std::string& raiz_real, std::string& destino) {
    char b[PATH_MAX];
    // readlinkat doesn't add the final zero, hence the byte held back.
    ssize_t n = readlinkat(carpeta, nombre.c_str(), b, sizeof b - 1);
    if (n <= 0) return false;
    b[n] = 0;
    std::string d = b;
    if (d[0] == '/') {
        // The prefix must end at a separator: with root "/home/ana", a link to "/home/ana/d/f"
        // gives "d/f", while "/home/anabel/f" is refused.
        if (d.compare(0, raiz_real.size(), raiz_real) != 0 ||
            (d.size() > raiz_real.size() && d[raiz_real.size()] != '/' && raiz_real != "/"))
            return false;
        destino = d.size() > raiz_real.size() ? d.substr(raiz_real.size() + 1) : ".";
    } else {
        size_t barra = relativa.rfind('/');
        // A relative link counts from the folder that holds it: "a/b" pointing to "c" gives "a/c".
        // Any ".." stays in the text, since the next turn of sis_abre_dentro checks the real
        // folder.
        destino = barra == std::string::npos ? d : relativa.substr(0, barra + 1) + d;
    }
    return true;
}

} // namespace

namespace {

bool llena_id(bool bien, const struct stat& st, IdFichero& id) {
    // On failure st was never filled, so it isn't read and id keeps its value.
    if (!bien) return false;
    id.dispositivo = uint64_t(st.st_dev);
    id.nodo = uint64_t(st.st_ino);
    return true;
}

} // namespace

bool sis_id(const std::string& ruta, IdFichero& id) {
    struct stat st;
    // stat follows links, so a link and its target share an identity, as do two hard links to one
    // file.
    return llena_id(stat(ruta.c_str(), &st) == 0, st, id);
}

bool sis_id_fd(int fd, IdFichero& id) {
    struct stat st;
    return llena_id(fstat(fd, &st) == 0, st, id);
}

// Opens for writing a file that must lie under raiz, creating it if asked. Each turn opens the
// checked folder and then the last name without following links; a link is resolved by hand and
// tried again as a new path. *real keeps the last path tried, even on failure, and *creado becomes
// true only if this call made the file. Existing contents aren't emptied. The limit of 16 turns
// ends link loops with ELOOP.
int sis_abre_dentro(const std::string& raiz, const std::string& relativa, bool crear, bool* creado,
                    std::string* real) {
    if (creado) *creado = false;
    Raiz r(raiz);
    if (r.fd < 0) return -1;
    std::string raiz_real = sis_ruta_real(raiz), actual = relativa;
    bool por_enlace = false;
    for (int vueltas = 0; vueltas < 16; vueltas++) {
        if (real) *real = actual;
        std::string nombre;
        int carpeta = abre_carpeta(r.fd, r.st, actual, nombre);
        if (carpeta < 0) return -1;
        // O_NOFOLLOW turns a link in the last position into ELOOP, which sends control to the
        // block that examines its destination.
        int fd = abre_normal(carpeta, nombre.c_str(), O_WRONLY | O_NOFOLLOW);
        bool nuevo = false;
        // Existing files are tried first and creation is a separate exclusive step; that is how
        // nuevo can be known for certain. After following a link nothing is created.
        if (fd < 0 && errno == ENOENT && crear && !por_enlace) {
            fd = abre_normal(carpeta, nombre.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
            nuevo = fd >= 0;
            if (fd < 0 && errno == EEXIST) { // otro lo creo a la vez: otra vuelta
                close(carpeta);
                continue;
            }
        } else if (fd < 0 && errno == ENOENT && por_enlace) {
            errno = SIS_ERROR_FUERA; // un enlace roto: escribir crearia lo que no existia
        }
        if (fd < 0 && errno == ELOOP) {
            // Un enlace: se sigue solo si su destino queda dentro, y alli se abre igual.
            std::string destino;
            bool dentro = destino_enlace(carpeta, nombre, actual, raiz_real, destino);
            close(carpeta);
            if (!dentro) {
                errno = SIS_ERROR_FUERA;
                return -1;
            }
            actual = destino;
            por_enlace = true;
            continue;
        }
        if (fd < 0) {
            int e = errno;
            close(carpeta);
            errno = e;
            return -1;
        }
        // La carpeta pudo cambiar de sitio mientras tanto: se mira otra vez.
        if (!carpeta_dentro(carpeta, r.st)) {
            // Only a file created by this call is removed; one that existed before is left in
            // place.
            if (nuevo) unlinkat(carpeta, nombre.c_str(), 0);
            close(fd);
            close(carpeta);
            errno = SIS_ERROR_FUERA;
            return -1;
        }
        close(carpeta);
        if (creado) *creado = nuevo;
        return fd;
    }
    errno = ELOOP;
    return -1;
}

int sis_crea_junto(const std::string& raiz, const std::string& relativa, const char* sufijo,
                   std::string& temporal) {
    Raiz r(raiz);
    if (r.fd < 0) return -1;
    std::string nombre;
    int carpeta = abre_carpeta(r.fd, r.st, relativa, nombre);
    if (carpeta < 0) return -1;
    // Keeps the folder with its slash, so the returned path is relative to raiz like the one
    // received.
    std::string dir = relativa.substr(0, relativa.size() - nombre.size());
    for (int i = 0; i < 1000; i++) {
        // For "a.txt" and suffix "tmp" it tries "a.txt.tmp", then "a.txt.tmp1", up to
        // "a.txt.tmp999". Only an existing name leads to another attempt; other errors end the
        // loop.
        std::string prueba = nombre + "." + sufijo + (i ? std::to_string(i) : "");
        int fd = abre_normal(carpeta, prueba.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
        if (fd >= 0) {
            close(carpeta);
            temporal = dir + prueba;
            return fd;
        }
        if (errno != EEXIST) break;
    }
    int e = errno;
    close(carpeta);
    errno = e;
    return -1;
}

bool sis_renombra_dentro(const std::string& raiz, const std::string& de, const std::string& a) {
    Raiz r(raiz);
    if (r.fd < 0) return false;
    std::string nombre_de, nombre_a;
    int carpeta = abre_carpeta(r.fd, r.st, de, nombre_de);
    if (carpeta < 0) return false;
    size_t barra_de = de.rfind('/'), barra_a = a.rfind('/');
    nombre_a = barra_a == std::string::npos ? a : a.substr(barra_a + 1);
    // The folders are compared as text, so "./a" and "a" count as different and give EXDEV. Only
    // the folder of de was opened and checked, which is why both names have to sit in it.
    bool misma = (barra_de == std::string::npos ? std::string() : de.substr(0, barra_de)) ==
                 (barra_a == std::string::npos ? std::string() : a.substr(0, barra_a));
    // renameat replaces an existing target in one step, so other programs see either the old file
    // or the new one.
    bool bien = misma && renameat(carpeta, nombre_de.c_str(), carpeta, nombre_a.c_str()) == 0;
    if (!misma) errno = EXDEV;
    int e = errno;
    close(carpeta);
    errno = e;
    return bien;
}

bool sis_borra_dentro(const std::string& raiz, const std::string& relativa) {
    Raiz r(raiz);
    if (r.fd < 0) return false;
    std::string nombre;
    int carpeta = abre_carpeta(r.fd, r.st, relativa, nombre);
    if (carpeta < 0) return false;
    // Removes the name itself: if it is a link, its target isn't touched. Without flags,
    // directories are refused.
    bool bien = unlinkat(carpeta, nombre.c_str(), 0) == 0;
    int e = errno;
    close(carpeta);
    errno = e;
    return bien;
}

bool sis_modo_texto_crlf(void) {
    return false;
}

// ---- Lo que se sabe de una ruta ----

namespace {

void llena_info(const struct stat& st, InfoFichero& info) {
    info.directorio = S_ISDIR(st.st_mode);
    info.normal = S_ISREG(st.st_mode);
    info.longitud = int64_t(st.st_size);
    info.modificado = int64_t(st.st_mtime);
}

} // namespace

bool sis_info(const std::string& ruta, InfoFichero& info) {
    struct stat st;
    if (stat(ruta.c_str(), &st) != 0) return false;
    llena_info(st, info);
    return true;
}

bool sis_info_fd(int fd, InfoFichero& info) {
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    llena_info(st, info);
    return true;
}

bool sis_existe(const std::string& ruta) {
    struct stat st;
    return stat(ruta.c_str(), &st) == 0;
}

bool sis_es_directorio(const std::string& ruta) {
    struct stat st;
    return stat(ruta.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool sis_permite(const std::string& ruta, bool leer, bool escribir) {
    int modo = (leer ? R_OK : 0) | (escribir ? W_OK : 0);
    // With neither permission asked for, it only tests that the path exists.
    return access(ruta.c_str(), modo ? modo : F_OK) == 0;
}

bool sis_mismo_fichero(const std::string& a, const std::string& b) {
    IdFichero ia, ib;
    // If either path can't be examined the answer is false, so two missing files aren't taken as
    // the same.
    return sis_id(a, ia) && sis_id(b, ib) && ia == ib;
}

bool sis_es_enlace(const std::string& ruta) {
    struct stat st;
    // lstat looks at the link itself; stat would report its target and never show a link.
    return lstat(ruta.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// ---- Directorios ----

bool sis_lista_directorio(const std::string& ruta, std::vector<std::string>& nombres) {
    // Emptied before opening, so a failure leaves no old names behind. The order is whatever the
    // system returns; callers wanting it sorted must do so.
    nombres.clear();
    DIR* d = opendir(ruta.c_str());
    if (!d) return false;
    while (struct dirent* e = readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        nombres.push_back(e->d_name);
    }
    closedir(d);
    return true;
}

bool sis_crea_directorio(const std::string& ruta) {
    // Los datos son de quien usa el programa: los demas usuarios no entran.
    return mkdir(ruta.c_str(), 0700) == 0;
}

bool sis_crea_directorios(const std::string& ruta) {
    std::vector<std::string> creadas;
    // Walks the path by prefixes: "/a/b/c" gives "/a", "/a/b" and "/a/b/c". Searching from 1 skips
    // the leading slash, and npos marks the last prefix, the full path.
    for (size_t j = ruta.find('/', 1);; j = ruta.find('/', j + 1)) {
        std::string parcial = ruta.substr(0, j);
        if (!parcial.empty() && !sis_es_directorio(parcial)) {
            if (sis_crea_directorio(parcial)) {
                creadas.push_back(parcial);
            } else if (int e = errno; !sis_es_directorio(parcial)) {
                // (Otro proceso pudo crearla a la vez.) Lo creado hasta aqui se quita.
                for (size_t i = creadas.size(); i-- > 0;)
                    rmdir(creadas[i].c_str());
                // A file standing in the middle of the path is reported as ENOTDIR; at the end of
                // it EEXIST is kept. e was saved earlier because the checks and removals change
                // errno.
                errno = j != std::string::npos && e == EEXIST ? ENOTDIR : e;
                return false;
            }
        }
        if (j == std::string::npos) return true;
    }
}

bool sis_borra(const std::string& ruta) {
    return unlink(ruta.c_str()) == 0;
}

bool sis_borra_directorio(const std::string& ruta) {
    return rmdir(ruta.c_str()) == 0;
}

bool sis_renombra(const std::string& antigua, const std::string& nueva) {
    return rename(antigua.c_str(), nueva.c_str()) == 0;
}

std::string sis_ruta_real(const std::string& ruta) {
    char real[PATH_MAX];
    if (!realpath(ruta.c_str(), real)) return "";
    return real;
}

bool sis_es_absoluta(const std::string& ruta) {
    return !ruta.empty() && ruta[0] == '/';
}

size_t sis_ultima_barra(const std::string& ruta) {
    return ruta.rfind('/');
}

std::string sis_directorio_actual(void) {
    char b[PATH_MAX];
    if (!getcwd(b, sizeof b)) return ".";
    return b;
}

bool sis_cambia_directorio(const std::string& ruta) {
    return chdir(ruta.c_str()) == 0;
}

std::string sis_directorio_datos(void) {
    const char* xdg = getenv("XDG_DATA_HOME");
    // A relative value is ignored, as the XDG convention asks; otherwise the data would move with
    // the current directory.
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share";
}

std::string sis_directorio_configuracion(void) {
    const char* xdg = getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config";
}

std::string sis_directorio_ejecutable(void) {
    char b[PATH_MAX];
    // On Linux this link leads to the running program. readlink doesn't end the text with a zero,
    // so one byte is reserved for it.
    ssize_t n = readlink("/proc/self/exe", b, sizeof b - 1);
    if (n <= 0) return "";
    b[n] = 0;
    std::string d = b;
    return d.substr(0, d.rfind('/'));
}

std::string sis_entorno(const char* nombre) {
    const char* v = getenv(nombre);
    // An unset variable and an empty one both give "".
    return v ? v : "";
}

std::string sis_crea_temporal(const char* prefijo) {
    const char* dir = getenv("TMPDIR");
    std::string plantilla = std::string(dir && *dir ? dir : "/tmp") + "/" + prefijo + "-XXXXXX";
    // mkstemp writes the chosen name over the X's, so it needs a buffer of its own that can be
    // modified and ends in zero.
    std::vector<char> b(plantilla.begin(), plantilla.end());
    b.push_back(0);
    int fd = mkstemp(b.data());
    if (fd < 0) return "";
    // The empty file stays on disk to hold the name; the caller has to delete it.
    close(fd);
    return b.data();
}

// ---- Disco ----

bool sis_espacio(const std::string& ruta, int64_t& libres, int64_t& total) {
    libres = total = 0;
    struct statvfs sv;
    if (statvfs(ruta.c_str(), &sv) != 0) return false;
    // Block counts are in f_frsize units, with f_bsize as a fallback if that is zero: 1000 blocks
    // of 4096 give 4096000 bytes. f_bavail leaves out space reserved for the administrator.
    uint64_t bloque = sv.f_frsize ? sv.f_frsize : sv.f_bsize;
    libres = int64_t(uint64_t(sv.f_bavail) * bloque);
    total = int64_t(uint64_t(sv.f_blocks) * bloque);
    return true;
}

// ---- Cerrojo ----

namespace {

// El cerrojo es del fichero abierto (no del proceso): otra apertura, tambien de este mismo
// proceso, lo encuentra ocupado, y lo suelta el ultimo cierre del descriptor.
bool echa_cerrojo(int fd) {
#ifdef F_OFD_SETLK
    struct flock fl;
    // Zeros are required here: l_len 0 means up to the end however much the file grows, and this
    // kind of lock demands l_pid 0.
    memset(&fl, 0, sizeof fl);
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
    // EINVAL suggests a kernel without these locks, and flock is tried instead. Any other error,
    // including a lock already held, is final.
    if (errno != EINVAL) return false;
#endif
    return flock(fd, LOCK_EX | LOCK_NB) == 0;
}

} // namespace

ResultadoCerrojo sis_toma_cerrojo(const std::string& fichero, const std::string& quien, Cerrojo& c,
                                  DuenoCerrojo& dueno) {
    dueno = DuenoCerrojo();
    // Nunca a traves de un enlace, ni uno que no sea normal o con otro nombre: se vaciaria y se
    // escribiria otra cosa.
    int fd = open(fichero.c_str(),
                  O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == ELOOP) errno = SIS_ERROR_ENLACE;
        if (errno == ENXIO) errno = SIS_ERROR_NO_NORMAL;
        return CERROJO_FALLO;
    }
    struct stat st;
    // More than one link means the file has another name elsewhere, and emptying it would destroy
    // that content too. The open above doesn't truncate either, as the file may still hold the
    // current owner's details.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        int e = S_ISREG(st.st_mode) ? SIS_ERROR_ENLACE : SIS_ERROR_NO_NORMAL;
        close(fd);
        errno = e;
        return CERROJO_FALLO;
    }
    if (!echa_cerrojo(fd)) {
        int e = errno;
        ResultadoCerrojo r = CERROJO_FALLO;
        if (e == EAGAIN || e == EACCES || e == EWOULDBLOCK) {
            // El dueno escribio su numero y su nombre al tomarlo.
            char b[128] = {0};
            // "1234 ana" followed by a newline gives process 1234 and name "ana". One byte is kept
            // for the final zero, so a long name is cut. If nothing can be read, the lock is still
            // reported as busy, with dueno at its defaults.
            if (pread(fd, b, sizeof b - 1, 0) > 0) {
                char* fin = nullptr;
                long n = strtol(b, &fin, 10);
                if (n > 0 && n <= INT_MAX) dueno.proceso = int(n);
                if (fin && *fin == ' ') {
                    std::string q = fin + 1;
                    q = q.substr(0, q.find('\n'));
                    dueno.quien = q;
                }
            }
            r = CERROJO_OCUPADO;
        }
        close(fd);
        errno = e;
        return r;
    }
    std::string numero = std::to_string(long(getpid())) + " " + quien + "\n";
    if (ftruncate(fd, 0) != 0 || !sis_escribe_en(fd, numero.data(), numero.size(), 0)) {
        // Sin el numero el cerrojo vale igual.
    }
    // The open descriptor is the lock, so it must stay open until sis_suelta_cerrojo.
    c.fd = fd;
    return CERROJO_TOMADO;
}

void sis_suelta_cerrojo(Cerrojo& c) {
    // Closing releases the lock; the file remains and can be locked again. Setting -1 makes a
    // second call harmless.
    if (c.fd >= 0) close(c.fd);
    c.fd = -1;
}

// ---- Procesos ----

bool sis_lanza(const std::string& orden, const std::string& errores, Proceso& p) {
    int t[2];
    // O_CLOEXEC keeps the write end out of other launched programs; a copy held there would stop
    // this child from seeing the end of its input.
    if (pipe2(t, O_CLOEXEC) != 0) return false;
    int err = -1;
    if (!errores.empty()) {
        err = open(errores.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (err < 0) {
            int e = errno;
            close(t[0]);
            close(t[1]);
            errno = e;
            return false;
        }
    }
    pid_t pid = fork();
    if (pid < 0) {
        int e = errno;
        close(t[0]);
        close(t[1]);
        if (err >= 0) close(err);
        errno = e;
        return false;
    }
    if (pid == 0) {
        // Solo llamadas seguras tras fork: el programa tiene otros hilos.
        // Su propio grupo: al terminarla se termina tambien lo que lance.
        setpgid(0, 0);
        dup2(t[0], STDIN_FILENO);
        // Order matters: standard output takes the original error channel before errors are
        // redirected to their file on the next line. Swapped, both would go to the file.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        if (err >= 0) dup2(err, STDERR_FILENO);
        closefrom(3);
        // An ignored signal stays ignored after exec, and sis_errores_sin_senales ignores SIGPIPE
        // in this program, so the child gets the default back.
        signal(SIGPIPE, SIG_DFL);
        execl("/bin/sh", "sh", "-c", orden.c_str(), (char*)nullptr);
        // _exit rather than exit, so buffers copied from the parent by fork aren't written twice.
        // 127 is the shell's usual code for a command not found.
        _exit(127);
    }
    // Tambien desde aqui, por si se la termina antes de que el hijo llegue a hacerlo.
    setpgid(pid, pid);
    // With the parent's copy of the read end closed, writing after the child has gone gives an
    // error instead of filling a pipe nobody reads.
    close(t[0]);
    if (err >= 0) close(err);
    p.id = pid;
    p.grupo = pid;
    p.entrada = t[1];
    return true;
}

void sis_cierra_entrada(Proceso& p) {
    if (p.entrada >= 0) close(p.entrada);
    p.entrada = -1;
}

int64_t sis_sin_leer(const Proceso& p) {
    // En Linux una tuberia dice por cualquiera de sus extremos cuanto tiene dentro.
    int n = 0;
    // Zero means the child has taken everything sent so far; -1 means it can't be known, for
    // example after sis_cierra_entrada.
    if (p.entrada < 0 || ioctl(p.entrada, FIONREAD, &n) != 0) return -1;
    return n;
}

bool sis_ha_acabado(const Proceso& p) {
    if (p.id < 0) return true;
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    // WNOWAIT only looks: the exit status stays available for sis_espera. With WNOHANG a running
    // child also returns 0, so the cleared si_pid tells the cases apart. Errors other than an
    // interruption count as finished.
    if (waitid(P_PID, id_t(p.id), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno != EINTR;
    return info.si_pid != 0;
}

bool sis_espera(Proceso& p, int ms, FinProceso& fin) {
    fin = FinProceso();
    if (p.id < 0) return true;
    // A negative ms waits without limit and 0 checks once. The steady clock isn't affected by
    // changes to the system time.
    auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int st = 0;
        pid_t r = waitpid(pid_t(p.id), &st, WNOHANG);
        if (r == pid_t(p.id)) {
            if (WIFSIGNALED(st)) {
                fin.por_senal = true;
                fin.senal = WTERMSIG(st);
            } else if (WIFEXITED(st)) {
                fin.estado = WEXITSTATUS(st);
            }
            // The child has been collected and its number may be reused, so it is forgotten.
            // p.grupo is kept, letting sis_termina_grupo reach whatever the child left running.
            p.id = -1;
            return true;
        }
        // There is no child left to wait for: it counts as finished, and fin keeps its default
        // values.
        if (r < 0 && errno != EINTR) {
            p.id = -1;
            return true;
        }
        if (ms >= 0 && std::chrono::steady_clock::now() >= limite) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void sis_termina(const Proceso& p) {
    // A negative number signals the whole group, thus the shell and what it launched. It only asks
    // them to end; sis_espera is still needed to collect the child.
    if (p.grupo > 0)
        kill(-pid_t(p.grupo), SIGTERM);
    else if (p.id > 0)
        kill(pid_t(p.id), SIGTERM);
}

void sis_termina_grupo(Proceso& p) {
    if (p.grupo > 0) kill(-pid_t(p.grupo), SIGTERM);
    // Forgotten after one signal, because the group number could later belong to other processes.
    p.grupo = -1;
}

bool sis_hay_orden(const std::string& nombre) {
    const char* path = getenv("PATH");
    if (!path) return false;
    std::string todo = path;
    size_t i = 0;
    // The <= lets a final empty entry be seen. An empty entry means the current directory, so
    // ":/usr/bin" tries "." and then "/usr/bin".
    while (i <= todo.size()) {
        size_t j = todo.find(':', i);
        if (j == std::string::npos) j = todo.size();
        std::string d = todo.substr(i, j - i);
        if (d.empty()) d = ".";
        if (access((d + "/" + nombre).c_str(), X_OK) == 0) return true;
        i = j + 1;
    }
    return false;
}

void sis_errores_sin_senales(void) {
    // Writing to a closed pipe or past the file size limit then fails with EPIPE or EFBIG, which
    // the writing code can report, instead of ending the program.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}

namespace {
// The handler does nothing but set this flag, as very little is allowed inside one; volatile makes
// the main code read it afresh each time. It isn't cleared again.
volatile sig_atomic_t interrumpido = 0;
void anota_interrupcion(int) {
    interrumpido = 1;
}
} // namespace

void sis_atiende_interrupciones(void) {
    struct sigaction a;
    memset(&a, 0, sizeof a);
    a.sa_handler = anota_interrupcion;
    sigemptyset(&a.sa_mask);
    // Calls such as read resume after the signal instead of failing, so long tasks must consult
    // sis_interrumpido to notice it.
    a.sa_flags = SA_RESTART;
    sigaction(SIGINT, &a, nullptr);
    sigaction(SIGTERM, &a, nullptr);
}

bool sis_interrumpido(void) {
    return interrumpido != 0;
}

// ---- Terminal ----

bool sis_es_terminal(int fd) {
    return isatty(fd) == 1;
}

int sis_lee_tecla(void) {
    if (!isatty(STDIN_FILENO)) return -1;
    struct termios antes;
    if (tcgetattr(STDIN_FILENO, &antes) != 0) return -1;
    struct termios crudo = antes;
    // Without ICANON a key arrives without waiting for Enter, and without ECHO it isn't shown.
    // Signal keys such as Ctrl+C keep working because ISIG isn't touched.
    crudo.c_lflag &= tcflag_t(~(ICANON | ECHO));
    // Waits for one byte with no time limit. A key that sends several bytes, such as an arrow, is
    // delivered one byte per call.
    crudo.c_cc[VMIN] = 1;
    crudo.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &crudo) != 0) return -1;
    unsigned char c = 0;
    int64_t n = sis_lee(STDIN_FILENO, &c, 1);
    tcsetattr(STDIN_FILENO, TCSANOW, &antes);
    return n == 1 ? c : -1;
}

int sis_aparta_errores(void) {
    fflush(stderr);
    // The copy is placed at 3 or above, so it can't occupy a standard channel that happens to be
    // closed. The caller must give it to sis_recupera_errores, which restores and closes it.
    int copia = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    int nada = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (copia < 0 || nada < 0 || dup2(nada, STDERR_FILENO) < 0) {
        if (copia >= 0) close(copia);
        if (nada >= 0) close(nada);
        return -1;
    }
    close(nada);
    return copia;
}

void sis_recupera_errores(int apartada) {
    if (apartada < 0) return;
    // Pending text is flushed while errors still go to /dev/null, so it doesn't show up once the
    // channel is restored.
    fflush(stderr);
    dup2(apartada, STDERR_FILENO);
    close(apartada);
}

// ---- Arranque ----

std::vector<std::string> sis_argumentos(int argc, char* argv[]) {
    return std::vector<std::string>(argv, argv + argc);
}

void sis_prepara_salida(void) {}

// ---- Reloj ----

void sis_duerme(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void sis_hora_local(int64_t segundos, struct tm& tm) {
    time_t t = time_t(segundos);
    localtime_r(&t, &tm);
}

void sis_hora_utc(int64_t segundos, struct tm& tm) {
    time_t t = time_t(segundos);
    gmtime_r(&t, &tm);
}

int64_t sis_segundos_utc(const struct tm& tm) {
    // timegm normalises the structure it receives, so it works on a copy. It reads the fields as
    // UTC, making this the inverse of sis_hora_utc.
    struct tm copia = tm;
    return int64_t(timegm(&copia));
}
