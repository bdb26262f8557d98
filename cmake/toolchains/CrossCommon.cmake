# What every toolchain file beside this one shares: Debian's cross compilers and multiarch packages
# (tools/setup --cross installs them). Set MAREVELLE_TRIPLET (the compilers' prefix), MAREVELLE_DEBIAN_ARCH
# and MAREVELLE_PROCESSOR (and MAREVELLE_MULTIARCH when the libraries' folder is named otherwise), then
# include this file.
if(NOT MAREVELLE_MULTIARCH)
  set(MAREVELLE_MULTIARCH ${MAREVELLE_TRIPLET})
endif()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${MAREVELLE_PROCESSOR})
set(CMAKE_C_COMPILER ${MAREVELLE_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${MAREVELLE_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${MAREVELLE_MULTIARCH})

# The target's libraries and headers sit in the multiarch folders of this very system, so the root
# stays "/"; only the target's own folders are searched for libraries and packages, and programs
# (javac, pkg-config) are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${MAREVELLE_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${MAREVELLE_MULTIARCH}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The target's Java VM: the bridge tests and --java-shell open it at run time (nothing links it).
set(MAREVELLE_LIBJVM "/usr/lib/jvm/java-17-openjdk-${MAREVELLE_DEBIAN_ARCH}/lib/server/libjvm.so"
    CACHE FILEPATH "The target's libjvm.so")
