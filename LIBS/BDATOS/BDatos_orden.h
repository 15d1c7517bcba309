// La cota de la ordenacion: hasta donde se sigue el procedimiento de siempre.
#pragma once

// Un tramo de mas de BD_ORDEN_TRAMO_CORTO registros que queda a mas profundidad que esta (la
// llamada de fuera es la 0) se acaba de otro modo, con un coste de n log n en el peor caso.
// Los tramos cortos siguen siempre el procedimiento: su coste esta acotado de todos modos.
#define BD_ORDEN_TRAMO_CORTO 16
long bd_orden_profundidad_maxima(long registros);
