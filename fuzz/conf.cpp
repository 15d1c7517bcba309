// El lector del fichero de ajustes con un texto cualquiera, con las claves de [papel] y
// [etiquetas]: nunca se cae, y si lo da por bueno todos sus valores valen.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ajustes.h"
#include "papel.h"

namespace {

bool tamano(const std::string& v, const std::string&, void* a, std::string& m) {
    return papel_pon_tamano(v, *static_cast<AjustesPapel*>(a), m);
}
bool plantilla(const std::string& v, const std::string& o, void* a, std::string& m) {
    return papel_pon_plantilla(v, o, *static_cast<AjustesPapel*>(a), m);
}
bool inicial(const std::string& v, const std::string& o, void* a, std::string& m) {
    return papel_pon_inicial(v, o, *static_cast<AjustesPapel*>(a), m);
}
const ClaveAjustes PAPEL[] = {{"tamano", tamano}};
const ClaveAjustes ETIQUETAS[] = {{"plantilla", plantilla}, {"inicial", inicial}};

} // namespace

const char PREFIJO[] = "alumnos.conf, l\xC3\xADnea ";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, size_t n) {
    AjustesPapel a;
    std::vector<SeccionAjustes> secciones = {{"papel", PAPEL, 1, &a},
                                             {"etiquetas", ETIQUETAS, 2, &a}};
    std::string error;
    std::string texto(reinterpret_cast<const char*>(d), n);
    if (ajustes_lee_texto(texto, "alumnos.conf", secciones, error)) {
        if (!error.empty() || a.inicial < 1) abort();
    } else if (error.compare(0, sizeof PREFIJO - 1, PREFIJO) != 0) {
        abort();
    }
    return 0;
}
