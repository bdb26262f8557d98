# Checks that SDL stays inside the platform layer: no C or C++ file of the tree outside engine/platform
# includes an SDL header (SDL.h, SDL_image.h, SDL_ttf.h, SDL2/...). The game, the JNI side, the scene
# graph, the launcher, the tests and the benchmarks all reach SDL through engine/platform's interfaces.
# Build folders (build*), out/ and hidden folders are not looked at, nor this check's own fixture.
# Prints one line per offending file and include; fails when there is any.
#   cmake -DSOURCE_DIR=<tree> -P CheckSdlConfined.cmake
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

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} SDL include(s) outside engine/platform")
endif()
message("SDL confined: none of ${files} files outside engine/platform includes an SDL header")
