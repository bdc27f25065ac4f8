# Checks the includes of the program code against the layers
#   platform/  (our layer, the only place for Qt)
#   screen/    (the screen builder, on platform/ only)
#   player/, designer/  (the two programs, on screen/ and platform/, never on
#                        each other)
# and fails naming every include that crosses them, every circle of includes
# and every window header that a designer unit without windows includes. The
# tests and benchmarks are harnesses and may use Qt.
#   cmake -DSOURCE_DIR=<repository> -P tests/layers.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(violations 0)

# folder: the layer's folder; forbidden: a regular expression over the
# included path; what: the rule's words.
function(check folder forbidden what)
  set(found ${violations})
  file(GLOB_RECURSE files LIST_DIRECTORIES false "${SOURCE_DIR}/${folder}/*")
  list(FILTER files INCLUDE REGEX "\\.(h|hh|hpp|hxx|c|cc|cpp|cxx|inc|ipp)$")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        set(path "${CMAKE_MATCH_1}")
        if(path MATCHES "${forbidden}")
          file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
          message(NOTICE "${shown}: ${what}: #include ${path}")
          math(EXPR found "${found} + 1")
        endif()
      endif()
    endforeach()
  endforeach()
  set(violations ${found} PARENT_SCOPE)
endfunction()

# A path element naming a folder, also behind "../".
set(programs "(^|/)(player|designer)/")
set(qt "^(Q[A-Za-z0-9_]*|Qt[A-Za-z0-9_]*/.*|q[a-z0-9_]+\\.h)$")

check(platform "(^|/)(screen|player|designer)/" "the platform includes what is built on it")
check(screen "${programs}" "the screen builder includes a program")
check(player "(^|/)designer/" "the player includes the designer")
check(designer "(^|/)player/" "the designer includes the player")
foreach(folder screen player designer)
  check(${folder} "${qt}" "Qt outside platform/")
endforeach()

# ---- circles ------------------------------------------------------------------
# A unit is a source file with its header (forms.cpp and forms.h), and with
# its private header (probes_private.h goes with probes.cpp); a header
# without a source of its own (qt_private.h) only gathers what the sources
# that include it share: including it includes what it includes. No file may reach itself
# through its includes, and no unit may include a unit that includes it back,
# directly or through others.

# The designer's units that hold no window: none of them may include a
# window's header, directly or through other headers.
set(widget_free
    designer/tarnwick_editedscreen designer/tarnwick_rows designer/tarnwick_writeback
    designer/tarnwick_copydelete designer/tarnwick_template designer/tarnwick_serving
    designer/tarnwick_editorlines)

set(program_files)
foreach(folder platform screen player designer)
  file(GLOB found LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*")
  list(FILTER found INCLUDE REGEX "\\.(h|cpp)$")
  list(APPEND program_files ${found})
endforeach()

set(units_with_source)
set(form_headers)
foreach(file ${program_files})
  if(file MATCHES "\\.cpp$")
    string(REGEX REPLACE "\\.cpp$" "" unit "${file}")
    list(APPEND units_with_source "${unit}")
  endif()
endforeach()

# The unit of a file: its path without extension, a private header's without
# "_private" when that names a source.
function(unit_of file out)
  string(REGEX REPLACE "\\.[a-z]+$" "" unit "${file}")
  string(REGEX REPLACE "_private$" "" owner "${unit}")
  if(owner IN_LIST units_with_source)
    set(unit "${owner}")
  endif()
  set(${out} "${unit}" PARENT_SCOPE)
endfunction()

foreach(file ${program_files})
  file(STRINGS "${SOURCE_DIR}/${file}" forms REGEX "class [A-Za-z0-9_]+ *: *public (vcl::TForm|screen::HostForm)")
  if(forms AND file MATCHES "^designer/.*\\.h$")
    list(APPEND form_headers "${file}")
  endif()
endforeach()

# FILE_<file>: the program files it includes.
set(units)
foreach(file ${program_files})
  unit_of("${file}" unit)
  list(APPEND units "${unit}")
  set(FILE_${file})
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"" AND EXISTS "${SOURCE_DIR}/${CMAKE_MATCH_1}")
      list(APPEND FILE_${file} "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()

# The units that `file` includes: a header of a unit names that unit; a leaf
# header names the units that it includes in turn.
function(units_included file out)
  set(found)
  set(leaves_seen)
  set(queue ${FILE_${file}})
  while(queue)
    list(POP_FRONT queue included)
    unit_of("${included}" target)
    if(target IN_LIST units_with_source)
      list(APPEND found "${target}")
    elseif(NOT included IN_LIST leaves_seen)
      list(APPEND leaves_seen "${included}")
      list(APPEND queue ${FILE_${included}})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# UNIT_<unit>: the units its files include.
foreach(file ${program_files})
  unit_of("${file}" unit)
  if(NOT unit IN_LIST units_with_source)
    continue()
  endif()
  units_included("${file}" targets)
  foreach(target ${targets})
    if(NOT target STREQUAL unit)
      list(APPEND UNIT_${unit} "${target}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES units)

# Everything `start` reaches in the graph `prefix` (FILE or UNIT).
function(reached prefix start out)
  set(seen)
  set(queue ${${prefix}_${start}})
  while(queue)
    list(POP_FRONT queue next)
    if(NOT next IN_LIST seen)
      list(APPEND seen "${next}")
      list(APPEND queue ${${prefix}_${next}})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

foreach(file ${program_files})
  reached(FILE "${file}" seen)
  if(file IN_LIST seen)
    message(NOTICE "${file}: includes itself through its includes")
    math(EXPR violations "${violations} + 1")
  endif()
endforeach()
foreach(unit ${units})
  reached(UNIT "${unit}" seen)
  if(unit IN_LIST seen)
    set(back)
    foreach(other ${seen})
      reached(UNIT "${other}" from)
      if(unit IN_LIST from)
        list(APPEND back "${other}")
      endif()
    endforeach()
    list(JOIN back ", " shown)
    message(NOTICE "${unit}: in a circle of includes with ${shown}")
    math(EXPR violations "${violations} + 1")
  endif()
endforeach()
foreach(unit ${widget_free})
  if(NOT EXISTS "${SOURCE_DIR}/${unit}.h" AND NOT EXISTS "${SOURCE_DIR}/${unit}.cpp")
    message(NOTICE "${unit}: named as a unit without windows, but there is no such unit")
    math(EXPR violations "${violations} + 1")
  endif()
  foreach(file "${unit}.h" "${unit}.cpp")
    if(NOT EXISTS "${SOURCE_DIR}/${file}")
      continue()
    endif()
    reached(FILE "${file}" seen)
    foreach(header ${form_headers})
      if(header IN_LIST seen)
        message(NOTICE "${file}: a unit without windows includes the window header ${header}")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) cross the layers or close a circle")
endif()
message(STATUS "every include stays in its layer; no circle of includes")
