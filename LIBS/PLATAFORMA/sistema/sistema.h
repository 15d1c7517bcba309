// Todo lo que el proyecto pide al sistema operativo, en tipos sencillos de C++. Es el unico sitio
// que toca el sistema: posix.cpp lo cumple en Linux.
#pragma once
#include <cstddef>

// Escribe los n bytes en el descriptor, reintentando tras una interrupcion; false si falla.
bool sis_escribe_todo(int fd, const char* p, size_t n);
