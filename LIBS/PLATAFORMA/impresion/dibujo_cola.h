// Dibujo de las paginas maquetadas en una impresora de la cola de impresion del sistema (la de
// Windows), con la misma maquetacion que los PDF.
#pragma once
#include <string>

#include "papel.h"

// El nombre de los trabajos en la cola.
constexpr const char* TITULO_TRABAJO = "Antiguos alumnos";

// Maqueta los bytes (pagina 850) y dibuja cada pagina en la impresora. Una tirada de etiquetas
// empieza en la celda dada y celda_siguiente dice donde seguiria. false con el motivo.
bool cola_en_paginas(const std::string& impresora, const AjustesPapel& a, bool etiquetas,
                     long celda, const std::string& bytes, long* celda_siguiente,
                     std::string& motivo);
