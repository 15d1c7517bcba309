#!/usr/bin/env bash
# El paquete de Debian como lo recibe quien no ha visto las fuentes: se construye con CPack (con
# las banderas de endurecimiento de Debian), se comprueban su contenido, la licencia de cada
# fichero de las fuentes (reuse lint), lo que dice lintian, la entrada del menu, los datos de
# AppStream y las paginas de manual, se ejecuta el programa que trae desde lejos del arbol de
# fuentes y, como root, se instala con apt-get, se usa con un HOME nuevo y se quita, sin dejar
# nada.
# Uso: tests/paquete/paquete.sh [DIRECTORIO_DE_COMPILACION]   (por omision build-paquete/)
set -euo pipefail
raiz="$(cd "$(dirname "$0")/../.." && pwd)"
compila="${1:-$raiz/build-paquete}"
id=org.example.alumnos

fallos=0
falla() {
    echo "paquete: FALLO: $*" >&2
    fallos=$((fallos + 1))
}
paso() { echo "paquete: $*"; }

lejos="$(mktemp -d /tmp/alumnos-paquete-XXXXXX)"
instalado_aqui=0
pantalla_pid=""
limpia() {
    if [ -n "$pantalla_pid" ]; then kill "$pantalla_pid" 2>/dev/null || true; fi
    if [ "$instalado_aqui" -eq 1 ]; then
        # Pase lo que pase, el paquete no se queda en el sistema.
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -q alumnos >/dev/null 2>&1 ||
            dpkg -r alumnos >/dev/null 2>&1 || true
    fi
    rm -rf "$lejos"
}
trap limpia EXIT
trap 'exit 130' INT TERM

# ---- Construccion ----
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake -S "$raiz" -B "$compila" -G Ninja -DALUMNOS_PRUEBAS=OFF -DALUMNOS_BENCH=OFF \
    -DALUMNOS_PAQUETE=ON >/dev/null
cmake --build "$compila" >/dev/null
rm -f "$compila"/alumnos_*.deb
(cd "$compila" && cpack -G DEB >/dev/null)
debs=("$compila"/alumnos_*.deb)
[ -f "${debs[0]}" ] || { echo "paquete: FALLO: cpack no ha hecho el paquete" >&2; exit 1; }
# Una copia que el usuario de apt pueda leer.
chmod 755 "$lejos"
deb="$lejos/$(basename "${debs[0]}")"
cp "${debs[0]}" "$deb"
chmod 644 "$deb"
paso "construido $(basename "$deb")"

# ---- Datos del paquete ----
version="$("$compila/alumnos" --version | awk '{print $2}')"
[ "$("$compila/alumnos-datos" --version)" = "alumnos-datos $version" ] ||
    falla "alumnos-datos --version no dice la version de alumnos ($version)"
[ "$(dpkg-deb -f "$deb" Package)" = alumnos ] || falla "el paquete no se llama alumnos"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
    falla "version del paquete $(dpkg-deb -f "$deb" Version), la del programa $version"
depende="$(dpkg-deb -f "$deb" Depends)"
case ", $depende," in *", fonts-dejavu-core,"*) ;; *) falla "Depends sin fonts-dejavu-core: $depende" ;; esac
# Cada biblioteca que cargan los programas viene de un paquete de Depends (shlibdeps).
for programa in alumnos alumnos-datos; do
    for bib in $(objdump -p "$compila/$programa" | awk '/NEEDED/ {print $2}'); do
        bien=0
        for p in $(dpkg -S "*/$bib" 2>/dev/null | cut -d: -f1 | sort -u); do
            case ", $depende," in *", $p "* | *", $p,"*) bien=1 ;; esac
        done
        [ "$bien" -eq 1 ] || falla "$programa usa $bib, y su paquete no esta en Depends: $depende"
    done
done

dpkg-deb -x "$deb" "$lejos/raiz"
esperados=(usr/bin/alumnos usr/bin/alumnos-datos
    usr/share/alumnos/systm/alum.img usr/share/alumnos/systm/alumMP.img
    usr/share/alumnos/systm/alum.pcx usr/share/alumnos/systm/alumc.pcx
    usr/share/alumnos/fonts/vent_msg.fnt
    "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
    usr/share/man/man1/alumnos.1.gz usr/share/man/man1/alumnos-datos.1.gz
    usr/share/doc/alumnos/README.md usr/share/doc/alumnos/changelog.gz
    usr/share/doc/alumnos/copyright usr/share/lintian/overrides/alumnos)
for lado in 16 32 48 64 128 256; do
    esperados+=("usr/share/icons/hicolor/${lado}x$lado/apps/$id.png")
    file "$lejos/raiz/usr/share/icons/hicolor/${lado}x$lado/apps/$id.png" |
        grep -q "PNG image data, $lado x $lado, 8-bit/color RGBA" ||
        falla "el icono de $lado no es un PNG RGBA de $lado x $lado"
done
for f in "${esperados[@]}"; do
    [ -f "$lejos/raiz/$f" ] || falla "falta /$f en el paquete"
done
xmllint --noout "$lejos/raiz/usr/share/icons/hicolor/scalable/apps/$id.svg" ||
    falla "el icono escalable no es un SVG que se lea"
fuera="$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' || true)"
[ -z "$fuera" ] || falla "ficheros fuera de /usr: $fuera"
# Nada del arbol de fuentes ni de la compilacion queda dentro de los programas.
for programa in alumnos alumnos-datos; do
    if grep -q -a -F -e "$raiz" -e "$compila" "$lejos/raiz/usr/bin/$programa"; then
        falla "/usr/bin/$programa lleva la ruta de las fuentes o de la compilacion"
    fi
done

# ---- Licencia y lintian ----
# Cada fichero de las fuentes dice su autoria y su licencia.
if ! (cd "$raiz" && reuse lint >"$lejos/reuse.txt" 2>&1); then
    cat "$lejos/reuse.txt"
    falla "reuse lint"
fi
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$lejos/raiz/usr/share/doc/alumnos/copyright" || falla "copyright no es el de formato de Debian"
grep -q '^License: GPL-3.0-or-later$' "$lejos/raiz/usr/share/doc/alumnos/copyright" ||
    falla "copyright sin la GPL 3 o posterior"
zcat "$lejos/raiz/usr/share/doc/alumnos/changelog.gz" | head -1 |
    grep -qx "alumnos ($version) unstable; urgency=medium" ||
    falla "changelog.gz no empieza por la version $version"
# Ningun error ni aviso (los que no son fallos van en el fichero de excepciones del paquete, con
# su porque), y los programas endurecidos: funciones comprobadas y enlace inmediato.
lintian --display-info --pedantic --fail-on error,warning "$deb" >"$lejos/lintian.txt" 2>&1 ||
    { cat "$lejos/lintian.txt"; falla "lintian"; }
if grep -E '^[EW]: |hardening-' "$lejos/lintian.txt"; then
    falla "lintian: errores, avisos o programas sin endurecer"
fi

# ---- Entrada del menu, AppStream y paginas de manual ----
desktop-file-validate "$lejos/raiz/usr/share/applications/$id.desktop" ||
    falla "desktop-file-validate"
# En ingles por omision, y en castellano.
entrada="$lejos/raiz/usr/share/applications/$id.desktop"
grep -qx "Name=Former Students Register" "$entrada" || falla "Name de la entrada"
grep -qx "Name\[es\]=Antiguos alumnos" "$entrada" || falla "Name[es] de la entrada"
for clave in GenericName 'GenericName\[es\]' Comment 'Comment\[es\]'; do
    grep -q "^$clave=." "$entrada" || falla "la entrada del menu sin $clave"
done
grep -qx "Exec=alumnos" "$lejos/raiz/usr/share/applications/$id.desktop" || falla "Exec de la entrada"
grep -qx "Icon=$id" "$lejos/raiz/usr/share/applications/$id.desktop" || falla "Icon de la entrada"
appstreamcli validate --no-net --pedantic "$lejos/raiz/usr/share/metainfo/$id.metainfo.xml" \
    >"$lejos/appstream.txt" 2>&1 || { cat "$lejos/appstream.txt"; falla "appstreamcli validate"; }
metainfo="$lejos/raiz/usr/share/metainfo/$id.metainfo.xml"
for dato in "<release version=\"$version\" date=\"[0-9-]*\"" '<release version="1.0.0"' \
    '<project_license>GPL-3.0-or-later</project_license>' \
    '<metadata_license>FSFAP</metadata_license>' '<name xml:lang="es">Antiguos alumnos</name>' \
    '<p xml:lang="es">' "<launchable type=\"desktop-id\">$id.desktop"; do
    grep -q "$dato" "$metainfo" || falla "AppStream sin $dato"
done
for pagina in alumnos alumnos-datos; do
    f="$lejos/raiz/usr/share/man/man1/$pagina.1.gz"
    avisos="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$f" 2>&1 >/dev/null)"
    [ -z "$avisos" ] || falla "man --warnings $pagina.1: $avisos"
    avisos="$(zcat "$f" | groff -ww -k -man -Tutf8 -z 2>&1)"
    [ -z "$avisos" ] || falla "groff -ww $pagina.1: $avisos"
    zgrep -q "alumnos $version" "$f" || falla "$pagina.1 no dice la version $version"
done

# ---- El programa del paquete, sin instalar, desde lejos de las fuentes ----
# El guion entra en la gestion de antiguos alumnos, escribe una ficha, vuelve al menu, lo
# retrata y sale por el.
printf '%s\n' 'key g' 'type Ana' 'key Enter' 'type García' 'key Enter' 'key Esc' 'move 639 479' \
    'shot menu.png' 'key Home' 'key Up' 'key Enter' >"$lejos/guion.txt"
# Ejecuta PROGRAMA con HOME nuevo desde el directorio de la prueba; el estado, en $estado.
ejecuta() {
    local casa="$1"
    shift
    mkdir -p "$casa"
    estado=0
    (cd "$lejos" && env -u XDG_DATA_HOME -u ALUMNOS_INSTALACION HOME="$casa" "$@" --headless \
        --script "$lejos/guion.txt" --time "2026-03-02 10:30:00" >"$lejos/salida.txt" \
        2>"$lejos/errores.txt") || estado=$?
}
# El guion retrata el menu, dibujado con las pantallas del arbol (y se quita el retrato).
retrato_del_menu() {
    file "$lejos/menu.png" 2>/dev/null | grep -q 'PNG image data, 640 x 480' || return 1
    rm -f "$lejos/menu.png"
}
# Sin ventana, la salida de errores solo anota los pitidos.
solo_sonidos() {
    ! grep -v -x -E 'sonido [0-9]+|sin sonido' "$lejos/errores.txt" >/dev/null
}
# El registro que deja en CASA tiene la ficha y es consistente.
comprueba_registro() {
    local datos="$1" herramienta="$2" que="$3"
    local dbf="$1/.local/share/alumnos/datos/alum.dbf"
    [ -f "$dbf" ] || { falla "$que: no hay ~/.local/share/alumnos/datos/alum.dbf"; return; }
    "$herramienta" verifica "$dbf" >/dev/null || falla "$que: alumnos-datos verifica"
    "$herramienta" exporta "$dbf" | grep -q '^0,Ana,García,' || falla "$que: falta la ficha"
}

# Por un enlace desde otro directorio: el arbol es el que esta junto al ejecutable de verdad.
mkdir -p "$lejos/otro/bin"
ln -s "$lejos/raiz/usr/bin/alumnos" "$lejos/otro/bin/alumnos"
ejecuta "$lejos/casa-extraido" "$lejos/otro/bin/alumnos"
[ "$estado" -eq 0 ] || falla "el programa del paquete acabo con $estado: $(cat "$lejos/errores.txt")"
if ! solo_sonidos; then
    falla "el programa del paquete escribio errores: $(cat "$lejos/errores.txt")"
fi
retrato_del_menu || falla "sin la pantalla del menu del programa del paquete"
comprueba_registro "$lejos/casa-extraido" "$lejos/raiz/usr/bin/alumnos-datos" "sin instalar"
# Sin la letra de su arbol no la busca en las fuentes: lo dice y acaba mal.
mv "$lejos/raiz/usr/share/alumnos/fonts" "$lejos/fonts-apartada"
ejecuta "$lejos/casa-sin-letra" "$lejos/raiz/usr/bin/alumnos"
mv "$lejos/fonts-apartada" "$lejos/raiz/usr/share/alumnos/fonts"
if [ "$estado" -eq 0 ] || [ -f "$lejos/casa-sin-letra/.local/share/alumnos/datos/alum.dbf" ] ||
    ! grep -q 'vent_msg.fnt no encontrado' "$lejos/salida.txt"; then
    falla "sin la letra de su arbol el programa la busco en otro sitio"
fi
paso "comprobado el contenido, la entrada del menu, AppStream, las paginas de manual y el programa sin instalar"

# ---- Desde la entrada del menu, en una pantalla ----
# Abre la orden de la entrada del menu con los programas de BIN en el PATH, en una pantalla
# virtual de 1920x1080 sin paneles: la ventana es la del menu (clase, icono), cabe al doble, una
# ficha escrita con el teclado (que pita al guardarla) queda guardada y la salida de errores
# queda vacia aunque no haya tarjeta de sonido; una --scale que no cabe se reduce con una linea.
pantalla=""
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null &&
    command -v xwininfo >/dev/null; then
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$lejos/pantalla.txt" \
        >/dev/null 2>&1 &
    pantalla_pid=$!
    for _ in $(seq 50); do
        [ -s "$lejos/pantalla.txt" ] && break
        sleep 0.1
    done
    [ -s "$lejos/pantalla.txt" ] && pantalla=":$(cat "$lejos/pantalla.txt")"
fi
# Espera la ventana del programa; su identificador en $ventana.
espera_ventana() {
    ventana=""
    for _ in $(seq 100); do
        ventana="$(DISPLAY=$pantalla xdotool search --name '^Antiguos alumnos$' 2>/dev/null | head -1)"
        [ -n "$ventana" ] && return 0
        sleep 0.1
    done
    return 1
}
# Espera a que acabe el proceso; su estado en $estado.
espera_fin() {
    local pid="$1"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    estado=0
    wait "$pid" || estado=$?
}
prueba_menu() {
    local bin="$1" que="$2" casa="$lejos/casa-menu-$2"
    local entrada="$lejos/raiz/usr/share/applications/$id.desktop"
    local orden clase
    orden="$(sed -n 's/^Exec=//p' "$entrada")"
    clase="$(sed -n 's/^StartupWMClass=//p' "$entrada")"
    mkdir -p "$casa"
    (cd "$lejos" && exec env -u XDG_DATA_HOME -u ALUMNOS_INSTALACION -u SDL_VIDEODRIVER \
        -u WAYLAND_DISPLAY HOME="$casa" DISPLAY="$pantalla" PATH="$bin:$PATH" sh -c "exec $orden" \
        >/dev/null 2>"$lejos/errores-menu.txt") &
    local pid=$!
    if ! espera_ventana; then
        kill "$pid" 2>/dev/null || true
        falla "$que: la entrada del menu no abrio la ventana: $(cat "$lejos/errores-menu.txt")"
        return
    fi
    DISPLAY=$pantalla xprop -id "$ventana" WM_CLASS | grep -q "\"$clase\"\$" ||
        falla "$que: la clase de la ventana no es la de StartupWMClass ($clase)"
    # El escudo en todos los tamanos que hay.
    DISPLAY=$pantalla xprop -len 1000000 -id "$ventana" _NET_WM_ICON >"$lejos/iconos.txt"
    for lado in 16 32 48 64 128 256; do
        grep -q "Icon ($lado x $lado)" "$lejos/iconos.txt" ||
            falla "$que: la ventana no ofrece el icono del escudo de $lado x $lado"
    done
    DISPLAY=$pantalla xwininfo -id "$ventana" | tr -d ' ' | grep -q '^Width:1280$' ||
        falla "$que: la ventana no es de 1280 de ancho en 1920x1080"
    DISPLAY=$pantalla xdotool windowfocus "$ventana"
    for pasos in "type g" "type Ana" "key Return" "key Escape" "key Home Up Return"; do
        sleep 1
        # shellcheck disable=SC2086
        DISPLAY=$pantalla xdotool $pasos
    done
    espera_fin "$pid"
    [ "$estado" -eq 0 ] || falla "$que: el programa de la entrada del menu acabo con $estado"
    if [ -s "$lejos/errores-menu.txt" ]; then
        falla "$que: la salida de errores no quedo vacia: $(cat "$lejos/errores-menu.txt")"
    fi
    "$bin/alumnos-datos" exporta "$casa/.local/share/alumnos/datos/alum.dbf" 2>/dev/null |
        grep -q '^0,Ana,' || falla "$que: la ficha escrita en la ventana no esta en el registro"

    (cd "$lejos" && exec env -u SDL_VIDEODRIVER HOME="$casa" DISPLAY="$pantalla" \
        "$bin/alumnos" --scale 3 >/dev/null 2>"$lejos/errores-menu.txt") &
    pid=$!
    if espera_ventana; then
        DISPLAY=$pantalla xwininfo -id "$ventana" | tr -d ' ' | grep -q '^Width:1280$' ||
            falla "$que: --scale 3 en 1920x1080 no se redujo a 2"
    else
        falla "$que: --scale 3 no abrio la ventana"
    fi
    kill "$pid" 2>/dev/null || true
    espera_fin "$pid"
    [ "$(grep -c . "$lejos/errores-menu.txt")" -eq 1 ] &&
        grep -q '^alumnos: la ampliación 3 no cabe en la pantalla (1920×1080 sin los paneles); se usa 2$' \
            "$lejos/errores-menu.txt" ||
        falla "$que: --scale 3 no dijo en una linea que se reduce: $(cat "$lejos/errores-menu.txt")"
}
if [ -n "$pantalla" ]; then
    prueba_menu "$lejos/raiz/usr/bin" "sin instalar"
    paso "la entrada del menu abre la ventana con su clase y su icono, callada y a la escala que cabe"
else
    paso "OMITIDO: la ventana desde la entrada del menu necesita Xvfb, xdotool, xprop y xwininfo"
fi

# ---- Instalado con apt-get ----
if [ "$(id -u)" -ne 0 ]; then
    paso "OMITIDO: instalar con apt-get necesita root (ejecute como root para probarlo)"
elif ! command -v apt-get >/dev/null; then
    paso "OMITIDO: no hay apt-get en este sistema"
elif dpkg-query -W -f='${Status}' alumnos 2>/dev/null | grep -q 'ok installed'; then
    paso "OMITIDO: alumnos ya esta instalado en este sistema y no se toca"
else
    # Una sola prueba de instalacion a la vez en la maquina.
    exec 9>/tmp/alumnos-paquete.lock
    flock 9
    instalado_aqui=1
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$lejos/apt.txt" 2>&1 ||
        { cat "$lejos/apt.txt"; falla "apt-get install"; }
    [ -x /usr/bin/alumnos ] || falla "no hay /usr/bin/alumnos tras instalar"
    ejecuta "$lejos/casa" /usr/bin/alumnos
    [ "$estado" -eq 0 ] || falla "/usr/bin/alumnos acabo con $estado: $(cat "$lejos/errores.txt")"
    if ! solo_sonidos; then
        falla "/usr/bin/alumnos escribio errores: $(cat "$lejos/errores.txt")"
    fi
    retrato_del_menu || falla "sin la pantalla del menu de /usr/bin/alumnos"
    comprueba_registro "$lejos/casa" /usr/bin/alumnos-datos "instalado"
    if [ -n "$pantalla" ]; then prueba_menu /usr/bin "instalado"; fi
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -q alumnos >"$lejos/apt.txt" 2>&1 ||
        { cat "$lejos/apt.txt"; falla "apt-get remove"; }
    instalado_aqui=0
    estado_dpkg="$(dpkg-query -W -f='${Status}' alumnos 2>/dev/null || true)"
    case "$estado_dpkg" in "" | *not-installed) ;; *) falla "tras quitarlo, dpkg dice: $estado_dpkg" ;; esac
    for f in "${esperados[@]}" usr/share/alumnos usr/share/doc/alumnos; do
        if [ -e "/$f" ]; then falla "tras quitarlo queda /$f"; fi
    done
    paso "instalado con apt-get, usado con un HOME nuevo y quitado sin dejar nada"
fi

if [ "$fallos" -ne 0 ]; then
    echo "paquete: $fallos fallos" >&2
    exit 1
fi
paso "bien"
