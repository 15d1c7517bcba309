// El sistema operativo en POSIX (Linux).
#include "sistema.h"

#include <unistd.h>

#include <cerrno>

bool sis_escribe_todo(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= size_t(w);
    }
    return true;
}
