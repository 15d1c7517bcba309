// Segunda pagina de la ficha ("Mas datos"): correo, movil, IBAN, BIC y el mandato de la
// domiciliacion, guardados en el bloque de datos ampliados de los bytes reservados del registro.
#pragma once

// Abre la pagina sobre la ficha registro (la de SAlum) y vuelve con la pantalla de fichas como
// estaba. Cada campo va al fichero al momento; solo cambian los bytes reservados.
void MasDatosAlum(long registro);
