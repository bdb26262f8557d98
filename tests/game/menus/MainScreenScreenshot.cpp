// Draws the main screen headless after 9 s of game time (intro over, title and buttons landed) and
// saves it as a PNG to look at. Not a test; run it by hand:
//   build/tests/game/menus/menus_screenshot docs/menus/main_screen.png [seconds]
#include <cstdio>
#include <cstdlib>

#include "GameGlobals.h"
#include "HeadlessFrame.h"
#include "Main_Screen.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [SECONDS]\n", argv[0]);
        return 2;
    }
    HeadlessFrame frame;
    if (!frame.ready()) return 1;
    scaleX = 0.82f;  // as launch sets it
    frame.harness().runScene(Main_Screen::createScene());
    frame.harness().advance(argc == 3 ? std::atof(argv[2]) : 9.0);
    return frame.save(argv[1]);
}
