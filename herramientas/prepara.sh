#!/usr/bin/env bash
# Comprueba los paquetes de Debian que hacen falta y, como root, instala los que faltan.
# Uso: herramientas/prepara.sh programa|pruebas|paquete|ci
set -euo pipefail

# El programa: la ventana (SDL2), las capturas (libpng), las paginas PDF (cairo con fontconfig y
# la fuente DejaVu Sans Mono) y el fichero de ajustes del papel (inih).
paquetes=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev libcairo2-dev
    libfontconfig-dev libinih-dev fonts-dejavu-core)
# El paquete de Debian (CPack con shlibdeps) y lo que comprueba su prueba: la entrada del menu,
# los datos de AppStream, las paginas de manual y la ventana abierta desde el menu.
empaqueta=(dpkg-dev file desktop-file-utils appstream man-db groff-base xvfb x11-utils xdotool)
case "${1:-programa}" in
    # Las pruebas leen los PDF con pdftotext, pdffonts, pdfinfo y pdftoppm.
    pruebas) paquetes+=(libgtest-dev libbenchmark-dev poppler-utils) ;;
    paquete) paquetes+=("${empaqueta[@]}") ;;
    # La integracion continua repite las pruebas con sanitizadores, pasa libFuzzer (clang) y
    # prueba el paquete.
    ci) paquetes+=(libgtest-dev libbenchmark-dev poppler-utils clang libclang-rt-dev
        libsqlite3-dev "${empaqueta[@]}") ;;
esac

faltan=()
for p in "${paquetes[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        faltan+=("$p")
    fi
done
[ ${#faltan[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Instalando: ${faltan[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${faltan[@]}"
else
    echo "Faltan estos paquetes de Debian: ${faltan[*]}" >&2
    echo "Instálelos con:  sudo apt-get install ${faltan[*]}" >&2
    echo "(o ejecute esta orden como root, que los instala)" >&2
    exit 1
fi
