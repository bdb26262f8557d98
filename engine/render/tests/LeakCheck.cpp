// Under AddressSanitizer: runs the leak check when the tests end, while the EGL driver is still loaded.
// At process exit the GL vendor libraries are unloaded first, and the start-up allocations they keep in
// their own globals would then read as leaks of an unknown module; ours are found either way.
// fontconfig's lifelong configuration is not counted.
#include <gtest/gtest.h>

// GCC says so with __SANITIZE_ADDRESS__, clang with __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) && !defined(__SANITIZE_ADDRESS__)
#define __SANITIZE_ADDRESS__ 1
#endif
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

namespace {

class LeakCheckWhileDriversAreLoaded : public ::testing::Environment {
public:
    void TearDown() override { __lsan_do_leak_check(); }
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new LeakCheckWhileDriversAreLoaded);

}  // namespace

// fontconfig keeps its parsed configuration for the life of the process on purpose.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
