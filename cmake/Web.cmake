# The browser build: emcc through CMake's Emscripten platform, linking the libraries that
# scripts/web_deps.sh built from Debian's source packages into build/web-deps/prefix. The same
# target names as the desktop build's packages, so the layers link alike on both.
set(WEBLINE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "libraries built by scripts/web_deps.sh")
if(NOT EXISTS "${WEBLINE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "web build: no libraries in ${WEBLINE_WEB_DEPS}; run scripts/web_deps.sh (make web does)")
endif()

# Exceptions are caught in the game (malformed files, parse errors); emcc turns them off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Routines hand control from one coroutine to the next (symmetric transfer), which clang compiles
# to guaranteed tail calls: wasm's tail-call feature (chromium 112, firefox 121, safari 18.2).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
add_compile_definitions(FMT_HEADER_ONLY)

function(webline_web_lib name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l IN LISTS ARGN)
    list(APPEND libs "${WEBLINE_WEB_DEPS}/lib/${l}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${WEBLINE_WEB_DEPS}/include"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

webline_web_lib(SDL2::SDL2 libSDL2.a)
target_include_directories(SDL2::SDL2 INTERFACE "${WEBLINE_WEB_DEPS}/include/SDL2")
webline_web_lib(box2d::box2d libbox2d.a)
webline_web_lib(SQLite::SQLite3 libsqlite3.a)
webline_web_lib(PkgConfig::SDL2_TTF libSDL2_ttf.a libfreetype.a)
webline_web_lib(PkgConfig::SDL2_MIXER libSDL2_mixer.a libvorbisfile.a libvorbis.a libogg.a)
# Header-only: Debian's installed headers, copied into the prefix by scripts/web_deps.sh.
webline_web_lib(nlohmann_json::nlohmann_json)
webline_web_lib(fmt::fmt)
# Desktop-only libraries: the browser does these (fetch for curl) or the web build leaves them out.
foreach(t CURL::libcurl PkgConfig::AV PkgConfig::PNG Threads::Threads CLI11::CLI11)
  add_library(${t} INTERFACE IMPORTED GLOBAL)
endforeach()

# Sources with a browser counterpart under a web/ folder; the rest build as they are.
set(WEBLINE_DESKTOP_ONLY "/engine/platform/(WebRequestCurl|Platform)\\.cpp$|/engine/video/VideoPlayer\\.cpp$|/engine/render/PngWriter\\.cpp$")

# The toolchain's clang reports what the desktop's gcc does not: its C++ library has only the
# experimental coroutine names (engine/platform/Coroutine.h maps them), and it checks overload hiding.
# (Given after the warning set: see webline_warnings.)
set(WEBLINE_WEB_QUIET -Wno-deprecated-experimental-coroutine -Wno-overloaded-virtual -Wno-unused-private-field)
