#!/usr/bin/env bash
# Compila el programa para Windows de 64 bits en una maquina Debian: el compilador cruzado
# mingw-w64 de Debian, SDL2, libpng, zlib, GoogleTest y Google Benchmark compilados de las
# fuentes de Debian (apt-get source) en una cache fuera del arbol, y el programa estatico.
# Deja en DIR alumnos.exe, alumnos-datos.exe, el zip y el instalador.
# Uso: herramientas/windows.sh [DIR] [--pruebas]
#   DIR        donde compilar (por omision build-windows/ en el arbol del programa)
#   --pruebas  ademas pasa las pruebas de Windows con Wine
# Variables: ALUMNOS_WINDOWS_CACHE (por omision ${XDG_CACHE_HOME:-~/.cache}/alumnos-windows),
# ALUMNOS_LINUX_BUILD (un build de Linux con que comparar las capturas; por omision build/),
# ALUMNOS_TRABAJOS (compilaciones y pruebas a la vez; por omision, tantas como procesadores).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
destino=""
pruebas=no
for a in "$@"; do
    case "$a" in
        --pruebas) pruebas=si ;;
        -h | --help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) destino="$a" ;;
    esac
done
destino="$(realpath -m "${destino:-$raiz/build-windows}")"
cache="${ALUMNOS_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/alumnos-windows}"
deps="$cache/prefijo"
cadena="$raiz/herramientas/windows/mingw64.cmake"
triplete=x86_64-w64-mingw32
# Sube al cambiar como se compila alguna dependencia: la cache se rehace.
receta=1
trabajos="${ALUMNOS_TRABAJOS:-$(nproc)}"

"$raiz/herramientas/prepara.sh" windows

mkdir -p "$cache/fuentes" "$deps"
exec 9>"$cache/.cerrojo"
flock 9 # dos compilaciones a la vez no se pisan la cache

# Baja y desempaqueta las fuentes de Debian del paquete $1 en $cache/fuentes/$1 (si no estan).
# Se prueba de la version mas nueva a la mas vieja: un espejo puede anunciar una que aun no tiene.
fuentes() {
    local paquete="$1" dir="$cache/fuentes/$1" v
    if [ -f "$dir/.listo" ]; then
        echo "$dir"
        return
    fi
    rm -rf "$dir" && mkdir -p "$dir"
    for v in $(apt-cache showsrc "$paquete" | awk '/^Version:/ { print $2 }' | sort -urV); do
        if (cd "$dir" && apt-get source -q "$paquete=$v" >"$dir/apt.log" 2>&1); then
            local arbol
            arbol="$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
            echo "$arbol" >"$dir/.listo"
            echo "$dir"
            return
        fi
        rm -rf "${dir:?}"/*
    done
    echo "No se pudieron bajar las fuentes de $paquete (apt-get source)." >&2
    exit 1
}
arbol_de() { cat "$(fuentes "$1")/.listo"; }

hecho() { [ "$(cat "$deps/.hecho-$1" 2>/dev/null)" = "$receta" ]; }
marca() { echo "$receta" >"$deps/.hecho-$1"; }

# Una dependencia con CMake: $1 paquete de fuentes, el resto opciones de CMake.
con_cmake() {
    local paquete="$1" arbol
    shift
    hecho "$paquete" && return
    arbol="$(arbol_de "$paquete")"
    echo "== $paquete (de $(basename "$arbol"))"
    rm -rf "$cache/obra/$paquete"
    cmake -S "$arbol" -B "$cache/obra/$paquete" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$cadena" -DALUMNOS_WINDOWS_DEPS="$deps" \
        -DCMAKE_INSTALL_PREFIX="$deps" -DCMAKE_PREFIX_PATH="$deps" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/obra/$paquete.log" 2>&1 ||
        { tail -n 30 "$cache/obra/$paquete.log"; exit 1; }
    cmake --build "$cache/obra/$paquete" -j"$trabajos" >>"$cache/obra/$paquete.log" 2>&1 ||
        { tail -n 30 "$cache/obra/$paquete.log"; exit 1; }
    cmake --install "$cache/obra/$paquete" >>"$cache/obra/$paquete.log" 2>&1
    rm -rf "$cache/obra/$paquete"
    marca "$paquete"
}

dependencias() {
    mkdir -p "$cache/obra"
    # zlib: su configure, solo la biblioteca estatica (Debian quita el Makefile de win32/).
    if ! hecho zlib; then
        local arbol
        arbol="$(arbol_de zlib)"
        echo "== zlib (de $(basename "$arbol"))"
        rm -rf "$cache/obra/zlib" && cp -a "$arbol" "$cache/obra/zlib"
        (cd "$cache/obra/zlib" &&
            CHOST="$triplete" CC="$triplete-gcc-posix" AR="$triplete-ar" RANLIB="$triplete-ranlib" \
                ./configure --static --prefix="$deps" >../zlib.log 2>&1 &&
            make -j"$trabajos" libz.a >>../zlib.log 2>&1 &&
            mkdir -p "$deps/include" "$deps/lib/pkgconfig" &&
            cp zlib.h zconf.h "$deps/include/" && cp libz.a "$deps/lib/") ||
            { tail -n 30 "$cache/obra/zlib.log"; exit 1; }
        local version
        version="$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$deps/include/zlib.h")"
        printf 'prefix=%s\nincludedir=${prefix}/include\nlibdir=${prefix}/lib\n\nName: zlib\nDescription: zlib\nVersion: %s\nLibs: -L${libdir} -lz\nCflags: -I${includedir}\n' \
            "$deps" "$version" >"$deps/lib/pkgconfig/zlib.pc"
        rm -rf "$cache/obra/zlib"
        marca zlib
    fi
    con_cmake libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_ROOT="$deps" -DZLIB_LIBRARY="$deps/lib/libz.a" -DZLIB_INCLUDE_DIR="$deps/include"
    con_cmake libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
    con_cmake googletest -DBUILD_GMOCK=OFF -Dgtest_force_shared_crt=ON
    con_cmake benchmark -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
        -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON -DGIT_VERSION=0.0.0
}

dependencias
if [ "${ALUMNOS_SOLO_DEPENDENCIAS:-}" = 1 ]; then exit 0; fi
exec 9>&- # la cache ya no se toca

# Las pruebas de escenario de Windows son las de una compilacion de Linux contra alumnos.exe.
linux="${ALUMNOS_LINUX_BUILD:-$raiz/build}"
if [ "$pruebas" = si ] && [ ! -x "$linux/alumnos" ]; then
    "$raiz/herramientas/prepara.sh" pruebas
    cmake -S "$raiz" -B "$linux" -G Ninja -DALUMNOS_PRUEBAS=ON
    cmake --build "$linux" -j"$trabajos"
fi

# El programa, estatico, con sus pruebas.
cmake -S "$raiz" -B "$destino" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$cadena" \
    -DALUMNOS_WINDOWS_DEPS="$deps" -DALUMNOS_PRUEBAS=ON -DALUMNOS_LINUX_BUILD="$linux"
cmake --build "$destino" -j"$trabajos"

# Lo que se entrega: los dos programas (sin simbolos de depuracion), el icono, el LEEME y el
# arbol de la instalacion, en un zip y en un instalador de NSIS con lo mismo.
version="$(sed -n 's/^project(alumnos VERSION \([0-9.]*\).*/\1/p' "$raiz/CMakeLists.txt")"
nombre="alumnos-$version"
entrega="$destino/entrega"
rm -rf "$entrega" && mkdir -p "$entrega/$nombre" "$entrega/nsis"
paquete="$entrega/$nombre"
for p in alumnos alumnos-datos; do
    "$triplete-strip" -o "$paquete/$p.exe" "$destino/$p.exe"
done
cp "$raiz/escritorio/alumnos.ico" "$paquete/"
sed 's/$/\r/' "$raiz/herramientas/windows/LEEME.txt" >"$paquete/LEEME.txt"
sed 's/$/\r/' "$raiz/LICENSE" >"$paquete/LICENCIA.txt" # la GPL va con los programas
cp -rL "$raiz/instalacion" "$paquete/instalacion"
rm -f "$destino/$nombre-windows-x64.zip"
(cd "$entrega" && zip -qr -X "$destino/$nombre-windows-x64.zip" "$nombre")

# Para NSIS, los ficheros del arbol uno a uno: de solo lectura al instalar, y fuera al
# desinstalar (los directorios despues, de dentro afuera).
(
    cd "$paquete"
    find instalacion -type f | sort | while read -r f; do
        printf '  SetFileAttributes "$INSTDIR\\%s" READONLY\n' "${f//\//\\}"
    done >"$entrega/nsis/solo_lectura.nsh"
    {
        find instalacion -type f | sort | while read -r f; do
            printf '  SetFileAttributes "$INSTDIR\\%s" NORMAL\n' "${f//\//\\}"
            printf '  Delete "$INSTDIR\\%s"\n' "${f//\//\\}"
        done
        find instalacion -type d | sort -r | while read -r d; do
            printf '  RMDir "$INSTDIR\\%s"\n' "${d//\//\\}"
        done
    } >"$entrega/nsis/desinstala.nsh"
)
makensis -V2 -DVERSION="$version" -DORIGEN="$paquete" -DNSH="$entrega/nsis" \
    -DSALIDA="$destino/$nombre-instalador.exe" "$raiz/herramientas/windows/alumnos.nsi"
echo "En $destino: alumnos.exe, alumnos-datos.exe, $nombre-windows-x64.zip y $nombre-instalador.exe"

if [ "$pruebas" = si ]; then
    ctest --test-dir "$destino" -j"$trabajos" --output-on-failure --timeout 1200
fi
