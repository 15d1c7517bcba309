// La pantalla de texto: la salida estandar en UTF-8.
#pragma once

// La salida estandar pasa a recibir la pagina 850 y escribirla en UTF-8 (una vez).
void salida_texto_prepara(void);
