# Cross build for 64-bit Windows with Debian's mingw-w64, linked statically so the programs
# run anywhere, under wine too:
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DPAGERPROG_CORE_ONLY=ON
# The posix thread model is used: GoogleTest needs std::mutex and std::condition_variable,
# which GCC 12's win32 thread model does not have.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PAGERPROG_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PAGERPROG_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PAGERPROG_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PAGERPROG_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PAGERPROG_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
