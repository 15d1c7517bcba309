// Una copia del programa sin ventana parada en medio de su guion, con su directorio de trabajo
// tomado: el guion hace una captura en una tuberia con nombre y la copia espera ahi (en tiempo
// real) hasta que la prueba la lee. Asi se ve que hace otra copia, o alumnos-datos, mientras
// tanto, y despues la primera sigue con el resto de su guion.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "cortes_comun.h"
#include "escenario.h"

namespace copias {

struct CopiaParada {
    pid_t pid = -1;
    std::string dir, tuberia;

    // Arranca en dir con el guion antes + "shot tuberia" + despues; false si no llega a tomar
    // el directorio en 10 s.
    bool arranca(const std::string& d, const std::string& antes, const std::string& despues) {
        dir = d;
        tuberia = dir + "/parada.png";
        if (mkfifo(tuberia.c_str(), 0600) != 0) return false;
        escenario::escribe_fichero(dir + "/guion_parado.txt",
                                   antes + "shot " + tuberia + "\n" + despues);
        pid = cortes::Lanza(cortes::ArgsPrograma(dir, dir + "/guion_parado.txt"),
                            dir + "/parada_salida.txt", dir + "/parada_errores.txt");
        if (pid < 0) return false;
        // Tiene el directorio cuando su numero esta en el fichero del cerrojo.
        std::string suyo = std::to_string(pid) + " ";
        for (int i = 0; i < 1000; i++) {
            if (escenario::lee_fichero(dir + "/datos/.cerrojo").rfind(suyo, 0) == 0) return true;
            usleep(10000);
        }
        return false;
    }

    // Sigue: lee la captura entera.
    void sigue() {
        int fd = open(tuberia.c_str(), O_RDONLY);
        if (fd < 0) return;
        char buf[65536];
        while (read(fd, buf, sizeof buf) > 0) {
        }
        close(fd);
    }

    // Sigue viva (no ha acabado).
    bool viva() {
        int st;
        return pid > 0 && waitpid(pid, &st, WNOHANG) == 0;
    }

    int termina() {
        int e = cortes::Espera(pid);
        pid = -1;
        return e;
    }

    void mata() {
        if (pid > 0) kill(pid, SIGKILL);
    }

    ~CopiaParada() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            cortes::Espera(pid);
        }
    }
};

} // namespace copias
