// Draws the mother and baby headless in each pose the birth care scene shows and saves each as a PNG
// to look at: holding the crying baby at the start, empty arms while the baby lies on the weighing
// machine, and feeding, mid-way through the sucking. Not a test; run it by hand:
//   build/tests/game/birthcare/rig_poses_screenshot docs/rig
#include <string>

#include "BirthCareFrames.h"

int main(int argc, char** argv) {
    return birthcare_test::runFrameTool(
        argc, argv, "birth_care_holding.png", [](birthcare_test::Frames& frames, const std::string& folder) {
            birthcare_test::Play& play = frames.play;
            play.doTasksUpTo(Brith_care::Task::Weighing);
            play.advance(1.2);  // on the scale; the arms come back 2.5 s after the release
            if (!frames.save(folder + "/birth_care_empty_arms.png")) return false;

            play.doTasksUpTo(Brith_care::Task::Feeding);
            play.advance(1.4);  // turned to the breast, sucking
            return frames.save(folder + "/birth_care_feeding.png");
        });
}
