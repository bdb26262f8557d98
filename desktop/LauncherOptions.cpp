// Depends on: nothing but the standard library.
#include "LauncherOptions.h"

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
        } else if (name == "--demo") {
            options.demo = true;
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
            if (!value(text) || !parseUnsigned(text, options.frames))
                return fail("--frames needs a whole number");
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
        } else if (name == "--trace") {
            if (!value(options.traceFile) || options.traceFile.empty())
                return fail("--trace needs a file name");
        } else {
            return fail("unknown option " + name + " (try --help)");
        }
    }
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
           "  --trace FILE       write the event trace to a file\n"
           "  --software         draw with SDL's software renderer (headless)\n"
           "  --java-shell[=CP]  start a Java VM with the desktop shell (or the classes on CP)\n"
           "  --demo             show the engine's demo scene instead of the game\n";
}

}  // namespace marevelle::desktop
