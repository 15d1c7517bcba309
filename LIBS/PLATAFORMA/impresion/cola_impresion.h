// La cola de impresion del sistema operativo (la de Windows): sus impresoras por el nombre, en
// UTF-8, un trabajo dibujado en paginas con la misma maquetacion que el PDF, o sus bytes tal
// cual. Donde no hay cola (Linux) la impresora es una orden (impresora.cpp).
#pragma once
#include <string>

#include "papel.h"

// Hay cola de impresion en este sistema.
bool cola_disponible(void);
// La impresora predeterminada, o "" si no hay ninguna.
std::string cola_predeterminada(void);
// La impresora existe (se puede abrir).
bool cola_existe(const std::string& impresora);
// Manda los bytes tal cual. false con el motivo.
bool cola_en_bruto(const std::string& impresora, const std::string& bytes, std::string& motivo);
// Maqueta los bytes (pagina 850) y dibuja cada pagina en la impresora; una tirada de etiquetas
// empieza en la celda dada y celda_siguiente dice donde seguiria. false con el motivo.
bool cola_en_paginas(const std::string& impresora, const AjustesPapel& a, bool etiquetas,
                     long celda, const std::string& bytes, long* celda_siguiente,
                     std::string& motivo);
