# The browser build (configured through emcmake): the libraries come from tools/web/deps.sh, built
# from Debian's sources into TD_WEB_DEPS, under the same target names the desktop build finds.
# The pictures and sounds are made by a desktop build's tools (TD_ASSETS_FROM).

set(TD_WEB_DEPS ${CMAKE_SOURCE_DIR}/build/web/deps/prefix CACHE PATH "Libraries built for WebAssembly")
if(NOT TD_ASSETS_FROM)
  message(FATAL_ERROR "the web build packs a desktop build's assets: give -DTD_ASSETS_FROM=DIR")
endif()

function(td_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  set(files)
  foreach(lib ${ARGN})
    if(NOT EXISTS ${TD_WEB_DEPS}/lib/${lib})
      message(FATAL_ERROR "${TD_WEB_DEPS}/lib/${lib} is missing: run tools/web/deps.sh")
    endif()
    list(APPEND files ${TD_WEB_DEPS}/lib/${lib})
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                                             "${TD_WEB_DEPS}/include;${TD_WEB_DEPS}/include/SDL2"
                                             INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

# Static archives: the ones that use another come first.
td_web_library(PkgConfig::SDL2 libSDL2_mixer.a libSDL2_image.a libSDL2.a)
td_web_library(PNG::PNG libpng16.a)
td_web_library(ZLIB::ZLIB libz.a)
td_web_library(SQLite::SQLite3 libsqlite3.a)
td_web_library(PkgConfig::TINYXML2 libtinyxml2.a)
# No threads in the browser build: its jobs run on the main thread.
add_library(Threads::Threads INTERFACE IMPORTED)

set(TD_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(TD_WEB_SHELL ${CMAKE_SOURCE_DIR}/web/shell.html)
set(TD_WEB_PRE ${CMAKE_SOURCE_DIR}/engine/src/web/WebStorage.pre.js ${CMAKE_SOURCE_DIR}/engine/src/web/WebRenderer.pre.js)

# The game's files in two parts, packed again when the assets change: what the first screen needs
# (its loader linked into the script, loaded before the game starts), the rest fetched after.
set(TD_WEB_FIRST_LIST ${CMAKE_SOURCE_DIR}/tools/web/first-screen.txt)
set(TD_WEB_DATA ${TD_WEB_SITE}/first.data ${TD_WEB_SITE}/rest.data ${TD_WEB_SITE}/rest.js)
set(TD_WEB_DATA_JS ${CMAKE_BINARY_DIR}/pack/first.js)
file(GLOB_RECURSE TD_WEB_ASSET_FILES CONFIGURE_DEPENDS ${TD_ASSETS_FROM}/*)
add_custom_command(OUTPUT ${TD_WEB_DATA} ${TD_WEB_DATA_JS}
                   COMMAND ${CMAKE_COMMAND} -E env EMSCRIPTEN_ROOT=${EMSCRIPTEN_ROOT_PATH}
                           python3 ${CMAKE_SOURCE_DIR}/tools/web/pack.py ${TD_ASSETS_FROM} ${TD_WEB_FIRST_LIST}
                           ${TD_WEB_SITE} ${TD_WEB_DATA_JS}
                   DEPENDS ${TD_WEB_ASSET_FILES} ${TD_WEB_FIRST_LIST} ${CMAKE_SOURCE_DIR}/tools/web/pack.py
                   COMMENT "Packing the assets for the browser")
add_custom_target(web_data DEPENDS ${TD_WEB_DATA} ${TD_WEB_DATA_JS})

# The site: index.html from the page's shell, the game's script and wasm, its data, the page's
# own scripts. Jobs run on the main thread; memory grows as a battle needs it.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

function(td_web_site target)
  add_dependencies(${target} web_data)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                                             RUNTIME_OUTPUT_DIRECTORY ${TD_WEB_SITE})
  set(flags -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB -sFORCE_FILESYSTEM=1
      -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sMINIFY_HTML=0 -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
      "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
      # SDL's audio and timers call these from its own JavaScript (in a file: "$" and the build tools).
      -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json
      "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString','FS','addRunDependency','removeRunDependency']"
      "SHELL:--pre-js ${TD_WEB_DATA_JS}")
  foreach(pre ${TD_WEB_PRE})
    list(APPEND flags "SHELL:--pre-js ${pre}")
  endforeach()
  if(EXISTS ${TD_WEB_SHELL})
    list(APPEND flags "SHELL:--shell-file ${TD_WEB_SHELL}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${TD_WEB_SHELL})
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${TD_WEB_PRE} ${TD_WEB_DATA_JS})
  target_link_options(${target} PRIVATE ${flags})
  # The page's own scripts beside it, copied again whenever they change.
  file(GLOB page_scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.js)
  set(copies)
  foreach(script ${page_scripts})
    get_filename_component(name ${script} NAME)
    add_custom_command(OUTPUT ${TD_WEB_SITE}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${script} ${TD_WEB_SITE}/${name}
                       DEPENDS ${script})
    list(APPEND copies ${TD_WEB_SITE}/${name})
  endforeach()
  add_custom_target(web_page_scripts ALL DEPENDS ${copies})
  add_dependencies(${target} web_page_scripts)
endfunction()
