#!/usr/bin/env bash
# Compila todo y pasa todas las pruebas (las de la ventana usan el controlador invisible de SDL).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/herramientas/prepara.sh" pruebas
cmake -S "$raiz" -B "$raiz/build" -G Ninja -DALUMNOS_PRUEBAS=ON
cmake --build "$raiz/build" -j"$(nproc)"
ctest --test-dir "$raiz/build" -j"$(nproc)" --output-on-failure --timeout 600
