# emcc (Emscripten gcc/clang-like replacement + linker emulating GNU ld) 3.1.6 ()
# The feature checks of sdl2-image's configure as this emcc answered them (tools/web-libs --record-checks).
