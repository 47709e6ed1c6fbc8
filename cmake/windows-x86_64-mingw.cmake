# Cross-builds the Windows programs with Debian's mingw-w64 compilers (the
# "-posix" ones: the "-win32" ones have no std::thread). Static throughout,
# so an exe imports only KERNEL32, msvcrt and the system DLLs the platform
# layer calls. Programs and tests run under wine, which scripts/
# test-windows.sh sets up.
#
#     cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/windows-x86_64-mingw.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TRH2AVD_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TRH2AVD_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRH2AVD_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TRH2AVD_MINGW}-windres)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Only the cross toolchain's own files: no library or header of the build
# machine may be taken for a Windows one.
set(CMAKE_FIND_ROOT_PATH /usr/${TRH2AVD_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
