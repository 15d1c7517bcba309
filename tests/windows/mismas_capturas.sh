#!/bin/sh
# Las capturas de la version de Windows son las de Linux, pixel a pixel: cada PNG de WIN que
# tambien hizo LINUX es igual (byte a byte, o si no con la misma imagen segun ImageMagick).
# El espacio libre del disco que muestra el panel de estado cambia entre las dos tandas de
# pruebas (la maquina escribe en el disco): una captura que solo difiere en esa linea cuenta
# como igual y se dice.
# Las paginas de los PDF (impresion_pdf_*) no cuentan: los de Windows van en la Courier del PDF.
# Uso: mismas_capturas.sh LINUX WIN
set -u
linux="$1" win="$2"
iguales=0 distintas=0
# La linea "Espacio ocup: ... Mb" del panel de estado (pixels 20 a 300, 335 a 362).
solo_espacio() {
    caja=$(compare "$1" "$2" -compose src -highlight-color white -lowlight-color black \
        png:- 2>/dev/null | convert - -trim -format '%w %h %X %Y' info: 2>/dev/null)
    set -- $caja
    [ $# -eq 4 ] || return 1
    x=${3#+} y=${4#+}
    [ "$x" -ge 20 ] && [ "$y" -ge 335 ] && [ $((x + $1)) -le 300 ] && [ $((y + $2)) -le 362 ]
}
for f in "$win"/*.png; do
    [ -f "$f" ] || continue
    n=$(basename "$f")
    [ -f "$linux/$n" ] || continue
    case "$n" in impresion_pdf_*) continue ;; esac
    if cmp -s "$f" "$linux/$n"; then
        iguales=$((iguales + 1))
    elif [ "$(compare -metric AE "$f" "$linux/$n" null: 2>&1)" = 0 ]; then
        iguales=$((iguales + 1))
    elif solo_espacio "$f" "$linux/$n"; then
        echo "igual salvo el espacio libre del disco: $n"
        iguales=$((iguales + 1))
    else
        echo "distinta: $n"
        distintas=$((distintas + 1))
    fi
done
echo "capturas iguales: $iguales, distintas: $distintas"
[ "$iguales" -gt 0 ] && [ "$distintas" -eq 0 ]
