// The three touch handlers, each a look-up in the task records (Brith_care_Tasks.cpp): a touch began
// takes up the object under the finger, every move drags the held tool and tests it against its
// target, a touch ended lets the tool go; and what every finished task sets going.
// Depends on: the task records, engine nodes, log and trace; the hint overlay and the settings panel.
#include <iterator>

#include "Brith_care_Shared.h"
#include "Brith_care_Tasks.h"
#include "GameTraceKinds.h"
#include "HintAnimation.h"
#include "SettingPanel.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"

using brith_care::area;
using brith_care::at;
using Care = Brith_care::CareTask;
using Table = Brith_care::TaskTable;

namespace {

// The stethoscope listens with a small probe this far above the finger, not with its own box.
constexpr float kProbeAbove = 100;
constexpr float kProbeSize = 10;
constexpr float kSadAfterTouch = 5.0f;

bool markerHolds(const engine::Node& node, Table::Marker marker) {
    switch (marker) {
        case Table::Marker::Available:
            return node.getOpacity() == Brith_care::kAvailable;
        case Table::Marker::Filled:
            return node.getOpacity() == Brith_care::kInHand;
        case Table::Marker::Visible:
            return node.isVisible();
        case Table::Marker::None:
            return true;
    }
    return true;
}

}  // namespace

void Brith_care::storeTouch(engine::Touch* touch) {
    touch_pos = convertToNodeSpace(touch->getLocation());
}

bool Brith_care::touches(engine::Node* node) const {
    return node->getBoundingBox().containsPoint(touch_pos);
}

bool Brith_care::onTouchesBegan(engine::Touch* touch, engine::Event* /*event*/) {
    storeTouch(touch);
    for (const Table::Object& object : Table::kTouchOrder) {
        engine::Node* node = object.node(*this);
        if (!touches(node) || !markerHolds(*node, object.marker)) continue;
        // The object decides the touch; it is taken up only by the task whose step it is.
        for (const Care& task : Table::kTasks) {
            const bool itsStep = task.take.atStep == Care::kAnyStep || task.take.atStep == step;
            if (task.take.on(*this) != node || !itsStep) continue;
            take(task);
            break;
        }
        return true;
    }
    return true;
}

void Brith_care::take(const CareTask& task) {
    if (task.take.tap) (this->*task.take.tap)();
    if (task.take.tool != kNoTool) {
        TapSound();
        tool = task.take.tool;
    }
}

void Brith_care::onTouchesMoved(engine::Touch* touch, engine::Event* /*event*/) {
    storeTouch(touch);
    if (const CareTask* task = TaskTable::holding(tool)) drag(*task);
}

void Brith_care::drag(const CareTask& task) {
    const Care::Drag& drag = task.drag;
    setting_brith_care->HideSettingPanel();
    engine::Node* held = drag.held(*this);
    if (drag.first == Care::FirstPlace::OffScreen) held->setPosition(brith_care::kOffScreen);
    if (drag.first == Care::FirstPlace::Finger) held->setPosition(touch_pos);
    held->setPosition(touch_pos + at(drag.offset));
    if (drag.onMove) (this->*drag.onMove)();
    (this->*task.leadHint)->setVisible(false);
    HintAnimation* target = drag.targetHint ? this->*drag.targetHint : nullptr;
    if (!dragHits(task, held)) {
        if (target) showHint(target);
        return;
    }
    // The target's hint is up while the step runs, as on any move, but a hint that the step takes down
    // again in the same move was never seen: it is traced only when it stays.
    const bool targetWasVisible = !target || target->isVisible();
    if (target) target->setVisible(true);
    (this->*task.done)();
    if (!targetWasVisible && target->isVisible()) traceHintShown(target);
}

bool Brith_care::dragHits(const CareTask& task, engine::Node* held) const {
    const engine::Rect& t = task.drag.target;
    const engine::Rect target = area(t.origin.x, t.origin.y, t.size.width, t.size.height);
    switch (task.drag.hit) {
        case Care::Hit::Box:
            return held->getBoundingBox().intersectsRect(target);
        case Care::Hit::SweatMarker:
            return held->getBoundingBox().containsPoint(sweat_marker->getPosition()) &&
                   held->getOpacity() != kInHand;
        case Care::Hit::Probe: {
            const engine::Rect probe(touch_pos.x, touch_pos.y + kProbeAbove * LayoutFactorY(),
                                     kProbeSize * LayoutFactorX(), kProbeSize * LayoutFactorY());
            return probe.intersectsRect(target);
        }
    }
    return false;
}

void Brith_care::onTouchesEnded(engine::Touch* touch, engine::Event* /*event*/) {
    storeTouch(touch);
    engine::log("Vec2(POSX*%2.0f,POSY*%2.0f)", touch_pos.x, touch_pos.y);
    if (step != kLastStep) sadAfter(kSadAfterTouch);
    if (const CareTask* task = TaskTable::holding(tool)) (this->*task->release)();
}

void Brith_care::finishTask(Task task) {
    const CareTask& care = TaskTable::of(task);
    const Care::Outcome& outcome = care.outcome;
    const float feeding = task == Task::Feeding ? feedingTime() : 0;
    auto timed = [feeding](float seconds) { return seconds == Care::kFeeding ? feeding : seconds; };

    if (outcome.lock != Care::kNone) lockInput(timed(outcome.lock));
    if (outcome.panel == 0) {
        setting_brith_care->ShowSettingPanel();
    } else if (outcome.panel != Care::kNone) {
        panelAfter(outcome.panel);
    }
    if (outcome.happy != Care::kNone) happyAfter(outcome.happy);
    if (outcome.sad == Care::kCancel) {
        unschedule(&Brith_care::sad_animaiton);
    } else if (outcome.sad != Care::kNone) {
        sadAfter(outcome.sad);
    }
    if (outcome.prompt != 0) promptAfter(outcome.prompt, outcome.promptDelay);
    if (const CareTask* next = TaskTable::next(care)) {
        revealHint(this->*next->leadHint, timed(outcome.nextHintDelay), outcome.nextHintStopFirst);
    }
    step = outcome.stepAfter;
    tool = kNoTool;
    engine::context().trace().record(game_trace::kTaskDone, {{"task", care.name}, {"step", step}});
}
