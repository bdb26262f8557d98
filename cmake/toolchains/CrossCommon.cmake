# What every toolchain file beside this one shares: Debian's cross compilers and multiarch packages
# (tools/setup --cross installs them). Set MARVELLE_TRIPLET (the compilers' prefix), MARVELLE_DEBIAN_ARCH
# and MARVELLE_PROCESSOR (and MARVELLE_MULTIARCH when the libraries' folder is named otherwise), then
# include this file.
if(NOT MARVELLE_MULTIARCH)
  set(MARVELLE_MULTIARCH ${MARVELLE_TRIPLET})
endif()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${MARVELLE_PROCESSOR})
set(CMAKE_C_COMPILER ${MARVELLE_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${MARVELLE_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${MARVELLE_MULTIARCH})

# The target's libraries and headers sit in the multiarch folders of this very system, so the root
# stays "/"; only the target's own folders are searched for libraries and packages, and programs
# (javac, pkg-config) are the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${MARVELLE_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${MARVELLE_MULTIARCH}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The target's Java VM: the bridge tests and --java-shell open it at run time (nothing links it).
set(MARVELLE_LIBJVM "/usr/lib/jvm/java-17-openjdk-${MARVELLE_DEBIAN_ARCH}/lib/server/libjvm.so"
    CACHE FILEPATH "The target's libjvm.so")
