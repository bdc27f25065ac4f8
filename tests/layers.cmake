# Checks the includes of the program code against the layers
#   platform/  (our layer, the only place for Qt)
#   screen/    (the screen builder, on platform/ only)
#   player/, designer/  (the two programs, on screen/ and platform/, never on
#                        each other)
# and fails naming every include that crosses them. The tests and benchmarks
# are harnesses and may use Qt.
#   cmake -DSOURCE_DIR=<repository> -P tests/layers.cmake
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

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) cross the layers")
endif()
message(STATUS "every include stays in its layer")
