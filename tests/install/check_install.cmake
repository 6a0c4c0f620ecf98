# Installs the build into a scratch prefix and checks that the programs, the
# desktop entry and the icons land where a Linux desktop looks for them, and
# the Python module where a user's Python looks under such a prefix (as
# ~/.local), importable from there.
# Run with -DBUILD_DIR=... -DPREFIX=... [-DPYTHON=... -DPYTHON_VERSION=3.X]
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(expected
  bin/vendrel
  bin/vendrelapp
  share/applications/vendrelapp.desktop
  share/icons/hicolor/16x16/apps/vendrelapp.png
  share/icons/hicolor/32x32/apps/vendrelapp.png
  share/icons/hicolor/48x48/apps/vendrelapp.png
  share/icons/hicolor/256x256/apps/vendrelapp.png
)
foreach(path IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
if(PYTHON)
  set(site "${PREFIX}/lib/python${PYTHON_VERSION}/site-packages")
  file(GLOB modules "${site}/vendrel.*.so")
  if(NOT modules)
    message(FATAL_ERROR "the Python module is not installed in ${site}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "PYTHONPATH=${site}" "${PYTHON}" -c
                          "import vendrel; assert vendrel.__file__.startswith('${site}'); print(len(vendrel.Network()))"
                  RESULT_VARIABLE imported OUTPUT_VARIABLE said ERROR_VARIABLE complaint)
  if(NOT imported EQUAL 0 OR NOT said STREQUAL "0\n")
    message(FATAL_ERROR "the installed Python module does not import: ${complaint}")
  endif()
endif()
file(STRINGS "${PREFIX}/share/applications/vendrelapp.desktop" entry)
foreach(line "Exec=vendrelapp %F" "Icon=vendrelapp" "Type=Application")
  list(FIND entry "${line}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks '${line}'")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
