# assets.names: every asset-looking file name quoted in the game's C++ sources (string literals
# ending in .png .mp3 .json .atlas .plist .ttf) is a file of the app package. Names built with
# "%d" are expanded over the indices the game uses, listed below. Run with
#   cmake -DASSETS_DIR=<assets> -DCLASSES_DIR=<Classes> -P check_names.cmake
include("${CMAKE_CURRENT_LIST_DIR}/assets_common.cmake")

# Files the game writes itself rather than ships.
set(written_by_game "Image_Save.png")

# "%d" names and the indices the game fills in.
function(indexed pattern first last)
  string(MD5 key "${pattern}")
  set(range_${key} "${first};${last}" PARENT_SCOPE)
endfunction()
indexed("hospital_view_read_light_%d.png" 1 2)    # ambulance roof light frames
indexed("Main_Title_%d.png" 13 13)                # the title is always built for language 13
indexed("Language_%d.png" 0 10)                   # language popup buttons
indexed("Setting_%d.png" 1 5)                     # settings panel items
indexed("Birth_Care_main_syringe0%d.png" 1 4)     # syringe filling frames

if(NOT IS_DIRECTORY "${CLASSES_DIR}")
  message(STATUS "No game sources yet (${CLASSES_DIR} does not exist): nothing to check.")
  return()
endif()
file(GLOB_RECURSE sources LIST_DIRECTORIES false
     "${CLASSES_DIR}/*.cpp" "${CLASSES_DIR}/*.cc" "${CLASSES_DIR}/*.cxx"
     "${CLASSES_DIR}/*.h" "${CLASSES_DIR}/*.hpp" "${CLASSES_DIR}/*.inl")
list(SORT sources)
if(NOT sources)
  message(STATUS "No game sources yet under ${CLASSES_DIR}: nothing to check.")
  return()
endif()

set(checked 0)
set(seen "")
set(reported "")
foreach(source IN LISTS sources)
  file(READ "${source}" text)
  file(RELATIVE_PATH where "${CLASSES_DIR}" "${source}")
  # Escaped quotes and backslashes, quote characters and list separators must not end or split
  # a literal: mask them before looking for literals.
  string(REPLACE "\\\\" "<bs>" text "${text}")
  string(REPLACE "\\\"" "<q>" text "${text}")
  string(REPLACE "'\"'" "<qc>" text "${text}")
  string(REPLACE ";" "<sc>" text "${text}")
  string(REGEX MATCHALL "\"[^\"\n]*\\.(png|mp3|json|atlas|plist|ttf)\"" literals "${text}")
  foreach(literal IN LISTS literals)
    string(REGEX REPLACE "^\"(.*)\"$" "\\1" name "${literal}")
    string(REPLACE "<bs>" "\\" name "${name}")
    string(REPLACE "<q>" "\"" name "${name}")
    string(REPLACE "<qc>" "'\"'" name "${name}")
    string(REPLACE "<sc>" ";" name "${name}")
    if(name MATCHES "^\\.")
      message(STATUS "${where}: \"${name}\" is only an ending, not a file name; skipped")
      continue()
    endif()
    if(name IN_LIST written_by_game)
      continue()
    endif()
    set(names "")
    if(name MATCHES "%")
      string(MD5 key "${name}")
      if(NOT DEFINED range_${key})
        assets_problem("${where}: no index range for \"${name}\" (list it in check_names.cmake)")
        continue()
      endif()
      list(GET range_${key} 0 first)
      list(GET range_${key} 1 last)
      foreach(i RANGE ${first} ${last})
        string(REPLACE "%d" "${i}" expanded "${name}")
        list(APPEND names "${expanded}")
      endforeach()
    else()
      list(APPEND names "${name}")
    endif()
    foreach(file IN LISTS names)
      if(NOT file IN_LIST seen)
        list(APPEND seen "${file}")
        math(EXPR checked "${checked} + 1")
      endif()
      if(NOT EXISTS "${ASSETS_DIR}/${file}" AND NOT "${where}|${file}" IN_LIST reported)
        list(APPEND reported "${where}|${file}")
        assets_problem("${where}: \"${file}\" is not in the app package")
      endif()
    endforeach()
  endforeach()
endforeach()

list(LENGTH sources n_sources)
assets_report("the file names of the game's sources")
message(STATUS "${checked} asset names in ${n_sources} source files: all present.")
