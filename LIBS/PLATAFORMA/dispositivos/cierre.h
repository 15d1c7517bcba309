// Los finales que no son la salida normal, vistos desde el programa: lo que se guarda cuando el
// usuario cierra la ventana (o se pierde la pantalla del escritorio) a media edicion, y el aviso
// en una ventanita del escritorio para quien no ve el terminal.
#pragma once
#include <atomic>
#include <string>

// Mientras se edita: la tecla que acaba la edicion guardandola (Intro en un campo, Esc en el
// editor de notas); 0, ninguna. Al cerrarse la ventana la capa la da al programa en su siguiente
// espera y termina en la espera de despues. Devuelve la que habia, para reponerla al acabar.
int tecla_al_cerrar(int codigo);

// Lo que guarda una pantalla que solo guarda al dejarla (nullptr, nada): la capa lo llama antes
// de terminar por el cierre de la ventana. Devuelve lo que habia, para reponerlo al dejarla.
typedef void (*FuncionCierre)(void);
FuncionCierre guarda_al_cerrar(FuncionCierre guarda);

// Un final que no es la salida normal, tambien en una ventanita del escritorio (texto UTF-8) si
// el programa tiene ventana; espera a que el usuario la cierre. Sin ventana no hace nada.
void aviso_final(const char* texto);

// La ruta completa en el sistema de un fichero del DOS, para decir al usuario donde esta.
std::string ruta_completa(const char* ruta_dos);

// ---- Para la ventana: lo que el programa dejo dicho ----
extern std::atomic<int> cierre_tecla;            // la que acaba la edicion en curso, o 0
extern std::atomic<FuncionCierre> cierre_guarda; // lo que guarda la pantalla en curso, o nulo
extern void (*cierre_aviso)(const char* texto);  // la ventanita del escritorio, o nulo
