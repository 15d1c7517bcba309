// Listados, "Remesa de recibos": la remesa SEPA del registro desde el menu.
#pragma once

// Pide la fecha de cobro y el importe, escribe remesa-AAAA-MM-DD.xml y su .txt en el directorio
// de trabajo y dice lo que salio. Abre y cierra el registro; los objetos de los modulos deben
// estar cargados (los dialogos).
void RemesaRecibos(void);
