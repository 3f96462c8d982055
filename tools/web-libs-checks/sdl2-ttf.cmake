# emcc (Emscripten gcc/clang-like replacement + linker emulating GNU ld) 3.1.6 ()
# The feature checks of sdl2-ttf's configure as this emcc answered them (tools/web-libs --record-checks).
set(LIBC_IS_GLIBC "" CACHE INTERNAL "")
