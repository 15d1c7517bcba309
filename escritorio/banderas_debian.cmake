# Con -DALUMNOS_PAQUETE=ON (lo que se compila para el paquete de Debian), las banderas de
# endurecimiento de Debian de dpkg-buildflags para todo: funciones de la biblioteca de C
# comprobadas (_FORTIFY_SOURCE), protector de pila, relro con enlace inmediato (-z now) y PIE.
option(ALUMNOS_PAQUETE "Compilar para el paquete de Debian, con sus banderas de endurecimiento" OFF)
if(ALUMNOS_PAQUETE AND NOT WIN32)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT DPKG_BUILDFLAGS)
    message(FATAL_ERROR "ALUMNOS_PAQUETE necesita dpkg-buildflags (paquete dpkg-dev)")
  endif()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  foreach(clase CPPFLAGS CXXFLAGS LDFLAGS)
    # Desde las fuentes: -ffile-prefix-map cambia su ruta por "." en lo compilado.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${DPKG_BUILDFLAGS} --get ${clase}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE banderas OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE estado)
    if(NOT estado EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${clase} fallo")
    endif()
    separate_arguments(banderas UNIX_COMMAND "${banderas}")
    if(clase STREQUAL "LDFLAGS")
      add_link_options(${banderas})
    else()
      add_compile_options(${banderas})
    endif()
  endforeach()
  message(STATUS "Banderas de endurecimiento de Debian (dpkg-buildflags)")
endif()
