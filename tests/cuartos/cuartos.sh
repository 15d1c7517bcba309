#!/usr/bin/env bash
# Los cuartos del codigo siguen siendo una pila:
#  - ningun ciclo entre las bibliotecas compiladas, ni a traves de una tercera (con nm: quien
#    necesita un simbolo que otra define);
#  - cada cuarto incluye solo las cabeceras de los cuartos que la tabla de abajo le deja;
#  - las cabeceras del sistema operativo solo en sistema/, SDL solo en la ventana, las demas
#    bibliotecas de fuera solo donde se dice, y _WIN32 solo en sistema/ (y en la compilacion).
# Uso: tests/cuartos/cuartos.sh FUENTES [NM BIBLIOTECA.a...]
# Sin bibliotecas solo mira las fuentes. Estado 0 si todo esta bien; si no, 1 y cada fallo en
# una linea.
set -euo pipefail
fuentes="$(cd "$1" && pwd)"
shift

# ---- La tabla: cada cuarto y los cuartos cuyas cabeceras puede incluir ----
# Un cuarto nuevo (una carpeta de LIBS/, program/ o herramientas/ con fuentes) se anade aqui con
# lo que usa; un cuarto de abajo nunca nombra a uno de arriba.
permitidos() {
    case "$1" in
        sistema) echo "" ;;
        grafico) echo "sistema" ;;
        dos) echo "sistema grafico" ;;
        dispositivos) echo "sistema grafico dos" ;;
        # La lectura de alumnos.conf toma [acreedor] y [remesa] de la biblioteca sepa, que no
        # depende de nada (la remesa, encima del motor, no la usa la capa).
        impresion) echo "sistema grafico dos SEPA" ;;
        arranque) echo "sistema grafico dos dispositivos impresion plataforma" ;;
        plataforma) echo "grafico dos impresion" ;;
        BDATOS) echo "sistema dos" ;;
        KALUMA_BOT) echo "plataforma grafico dos impresion" ;;
        registro) echo "" ;;
        SEPA) echo "sistema dos BDATOS registro" ;;
        program) echo "plataforma grafico dos impresion dispositivos sistema BDATOS KALUMA_BOT SEPA registro" ;;
        datos) echo "sistema dos impresion BDATOS program SEPA registro" ;;
        ini) echo "" ;;
        fuente_msg | icono_windows | pcx) echo "fuente_msg icono_windows pcx" ;;
        iconos) echo "grafico" ;;
        *) echo "?" ;;
    esac
}

# Cabeceras de fuera y los ficheros que pueden incluirlas (expresiones de grep -E sobre la ruta
# desde FUENTES). Las del sistema operativo, solo en sistema/.
SO='unistd|fcntl|dirent|termios|poll|signal|spawn|dlfcn|pthread|pwd|grp|syslog|sys/.*|windows|winspool|shlobj|shellapi|io|direct|conio|process|winsock2|ws2tcpip|wchar_w32'
ajenas() {
    cat <<EOF
^($SO)\.h$ ^LIBS/PLATAFORMA/sistema/
^SDL.*\.h$ ^LIBS/PLATAFORMA/dispositivos/ventana\.cpp$
^X11/ ^LIBS/PLATAFORMA/dispositivos/ventana\.cpp$
^png\.h$ ^(LIBS/PLATAFORMA/dispositivos/captura\.cpp|herramientas/iconos/)
^(cairo.*|fontconfig/.*|ft2build)\.h$ ^LIBS/PLATAFORMA/impresion/dibujo_pdf\.(cpp|h)$
^ini\.h$ ^(LIBS/PLATAFORMA/impresion/papel\.cpp|herramientas/windows/ini/)
EOF
}

fallos=0
falla() {
    echo "cuartos: $*"
    fallos=$((fallos + 1))
}

cd "$fuentes"
raices=()
for r in LIBS program herramientas; do [ -d "$r" ] && raices+=("$r"); done
mapfile -t ficheros < <(find "${raices[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

# El cuarto de un fichero: la carpeta de su capa (LIBS/PLATAFORMA/<cuarto>, LIBS/<X>, program,
# herramientas/<x>, herramientas/windows/<x>); plataforma.h es el suyo propio.
cuarto_de() {
    local f="$1" r
    case "$f" in
        LIBS/PLATAFORMA/*/*) r="${f#LIBS/PLATAFORMA/}"; echo "${r%%/*}" ;;
        LIBS/PLATAFORMA/*) echo plataforma ;;
        LIBS/*/*) r="${f#LIBS/}"; echo "${r%%/*}" ;;
        program/registro/*) echo registro ;;
        program/*) echo program ;;
        herramientas/windows/*/*) r="${f#herramientas/windows/}"; echo "${r%%/*}" ;;
        herramientas/*/*) r="${f#herramientas/}"; echo "${r%%/*}" ;;
        *) echo "?" ;;
    esac
}

# Cabeceras propias por nombre (las de dos carpetas se buscan primero junto al que incluye).
declare -A cabecera
for f in "${ficheros[@]}"; do
    [ "${f##*.}" = h ] || continue
    n="${f##*/}"
    if [ -n "${cabecera[$n]:-}" ]; then cabecera[$n]="${cabecera[$n]} $f"; else cabecera[$n]="$f"; fi
done

for f in "${ficheros[@]}"; do
    c="$(cuarto_de "$f")"
    deja="$(permitidos "$c")"
    if [ "$deja" = "?" ]; then
        falla "$f: el cuarto $c no esta en la tabla de tests/cuartos/cuartos.sh"
        continue
    fi
    dir="${f%/*}"
    # Las lineas de include, con su numero.
    while IFS=: read -r linea texto; do
        if [[ "$texto" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            inc="${BASH_REMATCH[1]}"
            destino=""
            if [ -f "$dir/$inc" ]; then
                destino="$(realpath -m --relative-to=. "$dir/$inc")"
            elif [ -f "LIBS/PLATAFORMA/$inc" ]; then
                destino="LIBS/PLATAFORMA/$inc"
            else
                candidatos="${cabecera[${inc##*/}]:-}"
                read -r -a lista <<<"$candidatos"
                if [ ${#lista[@]} -eq 1 ]; then destino="${lista[0]}"; fi
                if [ ${#lista[@]} -gt 1 ]; then
                    falla "$f:$linea: \"$inc\" es ambiguo ($candidatos)"
                    continue
                fi
            fi
            [ -n "$destino" ] || continue # de una biblioteca de fuera (gtest, ...)
            d="$(cuarto_de "$destino")"
            [ "$d" = "$c" ] && continue
            case " $deja " in
                *" $d "*) ;;
                *) falla "$f:$linea: el cuarto $c no puede incluir $destino (del cuarto $d)" ;;
            esac
        elif [[ "$texto" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
            inc="${BASH_REMATCH[1]}"
            while read -r patron donde; do
                if [[ "$inc" =~ $patron ]] && ! [[ "$f" =~ $donde ]]; then
                    falla "$f:$linea: <$inc> solo puede incluirse en $donde"
                fi
            done < <(ajenas)
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$f" || true)
    case "$f" in
        LIBS/PLATAFORMA/sistema/*) ;;
        *)
            while IFS=: read -r linea _; do
                falla "$f:$linea: _WIN32 solo en sistema/ (y en la compilacion)"
            done < <(grep -n '_WIN32' "$f" || true)
            ;;
    esac
done

# ---- Las bibliotecas: quien necesita a quien, y ningun ciclo ----
if [ $# -ge 2 ]; then
    nm="$1"
    shift
    simbolos="$(mktemp)"
    trap 'rm -f "$simbolos"' EXIT
    for a in "$@"; do
        n="${a##*/}"
        n="${n%.a}"
        n="${n#lib}"
        # Solo las definiciones fuertes: las debiles (en linea, plantillas) las tiene cada uno.
        "$nm" -g --defined-only "$a" 2>/dev/null |
            awk -v n="$n" 'NF == 3 && $2 ~ /^[TDBRGSC]$/ { print "D", n, $3 }' >>"$simbolos"
        "$nm" -u "$a" 2>/dev/null | awk -v n="$n" '$1 == "U" { print "U", n, $2 }' >>"$simbolos"
    done
    # Las aristas (a necesita b, con un simbolo de ejemplo) y, con su cierre, los ciclos.
    salida="$(awk '
        $1 == "D" { if (!(($2 SUBSEP $3) in hay)) { def[$3] = def[$3] " " $2; hay[$2, $3] = 1 }
                    libs[$2] = 1; next }
        { usa[$2, $3] = 1; libs[$2] = 1 }
        END {
            for (k in usa) {
                split(k, p, SUBSEP)
                if (!(p[2] in def)) continue
                n = split(def[p[2]], ds, " ")
                for (i = 1; i <= n; i++)
                    if (ds[i] != p[1] && !((p[1] SUBSEP ds[i]) in arista)) arista[p[1], ds[i]] = p[2]
            }
            for (k in arista) { split(k, p, SUBSEP); llega[p[1], p[2]] = 1 }
            for (m in libs) for (a in libs) if ((a SUBSEP m) in llega)
                for (b in libs) if ((m SUBSEP b) in llega) llega[a, b] = 1
            for (k in arista) {
                split(k, p, SUBSEP)
                if ((p[2] SUBSEP p[1]) in llega)
                    print "ciclo: " p[1] " necesita " p[2] " (" arista[k] ") y " p[2] " llega a " p[1]
            }
        }' "$simbolos" | sort)"
    if [ -n "$salida" ]; then
        while read -r l; do falla "$l"; done <<<"$salida"
    fi
fi

if [ "$fallos" -gt 0 ]; then
    echo "cuartos: $fallos fallos"
    exit 1
fi
echo "cuartos: bien (${#ficheros[@]} fuentes${1:+, $# bibliotecas})"
