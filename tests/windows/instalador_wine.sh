#!/bin/sh
# El instalador se instala sin preguntar (/S) en Wine, el programa instalado funciona, y el
# desinstalador quita la instalacion y deja los datos.
# Uso: instalador_wine.sh BUILD VERSION
set -eu
build="$1" version="$2"
instalador="$build/alumnos-$version-instalador.exe"
[ -f "$instalador" ] || { echo "falta $instalador (herramientas/windows.sh lo hace)"; exit 1; }
echo "falta la prueba"; exit 1
