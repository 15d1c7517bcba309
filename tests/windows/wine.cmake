# Wine como emulador de la compilacion para Windows: un prefijo propio en el arbol de la
# compilacion, creado una vez al configurar (la primera vez tarda), sin mensajes de depuracion.
find_program(WINE_PROGRAMA NAMES wine wine64 REQUIRED)
set(ALUMNOS_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
set(ALUMNOS_WINE ${WINE_PROGRAMA})
set(ALUMNOS_PROGRAMA "")
configure_file(${CMAKE_SOURCE_DIR}/herramientas/windows/en_wine.sh.in ${CMAKE_BINARY_DIR}/en_wine.sh
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
               WORLD_READ WORLD_EXECUTE)
# envoltorio_wine(programa destino): destino ejecuta CMAKE_BINARY_DIR/programa.exe con Wine.
function(envoltorio_wine programa destino)
  set(ALUMNOS_PROGRAMA "'${CMAKE_BINARY_DIR}/${programa}.exe'")
  configure_file(${CMAKE_SOURCE_DIR}/herramientas/windows/en_wine.sh.in ${destino} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                 WORLD_READ WORLD_EXECUTE)
endfunction()
foreach(programa alumnos alumnos-datos)
  envoltorio_wine(${programa} ${CMAKE_BINARY_DIR}/${programa}-wine)
endforeach()
if(NOT EXISTS ${ALUMNOS_WINEPREFIX}/system.reg)
  message(STATUS "Preparando el prefijo de Wine en ${ALUMNOS_WINEPREFIX}")
  execute_process(COMMAND ${CMAKE_BINARY_DIR}/en_wine.sh wineboot -i OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND env WINEPREFIX=${ALUMNOS_WINEPREFIX} wineserver -w)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/en_wine.sh)
