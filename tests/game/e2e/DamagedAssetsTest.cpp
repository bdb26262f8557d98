// The whole story over a damaged app package, headless and without drawing: with one file removed,
// or cut to its first half, the game names the file in an error line, does not crash, and the
// autoplay still brings the care to its last step. The test command takes a sample of every kind of
// file; MAREVELLE_DAMAGED_ASSETS=all takes every file of the package in turn.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "DamagedPackage.h"
#include "GameTraceKinds.h"
#include "StoryPlay.h"
#include "engine/log/Log.h"

namespace story_e2e {
namespace {

struct Case {
    std::string file;
    Damage damage;
};

// How test names and failures show a case (gtest would print its bytes).
void PrintTo(const Case& c, std::ostream* out) {
    *out << (c.damage == Damage::Removed ? "removed " : "cut short ") << c.file;
}

// Pictures of each scene, a prompt and an effect, a skeleton and its atlas, a particle file, the
// string table and the font; the two pictures whose small placeholders leave the blood-group hint's
// hand off what it means (the mother's lower arm, the full syringe); and the baby's skeleton, atlas and
// page, which the care carries about.
const char* const kSample[] = {
    "Splash.png",
    "Main_play.png",
    "Phase1_Bg_ipad.png",
    "hospital_view_Background.png",
    "Phase3_Bg_Ipad.png",
    "Birth_Care_backgrounds.png",
    "CUT THE UMBILICAL CORD.mp3",
    "Scissor Cut.mp3",
    "face.json",
    "face.atlas",
    "PhaseCompleteParticle.plist",
    "MultiLanguage.plist",
    "cars.ttf",
    "Birth_Care_dwon hand 01.png",
    "Birth_Care_main_syringe04.png",
    "Baby.json",
    "Baby.atlas",
    "Baby_page.png",
};

bool everyFile() {
    const char* scope = std::getenv("MAREVELLE_DAMAGED_ASSETS");
    return scope && std::string_view(scope) == "all";
}

std::vector<Case> cases() {
    std::vector<std::string> files(std::begin(kSample), std::end(kSample));
    if (everyFile()) files = DamagedPackage::everyFile();
    std::vector<Case> chosen;
    for (Damage damage : {Damage::Removed, Damage::Truncated}) {
        for (const std::string& file : files) chosen.push_back({file, damage});
    }
    return chosen;
}

bool errorNames(const engine::Log& log, const std::string& file) {
    for (const engine::LogLine& line : log.lines()) {
        if (line.priority == engine::LogPriority::Error && line.message.find(file) != std::string::npos)
            return true;
    }
    return false;
}

// The intact playthrough's trace: a file whose loss leaves it line for line is one the story never
// reads (the other voice, the languages' pictures, the settings' pop-ups).
const std::vector<std::string>& intactTrace() {
    static const std::vector<std::string> lines = [] {
        StoryRun run;
        run.autoplay();
        return comparable(run.traceFileLines());
    }();
    return lines;
}

struct Played {
    bool launched = false;
    bool lastStep = false;
    bool named = false;
    bool unread = false;
};

Played play(const Case& damaged) {
    Played played;
    // One engine context at a time: the intact run is made before the damaged one.
    const std::vector<std::string>* intact = everyFile() ? &intactTrace() : nullptr;
    DamagedPackage package(damaged.file, damaged.damage);
    if (!package.ready()) return played;
    StoryRun run(7, package.folder());
    played.launched = run.launched();
    if (!played.launched) return played;
    run.autoplay();
    played.lastStep = run.harness().trace().first(game_trace::kTaskDone("task=bed step=10")) != nullptr;
    played.named = errorNames(run.harness().log(), damaged.file);
    played.unread = !played.named && intact && comparable(run.traceFileLines()) == *intact;
    return played;
}

std::string describe(const Case& damaged) {
    return std::string(damaged.damage == Damage::Removed ? "removed " : "cut short ") + damaged.file;
}

class DamagedAssets : public ::testing::TestWithParam<Case> {};

TEST_P(DamagedAssets, TheStoryPlaysToTheEndAndTheLogNamesTheFile) {
    const Case& damaged = GetParam();
    const Played played = play(damaged);
    ASSERT_TRUE(played.launched) << describe(damaged);
    if (played.unread) return;
    EXPECT_TRUE(played.named) << describe(damaged) << ": no error line names it";
    EXPECT_TRUE(played.lastStep) << describe(damaged) << ": the care never reached its last step";
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = (info.param.damage == Damage::Removed ? "removed_" : "cut_short_") + info.param.file;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Package, DamagedAssets, ::testing::ValuesIn(cases()), caseName);

}  // namespace
}  // namespace story_e2e
