# The browser build (emcmake, from web.sh): the libraries come from RT_WEB_LIBS, the prefix
# scripts/web-deps.sh built them into from Debian's sources, under the names the engine links.
set(RT_WEB_LIBS "$ENV{RT_WEB_LIBS}" CACHE PATH "The web libraries' prefix (scripts/web-deps.sh)")
if(NOT EXISTS "${RT_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in '${RT_WEB_LIBS}': run ./web.sh, which builds them")
endif()

# Threads: the sprite rasteriser, the synthesiser and the photo writer keep their workers.
add_compile_options(-pthread -fexceptions)
add_link_options(-pthread -fexceptions)

function(rt_web_import name)
  add_library(${name} INTERFACE IMPORTED)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs "${RT_WEB_LIBS}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                        INTERFACE_INCLUDE_DIRECTORIES "${RT_WEB_LIBS}/include;${RT_WEB_LIBS}/include/SDL2")
endfunction()
# In link order: each library before those it uses.
rt_web_import(sdl_libs SDL2_ttf SDL2_mixer SDL2_image SDL2 freetype png16 z)
rt_web_import(zstd_lib zstd)
rt_web_import(box2d::box2d box2d)
rt_web_import(nlohmann_json::nlohmann_json)  # headers only, copied there from the desktop's package

# The page: index.html from the shell, the game's .js, .wasm and worker, and the staged assets
# (with their index) packed in one .data file that the page downloads (with its progress bar) before the game starts.
function(rt_web_page target)
  set(web "${CMAKE_SOURCE_DIR}/web")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html")
  target_link_options(${target} PRIVATE
    "--shell-file=${web}/shell.html" "--pre-js=${web}/page.js"
    "--preload-file=${RT_ASSETS_DIR}@/assets"
    -lidbfs.js -sMINIFY_HTML=0  # Debian's emscripten fails to run its HTML minifier
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sMAXIMUM_MEMORY=1GB
    # The workers are made before main (a thread asked for later would wait for the browser): four
    # sprite rasterisers, the clip synthesiser and the photo writer.
    -sPTHREAD_POOL_SIZE=6
    -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,ccall]
    "--js-library=${web}/library.js" -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[rt_sdl_audio_needs]
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${web}/shell.html;${web}/page.js;${web}/library.js;${CMAKE_BINARY_DIR}/assets.stamp")
endfunction()
