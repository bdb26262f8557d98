// Draws the birth care scene headless at three moments and saves each as a PNG to look at: the start
// (scissors hint), mid-way (the baby on the weighing machine reading "3.58") and the end (the baby
// asleep in its bed, the Zs and the big burst). Not a test; run it by hand:
//   build/tests/game/birthcare/birthcare_screenshot docs/birthcare
#include <string>

#include "BirthCareFrames.h"

int main(int argc, char** argv) {
    return birthcare_test::runFrameTool(
        argc, argv, "birth_care_start.png", [](birthcare_test::Frames& frames, const std::string& folder) {
            birthcare_test::Play& play = frames.play;
            // At a player's pace: each next task once its hint has come up.
            for (int task = 0; task <= static_cast<int>(Brith_care::Task::Weighing); ++task) {
                play.doTask(static_cast<Brith_care::Task>(task));
                if (task != static_cast<int>(Brith_care::Task::Weighing)) play.advance(3.0);
            }
            play.advance(1.2);  // the read-out has faded in
            if (!frames.save(folder + "/birth_care_weighing.png")) return false;

            play.doTasksUpTo(Brith_care::Task::Bed);
            play.advance(2.0);  // asleep, the Zs rising, the big burst under way
            return frames.save(folder + "/birth_care_end.png");
        });
}
