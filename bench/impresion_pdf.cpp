// Lo impreso en PDF: tiempo y memoria maxima de maquetar y dibujar en un fichero PDF
// - las etiquetas de 1.000 y de 10.000 fichas en hojas 3x8;
// - la lista de nombres de 10.000 y de 100.000 fichas (66 por pagina, con su salto).
// Cada medida va en un proceso hijo, para que su memoria maxima sea solo la suya: si las paginas
// se escriben segun se terminan, la memoria no crece con ellas.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ALUMMM_ETQ.h"
#include "documento_pdf.h"
#include "sistema.h"

namespace {

bool a_fichero(const unsigned char* p, size_t n, void* datos) {
    return fwrite(p, 1, n, static_cast<FILE*>(datos)) == n;
}

int64_t a_texto(void* dato, const char* p, size_t n) {
    static_cast<std::string*>(dato)->append(p, n);
    return int64_t(n);
}

AntiguosAlumnos ficha(long i) {
    AntiguosAlumnos a;
    memset(&a, 0, sizeof a);
    snprintf(a.Nombre, sizeof a.Nombre, "ALUMNO%ld", i);
    snprintf(a.Apellidos, sizeof a.Apellidos,
             "GARC\xD6"
             "A L\xE0PEZ DE LA SERNA");
    snprintf(a.Direccion, sizeof a.Direccion, "C/ CERVANTES %ld", i % 500);
    snprintf(a.Localidad, sizeof a.Localidad, "ALCAL\xB5 DE H.");
    snprintf(a.Provincia, sizeof a.Provincia, "MADRID");
    snprintf(a.Telefono1, sizeof a.Telefono1, "91 %07ld", i);
    a.CodPostal = uint32_t(28800 + i % 100);
    return a;
}

// Hace el PDF de n fichas (etiquetas o lista) en el hijo; los bytes se generan segun se maquetan.
void hijo(bool etiquetas, long n, const std::string& ruta) {
    FILE* f = fopen(ruta.c_str(), "wb");
    AjustesPapel a;
    std::string motivo;
    papel_comprueba(a, motivo);
    DocumentoPdf* d = documento_abre(a, etiquetas, 0, a_fichero, f, motivo);
    if (!d) _exit(1);
    std::string bytes;
    FILE* texto = sis_flujo_propio(&bytes, "w", {nullptr, a_texto, nullptr, nullptr});
    if (!etiquetas)
        fputs("Nombre y Apellidos               Direcci\xA2n                      Tel\x82"
              "fono\n\r------------------------------------------------------------------------"
              "\n\r",
              texto);
    for (long i = 0; i < n; i++) {
        AntiguosAlumnos r = ficha(i);
        if (etiquetas) {
            ImprimeEtiquetaAlum(texto, r);
        } else {
            if (i > 0 && i % 66 == 0) fputc(12, texto);
            std::string nombre = std::string(r.Nombre) + " " + r.Apellidos;
            nombre.resize(std::min<size_t>(nombre.size(), 31));
            fprintf(texto, "%-30s  %-28s  %-15s\n\r", nombre.c_str(), r.Direccion, r.Telefono1);
        }
        fflush(texto);
        documento_bytes(d, bytes.data(), bytes.size());
        bytes.clear();
    }
    fclose(texto);
    _exit(documento_cierra(d, nullptr) && fclose(f) == 0 ? 0 : 1);
}

void mide(const char* que, bool etiquetas, long n) {
    char plantilla[] = "/tmp/alumnos-bench-pdf-XXXXXX";
    std::string dir = mkdtemp(plantilla);
    std::string ruta = dir + "/salida.pdf";
    fflush(stdout);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) hijo(etiquetas, n, ruta);
    int estado = 0;
    struct rusage uso;
    wait4(pid, &estado, 0, &uso);
    double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    FILE* f = fopen(ruta.c_str(), "rb");
    long tam = 0;
    if (f) {
        fseek(f, 0, SEEK_END);
        tam = ftell(f);
        fclose(f);
    }
    long paginas = etiquetas ? (n + 23) / 24 : (n + 65) / 66;
    printf("%-34s %7ld fichas %5ld paginas  %6.2f s  %6.1f MiB de memoria maxima  PDF de %.1f "
           "MiB%s\n",
           que, n, paginas, t, uso.ru_maxrss / 1024.0, tam / 1048576.0,
           WIFEXITED(estado) && WEXITSTATUS(estado) == 0 ? "" : "  (FALLO)");
    std::system(("rm -rf '" + dir + "'").c_str());
}

} // namespace

int main() {
    mide("etiquetas en hojas 3x8", true, 1000);
    mide("etiquetas en hojas 3x8", true, 10000);
    mide("lista de nombres", false, 10000);
    mide("lista de nombres", false, 100000);
    return 0;
}
