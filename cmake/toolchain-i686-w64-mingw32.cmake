# Cross-compiling for Windows with mingw-w64: the shipped build, whose floor is Windows XP SP3.
# The win32-thread-model compilers: the posix model links winpthreads into every program, and
# winpthreads imports functions that XP lacks (GetTickCount64). This model has no std::thread or
# std::mutex; nothing shipped needs them (the tests, which do, run in the win64 build).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR X86)
set(TOOLCHAIN_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER   ${TOOLCHAIN_PREFIX}-gcc-win32)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-win32)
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
