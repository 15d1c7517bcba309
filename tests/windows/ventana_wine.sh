#!/bin/sh
# La ventana de la version de Windows en Wine, en un X virtual: se abre, se teclea una ficha con
# letras del castellano con xdotool y se sale por el menu; el registro queda con la ficha.
# Uso: ventana_wine.sh ALUMNOS_WINE DIR WINEPREFIX
set -u
programa="$1" dir="$2" prefijo="$3"
# Un servidor de Wine que sigue en marcha tras una prueba sin ventana tiene su escritorio sin X:
# la ventana no se podria abrir. Se espera a que acabe.
WINEPREFIX="$prefijo" wineserver -w
rm -rf "$dir" && mkdir -p "$dir"
# Xvfb elige una pantalla libre y dice cual (otras pruebas pueden tener la suya abierta).
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/pantalla" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 1 50); do
    [ -s "$dir/pantalla" ] && break
    sleep 0.2
done
[ -s "$dir/pantalla" ] || { echo "no arranca Xvfb"; cat "$dir/xvfb.log"; exit 1; }
export DISPLAY=":$(cat "$dir/pantalla")"
"$programa" --dir "$dir/trabajo" --scale 1 >"$dir/salida.txt" 2>"$dir/errores.txt" &
alumnos=$!
ventana=""
for _ in $(seq 1 60); do
    ventana=$(xdotool search --name "ntiguos" 2>/dev/null | head -n 1)
    [ -n "$ventana" ] && break
    sleep 1
done
if [ -z "$ventana" ]; then
    echo "no se abrio la ventana"; cat "$dir/errores.txt"; kill $alumnos; exit 1
fi
# Sin gestor de ventanas: las teclas van a la ventana por su numero. Cada paso espera a que la
# pantalla siguiente este dibujada.
sleep 3
teclas() { for t in "$@"; do xdotool key --window "$ventana" "$t" 2>/dev/null; sleep 1; done; }
escribe() { xdotool type --delay 150 --window "$ventana" "$1" 2>/dev/null; sleep 1; }
teclas g Insert
escribe "Íñigo"
teclas Return
escribe "Muñoz"
teclas Return Escape Escape Home Up Return
for _ in $(seq 1 30); do
    kill -0 $alumnos 2>/dev/null || break
    sleep 1
done
if kill -0 $alumnos 2>/dev/null; then
    echo "el programa no se cerro"; kill $alumnos; exit 1
fi
wait $alumnos
estado=$?
[ "$estado" -eq 0 ] || { echo "estado $estado"; cat "$dir/errores.txt"; exit 1; }
# En la pagina 850: enye 0xA4 (la I acentuada llega con la mayuscula que da el teclado de X).
grep -q "$(printf '\244igo')" "$dir/trabajo/datos/alum.dbf" &&
    grep -q "$(printf 'Mu\244oz')" "$dir/trabajo/datos/alum.dbf" || {
    echo "la ficha no esta en el registro"; exit 1; }
echo "ficha guardada"
