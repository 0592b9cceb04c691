# The engine's libraries built from pinned source archives: on Android, where no system provides
# them, and with RT_PINNED_DEPS on the desktop, to try the same build there. The versions are
# Debian 12's, which the desktop build links, so a phone runs the same library code as a desktop.
#
# Gives the targets the top-level CMakeLists.txt links: sdl_libs (SDL2, SDL2_image, SDL2_mixer,
# SDL2_ttf), zstd_lib, box2d::box2d and nlohmann_json::nlohmann_json.
#
# Every archive is checked against its SHA-256 before it is unpacked. Two ways to build offline:
#   -DRT_PINNED_ARCHIVES=DIR                     the archives, under the file names below, in DIR
#   -DFETCHCONTENT_SOURCE_DIR_<NAME>=DIR         an unpacked tree for one of them (not checked)
include(FetchContent)

set(RT_PINNED_ARCHIVES "" CACHE PATH "Folder holding the pinned archives under their file names; empty downloads them")
# Where the SDL Java classes that the Android activity builds on are copied; empty copies none.
set(RT_SDL_JAVA_DIR "" CACHE PATH "Folder the SDL Java sources are copied into (set by the Android build)")

# rt_pinned(<name> FILE <archive file name> URL <url> SHA256 <hash> [SOURCE_SUBDIR dir] [PATCH script])
function(rt_pinned name)
  cmake_parse_arguments(ARG "" "FILE;URL;SHA256;SOURCE_SUBDIR;PATCH" "" ${ARGN})
  set(url "${ARG_URL}")
  if(RT_PINNED_ARCHIVES)
    set(url "file://${RT_PINNED_ARCHIVES}/${ARG_FILE}")
  endif()
  set(extra)
  if(ARG_SOURCE_SUBDIR)
    list(APPEND extra SOURCE_SUBDIR "${ARG_SOURCE_SUBDIR}")
  endif()
  if(ARG_PATCH)
    list(APPEND extra PATCH_COMMAND "${CMAKE_COMMAND}" -P "${ARG_PATCH}")
  endif()
  FetchContent_Declare(${name} URL "${url}" URL_HASH SHA256=${ARG_SHA256} DOWNLOAD_NAME "${ARG_FILE}"
                       DOWNLOAD_EXTRACT_TIMESTAMP TRUE ${extra})
endfunction()

# The release archives, as the projects publish them; SDL2_ttf's carries its FreeType and HarfBuzz.
rt_pinned(SDL2 FILE SDL2-2.26.5.tar.gz
  URL https://github.com/libsdl-org/SDL/releases/download/release-2.26.5/SDL2-2.26.5.tar.gz
  SHA256 ad8fea3da1be64c83c45b1d363a6b4ba8fd60f5bde3b23ec73855709ec5eabf7
  PATCH ${CMAKE_CURRENT_LIST_DIR}/SdlLooperPatch.cmake)
rt_pinned(SDL2_image FILE SDL2_image-2.6.3.tar.gz
  URL https://github.com/libsdl-org/SDL_image/releases/download/release-2.6.3/SDL2_image-2.6.3.tar.gz
  SHA256 931c9be5bf1d7c8fae9b7dc157828b7eee874e23c7f24b44ba7eff6b4836312c)
rt_pinned(SDL2_mixer FILE SDL2_mixer-2.6.2.tar.gz
  URL https://github.com/libsdl-org/SDL_mixer/releases/download/release-2.6.2/SDL2_mixer-2.6.2.tar.gz
  SHA256 8cdea810366decba3c33d32b8071bccd1c309b2499a54946d92b48e6922aa371)
rt_pinned(SDL2_ttf FILE SDL2_ttf-2.20.1.tar.gz
  URL https://github.com/libsdl-org/SDL_ttf/releases/download/release-2.20.1/SDL2_ttf-2.20.1.tar.gz
  SHA256 78cdad51f3cc3ada6932b1bb6e914b33798ab970a1e817763f22ddbfd97d0c57)
rt_pinned(box2d FILE box2d-2.4.1.tar.gz
  URL https://github.com/erincatto/box2d/archive/refs/tags/v2.4.1.tar.gz
  SHA256 d6b4650ff897ee1ead27cf77a5933ea197cbeef6705638dd181adc2e816b23c2)
rt_pinned(zstd FILE zstd-1.5.4.tar.gz
  URL https://github.com/facebook/zstd/releases/download/v1.5.4/zstd-1.5.4.tar.gz
  SHA256 0f470992aedad543126d06efab344dc5f3e171893810455787d38347343a4424
  SOURCE_SUBDIR build/cmake)
rt_pinned(nlohmann_json FILE json-3.11.2.tar.gz
  URL https://github.com/nlohmann/json/archive/refs/tags/v3.11.2.tar.gz
  SHA256 d69f9deb6a75e2580465c6c4c5111b89c4dc2fa94e3a85fcd2ffcd9a143d9273)

# zstd's CMake file asks for CMake 2.8.12, older than CMake 4 still accepts.
set(CMAKE_POLICY_VERSION_MINIMUM 3.5)
# Box2D's option() would otherwise clear BUILD_SHARED_LIBS, with a warning.
set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)

# rt_defaults(NAME=VALUE ...): the libraries' own build options, unless the command line sets them.
function(rt_defaults)
  foreach(option ${ARGN})
    string(REGEX MATCH "^([^=]+)=(.*)$" matched "${option}")
    set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}" CACHE STRING "")
  endforeach()
endfunction()

# SDL and its libraries are shared, as SDL's activity loads them by name; the rest goes into the game.
set(BUILD_SHARED_LIBS ON)
rt_defaults(SDL_SHARED=ON SDL_STATIC=OFF SDL_TEST=OFF SDL2_DISABLE_SDL2MAIN=ON)

# PNG through stb_image and SVG through nanosvg, both inside SDL2_image, are all the game loads;
# photos are written as PNG with its built-in miniz. Other formats stay out of what a file can reach.
rt_defaults(SDL2IMAGE_VENDORED=OFF SDL2IMAGE_BACKEND_STB=ON SDL2IMAGE_SAMPLES=OFF SDL2IMAGE_INSTALL=OFF)
foreach(format AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV)
  rt_defaults(SDL2IMAGE_${format}=OFF)
endforeach()

# Every sound is synthesised and played as raw samples: no decoder is needed.
rt_defaults(SDL2MIXER_VENDORED=OFF SDL2MIXER_SAMPLES=OFF SDL2MIXER_INSTALL=OFF SDL2MIXER_VORBIS=)
foreach(format CMD FLAC MOD MP3 MIDI OPUS)
  rt_defaults(SDL2MIXER_${format}=OFF)
endforeach()

# SDL2_ttf with the FreeType and HarfBuzz its release archive carries.
rt_defaults(SDL2TTF_VENDORED=ON SDL2TTF_HARFBUZZ=ON SDL2TTF_SAMPLES=OFF SDL2TTF_INSTALL=OFF)

FetchContent_MakeAvailable(SDL2 SDL2_image SDL2_mixer SDL2_ttf)
# HarfBuzz 2.9.1 turns some warnings into errors for its own developers; clang 16 and later (the
# NDK's included) widened one of them, -Wcast-function-type, to casts that HarfBuzz makes.
if(TARGET harfbuzz)
  target_compile_definitions(harfbuzz PRIVATE HB_NO_PRAGMA_GCC_DIAGNOSTIC_ERROR)
endif()

set(BUILD_SHARED_LIBS OFF)
rt_defaults(BOX2D_BUILD_UNIT_TESTS=OFF BOX2D_BUILD_TESTBED=OFF JSON_BuildTests=OFF
            ZSTD_BUILD_PROGRAMS=OFF ZSTD_BUILD_TESTS=OFF ZSTD_BUILD_SHARED=OFF ZSTD_BUILD_STATIC=ON)
FetchContent_MakeAvailable(box2d zstd nlohmann_json)

if(NOT TARGET box2d::box2d)
  add_library(box2d::box2d ALIAS box2d)
endif()
add_library(sdl_libs INTERFACE)
target_link_libraries(sdl_libs INTERFACE SDL2::SDL2 SDL2_image::SDL2_image SDL2_mixer::SDL2_mixer SDL2_ttf::SDL2_ttf)
# zstd's own CMake file gives its headers to its own folder only.
add_library(zstd_lib INTERFACE)
target_link_libraries(zstd_lib INTERFACE libzstd_static)
target_include_directories(zstd_lib INTERFACE "${zstd_SOURCE_DIR}/lib")

# SDL's Java classes come from the same SDL source as its native library, so both always match.
if(RT_SDL_JAVA_DIR)
  set(java_from "${sdl2_SOURCE_DIR}/android-project/app/src/main/java/org/libsdl/app")
  file(GLOB java_sources RELATIVE "${java_from}" "${java_from}/*.java")
  if(NOT java_sources)
    message(FATAL_ERROR "No SDL Java sources in ${java_from}")
  endif()
  set(java_copies)
  foreach(java ${java_sources})
    set(to "${RT_SDL_JAVA_DIR}/org/libsdl/app/${java}")
    add_custom_command(OUTPUT "${to}" COMMAND "${CMAKE_COMMAND}" -E copy "${java_from}/${java}" "${to}"
                       DEPENDS "${java_from}/${java}" VERBATIM)
    list(APPEND java_copies "${to}")
  endforeach()
  add_custom_target(sdl_java DEPENDS ${java_copies})
endif()
