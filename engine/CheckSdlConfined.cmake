# Checks that SDL stays inside the platform layer: no C or C++ file of the tree outside engine/platform
# includes an SDL header (SDL.h, SDL_image.h, SDL_ttf.h, SDL2/...). The game, the JNI side, the scene
# graph, the launcher, the tests and the benchmarks all reach SDL through engine/platform's interfaces.
# Build folders (build*), out/ and hidden folders are not looked at, nor this check's own fixture.
# With LINKERS (the build's sdl-linkers.txt, written by SdlLinkers.cmake) it also checks that every
# target linking an SDL library is in engine/platform.
# Prints one line per offending file and include or target; fails when there is any.
#   cmake -DSOURCE_DIR=<tree> [-DLINKERS=<build>/sdl-linkers.txt] -P CheckSdlConfined.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<source tree> -P CheckSdlConfined.cmake")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(faults 0)
set(files 0)
file(GLOB tops LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(top ${tops})
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${top}" OR top MATCHES "^(build|\\.)" OR top STREQUAL "out")
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${top}/*.h" "${SOURCE_DIR}/${top}/*.hpp"
       "${SOURCE_DIR}/${top}/*.c" "${SOURCE_DIR}/${top}/*.cc" "${SOURCE_DIR}/${top}/*.cpp")
  foreach(source ${sources})
    if(source MATCHES "^engine/platform/" OR source MATCHES "^engine/tests/sdl-fixture/")
      continue()
    endif()
    math(EXPR files "${files} + 1")
    file(STRINGS "${SOURCE_DIR}/${source}" includes
         REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL2/)?SDL[A-Za-z0-9_]*\\.h[>\"]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^<\"]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
      message("${source} includes <${header}>: SDL belongs to engine/platform")
      math(EXPR faults "${faults} + 1")
    endforeach()
  endforeach()
endforeach()

set(linkers 0)
if(LINKERS)
  if(NOT EXISTS "${LINKERS}")
    message(FATAL_ERROR "no list of the targets that link SDL at ${LINKERS} (configure the build)")
  endif()
  file(STRINGS "${LINKERS}" lines)
  foreach(line ${lines})
    string(REPLACE "|" ";" fields "${line}")
    list(LENGTH fields count)
    if(NOT count EQUAL 3)
      continue()
    endif()
    list(GET fields 0 target)
    list(GET fields 1 folder)
    list(GET fields 2 library)
    math(EXPR linkers "${linkers} + 1")
    if(NOT folder MATCHES "^engine/platform(/|$)")
      message("target ${target} (${folder}) links SDL through ${library}: SDL belongs to engine/platform")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endif()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} SDL include(s) or link(s) outside engine/platform")
endif()
message("SDL confined: none of ${files} files outside engine/platform includes an SDL header")
if(LINKERS)
  message("SDL confined: the ${linkers} link(s) to SDL are all made by engine/platform's targets")
endif()
