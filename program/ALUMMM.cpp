// Provisional: el arranque del programa lo sustituye.
#include "plataforma.h"
int ProgramaPrincipal(int, char*[]) { return 0; }
