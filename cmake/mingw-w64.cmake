# Cross-compiles Plimo for 64-bit Windows with Debian's mingw-w64 (the POSIX
# thread flavour). PLIMO_WINDOWS_PREFIX lists the folders holding the toolkit and
# GoogleTest built for Windows (scripts/build-windows passes them); the compiler
# and linker settings every Windows build needs live here and nowhere else.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PLIMO_MINGW_HOST x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${PLIMO_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PLIMO_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${PLIMO_MINGW_HOST}-windres)

# try_compile projects see only the cache, so pass the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PLIMO_WINDOWS_PREFIX)

# Libraries and headers come from the mingw-w64 tree and our prefix only, never
# from the host; programs (pkg-config, convert) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${PLIMO_MINGW_HOST} ${PLIMO_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The toolkit's pkg-config file, written by scripts/build-fox-windows.
set(pc_dirs "")
foreach(prefix IN LISTS PLIMO_WINDOWS_PREFIX)
  list(APPEND pc_dirs ${prefix}/lib/pkgconfig)
endforeach()
string(JOIN ":" pc_dirs ${pc_dirs})
set(ENV{PKG_CONFIG_LIBDIR} "${pc_dirs}")
set(ENV{PKG_CONFIG_PATH} "")

# The toolkit's headers test WIN32, which the compiler defines only in its GNU
# dialects; defined here, any -std works.
set(CMAKE_CXX_FLAGS_INIT "-DWIN32")
# One self-contained .exe: the C and C++ runtimes and winpthread linked in, so
# it needs only what Windows itself ships.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
