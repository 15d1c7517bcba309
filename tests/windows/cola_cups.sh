#!/bin/sh
# Una cola de CUPS que escribe cada trabajo en un PDF (cups-pdf, en ~/PDF de quien imprime), para
# probar por Wine la impresora de la version de Windows: arranca cupsd si no esta en marcha y
# crea la cola si falta. Como root.
# Uso: cola_cups.sh [COLA]   (por omision alumnos-pdf)
set -eu
cola="${1:-alumnos-pdf}"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
for o in cupsd lpadmin lpstat; do
    command -v "$o" >/dev/null || { echo "cola_cups: falta $o (CUPS)" >&2; exit 1; }
done
[ -f "$ppd" ] || { echo "cola_cups: falta cups-pdf ($ppd)" >&2; exit 1; }
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
    cupsd
    for _ in $(seq 1 50); do
        lpstat -r 2>/dev/null | grep -q "is running" && break
        sleep 0.2
    done
fi
lpstat -p "$cola" >/dev/null 2>&1 || lpadmin -p "$cola" -v cups-pdf:/ -E -P "$ppd" 2>/dev/null
lpstat -p "$cola" >/dev/null
