// Draws the delivery room headless after S seconds of game time and saves it as a PNG to look at.
// Not a test; run it by hand (8 s: curtains closed, clock running; 17 s: curtains open, Enter up):
//   build/tests/game/delivery_room/delivery_room_screenshot docs/delivery_room/closed_8s.png 8
#include <cstdio>
#include <cstdlib>

#include "GameGlobals.h"
#include "HeadlessFrame.h"
#include "Phase3_OperationRoomView.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.png SECONDS\n", argv[0]);
        return 2;
    }
    HeadlessFrame frame;
    if (!frame.ready()) return 1;
    scaleX = 0.82f;  // as launch sets it
    frame.harness().runScene(Phase3_OperationRoomView::createScene());
    frame.harness().advance(std::atof(argv[2]));
    return frame.save(argv[1]);
}
