#!/usr/bin/env bash
# Compila el programa y la herramienta de datos (build/alumnos, build/alumnos-datos) y arranca el
# programa en una ventana. Los argumentos pasan al programa (por ejemplo --dir DIR o /BLINK).
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/herramientas/prepara.sh" programa
cmake -S "$raiz" -B "$raiz/build" -G Ninja -DALUMNOS_PRUEBAS=OFF -DALUMNOS_BENCH=OFF >/dev/null
cmake --build "$raiz/build" --target alumnos alumnos-datos -j"$(nproc)"
exec "$raiz/build/alumnos" "$@"
