# Compilacion cruzada para Windows de 64 bits con el mingw-w64 de Debian (la variante con hilos
# posix, que da std::thread). Las bibliotecas de fuera (SDL2, libpng, zlib, GoogleTest, Google
# Benchmark) estan en ALUMNOS_WINDOWS_DEPS, donde las deja herramientas/windows.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplete x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplete}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplete}-g++-posix)
set(CMAKE_RC_COMPILER ${triplete}-windres)

if(NOT ALUMNOS_WINDOWS_DEPS AND DEFINED ENV{ALUMNOS_WINDOWS_DEPS})
  set(ALUMNOS_WINDOWS_DEPS "$ENV{ALUMNOS_WINDOWS_DEPS}")
endif()
# Las pruebas de compilacion de CMake leen este fichero de nuevo: que vean el mismo directorio.
set(ENV{ALUMNOS_WINDOWS_DEPS} "${ALUMNOS_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH /usr/${triplete} ${ALUMNOS_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config solo mira las bibliotecas cruzadas, nunca las de Linux.
set(ENV{PKG_CONFIG_LIBDIR} "${ALUMNOS_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Todo estatico, tambien libgcc, libstdc++ y winpthreads: ninguna DLL que perder junto al .exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
