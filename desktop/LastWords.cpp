// Depends on: desktop/LastWords, POSIX signals, <sanitizer/common_interface_defs.h> under the sanitizers.
#include "LastWords.h"

#include <csignal>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define MAREVELLE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MAREVELLE_SANITIZED 1
#endif
#endif
#ifdef MAREVELLE_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace marevelle::desktop {

namespace {

std::function<void()>& words() {
    // Made on first use, which is the constructor's assignment, so it exists before a handler can
    // ask for it.
    static std::function<void()> instance;
    return instance;
}
volatile std::sig_atomic_t spoken = 0;

void speak() {
    if (spoken || !words()) return;
    // Set before the words run, so that a fault inside them, or a sanitizer's callback after an
    // abort, does not start them again.
    spoken = 1;
    words()();
}

void onFatalSignal(int number) {
    speak();
    // The default action goes back first; otherwise the raised signal would land in this handler
    // again instead of ending the process.
    std::signal(number, SIG_DFL);
    std::raise(number);
}

#ifdef MAREVELLE_SANITIZED
constexpr int kSignals[] = {SIGABRT};  // the sanitizers keep the faults and report them
#else
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
#endif

}  // namespace

LastWords::LastWords(std::function<void()> lastWords) {
    // The words are in place before the first handler is installed.
    words() = std::move(lastWords);
    spoken = 0;
    for (const int number : kSignals) std::signal(number, onFatalSignal);
#ifdef MAREVELLE_SANITIZED
    __sanitizer_set_death_callback(&speak);
#endif
}

LastWords::~LastWords() {
    // The reverse of the constructor: handlers go first, then the words they would call.
    for (const int number : kSignals) std::signal(number, SIG_DFL);
#ifdef MAREVELLE_SANITIZED
    __sanitizer_set_death_callback(nullptr);
#endif
    words() = nullptr;
}

}  // namespace marevelle::desktop
