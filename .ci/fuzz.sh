#!/usr/bin/env bash
# Una pasada corta de cada objetivo de libFuzzer (por omision 60 s cada uno), desde las semillas,
# tantos a la vez como procesadores (o ALUMNOS_TRABAJOS).
# Uso: .ci/fuzz.sh [SEGUNDOS]
set -euo pipefail
cd "$(dirname "$0")/.."
segundos=${1:-60}
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DALUMNOS_FUZZ=ON -DALUMNOS_PRUEBAS=OFF \
    -DALUMNOS_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j"$(nproc)"
# Los objetivos a la vez, tantos como procesadores (cada pasada usa uno); los resultados, en su
# orden, al acabar todos.
trabajos=${ALUMNOS_TRABAJOS:-$(nproc)}
mkdir -p build-fuzz/corpus
pasada() {
    local nombre="$1" corpus=build-fuzz/corpus/$1 semillas=fuzz/semillas/$1 estado=0
    mkdir -p "$corpus"
    [ -d "$semillas" ] || semillas=
    (cd build-fuzz && "fuzz/fuzz_$nombre" -max_total_time="$segundos" -rss_limit_mb=2048 \
        -print_final_stats=1 "../$corpus" ${semillas:+"../$semillas"} >"corpus/$nombre.log" 2>&1) ||
        estado=$?
    echo "$estado" >"build-fuzz/corpus/$nombre.estado"
}
nombres=()
for objetivo in build-fuzz/fuzz/fuzz_*; do
    nombre=$(basename "$objetivo")
    nombres+=("${nombre#fuzz_}")
done
echo "== ${#nombres[@]} objetivos, $segundos s cada uno, $trabajos a la vez"
en_marcha=0
for nombre in "${nombres[@]}"; do
    if [ "$en_marcha" -ge "$trabajos" ]; then
        wait -n || true
        en_marcha=$((en_marcha - 1))
    fi
    rm -f "build-fuzz/corpus/$nombre.estado"
    pasada "$nombre" &
    en_marcha=$((en_marcha + 1))
done
wait
fallos=0
for nombre in "${nombres[@]}"; do
    echo "== $nombre"
    if [ "$(cat "build-fuzz/corpus/$nombre.estado" 2>/dev/null)" != 0 ]; then
        echo "fallo en $nombre:"; tail -n 40 "build-fuzz/corpus/$nombre.log"; fallos=1
    else
        grep -E '^(stat::number_of_executed_units|Done)' "build-fuzz/corpus/$nombre.log" || true
    fi
done
exit $fallos
