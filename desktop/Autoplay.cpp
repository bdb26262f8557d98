// Depends on: the engine (context, scene manager, nodes, sprites, trace, event dispatcher), the hint
// overlay's type and its public sprites.
#include "Autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "GameTraceKinds.h"
#include "HintAnimation.h"
#include "engine/context/Context.h"
#include "engine/director/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/log/Log.h"
#include "engine/log/TraceKinds.h"
#include "engine/render/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"

namespace marevelle::desktop {

namespace {

using engine::Node;
using engine::Rect;
using engine::Vec2;

// The buttons a child taps once they stand still: the title's play button and the delivery room's
// Enter button, known by their pictures.
constexpr const char* kButtons[] = {"Main_play.png", "Phase3_EnterBtn.png"};
// What the last task's sleep sounds like.
constexpr const char* kSleepMusic = "Baby_Sleep.mp3";
constexpr int kLastStep = 10;
// A hand hint that slides further than this shows a carry (from the tool to its target), not a
// pick-up gesture.
constexpr float kCarrySlide = 100;
// How far from a press a ring must be to be the carry's target rather than the pressed spot's own.
constexpr float kTargetAway = 40;
// How far past its slide a hand points, and in what steps that line is followed.
constexpr float kPointingReach = 200;
constexpr float kPointingStep = 4;
// How far from that line the middle of a box may lie when no box is on it.
constexpr float kPointingNear = 80;
// How far from where a carry's hand starts the middle of the thing to carry may lie when no box is
// under the hand.
constexpr float kCarryNear = 150;
constexpr float kFeelStep = 4;
constexpr int kWatchLimit = 300;  // frames a hand may take to show one whole slide
constexpr int kCarryLimit = 600;
constexpr int kRubRounds = 3;

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

Vec2 middle(const Rect& box) {
    return {box.getMidX(), box.getMidY()};
}

Vec2 worldPosition(const Node* node) {
    return node->convertToWorldSpace(node->getAnchorPointInPoints());
}

float area(const Rect& box) {
    return box.size.width * box.size.height;
}

bool isButtonPicture(const Node* node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    if (!sprite || !sprite->getTexture()) return false;
    const std::string& name = sprite->getTexture()->name();
    return std::ranges::any_of(kButtons, [&](const char* button) { return name == button; });
}

}  // namespace

Autoplay::Autoplay(engine::Context& context, Sink sink) : Autoplay(context, std::move(sink), Pace{}) {}

Autoplay::Autoplay(engine::Context& context, Sink sink, Pace pace)
    : context_(context), sink_(std::move(sink)), pace_(pace) {
    context_.trace().setCapture(true);
    traceCursor_ = context_.trace().lines().size();  // only what happens from now on counts
}

void Autoplay::beforeFrame() {
    readTrace();
    if (!finished_ && !gaveUp_ && ++framesWithoutProgress_ > kPatienceFrames) {
        gaveUp_ = true;
        engine::logError(
            "autoplay: giving up: nothing moved on for %llu s of game time in %s (%llu tasks done, "
            "%d gestures)",
            static_cast<unsigned long long>(kPatienceFrames / 60),
            scene_.empty() ? "the first scene" : scene_.c_str(), static_cast<unsigned long long>(tasksDone_),
            gestures_);
    }
    if (finished_ || gaveUp_) {
        if (phase_ == Phase::Feel || phase_ == Phase::Carry || phase_ == Phase::Rub) release();
        return;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    if (!runningRoot()) return;
    ++phaseFrames_;
    switch (phase_) {
        case Phase::Look:
            look();
            break;
        case Phase::WatchHand:
            watchHand();
            break;
        case Phase::Press:
        case Phase::Feel:
            feel();
            break;
        case Phase::Carry:
            carry();
            break;
        case Phase::Rub:
            rub();
            break;
        case Phase::Release:
            release();
            break;
        case Phase::Rest:
            phase_ = Phase::Look;
            break;
    }
}

void Autoplay::readTrace() {
    const auto& lines = context_.trace().lines();
    if (traceCursor_ > lines.size()) traceCursor_ = 0;  // someone cleared it
    for (; traceCursor_ < lines.size(); ++traceCursor_) {
        const engine::TraceLine& line = lines[traceCursor_];
        if (line.kind() == engine::trace::kSceneReplaced) {
            framesWithoutProgress_ = 0;
            scene_ = std::string(line["scene"]);
            tapped_.clear();
            forgetMisses();
            resetGesture();
            wait(pace_.look);
        } else if (line.kind() == game_trace::kTaskDone) {
            framesWithoutProgress_ = 0;
            ++tasksDone_;
            forgetMisses();
            if (line.integer("step") == kLastStep) lastStepDone_ = true;
        } else if (line.kind() == engine::trace::kEffectStart && line["file"] == kSleepMusic &&
                   line["loop"] == "true") {
            sleepMusic_ = true;
        }
    }
    if (lastStepDone_ && sleepMusic_ && !finished_) {
        finished_ = true;
        engine::log("autoplay: the baby sleeps, after %d gestures", gestures_);
    }
}

void Autoplay::resetGesture() {
    phase_ = Phase::Look;
    phaseFrames_ = 0;
    button_ = nullptr;
    buttonStill_ = 0;
    watched_ = nullptr;
    held_ = nullptr;
    carryingTo_.reset();
    slideStart_.reset();
    slideEnd_.reset();
    pressedNode_ = nullptr;
}

void Autoplay::look() {
    if (!context_.events().isEnabled()) return;
    if (const std::optional<Vec2> button = buttonToTap()) {
        note("tap", *button);
        touch(engine::InputKind::TouchBegan, *button);
        touch(engine::InputKind::TouchEnded, *button);
        ++gestures_;
        tapped_.push_back(button_);
        resetGesture();
        phase_ = Phase::Rest;
        wait(pace_.rest);
        return;
    }
    const std::vector<HintAnimation*> showing = hints();
    for (HintAnimation* hint : showing) {
        if (!handShowing(hint)) continue;
        watched_ = hint;
        handWasShowing_ = true;  // already under way: wait for the start of the next slide
        phase_ = Phase::WatchHand;
        phaseFrames_ = 0;
        return;
    }
    for (HintAnimation* hint : showing) {
        if (const std::optional<Vec2> ring = ringPoint(hint)) {
            const std::optional<Seen> marked = nextGuess(hint, [&] { return ringMarks(*ring); });
            watched_ = hint;
            pressedNode_ = marked ? marked->node : nullptr;
            // The ring itself first; once a press there picked nothing up, the next thing near it.
            pressedAt_ = marked && !missed_.empty() ? middle(marked->box) : *ring;
            phase_ = Phase::Press;
            phaseFrames_ = 0;
            wait(pace_.look);
            return;
        }
    }
}

void Autoplay::watchHand() {
    const std::vector<HintAnimation*> showing = hints();
    if (std::ranges::find(showing, watched_) == showing.end() || phaseFrames_ > kWatchLimit) {
        resetGesture();
        return;
    }
    const bool now = handShowing(watched_);
    if (now && !handWasShowing_) slideStart_ = worldPosition(watched_->hand);
    if (now && slideStart_) slideEnd_ = worldPosition(watched_->hand);
    const bool slideSeen = !now && handWasShowing_ && slideStart_;
    handWasShowing_ = now;
    if (!slideSeen) return;
    const std::optional<Seen> source =
        nextGuess(watched_, [&] { return pointedAt(*slideStart_, *slideEnd_); });
    if (!source) {
        resetGesture();
        return;
    }
    pressedNode_ = source->node;
    pressedAt_ = middle(source->box);
    if (length(*slideEnd_ - *slideStart_) <= kCarrySlide) slideEnd_.reset();  // a pick-up gesture
    phase_ = Phase::Press;
    phaseFrames_ = 0;
}

void Autoplay::feel() {
    if (phase_ == Phase::Press) {
        finger_ = pressedAt_;
        tasksAtPress_ = tasksDone_;
        note("press", finger_);
        touch(engine::InputKind::TouchBegan, finger_);
        beforeMove_ = touchables();
        phase_ = Phase::Feel;
        phaseFrames_ = 0;
        return;
    }
    if (!context_.events().isEnabled() || tasksDone_ != tasksAtPress_) {
        release();
        return;
    }
    // Did something follow the last move? Its world position moved by as much as the finger did.
    if (phaseFrames_ > 1) {
        const Vec2 moved = finger_ - lastFinger_;
        const std::vector<Seen> after = touchables();
        for (const Seen& seen : after) {
            const auto before = std::ranges::find(beforeMove_, seen.node, &Seen::node);
            if (before == beforeMove_.end()) continue;
            if (length(worldPosition(seen.node) - before->position - moved) < 0.5f) {
                held_ = seen.node;
                break;
            }
        }
        beforeMove_ = after;
        if (held_) {
            note("carry", middle(held_->getWorldBoundingBox()));
            phase_ = Phase::Carry;
            phaseFrames_ = 0;
            return;
        }
    }
    if (phaseFrames_ > pace_.feelMoves + 1) {
        // Nothing came along: it was a tap, or, under a hand, a press beside what the hand meant.
        if (watched_ && pressedNode_) {
            missedFor_ = watched_;
            missed_.push_back(pressedNode_);
        }
        release();
        return;
    }
    Vec2 direction{0, 1};
    if (slideEnd_) direction = (*slideEnd_ - finger_) * (1.0f / std::max(1.0f, length(*slideEnd_ - finger_)));
    lastFinger_ = finger_;
    finger_ = finger_ + direction * kFeelStep;
    touch(engine::InputKind::TouchMoved, finger_);
}

void Autoplay::carry() {
    if (!context_.events().isEnabled() || tasksDone_ != tasksAtPress_ || phaseFrames_ > kCarryLimit) {
        release();
        return;
    }
    // The ring may go once the tool is over it (the rubbing hides it): keep going where it was.
    if (const std::optional<Vec2> ring = carryTarget()) carryingTo_ = ring;
    std::optional<Vec2> target = carryingTo_ ? carryingTo_ : slideEnd_;
    if (!target) {
        release();
        return;
    }
    const Vec2 toGo = *target - middle(held_->getWorldBoundingBox());
    const float distance = length(toGo);
    if (distance <= pace_.speed) {
        finger_ = finger_ + toGo;
        target_ = *target;
        fingerAtTarget_ = finger_;
        // Rub the tool about the target so that every part of it passes over the spot, row by row.
        const Rect box = held_->getWorldBoundingBox();
        rubPath_.clear();
        const int columns = std::max(1, static_cast<int>(box.size.width / pace_.rubStep));
        const int rows = std::max(1, static_cast<int>(box.size.height / pace_.rubStep));
        for (int row = 0; row <= rows; ++row) {
            for (int column = 0; column <= columns; ++column) {
                const int across = row % 2 == 0 ? column : columns - column;
                rubPath_.push_back({box.size.width * (static_cast<float>(across) / columns - 0.5f),
                                    box.size.height * (0.5f - static_cast<float>(row) / rows)});
            }
        }
        rubIndex_ = 0;
        rubRounds_ = 0;
        note("rub about", target_);
        phase_ = Phase::Rub;
        phaseFrames_ = 0;
    } else {
        finger_ = finger_ + toGo * (pace_.speed / distance);
    }
    touch(engine::InputKind::TouchMoved, finger_);
}

void Autoplay::rub() {
    if (!context_.events().isEnabled() || tasksDone_ != tasksAtPress_) {
        release();
        return;
    }
    if (rubIndex_ >= rubPath_.size()) {
        rubIndex_ = 0;
        if (++rubRounds_ >= kRubRounds) {
            release();
            return;
        }
    }
    finger_ = fingerAtTarget_ - rubPath_[rubIndex_++];
    touch(engine::InputKind::TouchMoved, finger_);
}

void Autoplay::release() {
    note("release", finger_);
    touch(engine::InputKind::TouchEnded, finger_);
    ++gestures_;
    resetGesture();
    phase_ = Phase::Rest;
    wait(pace_.rest);
}

Node* Autoplay::runningRoot() const {
    return context_.sceneManager().getRunningScene();
}

std::vector<Autoplay::Seen> Autoplay::touchables() const {
    std::vector<Seen> seen;
    const engine::Size window = context_.sceneManager().getWinSize();
    const float largest = window.width * window.height / 4;
    const std::function<void(Node*)> visit = [&](Node* node) {
        if (!node->isVisible() || dynamic_cast<HintAnimation*>(node)) return;
        if (!dynamic_cast<engine::Layer*>(node) && !dynamic_cast<engine::Scene*>(node) &&
            node->getOpacity() > 0) {
            // Off-screen nodes count: a tool may hang above the finger beyond the top edge.
            const Rect box = node->getWorldBoundingBox();
            if (area(box) > 0 && area(box) < largest) seen.push_back({node, box, worldPosition(node)});
        }
        for (Node* child : node->getChildren()) visit(child);
    };
    if (Node* root = runningRoot()) visit(root);
    return seen;
}

std::vector<HintAnimation*> Autoplay::hints() const {
    std::vector<HintAnimation*> found;
    const std::function<void(Node*)> visit = [&](Node* node) {
        if (!node->isVisible()) return;
        if (auto* hint = dynamic_cast<HintAnimation*>(node)) {
            found.push_back(hint);
            return;
        }
        for (Node* child : node->getChildren()) visit(child);
    };
    if (Node* root = runningRoot()) visit(root);
    return found;
}

std::optional<Vec2> Autoplay::buttonToTap() {
    Node* button = nullptr;
    for (const Seen& seen : touchables()) {
        if (!isButtonPicture(seen.node) || !onScreen(middle(seen.box)) || seen.box.size.width < 10) continue;
        if (std::ranges::find(tapped_, seen.node) != tapped_.end()) continue;
        button = seen.node;
        break;
    }
    if (!button) {
        button_ = nullptr;
        return std::nullopt;
    }
    const Vec2 at = worldPosition(button);
    if (button != button_ || length(at - buttonAt_) > 0.5f) {
        button_ = button;
        buttonAt_ = at;
        buttonStill_ = 0;
        return std::nullopt;
    }
    if (++buttonStill_ < pace_.settle) return std::nullopt;
    return middle(button->getWorldBoundingBox());
}

std::optional<Vec2> Autoplay::ringPoint(const HintAnimation* hint) const {
    const engine::Sprite* ring = hint->ring;
    if (!ring || !engine::isVisibleInTree(ring) || ring->getOpacity() == 0) return std::nullopt;
    const Vec2 at = worldPosition(ring);
    return onScreen(at) ? std::optional<Vec2>(at) : std::nullopt;
}

bool Autoplay::handShowing(const HintAnimation* hint) const {
    const engine::Sprite* hand = hint->hand;
    return hand && engine::isVisibleInTree(hand) && hand->getOpacity() > 0 && onScreen(worldPosition(hand));
}

std::optional<Autoplay::Seen> Autoplay::nextGuess(const HintAnimation* hint,
                                                  const std::function<std::optional<Seen>()>& guess) {
    if (hint != missedFor_) forgetMisses();
    std::optional<Seen> found = guess();
    if (!found && !missed_.empty()) {
        forgetMisses();  // every guess missed: begin again with the first
        found = guess();
    }
    return found;
}

std::vector<Autoplay::Seen> Autoplay::untried() const {
    std::vector<Seen> seen = touchables();
    std::erase_if(seen, [&](const Seen& candidate) { return missed(candidate.node); });
    return seen;
}

std::optional<Autoplay::Seen> Autoplay::smallestUnder(const std::vector<Seen>& seen, Vec2 point) {
    const Seen* best = nullptr;
    for (const Seen& candidate : seen) {
        if (!candidate.box.containsPoint(point)) continue;
        if (!best || area(candidate.box) < area(best->box)) best = &candidate;
    }
    return best ? std::optional<Seen>(*best) : std::nullopt;
}

std::optional<Autoplay::Seen> Autoplay::pointedAt(Vec2 start, Vec2 end) const {
    const std::vector<Seen> seen = untried();
    const Vec2 slide = end - start;
    const float slideLength = length(slide);
    const Vec2 direction = slideLength > 0 ? slide * (1 / slideLength) : Vec2{0, -1};
    if (slideLength > kCarrySlide) {
        // A carry starts on the thing to carry: the smallest box under the hand where it starts.
        if (std::optional<Seen> under = smallestUnder(seen, start)) return under;
        // Nothing is under the hand (what it lay on did not load and shows a small placeholder in its
        // place, or the hand starts just beside the tool): the box whose middle comes nearest to there.
        return nearestTo(seen, start, direction, 0, kCarryNear);
    }
    // A pick-up gesture slides towards the tool: follow the slide on from where it ends to the first
    // box it enters (what the hand lies on, the table under the tools, does not count).
    for (float along = 0; along <= kPointingReach; along += kPointingStep) {
        const Vec2 point = end + direction * along;
        const Seen* best = nullptr;
        for (const Seen& candidate : seen) {
            if (!candidate.box.containsPoint(point) || candidate.box.containsPoint(end)) continue;
            if (!best || area(candidate.box) < area(best->box)) best = &candidate;
        }
        if (best) return *best;
    }
    // Nothing lies on the line (a picture that did not load shows a small placeholder where the tool
    // stands): the box whose middle comes nearest the line, when near enough.
    return nearestTo(seen, end, direction, kPointingReach, kPointingNear);
}

std::optional<Autoplay::Seen> Autoplay::ringMarks(Vec2 ring) const {
    const std::vector<Seen> seen = untried();
    if (std::optional<Seen> under = smallestUnder(seen, ring)) return under;
    // Nothing left under the ring (what it marks did not load and shows a small placeholder near its
    // place): the box whose middle comes nearest.
    return nearestTo(seen, ring, {0, 0}, 0, kCarryNear);
}

std::optional<Autoplay::Seen> Autoplay::nearestTo(const std::vector<Seen>& seen, Vec2 from, Vec2 direction,
                                                  float reach, float within) {
    const Seen* nearest = nullptr;
    float nearestDistance = within;
    for (const Seen& candidate : seen) {
        if (candidate.box.containsPoint(from)) continue;
        const Vec2 offset = middle(candidate.box) - from;
        const float along = std::clamp(offset.x * direction.x + offset.y * direction.y, 0.0f, reach);
        const float distance = length(middle(candidate.box) - (from + direction * along));
        if (distance < nearestDistance) {
            nearest = &candidate;
            nearestDistance = distance;
        }
    }
    return nearest ? std::optional<Seen>(*nearest) : std::nullopt;
}

bool Autoplay::missed(const Node* node) const {
    return std::ranges::find(missed_, node) != missed_.end();
}

void Autoplay::forgetMisses() {
    missedFor_ = nullptr;
    missed_.clear();
}

std::optional<Vec2> Autoplay::carryTarget() const {
    std::optional<Vec2> best;
    float farthest = kTargetAway;
    for (HintAnimation* hint : hints()) {
        const std::optional<Vec2> ring = ringPoint(hint);
        if (!ring) continue;
        const float away = length(*ring - pressedAt_);
        if (away > farthest) {
            best = ring;
            farthest = away;
        }
    }
    return best;
}

bool Autoplay::onScreen(Vec2 point) const {
    const engine::Size window = context_.sceneManager().getWinSize();
    return point.x >= 0 && point.y >= 0 && point.x <= window.width && point.y <= window.height;
}

void Autoplay::note(const char* what, Vec2 at) const {
    engine::log("autoplay: frame %llu %s: %s at (%.0f, %.0f)",
                static_cast<unsigned long long>(context_.sceneManager().getTotalFrames()), scene_.c_str(),
                what, at.x, at.y);
}

void Autoplay::touch(engine::InputKind kind, Vec2 design) {
    engine::InputEvent event;
    event.kind = kind;
    event.view = context_.sceneManager().convertToView(design);
    sink_(event);
}

}  // namespace marevelle::desktop
