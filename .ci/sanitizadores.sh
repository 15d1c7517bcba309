#!/usr/bin/env bash
# Todas las pruebas otra vez con AddressSanitizer y UndefinedBehaviorSanitizer (clang).
set -euo pipefail
cd "$(dirname "$0")/.."
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
CXX=clang++ cmake -S . -B build-san -G Ninja -DALUMNOS_SANITIZERS=ON -DALUMNOS_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-san -j"$(nproc)"
ctest --test-dir build-san -j"$(nproc)" --output-on-failure --timeout 600
