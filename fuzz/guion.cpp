// El analizador de guiones del modo sin ventana.
#include "guion.h"

#include <cstdint>
#include <cstddef>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, size_t n) {
    std::vector<OrdenGuion> ordenes;
    std::string error;
    guion_analiza(std::string(reinterpret_cast<const char*>(d), n), "fuzz", "/tmp", ordenes, error);
    return 0;
}
