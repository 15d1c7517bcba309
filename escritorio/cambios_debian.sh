#!/bin/sh
# Las novedades (NEWS.md) en el formato de changelog de Debian, para el paquete: cada version
# con sus puntos y su fecha. Uso: cambios_debian.sh NEWS.md PAQUETE "NOMBRE <CORREO>" SALIDA
set -eu
novedades="$1" paquete="$2" quien="$3" salida="$4"
awk -v paquete="$paquete" -v quien="$quien" '
function cierra() {
    if (version == "") return
    orden = "LC_ALL=C date -u -R -d \"" fecha " 12:00:00\""
    orden | getline dia
    close(orden)
    printf "\n -- %s  %s\n", quien, dia
}
/^## / {
    cierra()
    version = $2
    fecha = $3
    gsub(/[()]/, "", fecha)
    if (primera++) printf "\n"
    printf "%s (%s) unstable; urgency=medium\n\n", paquete, version
    next
}
version == "" { next }
/^- / { linea = substr($0, 3); gsub(/`/, "", linea); printf "  * %s\n", linea; next }
/^  / { linea = substr($0, 3); gsub(/`/, "", linea); printf "    %s\n", linea; next }
END { cierra() }
' "$novedades" >"$salida.nuevo"
mv "$salida.nuevo" "$salida"
