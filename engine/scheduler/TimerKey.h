// The identity of a timer on its target: a member function or a name.
// Depends on: nothing but the standard library.
#pragma once

#include <cstring>
#include <string>

namespace engine {

class TimerKey {
public:
    template <class T>
    static TimerKey of(void (T::*member)(float)) {
        TimerKey key;
        key.bytes_.assign(1, 'M');
        char raw[sizeof(member)];
        std::memcpy(raw, &member, sizeof(member));
        key.bytes_.append(raw, sizeof(raw));
        return key;
    }
    static TimerKey named(const std::string& name) {
        TimerKey key;
        key.bytes_ = "N" + name;
        return key;
    }
    bool operator==(const TimerKey&) const = default;

private:
    std::string bytes_;
};

}  // namespace engine
