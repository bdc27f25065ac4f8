# The layering check run on a small tree of its own that breaks its rules: a
# circle between two platform units through a private header, another through
# a header without a source of its own, and a designer unit without windows
# that reaches a window's header through another header. The check must fail
# and name each.
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -P tests/layers_selftest.cmake
cmake_minimum_required(VERSION 3.20)
set(tree "${WORK_DIR}/layers_selftest")
file(REMOVE_RECURSE "${tree}")
file(MAKE_DIRECTORY "${tree}/screen" "${tree}/player")
file(WRITE "${tree}/platform/a.h" "#pragma once\n")
file(WRITE "${tree}/platform/a.cpp" "#include \"platform/a.h\"\n#include \"platform/b_private.h\"\n")
file(WRITE "${tree}/platform/b_private.h" "#pragma once\n")
file(WRITE "${tree}/platform/b.cpp" "#include \"platform/b_private.h\"\n#include \"platform/a.h\"\n")
file(WRITE "${tree}/platform/c.h" "#pragma once\n")
file(WRITE "${tree}/platform/c.cpp" "#include \"platform/c.h\"\n#include \"platform/a.h\"\n")
file(WRITE "${tree}/platform/d.h" "#pragma once\n")
file(WRITE "${tree}/platform/d.cpp" "#include \"platform/d.h\"\n#include \"platform/hub_private.h\"\n")
file(WRITE "${tree}/platform/hub_private.h" "#pragma once\n#include \"platform/e.h\"\n")
file(WRITE "${tree}/platform/e.h" "#pragma once\n")
file(WRITE "${tree}/platform/e.cpp" "#include \"platform/e.h\"\n#include \"platform/d.h\"\n")
file(WRITE "${tree}/designer/tarnwick_formular.h" "#pragma once\nclass TForm2 : public vcl::TForm {};\n")
file(WRITE "${tree}/designer/tarnwick_formular.cpp" "#include \"designer/tarnwick_formular.h\"\n")
file(WRITE "${tree}/designer/tarnwick_writeback.h" "#pragma once\n#include \"designer/tarnwick_formular.h\"\n")
file(WRITE "${tree}/designer/tarnwick_rows.h" "#pragma once\n#include \"designer/tarnwick_writeback.h\"\n")
file(WRITE "${tree}/designer/tarnwick_rows.cpp" "#include \"designer/tarnwick_rows.h\"\n")

execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${tree} -P "${SOURCE_DIR}/tests/layers.cmake"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
set(failures)
if(result EQUAL 0)
  list(APPEND failures "the check passed")
endif()
foreach(expected
        "platform/a: in a circle of includes with platform/b"
        "platform/b: in a circle of includes with platform/a"
        "platform/d: in a circle of includes with platform/e"
        "platform/e: in a circle of includes with platform/d"
        "designer/tarnwick_rows.h: a unit without windows includes the window header designer/tarnwick_formular.h"
        "designer/tarnwick_writeback.h: a unit without windows includes the window header designer/tarnwick_formular.h")
  string(FIND "${all}" "${expected}" at)
  if(at EQUAL -1)
    list(APPEND failures "no \"${expected}\"")
  endif()
endforeach()
# A unit that only includes the circle is not in it.
string(FIND "${all}" "platform/c:" at)
if(NOT at EQUAL -1)
  list(APPEND failures "platform/c named")
endif()
file(REMOVE_RECURSE "${tree}")
if(failures)
  list(JOIN failures "; " shown)
  message(FATAL_ERROR "${shown}\n${all}")
endif()
message(STATUS "the layering check names the circle and the window header")
