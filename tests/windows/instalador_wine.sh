#!/bin/sh
# El instalador se instala sin preguntar (/S) en un prefijo de Wine nuevo: el programa queda en
# Archivos de programa, de solo lectura, con su entrada en el menu Inicio; el programa
# instalado arranca, encuentra su arbol junto a el y guarda una ficha en %APPDATA%\alumnos; el
# desinstalador quita la instalacion y la entrada y deja los datos. El zip lleva lo mismo.
# Uso: instalador_wine.sh BUILD VERSION
set -u
build="$(cd "$1" && pwd)" version="$2"
instalador="$build/alumnos-$version-instalador.exe"
zip="$build/alumnos-$version-windows-x64.zip"
[ -f "$instalador" ] || { echo "falta $instalador (lo hace herramientas/windows.sh)"; exit 1; }
export WINEPREFIX="$build/wine-instalador" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
unset ALUMNOS_INSTALACION DISPLAY
rm -rf "$WINEPREFIX"
wine wineboot -i >/dev/null 2>&1
wineserver -w
fallo() { echo "$*"; exit 1; }
c="$WINEPREFIX/drive_c"
wine "$instalador" /S
wineserver -w
destino="$c/Program Files/Alumnos"
for f in alumnos.exe alumnos-datos.exe alumnos.ico LEEME.txt LICENCIA.txt desinstalar.exe \
    instalacion/systm/alum.pcx instalacion/fonts/vent_msg.fnt; do
    [ -f "$destino/$f" ] || fallo "no se instalo $f"
done
menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Antiguos alumnos.lnk"
[ -f "$menu" ] || fallo "no esta la entrada del menu Inicio"
# De solo lectura (el atributo de Windows, que attrib muestra con una R).
wine cmd /c attrib 'C:\Program Files\Alumnos\alumnos.exe' 2>/dev/null | grep -q '^ *R\|R ' ||
    fallo "alumnos.exe no es de solo lectura"
wine cmd /c attrib 'C:\Program Files\Alumnos\instalacion\systm\alum.pcx' 2>/dev/null |
    grep -q '^ *R\|R ' || fallo "el arbol no es de solo lectura"
# El zip lleva los mismos ficheros.
if [ -f "$zip" ]; then
    en_zip=$(unzip -Z1 "$zip" | grep -v '/$' | sed "s|^alumnos-$version/||" | sort)
    instalados=$(cd "$destino" && find . -type f ! -name desinstalar.exe | sed 's|^\./||' | sort)
    [ "$en_zip" = "$instalados" ] || fallo "el zip no lleva lo mismo que el instalador"
fi
# El programa instalado, sin --dir: sus datos van a %APPDATA%\alumnos.
guion="$build/instalador.guion"
printf 'key G\nkey Ins\ntype Begoña\nkey Enter\nkey Esc\nkey Esc\nkey Home\nkey Up\nkey Enter\n' >"$guion"
wine "$destino/alumnos.exe" --headless --script "$guion" --time "2026-03-02 10:30:00" \
    >"$build/instalador.salida" 2>&1 || fallo "el programa instalado acabo con $?"
datos=$(find "$c/users" -path '*/AppData/Roaming/alumnos/datos/alum.dbf' | head -n 1)
[ -n "$datos" ] || fallo "no hay datos en %APPDATA%\\alumnos"
grep -q "$(printf 'Bego\244a')" "$datos" || fallo "la ficha no esta en $datos"
# Desinstalar: fuera la instalacion y la entrada, los datos se quedan.
wine "$destino/desinstalar.exe" /S
wineserver -w
sleep 2
wineserver -w
[ ! -e "$destino/alumnos.exe" ] || fallo "el desinstalador dejo alumnos.exe"
[ ! -e "$destino/instalacion" ] || fallo "el desinstalador dejo el arbol"
[ ! -e "$menu" ] || fallo "el desinstalador dejo la entrada del menu"
[ -f "$datos" ] || fallo "el desinstalador borro los datos"
echo "instalado, usado y desinstalado; los datos siguen en ${datos#$c/}"
