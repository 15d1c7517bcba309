#!/usr/bin/env bash
# Comprueba los paquetes de Debian que hacen falta y, como root, instala los que faltan.
# Uso: herramientas/prepara.sh programa|pruebas|paquete|windows|ci
set -euo pipefail

# El programa: la ventana (SDL2), las capturas (libpng) y las paginas PDF (cairo con fontconfig y
# la fuente DejaVu Sans Mono). El fichero de ajustes lo lee un lector propio.
paquetes=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev libcairo2-dev
    libfontconfig-dev fonts-dejavu-core)
# El paquete de Debian (CPack con shlibdeps, las banderas de dpkg-buildflags) y lo que comprueba
# su prueba: la licencia de cada fichero (reuse), lintian, la entrada del menu, los datos de
# AppStream, el icono escalable, las paginas de manual y la ventana abierta desde el menu.
empaqueta=(dpkg-dev file reuse lintian desktop-file-utils appstream libxml2-utils man-db groff-base
    xvfb x11-utils xdotool)
# Para Windows: el compilador cruzado, las fuentes de Debian de las bibliotecas (apt-get source
# necesita dpkg-dev), Wine y un X virtual para las pruebas, NSIS y zip para lo que se entrega.
# El instalador que hace NSIS es un programa de 32 bits: Wine lo ejecuta con wine32 (i386).
windows=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix dpkg-dev wine wine64 wine32:i386
         nsis zip unzip xvfb xauth xdotool imagemagick)
# La integracion continua prueba la impresora de Windows por Wine hasta CUPS, con una cola que
# escribe PDF.
cola=(cups printer-driver-cups-pdf)
fuentes=no
case "${1:-programa}" in
    # Las pruebas leen los PDF con pdftotext, pdffonts, pdfinfo y pdftoppm, validan las remesas
    # SEPA contra su esquema con libxml2, y la medida de la importacion se compara con la orden
    # sqlite3 (.import).
    pruebas) paquetes+=(libgtest-dev libbenchmark-dev poppler-utils libxml2-dev sqlite3) ;;
    paquete) paquetes+=("${empaqueta[@]}") ;;
    windows) paquetes+=("${windows[@]}"); fuentes=si ;;
    # La integracion continua repite las pruebas con sanitizadores, pasa libFuzzer (clang),
    # prueba el paquete y compila y prueba la version de Windows.
    ci)
        paquetes+=(libgtest-dev libbenchmark-dev poppler-utils libxml2-dev clang libclang-rt-dev
            libsqlite3-dev sqlite3 "${empaqueta[@]}" "${windows[@]}" "${cola[@]}")
        fuentes=si
        ;;
esac

# apt-get source necesita entradas deb-src. Debian 12 describe sus fuentes en deb822
# (/etc/apt/sources.list.d/debian.sources); se anade, en un fichero propio, una entrada deb-src
# con los mismos servidores, versiones y componentes de cada entrada deb.
lista_fuentes=/etc/apt/sources.list.d/alumnos-fuentes.sources
anade_fuentes() {
    local origen=/etc/apt/sources.list.d/debian.sources
    if [ -f "$origen" ]; then
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*deb([ \t]|\n|$)/ {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
            "$origen" >"$lista_fuentes.nuevo"
    else
        sed -n 's/^deb[ \t]/deb-src /p' /etc/apt/sources.list >"${lista_fuentes%.sources}.list"
        return 0
    fi
    mv "$lista_fuentes.nuevo" "$lista_fuentes"
}
hay_fuentes() {
    grep -rqsE '^(Types:.*deb-src|deb-src[ \t])' /etc/apt/sources.list /etc/apt/sources.list.d/
}

faltan=()
for p in "${paquetes[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        faltan+=("$p")
    fi
done
sin_fuentes=no
[ "$fuentes" = si ] && ! hay_fuentes && sin_fuentes=si
[ ${#faltan[@]} -eq 0 ] && [ "$sin_fuentes" = no ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    for p in "${faltan[@]}"; do
        case "$p" in
            *:i386) dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386 ;;
        esac
    done
    [ "$sin_fuentes" = si ] && anade_fuentes
    apt-get update -q
    if [ ${#faltan[@]} -gt 0 ]; then
        echo "Instalando: ${faltan[*]}"
        apt-get install -y -q --no-install-recommends "${faltan[@]}"
    fi
else
    if [ ${#faltan[@]} -gt 0 ]; then
        echo "Faltan estos paquetes de Debian: ${faltan[*]}" >&2
        echo "Instálelos como root con:  apt-get install ${faltan[*]}" >&2
        echo "(o, con un usuario con sudo:  sudo apt-get install ${faltan[*]})" >&2
    fi
    if [ "$sin_fuentes" = si ]; then
        echo "apt-get source necesita una entrada deb-src en las fuentes de apt." >&2
    fi
    echo "(o ejecute esta orden como root, o con sudo delante, que lo prepara)" >&2
    exit 1
fi
