// Servicios de ficheros del DOS (provisional).
#include "dos_ficheros.h"
