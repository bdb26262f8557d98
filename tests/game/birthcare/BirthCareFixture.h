// The birth care tests' fixture: a player of the scene (BirthCarePlay.h) and readers for what the
// trace saw from a mark on: sounds started and stopped, the game's own events, the input switch.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BirthCarePlay.h"
#include "HintAnimation.h"
#include "SkeletonSprite.h"
#include "engine/log/Trace.h"
#include "engine/log/TraceKinds.h"
#include "engine/render/Menu.h"
#include "engine/render/ParticleSystem.h"

namespace birthcare_test {

struct SoundStart {
    unsigned id;
    std::string file;
    bool loop;
    double at;  // scene seconds
};

class BirthCareTest : public ::testing::Test {
protected:
    engine::Trace& trace() { return play_.harness.trace(); }
    // A place in the trace: the readers below look at what was traced after it.
    size_t mark() { return trace().lines().size(); }

    std::vector<SoundStart> soundsStarted(size_t from = 0) {
        std::vector<SoundStart> sounds;
        const auto& lines = trace().lines();
        for (size_t i = from; i < lines.size(); ++i) {
            const engine::TraceLine& line = lines[i];
            if (line.kind() != engine::trace::kEffectStart) continue;
            sounds.push_back({static_cast<unsigned>(line.integer("id").value_or(0)),
                              std::string(line["file"]), line["loop"] == "true" || line["loop"] == "1",
                              line.time - play_.startTime()});
        }
        return sounds;
    }
    // The first start of the file after the mark.
    std::optional<SoundStart> started(const std::string& file, size_t from = 0) {
        for (const SoundStart& sound : soundsStarted(from)) {
            if (sound.file == file) return sound;
        }
        return std::nullopt;
    }
    size_t startedCount(const std::string& file, size_t from = 0) {
        size_t n = 0;
        for (const SoundStart& sound : soundsStarted(from)) n += sound.file == file;
        return n;
    }
    // Scene time at which the effect was stopped (or ended), if it was.
    std::optional<double> stoppedAt(unsigned id, size_t from = 0) {
        return traced(engine::TracePattern::of(engine::trace::kEffectStop, {{"id", id}}), from);
    }
    bool stoppedBy(unsigned id, const std::string& how, size_t from = 0) {
        return traced(engine::TracePattern::of(engine::trace::kEffectStop, {{"id", id}, {"by", how}}), from)
            .has_value();
    }
    // Scene time of the first line after the mark that starts with the text.
    std::optional<double> traced(const engine::TracePattern& pattern, size_t from = 0) {
        const size_t at = trace().find(pattern, from);
        if (at == engine::Trace::npos) return std::nullopt;
        return trace().lines()[at].time - play_.startTime();
    }

    // Names of the hints that can be seen now.
    std::set<std::string> visibleHints() {
        std::set<std::string> names;
        for (engine::Node* child : scene().getChildren()) {
            if (dynamic_cast<HintAnimation*>(child) && child->isVisible()) names.insert(child->getName());
        }
        return names;
    }
    std::string faceClip() { return clipOf(scene().face_skel); }
    std::string babyClip() { return clipOf(scene().baby_skel); }
    // The clip playing on track 1, else on track 0, or "".
    static std::string clipOf(engine::SkeletonNode* skeleton) {
        for (int track : {1, 0}) {
            if (const engine::TrackEntry* entry = skeleton->getCurrent(track)) return entry->name();
        }
        return "";
    }
    // True in the holding pose: the arms shown, the resting hands hidden.
    bool holdingPose() {
        Brith_care& s = scene();
        return s.down_hand1->isVisible() && s.down_hand2->isVisible() && s.up_hand1->isVisible() &&
               s.up_hand2->isVisible() && !s.big_left_hand->isVisible() && !s.big_right_hand->isVisible();
    }

    Brith_care& scene() { return *play_.scene(); }

    Play play_;
};

}  // namespace birthcare_test
