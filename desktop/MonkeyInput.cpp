// Depends on: desktop/MonkeyInput, store (the store and its file format), files.
#include "MonkeyInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/context/Context.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreFile.h"
#include "engine/store/StorePlist.h"

namespace marevelle::desktop {

using namespace engine;

namespace {

// Out of 1000, per frame with nothing under way: what the monkey starts.
constexpr int kTap = 140, kDrag = 40, kRub = 8, kBurst = 25, kBack = 2, kOtherKey = 4, kBackground = 2,
              kShell = 6;

// These sit around the edges of number parsing: 2147483647 is the largest 32-bit int, -2147483649
// is one below the smallest, and "12abc" only begins as a number. "\xff\xfe" is not valid UTF-8.
constexpr const char* kTexts[] = {
    "89",  "99", "0", "-1",  "100",   "2147483647", "-2147483649",       "1e9",
    "nan", "",   " ", "abc", "12abc", "\xff\xfe",   "\xc3\xa9t\xc3\xa9", "999999999999999"};

}  // namespace

Monkey::Monkey(uint64_t seed, Size frameSize, std::vector<ShellCall> shellCalls)
    : random_(seed), frame_(frameSize), shellCalls_(std::move(shellCalls)) {}

// A draw of 0 gives -2% of a side and a draw of 1 gives 102%, so a width of 1000 spans -20 to
// 1020. Braces evaluate left to right, which fixes that x draws before y; the stream for a seed
// depends on that order.
Vec2 Monkey::randomPoint() {
    // A few points just outside the screen too: fingers slide off the edge.
    return {(random_.nextFloat() * 1.04f - 0.02f) * frame_.width,
            (random_.nextFloat() * 1.04f - 0.02f) * frame_.height};
}

// Each axis is shifted on its own, so results fill a square around the point, not a circle.
// Nothing is clamped to the frame.
Vec2 Monkey::near(Vec2 point, float radius) {
    return {point.x + random_.nextMinus1To1() * radius, point.y + random_.nextMinus1To1() * radius};
}

std::string Monkey::randomText() {
    // With 16 fixed texts the pick runs from 0 to 19: 0 to 15 take a text from the table, and 16
    // to 19, one in five, build random bytes.
    const uint32_t pick = random_.next() % (std::size(kTexts) + 4);
    if (pick < std::size(kTexts)) return kTexts[pick];
    std::string text;
    const int length = static_cast<int>(random_.next() % 12);
    // Bytes run from 1 to 255, so the text holds no NUL that would end it early as a C string. The
    // bytes need not form valid UTF-8.
    for (int i = 0; i < length; ++i) text += static_cast<char>(1 + random_.next() % 255);
    return text;
}

// Events are created only here, which keeps events_ equal to the number handed out. Callers that
// need more fields fill them in on out.back() afterwards.
void Monkey::add(std::vector<InputEvent>& out, InputKind kind, Vec2 at, KeyCode key) {
    InputEvent event;
    event.kind = kind;
    event.view = at;
    event.key = key;
    out.push_back(std::move(event));
    ++events_;
}

// Begins and ends all its fingers within one call and leaves gesture_ alone, so it can also run in
// the middle of a drag or rub.
void Monkey::burst(std::vector<InputEvent>& out) {
    // Several fingers at once, as one stream of single touches: downs, moves and ups interleaved.
    const int fingers = 2 + static_cast<int>(random_.next() % 4);
    std::vector<Vec2> points;
    for (int i = 0; i < fingers; ++i) {
        points.push_back(randomPoint());
        add(out, InputKind::TouchBegan, points.back());
    }
    // Moves scatter around where a finger came down, not around its last move, so fingers don't
    // wander off. A finger may get no move at all.
    for (int i = 0; i < fingers * 2; ++i)
        add(out, InputKind::TouchMoved, near(points[random_.next() % fingers], 40));
    // Fingers lift in reverse order, the last one down first, and about one in eight is cancelled
    // instead of ended.
    for (int i = fingers; i-- > 0;)
        add(out, random_.next() % 8 == 0 ? InputKind::TouchCancelled : InputKind::TouchEnded, points[i]);
}

void Monkey::startSomething(std::vector<InputEvent>& out) {
    // Each take() subtracts its weight and the first to go below zero wins. A roll of 150 leaves
    // 10 after kTap, then -30 after kDrag, so it starts a drag. The weights add up to 227, so the
    // other 773 rolls reach the last branch. Changing a weight or the order changes the stream of
    // every seed.
    int roll = static_cast<int>(random_.next() % 1000);
    auto take = [&roll](int weight) {
        roll -= weight;
        return roll < 0;
    };
    if (take(kTap)) {
        const Vec2 at = randomPoint();
        add(out, InputKind::TouchBegan, at);
        add(out, InputKind::TouchEnded, near(at, 3));
    } else if (take(kDrag)) {
        gesture_ = Gesture::Drag;
        gestureFrames_ = 5 + static_cast<int>(random_.next() % 40);
        finger_ = randomPoint();
        fingerTarget_ = randomPoint();
        add(out, InputKind::TouchBegan, finger_);
    } else if (take(kRub)) {
        gesture_ = Gesture::Rub;
        gestureFrames_ = 60 + static_cast<int>(random_.next() % 240);
        // For a rub the target stays fixed as the centre, while nextFrame() moves finger_ around
        // it.
        finger_ = fingerTarget_ = randomPoint();
        add(out, InputKind::TouchBegan, finger_);
    } else if (take(kBurst)) {
        burst(out);
    } else if (take(kBack)) {
        add(out, InputKind::KeyPressed, {}, KeyCode::Back);
        add(out, InputKind::KeyReleased, {}, KeyCode::Back);
    } else if (take(kOtherKey)) {
        constexpr KeyCode kKeys[] = {KeyCode::Enter, KeyCode::Space, KeyCode::Menu, KeyCode::Left,
                                     KeyCode::Other};
        const KeyCode key = kKeys[random_.next() % std::size(kKeys)];
        add(out, InputKind::KeyPressed, {}, key);
        if (random_.next() % 4 != 0) add(out, InputKind::KeyReleased, {}, key);  // some keys stay down
    } else if (take(kBackground)) {
        background_ = true;
        backgroundFrames_ = 1 + static_cast<int>(random_.next() % 120);
        add(out, InputKind::Background);
    } else if (take(kShell) && !shellCalls_.empty()) {
        // With no shell calls the condition above fails before this modulo could divide by zero,
        // and the roll falls through to the quiet branch.
        const ShellCall& call = shellCalls_[random_.next() % shellCalls_.size()];
        add(out, InputKind::ShellCallback);
        out.back().name = call.name;
        if (call.text) out.back().argument = randomText();
    } else if (random_.next() % 16 == 0) {
        quietFrames_ = static_cast<int>(random_.next() % 90);  // the child looks at the screen a while
    }
}

// Background comes first, then an open gesture, then quiet frames. Something new starts only when
// none of them holds, so a gesture and the background are never open together.
std::vector<InputEvent> Monkey::nextFrame() {
    std::vector<InputEvent> out;
    if (background_) {
        if (--backgroundFrames_ <= 0) {
            background_ = false;
            add(out, InputKind::Foreground);
        }
        return out;
    }
    if (gesture_ != Gesture::None) {
        if (gesture_ == Gesture::Drag) {
            // Covers a fifth of the remaining way each frame, so the finger slows down as it nears
            // the target: of 100 pixels, 80 remain after one frame and 64 after two.
            finger_ = finger_ + (fingerTarget_ - finger_) * 0.2f;
        } else {
            finger_ = near(fingerTarget_, 30);  // to and fro about one spot
        }
        add(out, InputKind::TouchMoved, finger_);
        if (random_.next() % 50 == 0) burst(out);  // more fingers join in
        // The last frame sends both a move and the end at the same point, so a count of 5 gives
        // five moves.
        if (--gestureFrames_ <= 0) {
            add(out, InputKind::TouchEnded, finger_);
            gesture_ = Gesture::None;
        }
        return out;
    }
    if (quietFrames_ > 0) {
        --quietFrames_;
        return out;
    }
    startSomething(out);
    return out;
}

// The frame counters can keep their old values, since startSomething() sets them anew whenever it
// opens a gesture or the background.
std::vector<InputEvent> Monkey::letGo() {
    std::vector<InputEvent> out;
    if (gesture_ != Gesture::None) add(out, InputKind::TouchEnded, finger_);
    if (background_) add(out, InputKind::Foreground);
    gesture_ = Gesture::None;
    background_ = false;
    quietFrames_ = 0;
    return out;
}

std::optional<std::string> MonkeyWatch::afterFrame(double engineMs, bool inputOn, bool background,
                                                   double seconds) {
    worstFrameMs_ = std::max(worstFrameMs_, engineMs);
    std::optional<std::string> failure;
    char text[160];
    if (engineMs > limits_.slowFrameMs) {
        ++framesOver_;
        std::snprintf(text, sizeof text, "a frame took %.0f ms of engine time (the limit is %.0f ms)",
                      engineMs, limits_.slowFrameMs);
        failure = text;
    }
    // Input coming back on ends the stretch and allows a new report. In the background with input
    // off, the stretch neither grows nor resets.
    if (inputOn) {
        off_ = 0;
        stuckReported_ = false;
    } else if (!background) {
        off_ += seconds;
        longestOff_ = std::max(longestOff_, off_);
        // stuckReported_ limits this to one report for each stretch, however long it lasts.
        if (off_ > limits_.inputOffSeconds && !stuckReported_) {
            stuckReported_ = true;
            ++stuck_;
            std::snprintf(text, sizeof text,
                          "input has been off for %.1f s of game time (the limit is %.0f s)", off_,
                          limits_.inputOffSeconds);
            // A slow frame's message takes precedence, but the stuck period has been counted
            // either way.
            if (!failure) failure = text;
        }
    }
    return failure;
}

std::optional<std::string> storeReadBackFault(Context& context) {
    KeyValueStore& store = context.store();
    if (!store.isPersistent()) return std::nullopt;
    if (store.hasUnflushedChanges() && !store.flush())
        return "the store could not be written to \"" + store.path() + "\"";
    std::string text, error;
    if (readWholeFile(store.path(), text, &error) != ReadOutcome::Read)
        return "the store file \"" + store.path() + "\" cannot be read back: " + error;
    const std::optional<StoreEntries> entries = parseStorePlist(text, &error);
    if (!entries) return "the store file \"" + store.path() + "\" does not parse: " + error;
    // Equal counts, together with each file key being found in the store below, show that neither
    // side has a key the other lacks.
    if (entries->size() != store.size()) return "the store file holds a different number of keys";
    for (const auto& [key, value] : *entries) {
        bool same = store.hasKey(key);
        // The default passed to each getter differs from the expected value, so a getter that
        // falls back to its default does not pass as a match.
        if (const bool* flag = std::get_if<bool>(&value))
            same = same && store.getBoolForKey(key, !*flag) == *flag;
        if (const int* number = std::get_if<int>(&value))
            same = same && store.getIntegerForKey(key, *number + 1) == *number;
        // NaN is unequal to itself, so it needs its own test.
        if (const float* real = std::get_if<float>(&value))
            same = same && (std::isnan(*real) ? std::isnan(store.getFloatForKey(key))
                                              : store.getFloatForKey(key, *real + 1) == *real);
        if (const std::string* string = std::get_if<std::string>(&value))
            same = same && store.getStringForKey(key, *string + "?") == *string;
        if (!same) return "the store file reads back a different value under \"" + key + "\"";
    }
    return std::nullopt;
}

}  // namespace marevelle::desktop
