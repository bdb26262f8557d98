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
#include "engine/render/Menu.h"
#include "engine/render/ParticleSystem.h"

namespace birthcare_test {

inline std::string textOf(const engine::TraceLine& line) {
    return line.text();
}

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
            const std::string text = textOf(lines[i]);
            if (text.rfind("effect start id=", 0) != 0) continue;
            const size_t fileAt = text.find("file=\"") + 6;
            const size_t fileEnd = text.find('"', fileAt);
            sounds.push_back(
                {static_cast<unsigned>(std::stoul(text.substr(16))), text.substr(fileAt, fileEnd - fileAt),
                 text.find("loop=1") != std::string::npos || text.find("loop=true") != std::string::npos,
                 lines[i].time - play_.startTime()});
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
        const std::string wanted = "effect stop id=" + std::to_string(id) + " ";
        const auto& lines = trace().lines();
        for (size_t i = from; i < lines.size(); ++i) {
            if (textOf(lines[i]).rfind(wanted, 0) == 0) return lines[i].time - play_.startTime();
        }
        return std::nullopt;
    }
    bool stoppedBy(unsigned id, const std::string& how, size_t from = 0) {
        const std::string wanted = "effect stop id=" + std::to_string(id) + " by=" + how;
        for (size_t i = from; i < trace().lines().size(); ++i) {
            if (textOf(trace().lines()[i]) == wanted) return true;
        }
        return false;
    }
    // Scene time of the first line after the mark that starts with the text.
    std::optional<double> traced(const std::string& start, size_t from = 0) {
        const auto& lines = trace().lines();
        for (size_t i = from; i < lines.size(); ++i) {
            if (textOf(lines[i]).rfind(start, 0) == 0) return lines[i].time - play_.startTime();
        }
        return std::nullopt;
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
