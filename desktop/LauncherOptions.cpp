// Depends on: nothing but the standard library.
#include "LauncherOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace marevelle::desktop {

namespace {

bool parseDouble(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && std::isfinite(out) && out >= 0;
}

bool parseUnsigned(const std::string& text, uint64_t& out) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    uint64_t w = 0, h = 0;
    if (x == std::string::npos || !parseUnsigned(text.substr(0, x), w) ||
        !parseUnsigned(text.substr(x + 1), h)) {
        return false;
    }
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// "T:X,Y" with non-negative numbers.
bool parseTap(const std::string& text, ScriptedTap& tap) {
    const size_t colon = text.find(':');
    const size_t comma = text.find(',', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || comma == std::string::npos) return false;
    double time = 0, x = 0, y = 0;
    if (!parseDouble(text.substr(0, colon), time) ||
        !parseDouble(text.substr(colon + 1, comma - colon - 1), x) ||
        !parseDouble(text.substr(comma + 1), y)) {
        return false;
    }
    tap = {time, static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// An argument as a message quotes it: a long one is cut.
std::string shortened(const std::string& text) {
    constexpr size_t kShown = 80;
    if (text.size() <= kShown) return text;
    return text.substr(0, kShown) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

std::optional<LauncherOptions> parseLauncherOptions(const std::vector<std::string>& arguments,
                                                    std::string* error) {
    LauncherOptions options;
    auto fail = [&](const std::string& why) -> std::optional<LauncherOptions> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) return false;
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (name == "--headless") {
            options.headless = true;
        } else if (name == "--no-draw") {
            options.headless = true;
            options.noDraw = true;
        } else if (name == "--frame-stats") {
            options.frameStats = true;
        } else if (name == "--software") {
            options.software = true;
        } else if (name == "--autoplay") {
            options.autoplay = true;
        } else if (name == "--java-shell") {
            options.javaShell = true;
        } else if (name.starts_with("--java-shell=")) {
            options.javaShell = true;
            options.javaClassPath = name.substr(std::string("--java-shell=").size());
        } else if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--seconds") {
            if (!value(text) || !parseDouble(text, options.seconds))
                return fail("--seconds needs a number of seconds");
        } else if (name == "--frames") {
            if (!value(text) || !parseUnsigned(text, options.frames) || options.frames == 0)
                return fail("--frames needs a positive whole number");
        } else if (name == "--screenshot") {
            if (!value(options.screenshot) || options.screenshot.empty())
                return fail("--screenshot needs a file name");
        } else if (name == "--shots") {
            if (!value(options.shotsDirectory) || options.shotsDirectory.empty())
                return fail("--shots needs a folder");
        } else if (name == "--every") {
            if (!value(text) || !parseDouble(text, options.every) || options.every <= 0) {
                return fail("--every needs a positive number of seconds");
            }
        } else if (name == "--data-dir") {
            if (!value(options.dataDirectory) || options.dataDirectory.empty())
                return fail("--data-dir needs a folder");
        } else if (name == "--assets") {
            if (!value(options.assetsDirectory) || options.assetsDirectory.empty())
                return fail("--assets needs a folder");
        } else if (name == "--monkey") {
            if (!value(text) || !parseUnsigned(text, options.monkeyEvents) || options.monkeyEvents == 0)
                return fail("--monkey needs a number of events");
        } else if (name == "--seed") {
            uint64_t seed = 0;
            if (!value(text) || !parseUnsigned(text, seed)) return fail("--seed needs a whole number");
            options.seed = seed;
        } else if (name == "--size") {
            if (!value(text) || !parseSize(text, options.width, options.height)) {
                return fail("--size needs WIDTHxHEIGHT in pixels, e.g. 1280x800");
            }
        } else if (name == "--lang") {
            if (!value(options.language) || options.language.empty())
                return fail("--lang needs a language code");
        } else if (name == "--audio-out") {
            if (!value(options.audioOut) || options.audioOut.empty())
                return fail("--audio-out needs a WAV file name");
        } else if (name == "--video") {
            if (!value(options.videoFile) || options.videoFile.empty())
                return fail("--video needs an MP4 file name");
        } else if (name == "--trace") {
            if (!value(options.traceFile) || options.traceFile.empty())
                return fail("--trace needs a file name");
        } else if (name == "--tap") {
            ScriptedTap tap;
            if (!value(text) || !parseTap(text, tap))
                return fail("--tap needs T:X,Y (seconds, design points)");
            options.taps.push_back(tap);
        } else if (name == "--record") {
            if (!value(options.recordFile) || options.recordFile.empty())
                return fail("--record needs a file name");
        } else if (name == "--scene") {
            if (!value(options.scene) || options.scene.empty()) return fail("--scene needs a scene name");
        } else if (name == "--at") {
            uint64_t task = 0;
            if (!value(text) || !parseUnsigned(text, task) || task == 0 || task > 1000)
                return fail("--at needs a task number (1 to 12)");
            options.sceneAt = static_cast<uint32_t>(task);
        } else if (name == "--replay") {
            if (!value(options.replayFile) || options.replayFile.empty())
                return fail("--replay needs a file name");
        } else {
            return fail("unknown option " + shortened(name) + " (try --help)");
        }
    }
    std::stable_sort(options.taps.begin(), options.taps.end(),
                     [](const ScriptedTap& a, const ScriptedTap& b) { return a.time < b.time; });
    if (!options.recordFile.empty() && !options.replayFile.empty())
        return fail("--record and --replay cannot be used together");
    if (options.monkeyEvents > 0 && (options.autoplay || !options.replayFile.empty()))
        return fail("--monkey cannot be used with --autoplay or --replay (it brings its own input)");
    if (options.sceneAt > 0 && options.scene.empty()) return fail("--at goes with --scene birth-care");
    if (!options.scene.empty() && !options.replayFile.empty())
        return fail("--scene cannot be used with --replay (a replay starts where its recording did)");
    if (options.autoplay && !options.replayFile.empty())
        return fail("--autoplay and --replay cannot be used together (a replay brings its own input)");
    return options;
}

std::string launcherUsage() {
    return "usage: marevelle [options]\n"
           "  (no option)        play in a window: the mouse is the finger, Escape or Backspace the back "
           "key\n"
           "  --headless         no display needed; game time runs as fast as the machine allows\n"
           "  --no-draw          headless, and only the frames that are saved (--shots, --screenshot) are "
           "drawn\n"
           "  --frame-stats      at the end, log the worst, 99th percentile and mean engine time per "
           "frame\n"
           "  --seconds S        stop after S seconds of game time\n"
           "  --frames N         stop after N frames (1/60 s each)\n"
           "  --screenshot PATH  write the last frame as PNG\n"
           "  --shots DIR        write a frame as PNG every --every seconds of game time (default 1)\n"
           "  --every S\n"
           "  --data-dir DIR     where the saved game and written files live (default: XDG data dir)\n"
           "  --assets DIR       the app package folder (default: installed or source-tree assets)\n"
           "  --seed N           seed of the random source (default: from the system)\n"
           "  --size WxH         the device frame size the game sees (default 1024x768)\n"
           "  --lang CODE        the device language code (default: from the locale)\n"
           "  --audio-out FILE   write the sound mix to a WAV file\n"
           "  --video FILE.mp4   write the frames and the sound of the run as an MP4 video (H.264 and\n"
           "                     AAC at 60 frames a second, made by the ffmpeg program)\n"
           "  --trace FILE       write the event trace to a file\n"
           "  --tap T:X,Y        tap the design point (X, Y), origin lower left, at T s of game time\n"
           "                     (repeatable)\n"
           "  --autoplay         the game plays itself from the splash to the baby asleep, at a pace a\n"
           "                     parent can follow; ends 3 s after that unless --seconds/--frames say\n"
           "  --monkey N         N random touches, keys, background cycles and shell callbacks, spread\n"
           "                     over every scene (the autoplay leads into each); on a crash, a slow\n"
           "                     frame, input stuck off or a store that does not read back it prints\n"
           "                     the seed, writes a replay (--record FILE, else monkey-SEED.replay)\n"
           "                     and exits with status 3\n"
           "  --record FILE      write every input of the run (with seed, frame size, language and the\n"
           "                     starting store) to FILE, to be played back with --replay\n"
           "  --replay FILE      play a recorded run back: same seed, size, language, store and input\n"
           "                     (in a data folder of its own); runs as long as the recording\n"
           "  --scene NAME       start straight in a scene, with the globals and store as the story\n"
           "                     leaves them: splash, title, language, settings (the last two over the\n"
           "                     title), telephone, hospital, delivery-room, birth-care\n"
           "  --at N             with --scene birth-care: start at task N (1 to 12), the tasks before it\n"
           "                     done by touch\n"
           "  --software         draw with SDL's software renderer (headless)\n"
           "  --java-shell[=CP]  start a Java VM with the desktop shell (or the classes on CP)\n";
}

}  // namespace marevelle::desktop
