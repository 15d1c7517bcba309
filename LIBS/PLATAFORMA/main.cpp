// Provisional: el main real de la capa (opciones y dispositivos) lo sustituye.
#include "plataforma.h"
int main(int argc, char* argv[]) { return ProgramaPrincipal(argc, argv); }
