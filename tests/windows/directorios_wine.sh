#!/bin/bash
# --dir en Windows (con Wine) con las formas de escribir una ruta: cada carpeta que falta se crea
# (con '\' o '/', letra de unidad, relativa, desde la raiz de la unidad, larga con \\?\, con
# acentos, de mas de 260 letras), y una que no se puede crear no deja ninguna de las que creo.
# Uso: directorios_wine.sh ALUMNOS_WINE DIR
set -u
wine_alumnos="$(realpath "$1")" base="$2"
rm -rf "$base" && mkdir -p "$base" || exit 1
base="$(cd "$base" && pwd)"
# La carpeta de la prueba en Windows: Z: es la raiz de Linux en Wine.
w="Z:${base//\//\\}"
sin_unidad="${w#Z:}"
printf 'key Home\nkey Up\nkey Enter\n' >"$base/guion.txt"
largo="$(printf 'x%.0s' $(seq 300))"
tramo="$(printf 'c%.0s' $(seq 60))"
fallos=0
# Ejecuta el programa desde la carpeta de la prueba con --dir RUTA; el estado, en $estado.
ejecuta() {
    estado=0
    (cd "$base" && "$wine_alumnos" --headless --script "$base/guion.txt" --dir "$1" \
        >"$base/salida.txt" 2>"$base/errores.txt") || estado=$?
}
# forma RUTA_DE_WINDOWS RUTA_EN_LINUX: se crea y el programa la usa.
forma() {
    ejecuta "$1"
    if [ "$estado" -ne 0 ] || [ ! -d "$base/$2/datos" ]; then
        echo "FALLO: --dir '$1': estado $estado, sin $2/datos: $(cat "$base/errores.txt")"
        fallos=$((fallos + 1))
    fi
}
# no_se_crea RUTA_DE_WINDOWS ESTADO PRIMERA: falla con ESTADO y no queda la primera carpeta que
# faltaba.
no_se_crea() {
    ejecuta "$1"
    if [ "$estado" -ne "$2" ] || [ -e "$base/$3" ]; then
        echo "FALLO: --dir '$1': estado $estado (se esperaba $2), queda $3: $(ls "$base")"
        fallos=$((fallos + 1))
    fi
}
forma "$w\\barras\\uno\\dos" barras/uno/dos
forma "${w//\\//}/normales/uno/dos" normales/uno/dos
forma "$w\\mezcla/uno\\dos\\" mezcla/uno/dos
forma 'relativo\uno\dos' relativo/uno/dos
forma 'relativa/uno/dos' relativa/uno/dos
forma "$sin_unidad\\raiz\\uno" raiz/uno
forma "\\\\?\\$w\\larga\\uno\\dos" larga/uno/dos
forma "\\\\?\\$w\\larga_mezcla/uno/dos" larga_mezcla/uno/dos
forma "$w\\año\\código" año/código
forma "\\\\?\\$w\\muy\\$tramo\\$tramo\\$tramo\\$tramo\\$tramo" "muy/$tramo/$tramo/$tramo/$tramo/$tramo"
touch "$base/fichero"
no_se_crea "$w\\fichero\\uno" 13 fichero/uno
no_se_crea "$w\\corta\\uno\\$largo" 16 corta
no_se_crea "\\\\?\\$w\\larga_mal\\uno\\$largo" 16 larga_mal
no_se_crea "relativa_mal\\uno\\$largo\\dos" 16 relativa_mal
if [ "$fallos" -ne 0 ]; then
    echo "$fallos formas fallaron"
    exit 1
fi
echo "todas las formas de --dir bien"
