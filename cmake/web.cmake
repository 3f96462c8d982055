# The game for the browser: the same engine layer, game and SDL2 backend, compiled to
# WebAssembly with emcmake against the libraries that tools/web-libs built, with the
# browser's services (src/platform/browser/) in place of the desktop's files, SQLite and
# libcurl. No tests, benchmarks or tools here: they run natively. The preset compiles with
# -O2, and WebAssembly's SIMD instructions are allowed (-msimd128), which the compiler puts
# to use in loops: the page races its frames a fifth quicker so, for 11 KB more with gzip;
# -O3 would be about as quick again, for 40 KB more than -O2, past the download's budget.
# SIMD asks a little more of the browser than the WebAssembly exceptions below do: Chrome
# and Firefox of 2021, Safari 16.4.
#
# The output is a folder to serve as it stands (STARHOP_WEB_OUTPUT, default build/web/):
# our own page, its web app manifest, icons and service worker, starhop.js and starhop.wasm,
# starhop.data with the assets and the Latin font, the music, the sounds and the pictures
# that the first frame does not need, which the page fetches after it, and the CJK font, which it fetches only for a language that needs it. Both
# fonts are cut down to the characters of the game's texts (cmake/web-fonts.py), and the
# folder is stamped with its build (cmake/web-stamp.py) for the loading screen and the
# service worker.

set(STARHOP_WEB_LIBS "${CMAKE_SOURCE_DIR}/build/web-libs" CACHE PATH
    "The libraries built by tools/web-libs")
set(STARHOP_WEB_OUTPUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "The folder to serve")
set(STARHOP_LATIN_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH
    "The font shipped with the page (fonts-dejavu-core)")
set(STARHOP_CJK_FONT "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf" CACHE FILEPATH
    "The font fetched for Chinese, Japanese and Korean (fonts-droid-fallback)")

list(PREPEND CMAKE_PREFIX_PATH "${STARHOP_WEB_LIBS}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${STARHOP_WEB_LIBS}")
find_package(SDL2 REQUIRED CONFIG)
# SDL2_image reads PNG and JPEG with the decoders it carries, yet its package file asks for
# libpng's and libjpeg's packages all the same: stand-ins with nothing in them answer it.
foreach(unused JPEG::JPEG PNG::PNG)
    add_library(${unused} INTERFACE IMPORTED)
endforeach()
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)

# Scene errors and the runner's refusals are exceptions: catching them must work here too.
# WebAssembly's own exceptions, not emscripten's JavaScript ones, which send every call that
# may throw through a JavaScript trampoline; setjmp (freetype's, tools/web-libs) goes the
# same way, as the two cannot be mixed.
add_compile_options(-fwasm-exceptions -sSUPPORT_LONGJMP=wasm)
add_link_options(-fwasm-exceptions -sSUPPORT_LONGJMP=wasm)
# cmake/web-include names the experimental coroutines of this libc++ in std; the compiler
# warns of their experimental name on every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_compile_options(-msimd128)
add_link_options(-msimd128)

# nlohmann-json and the developer log's spdlog and fmt are header-only; tools/web-libs copies
# them into its prefix so that the host's /usr/include, with the native libraries' headers,
# stays out of this build.
add_library(starhop_web_headers INTERFACE)
target_include_directories(starhop_web_headers SYSTEM INTERFACE "${STARHOP_WEB_LIBS}/include"
    "${CMAKE_SOURCE_DIR}/cmake/web-include")
target_compile_definitions(starhop_web_headers INTERFACE FMT_HEADER_ONLY)

set(STARHOP_COMMON_HEADERS <nlohmann/json.hpp> <functional> <map> <memory> <optional> <string>
    <vector>)

# The browser's backend (local storage, fetch, the page's device) in place of the desktop's.
file(GLOB BROWSER_SOURCES CONFIGURE_DEPENDS src/platform/browser/*.cpp)
add_library(starhop_platform STATIC ${PLATFORM_SOURCES} ${BROWSER_SOURCES})
target_include_directories(starhop_platform PUBLIC src)
target_link_libraries(starhop_platform PUBLIC starhop_web_headers)
target_compile_definitions(starhop_platform PUBLIC STARHOP_ASSETS_DIR="/assets")
target_precompile_headers(starhop_platform PRIVATE ${STARHOP_COMMON_HEADERS})

list(TRANSFORM STARHOP_GAME_FOLDERS REPLACE "(.+)" "src/\\1/*.cpp" OUTPUT_VARIABLE GAME_GLOBS)
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${GAME_GLOBS})
add_library(starhop_game STATIC ${GAME_SOURCES})
target_link_libraries(starhop_game PUBLIC starhop_platform)
target_precompile_headers(starhop_game PRIVATE ${STARHOP_COMMON_HEADERS})

add_library(starhop_sdl STATIC ${SDL_SOURCES})
target_link_libraries(starhop_sdl PUBLIC starhop_platform
    PRIVATE SDL2::SDL2-static SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static
            SDL2_mixer::SDL2_mixer-static)

add_executable(starhop ${APP_SOURCES} ${STARHOP_APP_BROWSER})
target_link_libraries(starhop PRIVATE starhop_game starhop_sdl
    SDL2::SDL2-static SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static
    SDL2_mixer::SDL2_mixer-static)
target_precompile_headers(starhop PRIVATE ${STARHOP_COMMON_HEADERS})

# The fonts cut down to the characters of the game's texts: every text file of the assets and
# the privacy window's built-in labels.
set(STARHOP_FONTS "${CMAKE_BINARY_DIR}/fonts")
file(GLOB_RECURSE STARHOP_TEXT_FILES CONFIGURE_DEPENDS assets/*.json assets/*.txt)
set(STARHOP_BUILTIN_TEXTS "${CMAKE_SOURCE_DIR}/src/privacy/privacy_policy_localizator.cpp")
add_custom_command(
    OUTPUT "${STARHOP_FONTS}/latin.ttf" "${STARHOP_FONTS}/cjk.ttf"
    COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/cmake/web-fonts.py"
            --assets "${CMAKE_SOURCE_DIR}/assets" --builtin ${STARHOP_BUILTIN_TEXTS}
            --latin "${STARHOP_LATIN_FONT}" --cjk "${STARHOP_CJK_FONT}" --out "${STARHOP_FONTS}"
    DEPENDS "${CMAKE_SOURCE_DIR}/cmake/web-fonts.py" ${STARHOP_TEXT_FILES}
            ${STARHOP_BUILTIN_TEXTS} "${STARHOP_LATIN_FONT}" "${STARHOP_CJK_FONT}"
    VERBATIM)
add_custom_target(starhop_fonts DEPENDS "${STARHOP_FONTS}/latin.ttf" "${STARHOP_FONTS}/cjk.ttf")
add_dependencies(starhop starhop_fonts)

# The sounds come after the first frame (the game starts silent), and so do the pictures
# that the first frame does not need: the
# shop's, the skins the player does not wear from the start, the racers', the bursts, the
# marks, the lesson's and the win window's. The page fetches every file of the folder's
# assets/ after the first frame, and the window draws an awaited picture once it is here.
set(STARHOP_LATER_ART_GLOBS skin* shopCell* enemy* explosion* mark* star* tap* winRays lock
    chosenMark timerRing spark glow logo racer*)
list(TRANSFORM STARHOP_LATER_ART_GLOBS REPLACE "(.+)" "assets/art/\\1.png")
file(GLOB STARHOP_LATER_ART CONFIGURE_DEPENDS ${STARHOP_LATER_ART_GLOBS})
list(FILTER STARHOP_LATER_ART EXCLUDE REGEX "/racerPlayer\\.png$")
# The assets without the drawings' sources and notes, the sounds and those pictures; the
# Latin font where the desktop backend looks for it.
set(STARHOP_PRELOAD
    "--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "--exclude-file *.svg" "--exclude-file *.md" "--exclude-file */assets/sounds/*.ogg")
foreach(picture IN LISTS STARHOP_LATER_ART)
    get_filename_component(name "${picture}" NAME)
    list(APPEND STARHOP_PRELOAD "--exclude-file */assets/art/${name}")
endforeach()
list(APPEND STARHOP_PRELOAD "--preload-file ${STARHOP_FONTS}/latin.ttf@${STARHOP_LATIN_FONT}")
list(JOIN STARHOP_PRELOAD " " STARHOP_PRELOAD)
set_target_properties(starhop PROPERTIES
    SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${STARHOP_WEB_OUTPUT}"
    LINK_FLAGS "${STARHOP_PRELOAD}")
target_link_options(starhop PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFETCH=1 -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=[callMain,FS,ccall]" -sMIN_WEBGL_VERSION=1
    # SDL's renderer draws with WebGL 1's core alone. By default every extension that the
    # browser offers is switched on as the context is made, one call after another that
    # waits on the browser's GPU process: 10 to 20 ms before the first frame.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    # SDL2's audio and timers call helpers of emscripten's JavaScript library that nothing
    # else pulls in; their names start with "$", so they come from a file, past the shell.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web-library-functions.txt"
)
file(GLOB_RECURSE STARHOP_ASSET_FILES CONFIGURE_DEPENDS assets/*)
set_property(TARGET starhop APPEND PROPERTY LINK_DEPENDS ${STARHOP_ASSET_FILES}
    "${STARHOP_FONTS}/latin.ttf")

# The page, the music and the CJK font beside the program, then the build's stamp. It runs
# at every build: hashing the folder takes a moment.
file(GLOB_RECURSE STARHOP_PAGE_FILES CONFIGURE_DEPENDS LIST_DIRECTORIES false
    RELATIVE "${CMAKE_SOURCE_DIR}/src/platform/browser/page" src/platform/browser/page/*)
file(GLOB STARHOP_SOUNDS CONFIGURE_DEPENDS assets/sounds/*.ogg)
set(STARHOP_COPY_PAGE)
foreach(file IN LISTS STARHOP_PAGE_FILES)
    list(APPEND STARHOP_COPY_PAGE COMMAND ${CMAKE_COMMAND} -E copy_if_different
        "${CMAKE_SOURCE_DIR}/src/platform/browser/page/${file}" "${STARHOP_WEB_OUTPUT}/${file}")
endforeach()
add_custom_target(starhop_page ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory "${STARHOP_WEB_OUTPUT}/fonts"
            "${STARHOP_WEB_OUTPUT}/icons" "${STARHOP_WEB_OUTPUT}/assets/sounds"
            "${STARHOP_WEB_OUTPUT}/assets/art"
    ${STARHOP_COPY_PAGE}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${STARHOP_SOUNDS}
            "${STARHOP_WEB_OUTPUT}/assets/sounds"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${STARHOP_LATER_ART}
            "${STARHOP_WEB_OUTPUT}/assets/art"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${STARHOP_FONTS}/cjk.ttf"
            "${STARHOP_WEB_OUTPUT}/fonts/cjk.ttf"
    COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/cmake/web-stamp.py" "${STARHOP_WEB_OUTPUT}"
    VERBATIM)
add_dependencies(starhop_page starhop starhop_fonts)
