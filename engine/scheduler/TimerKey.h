// The identity of a timer on its target: a member function (with or without the elapsed time) or a name.
// Depends on: nothing but the standard library.
#pragma once

#include <cstring>
#include <string>

namespace engine {

class TimerKey {
public:
    template <class T>
    static TimerKey of(void (T::*member)(float)) {
        return ofMember('M', member);
    }
    template <class T>
    static TimerKey of(void (T::*member)()) {
        return ofMember('V', member);
    }
    static TimerKey named(const std::string& name) {
        TimerKey key;
        key.bytes_ = "N" + name;
        return key;
    }
    bool operator==(const TimerKey&) const = default;

private:
    template <class Member>
    static TimerKey ofMember(char kind, const Member& member) {
        TimerKey key;
        key.bytes_.assign(1, kind);
        char raw[sizeof(member)];
        std::memcpy(raw, &member, sizeof(member));
        key.bytes_.append(raw, sizeof(raw));
        return key;
    }
    std::string bytes_;
};

}  // namespace engine
