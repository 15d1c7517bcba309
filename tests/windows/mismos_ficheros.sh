#!/bin/sh
# El mismo guion deja los mismos ficheros en Windows que en Linux: el registro, los ajustes,
# las capturas y la salida, byte a byte.
# Uso: mismos_ficheros.sh ALUMNOS_LINUX ALUMNOS_WINE GUION DIR
set -eu
linux="$1" wine="$2" guion="$3" dir="$4"
rm -rf "$dir" && mkdir -p "$dir/linux" "$dir/windows"
for lado in linux windows; do
    programa="$linux"
    [ "$lado" = windows ] && programa="$wine"
    (cd "$dir/$lado" && "$programa" --headless --script "$guion" --dir "$dir/$lado/trabajo" \
        --time "2026-03-02 10:30:00" /BLINK >salida.txt 2>errores.txt) || {
        echo "$lado: estado $?"; cat "$dir/$lado/errores.txt"; exit 1; }
done
fallos=0
# (menu.png no: su panel muestra el espacio libre del disco, que cambia de una vez a otra.)
for f in trabajo/datos/alum.dbf trabajo/datos/config.cfg ficha.png salida.txt; do
    if [ ! -f "$dir/linux/$f" ]; then
        echo "falta en Linux: $f"; fallos=1
    elif ! cmp "$dir/linux/$f" "$dir/windows/$f"; then
        fallos=1
    fi
done
# La ficha tecleada esta en el registro, en la pagina 850 (e con acento 0x82, enye 0xA4).
grep -q "$(printf 'Jos\202 Mar\241a')" "$dir/windows/trabajo/datos/alum.dbf" || {
    echo "la ficha no esta en el registro"; fallos=1; }
grep -q "$(printf 'Pe\244a N\243\244ez')" "$dir/windows/trabajo/datos/alum.dbf" || {
    echo "los apellidos no estan en el registro"; fallos=1; }
[ "$fallos" -eq 0 ] && echo "iguales"
exit "$fallos"
