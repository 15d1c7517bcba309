#!/bin/bash
# El menu principal en reposo en un Xvfb propio, junto a un xclock -update 1 quieto: procesador
# (schedstat de cada hilo) y despertares (cambios de contexto voluntarios de /proc/PID/task/*/
# status) por segundo durante T segundos (20 por omision), y pidstat si esta. Con dos programas
# (antes y despues) los mide a la vez, en la misma pantalla.
#   bench/reposo_xvfb.sh build-rel/alumnos [otro/alumnos]
set -u
T=${T:-20}
[ $# -ge 1 ] || { echo "uso: $0 ALUMNOS [ALUMNOS_OTRO]" >&2; exit 2; }
for o in Xvfb xclock; do command -v $o >/dev/null || { echo "falta $o (x11-apps, xvfb)" >&2; exit 2; }; done
tmp=$(mktemp -d)
exec 3>"$tmp/pantalla"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$tmp/pantalla" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$tmp/pantalla")
xclock -update 1 >/dev/null 2>&1 &
pids=("$!")
nombres=(xclock)
for p in "$@"; do
    d=$(mktemp -d -p "$tmp"); mkdir "$d/datos"
    "$p" --dir "$d" </dev/null >/dev/null 2>&1 &
    pids+=("$!"); nombres+=("$p")
done
sleep 4
cpu() { cat /proc/$1/task/*/schedstat | awk '{s += $1} END {print s}'; }
vol() { cat /proc/$1/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }
declare -A c0 v0
for p in "${pids[@]}"; do c0[$p]=$(cpu $p); v0[$p]=$(vol $p); done
if command -v pidstat >/dev/null; then
    pidstat -t -w -u -p "$(IFS=,; echo "${pids[*]}")" $T 1 > "$tmp/pidstat" &
    ps_pid=$!
fi
sleep $T
for i in "${!pids[@]}"; do
    p=${pids[$i]}
    echo "${nombres[$i]}: procesador $(echo "scale=3; ($(cpu $p) - ${c0[$p]}) / 10000000 / $T" | bc) %," \
        "despertares $(echo "scale=1; ($(vol $p) - ${v0[$p]}) / $T" | bc) por segundo," \
        "$(ls /proc/$p/task | wc -l) hilos"
done
[ -n "${ps_pid:-}" ] && wait $ps_pid && grep -E "Average|Media" "$tmp/pidstat"
kill "${pids[@]}" 2>/dev/null; wait "${pids[@]}" 2>/dev/null
kill $xvfb; wait $xvfb 2>/dev/null
rm -rf "$tmp"
