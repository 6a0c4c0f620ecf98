# Fails if a source of the engine or of the rendering calls the C library's
# trigonometry (sin, cos, tan, their inverses, sincos) rather than
# engine/trig.h, whose functions give the same bits on every machine.
#   cmake -DROOT=<source tree> -P library_trig_check.cmake
file(GLOB_RECURSE sources ${ROOT}/engine/*.cpp ${ROOT}/engine/*.h ${ROOT}/display/*.cpp ${ROOT}/display/*.h)
set(found "")
foreach(source ${sources})
  file(STRINGS ${source} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    # Comments may name the functions.
    string(REGEX REPLACE "//.*$" "" code "${line}")
    if(code MATCHES "(^|[^A-Za-z0-9_.>])(std::|::)?(sin|cos|tan|asin|acos|atan|atan2|sincos)[fl]?[ \t]*\\(")
      file(RELATIVE_PATH where ${ROOT} ${source})
      string(APPEND found "  ${where}:${number}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "The C library's trigonometry, which differs from machine to machine; use engine/trig.h:\n${found}")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources of the engine and the rendering use no trigonometry but engine/trig.h")
