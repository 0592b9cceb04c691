# Copies the asset folder FROM to TO, as the game reads it, and writes TO/index.txt, the list of
# every file in it: an APK's assets and a web build's packed files can be read by name but not
# listed, so the game learns what a folder holds from the index (src/platform/res/AssetIndex.h).
# Files are copied only when they changed; files gone from FROM go from TO too. The fonts the
# languages of FROM/strings/languages.json name are made here, cut down from Debian's Noto fonts to
# the characters their texts use (scripts/subset-fonts.py).
#   cmake -DFROM=assets -DTO=build/assets -P cmake/StageAssets.cmake
cmake_minimum_required(VERSION 3.24)
if(NOT FROM OR NOT TO)
  message(FATAL_ERROR "StageAssets: give -DFROM=<asset folder> -DTO=<staged folder>")
endif()
set(index_name index.txt)

file(GLOB_RECURSE assets LIST_DIRECTORIES false RELATIVE "${FROM}" "${FROM}/*")
list(REMOVE_ITEM assets ${index_name})

# The fonts made from the string table: listed in the index as shipped files, never in FROM.
set(generated)
file(READ "${FROM}/strings/languages.json" languages_json)
string(JSON count ERROR_VARIABLE json_error LENGTH "${languages_json}" languages)
if(json_error)
  message(FATAL_ERROR "StageAssets: ${FROM}/strings/languages.json: ${json_error}")
endif()
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON font ERROR_VARIABLE no_font GET "${languages_json}" languages ${i} font)
  if(NOT no_font AND NOT font IN_LIST generated)
    list(APPEND generated "${font}")
  endif()
endforeach()
if(generated)
  # Debian's own Python, where its python3-fonttools is.
  find_program(python3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
  find_program(python3 NAMES python3)
  get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
  execute_process(COMMAND "${python3}" "${root}/scripts/subset-fonts.py" "${FROM}/strings" "${TO}/fonts"
                  RESULT_VARIABLE subset_failed)
  if(subset_failed)
    message(FATAL_ERROR "StageAssets: the fonts of ${FROM}/strings could not be made (scripts/deps.sh installs what they need)")
  endif()
  list(APPEND assets ${generated})
endif()
list(SORT assets)
foreach(f IN LISTS assets)
  if(f MATCHES "[\n\r\\\\]")
    message(FATAL_ERROR "StageAssets: ${FROM}/${f}: an asset's name cannot hold a line break or a backslash")
  endif()
endforeach()

file(GLOB_RECURSE staged LIST_DIRECTORIES false RELATIVE "${TO}" "${TO}/*")
foreach(f IN LISTS staged)
  if(NOT f IN_LIST assets AND NOT f STREQUAL index_name)
    file(REMOVE "${TO}/${f}")
  endif()
endforeach()

# The first line is the format's mark, AssetIndex::kHeader.
set(index "# Rolled Treats asset index 1\n")
foreach(f IN LISTS assets)
  get_filename_component(folder "${TO}/${f}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  if(NOT f IN_LIST generated)
    file(COPY_FILE "${FROM}/${f}" "${TO}/${f}" ONLY_IF_DIFFERENT)
  endif()
  string(APPEND index "${f}\n")
endforeach()
file(WRITE "${TO}/${index_name}.new" "${index}")
file(COPY_FILE "${TO}/${index_name}.new" "${TO}/${index_name}" ONLY_IF_DIFFERENT)
file(REMOVE "${TO}/${index_name}.new")
