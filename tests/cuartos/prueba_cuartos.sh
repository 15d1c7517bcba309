#!/usr/bin/env bash
# La prueba de la pila encuentra lo que debe: en un arbol pequeno de mentira, un include hacia
# arriba, una cabecera del sistema fuera de sistema/, SDL fuera de la ventana, _WIN32 fuera de
# sistema/ y un ciclo de bibliotecas a traves de una tercera; y el arbol limpio pasa.
# Uso: prueba_cuartos.sh CUARTOS.SH CXX AR NM
set -euo pipefail
cuartos="$1" cxx="$2" ar="$3" nm="$4"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fallos=0
mal() {
    echo "prueba_cuartos: $*"
    fallos=$((fallos + 1))
}

# El arbol limpio: sistema <- dos <- impresion, sin ciclos.
arbol() {
    rm -rf "$dir/f" && mkdir -p "$dir/f"/LIBS/PLATAFORMA/{sistema,dos,impresion,dispositivos}
    cd "$dir/f/LIBS/PLATAFORMA"
    printf '#pragma once\nint sis_a(void);\n' >sistema/sistema.h
    printf '#include "sistema.h"\n#include <unistd.h>\n#ifdef _WIN32\n#endif\nint sis_a(void) { return 1; }\n' >sistema/posix.cpp
    printf '#pragma once\nint dos_b(void);\n' >dos/dos_b.h
    printf '#include "dos_b.h"\n#include "sistema.h"\nint dos_b(void) { return sis_a(); }\n' >dos/dos_b.cpp
    printf '#pragma once\nint imp_c(void);\n' >impresion/imp_c.h
    printf '#include "imp_c.h"\n#include "dos_b.h"\nint imp_c(void) { return dos_b(); }\n' >impresion/imp_c.cpp
    printf '#include <SDL.h>\nint ventana(void) { return 0; }\n' >dispositivos/ventana.cpp
    cd - >/dev/null
}
# Compila cada cuarto en su biblioteca.
bibliotecas() {
    local c
    for c in sistema dos impresion; do
        rm -f "$dir/$c.o" "$dir/lib$c.a"
        cat "$dir/f/LIBS/PLATAFORMA/$c/"*.cpp | sed '/#include <SDL.h>/d;/#include <unistd.h>/d' |
            "$cxx" -x c++ -c -o "$dir/$c.o" -I"$dir/f/LIBS/PLATAFORMA/sistema" \
                -I"$dir/f/LIBS/PLATAFORMA/dos" -I"$dir/f/LIBS/PLATAFORMA/impresion" -
        "$ar" rcs "$dir/lib$c.a" "$dir/$c.o"
    done
}
# Pasa la prueba de la pila; $1 = si debe fallar, $2 = lo que debe decir.
espera() {
    local debe="$1" texto="$2" salida estado=0
    salida="$(bash "$cuartos" "$dir/f" "$nm" "$dir"/lib{sistema,dos,impresion}.a 2>&1)" || estado=$?
    if [ "$debe" = falla ]; then
        [ "$estado" -ne 0 ] || mal "no fallo: $texto"
        grep -qF -- "$texto" <<<"$salida" || mal "no dice \"$texto\": $salida"
    else
        [ "$estado" -eq 0 ] || mal "el arbol limpio falla: $salida"
    fi
}

arbol
bibliotecas
espera bien ""

# Un cuarto de abajo que incluye uno de arriba.
arbol
printf '#include "imp_c.h"\n' >>"$dir/f/LIBS/PLATAFORMA/dos/dos_b.cpp"
espera falla "el cuarto dos no puede incluir LIBS/PLATAFORMA/impresion/imp_c.h"

# El sistema operativo, SDL y _WIN32 donde no van.
arbol
printf '#include <sys/stat.h>\n#include <SDL.h>\n#ifdef _WIN32\n#endif\n' >>"$dir/f/LIBS/PLATAFORMA/impresion/imp_c.cpp"
espera falla "imp_c.cpp:4: <sys/stat.h> solo puede incluirse en"
espera falla "imp_c.cpp:5: <SDL.h> solo puede incluirse en"
espera falla "imp_c.cpp:6: _WIN32 solo en sistema/"

# Un cuarto que no esta en la tabla.
arbol
mkdir -p "$dir/f/LIBS/NUEVO" && printf 'int x;\n' >"$dir/f/LIBS/NUEVO/x.cpp"
espera falla "el cuarto NUEVO no esta en la tabla"

# sistema necesita a impresion, que necesita a dos, que necesita a sistema: un ciclo de tres,
# sin ningun include de mas (la declaracion va a mano).
arbol
printf 'int imp_c(void);\nint sis_d(void) { return imp_c(); }\n' >>"$dir/f/LIBS/PLATAFORMA/sistema/posix.cpp"
bibliotecas
espera falla "ciclo: sistema necesita impresion"

if [ "$fallos" -gt 0 ]; then exit 1; fi
echo "prueba_cuartos: bien"
