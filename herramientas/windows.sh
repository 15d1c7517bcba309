
# El programa, estatico, con las pruebas de Windows (que se pasan con Wine).
version="$(sed -n 's/^project(alumnos VERSION \([0-9.]*\).*/\1/p' "$raiz/CMakeLists.txt")"
cmake -S "$raiz" -B "$destino" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$cadena" \
    -DALUMNOS_WINDOWS_DEPS="$deps" -DALUMNOS_LINUX_BUILD="${ALUMNOS_LINUX_BUILD:-$raiz/build}"
cmake --build "$destino" -j2
