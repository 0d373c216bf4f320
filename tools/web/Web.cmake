# The browser build: the same folders, linked against the libraries tools/web/deps.sh builds for the
# toolchain (ZOLVANI_WEB_DEPS, their prefix), with the assets packed beside the module.
# Imported under the names the desktop build's lines use, so that those lines stay as they are.
if(NOT ZOLVANI_WEB_DEPS OR NOT EXISTS "${ZOLVANI_WEB_DEPS}/.complete")
  message(FATAL_ERROR "the browser build needs -DZOLVANI_WEB_DEPS=PREFIX from tools/web/deps.sh (scripts/web)")
endif()
set(ZOLVANI_TESTS OFF CACHE BOOL "" FORCE)
set(ZOLVANI_BENCH OFF CACHE BOOL "" FORCE)
set(ZOLVANI_RENDER_AUDIO OFF CACHE BOOL "" FORCE)
# The music is rendered by a desktop build (its zolvani_audio target); its assets/ folder is packed.
set(ZOLVANI_WEB_AUDIO "" CACHE PATH "Rendered audio (a desktop build's assets/audio)")

set(deps "${ZOLVANI_WEB_DEPS}")
function(zolvani_web_lib name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs "${deps}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${deps}/include;${deps}/include/SDL2")
endfunction()
zolvani_web_lib(SDL2::SDL2 SDL2)
zolvani_web_lib(PkgConfig::SDL2_TTF SDL2_ttf harfbuzz freetype)
zolvani_web_lib(PkgConfig::SDL2_IMAGE SDL2_image)
zolvani_web_lib(PkgConfig::SQLITE3 sqlite3)
zolvani_web_lib(PkgConfig::VORBISFILE vorbisfile vorbis ogg)
# Fonts come by path from the packed assets, and there are no threads.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)
# Lines break by the page's own rules (src/platform/web/BrowserLineBreaker.cpp), not ICU's.
add_library(PkgConfig::ICU INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# The code that would start a thread does its work in place instead (std::async would wait for ever).
add_compile_definitions(ZOLVANI_NO_THREADS)
# The JSON library is headers only: Debian's, seen through a folder of its own so that no other host
# header is on the path.
set(json_root "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${json_root}")
file(CREATE_LINK /usr/include/nlohmann "${json_root}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${json_root}")

# This libc++ has coroutines only as <experimental/coroutine>: a header named <coroutine> gives them
# their standard names.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/src/platform/web/compat")
# Its clang finds them under std::experimental all the same, and says that this goes away in LLVM 15.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Size over speed, and also because this clang (14) crashes splitting some of our coroutines at -O2
# and above (-Os and -O1 build them).
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
# Exceptions are caught (a damaged file is reported, not fatal). WebAssembly's own exceptions
# (-fwasm-exceptions) would be faster, but they run every destructor on the way when the frame loop
# is handed to the browser (an unwind through main), and the loop's state lives in those frames.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# In the packed file system.
set(ZOLVANI_ASSETS_DIR "/assets")

# The site: the module (.js, .wasm) and its packed files (.data) in build/web/site/, with the page.
function(zolvani_web_site target)
  set(site "${CMAKE_BINARY_DIR}/site")
  set(pre "${CMAKE_SOURCE_DIR}/src/platform/web/pre.js")
  set(post "${CMAKE_SOURCE_DIR}/src/platform/web/post.js")
  set(fonts /usr/share/fonts/truetype/vlgothic)
  if(NOT IS_DIRECTORY "${ZOLVANI_WEB_AUDIO}")
    message(FATAL_ERROR "ZOLVANI_WEB_AUDIO: no rendered audio at \"${ZOLVANI_WEB_AUDIO}\" (build a desktop zolvani_audio first)")
  endif()
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${site}")
  target_link_options(
    ${target} PRIVATE "SHELL:--pre-js ${pre}" "SHELL:--post-js ${post}" -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sTOTAL_STACK=8388608 -sMODULARIZE=0 -sINVOKE_RUN=1 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','cwrap','UTF8ToString','addRunDependency','removeRunDependency','FS_createPath','FS_createDataFile']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']" -sMINIFY_HTML=0
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/platform/web/library.js"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['zolvani_sdl_needs']"
    # What the game reads at run time; the scores are the music's sources, rendered into audio/.
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets" "SHELL:--exclude-file *.abc"
    "SHELL:--preload-file ${ZOLVANI_WEB_AUDIO}@/assets/audio"
    "SHELL:--preload-file ${fonts}/VL-PGothic-Regular.ttf@/fonts/VL-PGothic-Regular.ttf")
  # A changed asset packs again.
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*" "${ZOLVANI_WEB_AUDIO}/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
                                    "${pre};${post};${CMAKE_SOURCE_DIR}/src/platform/web/library.js;${packed}")
  # The page (its own folder, web/) beside the module, copied again whenever a file of it changes
  # (the module need not be linked again for that), and what it needs to know of the module's files.
  file(GLOB page CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
  set(copied)
  foreach(file IN LISTS page)
    get_filename_component(name "${file}" NAME)
    add_custom_command(
      OUTPUT "${site}/${name}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${site}"
      COMMAND ${CMAKE_COMMAND} -E copy "${file}" "${site}/${name}"
      DEPENDS "${file}"
      VERBATIM)
    list(APPEND copied "${site}/${name}")
  endforeach()
  add_custom_target(${target}_page DEPENDS ${copied})
  add_dependencies(${target} ${target}_page)
  file(WRITE "${site}/site.json"
       "{\"module\": \"zolvani.js\", \"wasm\": \"zolvani.wasm\", \"packages\": [\"zolvani.data\"]}\n")
endfunction()
