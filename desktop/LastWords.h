// A crash's last words: while one of these lives, a fatal signal (segmentation fault, bus error,
// arithmetic fault, illegal instruction, abort) or a sanitizer's report first runs the words once, then
// the process dies as it would have. Best effort: after a crash the heap may be damaged. Under the
// sanitizers their own handlers keep the faults (so the report is printed) and run the words on dying.
// Depends on: POSIX signals, the sanitizers' interface when built with them.
#pragma once

#include <functional>

namespace marevelle::desktop {

class LastWords {
public:
    explicit LastWords(std::function<void()> words);
    ~LastWords();
    LastWords(const LastWords&) = delete;
    LastWords& operator=(const LastWords&) = delete;
};

}  // namespace marevelle::desktop
