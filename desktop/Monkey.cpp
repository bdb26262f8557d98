// Depends on: desktop/Monkey, desktop/Autoplay, the engine (context, trace, events, scene manager).
#include "Monkey.h"

#include <algorithm>
#include <cstdio>

#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/log/TraceKinds.h"

namespace marevelle::desktop {

namespace {

// The Java shell's callbacks (the JNI bridge's native methods); ScaleMyView takes a text.
std::vector<Monkey::ShellCall> shellCalls() {
    return {{"ScaleMyView", true}, {"isAdColonyAdAvailable"}, {"AdColonyVideoShown"}, {"saveShareCallback"}};
}

// Turns per scene at the least, and events per turn at the least: every scene gets several visits.
constexpr uint64_t kRounds = 4;
constexpr uint64_t kSmallestTurn = 200;
// Game time the autoplay may take to reach a scene (the story to the birth care takes about a minute);
// a back key is pressed again every so often while a scene behind is wanted.
constexpr uint64_t kSteerLimitFrames = 400 * 60;
constexpr uint64_t kBackKeyEveryFrames = 300;
// The captured trace is emptied this often while the monkey plays, so that a long run keeps its size.
constexpr size_t kTraceLinesKept = 20000;

}  // namespace

const std::vector<std::string>& MonkeyRun::scenes() {
    static const std::vector<std::string> order = {"Main_Screen", "Phase1_TelephoneView",
                                                   "ivra_hospital_outer", "Phase3_OperationRoomView",
                                                   "Brith_care"};
    return order;
}

MonkeyRun::MonkeyRun(engine::Context& context, Sink sink, uint64_t events, uint64_t seed,
                     engine::Size frameSize)
    : context_(context),
      sink_(std::move(sink)),
      budget_(events),
      turnBudget_(std::max(kSmallestTurn, events / (kRounds * scenes().size()))),
      monkey_(seed, frameSize, shellCalls()) {
    context_.trace().setCapture(true);
    startTurn();
}

void MonkeyRun::readTrace() {
    const auto& lines = context_.trace().lines();
    for (; traceCursor_ < lines.size(); ++traceCursor_) {
        if (lines[traceCursor_].kind() == engine::trace::kSceneReplaced)
            scene_ = std::string(lines[traceCursor_]["scene"]);
    }
}

void MonkeyRun::deliver(const std::vector<engine::InputEvent>& events) {
    for (const engine::InputEvent& event : events) {
        if (loose_) ++eventsIn_[scene_];
        sink_(event);
    }
}

void MonkeyRun::startTurn() {
    loose_ = false;
    steerFrames_ = 0;
    backKeys_ = 0;
    // The autoplay reads the trace from its start: a fresh one over an empty trace sees only what comes.
    readTrace();
    context_.trace().clear();
    traceCursor_ = 0;
    autoplay_.emplace(context_, [this](const engine::InputEvent& event) { sink_(event); });
}

void MonkeyRun::steer() {
    const auto& order = scenes();
    const auto at = std::find(order.begin(), order.end(), scene_);
    const bool behind = at != order.end() && static_cast<size_t>(at - order.begin()) > target_;
    // A scene behind the one showing: the back key leads to the title, and from there the autoplay.
    if (behind && autoplay_->idle() && steerFrames_ % kBackKeyEveryFrames == 0) {
        engine::InputEvent key;
        key.kind = engine::InputKind::KeyPressed;
        key.key = engine::KeyCode::Back;
        sink_(key);
        key.kind = engine::InputKind::KeyReleased;
        sink_(key);
        ++backKeys_;
    }
    if (!behind) autoplay_->beforeFrame();
    ++steerFrames_;
}

void MonkeyRun::beforeFrame() {
    if (finished_) return;
    readTrace();
    if (!loose_) {
        if (scene_ == scenes()[target_] && autoplay_->idle()) {
            // Arrived: the monkey has the screen from here.
            autoplay_.reset();
            loose_ = true;
            turnStart_ = monkey_.events();
            ++turns_;
        } else {
            steer();
            return;
        }
    }
    deliver(monkey_.nextFrame());
    if (context_.trace().lines().size() > kTraceLinesKept) {
        context_.trace().clear();
        traceCursor_ = 0;
    }
}

std::optional<std::string> MonkeyRun::endTurn() {
    deliver(monkey_.letGo());
    ++storeChecks_;
    if (auto fault = storeReadBackFault(context_)) return fault;
    if (monkey_.events() >= budget_) {
        finished_ = true;
        return std::nullopt;
    }
    target_ = (target_ + 1) % scenes().size();
    startTurn();
    return std::nullopt;
}

std::optional<std::string> MonkeyRun::afterFrame(double engineMs) {
    if (finished_) return std::nullopt;
    engine::SceneManager& manager = context_.sceneManager();
    const double longest = watch_.longestInputOff();
    auto failure = watch_.afterFrame(engineMs, context_.events().isEnabled(), monkey_.inBackground(),
                                     manager.getAnimationInterval());
    if (watch_.longestInputOff() > longest) longestOffScene_ = scene_;
    if (failure) return failure;
    if (!loose_ && steerFrames_ > kSteerLimitFrames) {
        return "the autoplay did not reach " + scenes()[target_] + " in " +
               std::to_string(kSteerLimitFrames / 60) + " s of game time (it is in " +
               (scene_.empty() ? std::string("no scene") : scene_) + ")";
    }
    if (!loose_) return std::nullopt;
    readTrace();
    const bool sceneLeft = scene_ != scenes()[target_];
    if (sceneLeft || monkey_.events() - turnStart_ >= turnBudget_ || monkey_.events() >= budget_)
        return endTurn();
    return std::nullopt;
}

std::string MonkeyRun::summary() const {
    std::string perScene;
    for (const std::string& scene : scenes()) {
        const auto found = eventsIn_.find(scene);
        perScene += " " + scene + " " + std::to_string(found == eventsIn_.end() ? 0 : found->second);
    }
    char text[512];
    std::snprintf(
        text, sizeof text,
        "%llu events over %llu turns (%s), worst frame %.1f ms, %llu frames over 700 ms, longest input "
        "off %.2f s (%s), %llu stuck periods, store read back %llu times",
        static_cast<unsigned long long>(monkey_.events()), static_cast<unsigned long long>(turns_),
        perScene.c_str() + 1, watch_.worstFrameMs(), static_cast<unsigned long long>(watch_.framesOver()),
        watch_.longestInputOff(), longestOffScene_.empty() ? "-" : longestOffScene_.c_str(),
        static_cast<unsigned long long>(watch_.stuckPeriods()),
        static_cast<unsigned long long>(storeChecks_));
    return text;
}

}  // namespace marevelle::desktop
