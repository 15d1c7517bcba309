#!/usr/bin/env bash
# Una pasada corta de cada objetivo de libFuzzer (por omision 60 s cada uno), desde las semillas.
# Uso: .ci/fuzz.sh [SEGUNDOS]
set -euo pipefail
cd "$(dirname "$0")/.."
segundos=${1:-60}
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DALUMNOS_FUZZ=ON -DALUMNOS_PRUEBAS=OFF \
    -DALUMNOS_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j"$(nproc)"
fallos=0
for objetivo in build-fuzz/fuzz/fuzz_*; do
    nombre=$(basename "$objetivo")
    nombre=${nombre#fuzz_}
    corpus=build-fuzz/corpus/$nombre
    mkdir -p "$corpus"
    semillas=fuzz/semillas/$nombre
    [ -d "$semillas" ] || semillas=
    echo "== $nombre ($segundos s)"
    if ! (cd build-fuzz && "../$objetivo" -max_total_time="$segundos" -rss_limit_mb=2048 \
            -print_final_stats=1 "../$corpus" ${semillas:+"../$semillas"} \
            >"corpus/$nombre.log" 2>&1); then
        echo "fallo en $nombre:"; tail -n 40 "build-fuzz/corpus/$nombre.log"; fallos=1
    else
        grep -E '^(stat::number_of_executed_units|Done)' "build-fuzz/corpus/$nombre.log" || true
    fi
done
exit $fallos
