# 64-bit ARM (Android's arm64-v8a), cross-built with Debian's gcc; test programs run under qemu-user.
set(MAREVELLE_TRIPLET aarch64-linux-gnu)
set(MAREVELLE_DEBIAN_ARCH arm64)
set(MAREVELLE_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/CrossCommon.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
