# 32-bit ARM (Android's armeabi-v7a: ARMv7-A, hard float), cross-built with Debian's gcc; test
# programs run under qemu-user.
set(MAREVELLE_TRIPLET arm-linux-gnueabihf)
set(MAREVELLE_DEBIAN_ARCH armhf)
set(MAREVELLE_PROCESSOR armv7-a)
include(${CMAKE_CURRENT_LIST_DIR}/CrossCommon.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-arm)
