// The story scenes' fixture: the menus' harness and trace readers, the shared parts of the story
// ("reach the telephone scene", "reach the grown bubble", ...) and a step table over the trace.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "Phase1_TelephoneView.h"
#include "SettingPanel.h"
#include "TransitionRoundFade.h"
#include "engine/render/Menu.h"
#include "engine/skeleton/SkeletonNode.h"
#include "ivra_hospital_outer.h"

namespace story_test {

constexpr double kFrame = engine::testing::Harness::kFrame;
// The telephone as the player sees it: the scene layer is squeezed to 0.9 about the window centre.
inline const engine::Vec2 kTelephonePoint{215, 299};
// The bubble has begun to grow: the pain clip (1.5 s) has played after the pain began at 3.5 s.
inline constexpr double kBubbleGrows = 5.0;

// One row of a scene's step table: at scene time `at`, do something or expect a trace line.
struct Row {
    enum class Kind { Expect, None, Tap, Back, Check, Act };
    double at = 0;
    Kind kind = Kind::Expect;
    std::string event;             // trace line start (Expect, None)
    std::string fragment;          // and a part of it
    engine::Vec2 point;            // Tap
    std::function<bool()> holds;   // Check
    std::string what;              // Check, Act
    std::function<void()> action;  // Act
};

// A line starting with the event and holding the fragment is traced at t (give or take a frame).
inline Row tracedAt(double at, std::string event, std::string fragment = "") {
    return {at, Row::Kind::Expect, std::move(event), std::move(fragment), {}, {}, {}, {}};
}
// No such line is traced from the start of the scene up to t.
inline Row noneUntil(double at, std::string event, std::string fragment = "") {
    return {at, Row::Kind::None, std::move(event), std::move(fragment), {}, {}, {}, {}};
}
inline Row tapAt(double at, engine::Vec2 point) {
    return {at, Row::Kind::Tap, {}, {}, point, {}, {}, {}};
}
inline Row backAt(double at) {
    return {at, Row::Kind::Back, {}, {}, {}, {}, {}, {}};
}
inline Row checkAt(double at, std::string what, std::function<bool()> holds) {
    return {at, Row::Kind::Check, {}, {}, {}, std::move(holds), std::move(what), {}};
}
inline Row doAt(double at, std::string what, std::function<void()> action) {
    return {at, Row::Kind::Act, {}, {}, {}, {}, std::move(what), std::move(action)};
}

class StoryTest : public menus_test::MenusTest {
protected:
    // Runs the rows in order, each once scene time has reached its time; reports each failing row.
    void run(const std::vector<Row>& rows) {
        for (size_t index = 0; index < rows.size(); ++index) {
            const Row& row = rows[index];
            SCOPED_TRACE("row " + std::to_string(index + 1) + " at " + std::to_string(row.at) + " " +
                         row.event + row.what + " " + row.fragment);
            switch (row.kind) {
                case Row::Kind::Expect: {
                    advanceTo(row.at + 1.5 * kFrame);
                    const std::optional<double> at =
                        tracedAfter(row.event, row.fragment, row.at - 1.5 * kFrame);
                    ASSERT_TRUE(at.has_value()) << "not traced";
                    EXPECT_NEAR(*at, row.at, 1.5 * kFrame);
                    break;
                }
                case Row::Kind::None:
                    advanceTo(row.at);
                    EXPECT_FALSE(tracedAfter(row.event, row.fragment, 0).has_value());
                    break;
                case Row::Kind::Tap:
                    advanceTo(row.at);
                    harness_.tap(row.point);
                    break;
                case Row::Kind::Back:
                    advanceTo(row.at);
                    harness_.backKey();
                    break;
                case Row::Kind::Check:
                    advanceTo(row.at);
                    EXPECT_TRUE(row.holds());
                    break;
                case Row::Kind::Act:
                    advanceTo(row.at);
                    row.action();
                    break;
            }
        }
    }

    // Scene time of the first line from scene time `from` on that starts with the event and holds the
    // fragment.
    std::optional<double> tracedAfter(const std::string& event, const std::string& fragment, double from) {
        for (const engine::TraceLine& line : harness_.trace().lines()) {
            const double at = line.time - start_;
            if (at >= from - 1e-9 && line.text.rfind(event, 0) == 0 &&
                line.text.find(fragment) != std::string::npos) {
                return at;
            }
        }
        return std::nullopt;
    }
    // Lines starting with the event from scene time `from` on.
    size_t tracedSince(double from, const std::string& event, const std::string& fragment = "") {
        size_t n = 0;
        for (const engine::TraceLine& line : harness_.trace().lines()) {
            n += line.time - start_ >= from - 1e-9 && line.text.rfind(event, 0) == 0 &&
                 line.text.find(fragment) != std::string::npos;
        }
        return n;
    }
    std::string stopOf(const std::string& file, const std::string& by) {
        return "id=" + std::to_string(effectId(file)) + " by=" + by;
    }

    // Steps frames until done() holds, at most limitSeconds; true when it held.
    bool advanceUntil(const std::function<bool()>& done, double limitSeconds) {
        for (int frame = 0; !done(); ++frame) {
            if (frame >= static_cast<int>(limitSeconds * 60 + 0.5)) return false;
            harness_.advanceFrames(1);
        }
        return true;
    }

    // Shared parts of the story.
    Phase1_TelephoneView* reachTelephoneScene() {
        harness_.runScene(Phase1_TelephoneView::createScene());
        start_ = harness_.time();
        harness_.advanceFrames(1);
        return telephoneView();
    }
    ivra_hospital_outer* reachHospital() {
        harness_.runScene(ivra_hospital_outer::createScene());
        start_ = harness_.time();
        harness_.advanceFrames(1);
        return hospital();
    }
    // From the title: play, the round fade, and the telephone scene's clock from its start.
    Phase1_TelephoneView* playFromTitle() {
        advanceTo(now() + 0.1);
        harness_.tap(menus_test::kPlayPoint);
        const double tapped = harness_.time();
        while (!telephoneView() && harness_.time() - tapped < 3.0) harness_.advanceFrames(1);
        // The scene is entered when the fade starts, 1 s after the tap.
        start_ = tapped + 1.0;
        return telephoneView();
    }

    Phase1_TelephoneView* telephoneView() { return harness_.findFirst<Phase1_TelephoneView>(); }
    ivra_hospital_outer* hospital() { return harness_.findFirst<ivra_hospital_outer>(); }
    // Where the player sees the panel's home button (design points).
    static engine::Vec2 homePoint(SettingPanel* panel) {
        engine::Node* home = panel->item(1);
        const engine::Size size = home->getContentSize();
        return home->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // The last scene that took over is the one named.
    bool sceneLabelIs(const std::string& name) {
        for (auto it = harness_.trace().lines().rbegin(); it != harness_.trace().lines().rend(); ++it) {
            if (it->text.rfind("scene replaced ", 0) == 0) return it->text == "scene replaced " + name;
        }
        return false;
    }
    const char* clipOn(engine::SkeletonNode* skeleton, int track = 1) {
        const engine::TrackEntry* entry = skeleton ? skeleton->getCurrent(track) : nullptr;
        return entry ? entry->name().c_str() : "";
    }
};

}  // namespace story_test
