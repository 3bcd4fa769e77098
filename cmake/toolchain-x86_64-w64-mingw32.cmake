# Cross-compiling for Windows with mingw-w64 (posix-thread compilers: GoogleTest needs std::mutex).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${TOOLCHAIN_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER  ${TOOLCHAIN_PREFIX}-windres)

# Static third-party libraries cross-built by scripts/bootstrap.sh.
if(NOT SETUPKIT_DEPS)
  if(DEFINED ENV{DEPS_CACHE})
    set(SETUPKIT_DEPS "$ENV{DEPS_CACHE}/${TOOLCHAIN_PREFIX}")
  else()
    set(SETUPKIT_DEPS "$ENV{HOME}/.cache/setupkit/deps/${TOOLCHAIN_PREFIX}")
  endif()
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX} ${SETUPKIT_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows-side tests run under 64-bit Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh")
