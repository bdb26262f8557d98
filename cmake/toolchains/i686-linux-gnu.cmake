# 32-bit x86, built with Debian's i686 cross gcc: runs natively here, threads and all, and has the
# 32-bit long, size_t, time and file offsets of armeabi-v7a.
set(MAREVELLE_TRIPLET i686-linux-gnu)
set(MAREVELLE_DEBIAN_ARCH i386)
set(MAREVELLE_MULTIARCH i386-linux-gnu)
set(MAREVELLE_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/CrossCommon.cmake)
# SSE arithmetic as on Android's x86 (its ABI requires SSSE3): the x87 unit's wider registers round
# differently, so the same seed would not play the same game as on a phone.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
