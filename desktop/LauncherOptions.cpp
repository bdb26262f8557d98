// Depends on: nothing but the standard library.
#include "LauncherOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace marevelle::desktop {

namespace {

// The whole text must be one finite number of at least 0: "2.5" passes, while "5s" leaves text
// unread and "-1", "nan" and "1e400" (infinite) are refused. out may be changed even when the
// result is false.
bool parseDouble(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && std::isfinite(out) && out >= 0;
}

// from_chars takes neither a sign nor leading spaces for an unsigned type and reports a number too
// large for 64 bits, so "+5", " 5" and "-5" all fail. "12x" stops at the x, short of the end, and
// fails by the last test.
bool parseUnsigned(const std::string& text, uint64_t& out) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x only: "1280x800" gives 1280 and 800, but "1280x800x2" leaves "800x2"
    // for the height, which is no number.
    const size_t x = text.find_first_of("xX");
    uint64_t w = 0, h = 0;
    if (x == std::string::npos || !parseUnsigned(text.substr(0, x), w) ||
        !parseUnsigned(text.substr(x + 1), h)) {
        return false;
    }
    // Both sides may be 16 to 16384, the bounds included, which also keeps the casts to int exact.
    // width and height are written only once everything has passed.
    if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// "T:X,Y" with non-negative numbers.
bool parseTap(const std::string& text, ScriptedTap& tap) {
    const size_t colon = text.find(':');
    // The comma is looked for after the colon, so one inside the time does not count. In
    // "2.5:100,200" the colon is at 3 and the comma at 7, which makes X the 3 characters from 4,
    // "100".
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

std::string padded(std::string text, size_t width) {
    // Never cuts: a text longer than width keeps all of it, and at least two spaces always follow.
    // "-h" padded to 5 becomes 7 characters.
    text.resize(std::max(text.size(), width) + 2, ' ');
    return text;
}

// An argument as a message quotes it: a long one is cut.
std::string shortened(const std::string& text) {
    constexpr size_t kShown = 80;
    if (text.size() <= kShown) return text;
    // A 100-byte argument shows as its first 80 bytes and "... (100 bytes)".
    return text.substr(0, kShown) + "... (" + std::to_string(text.size()) + " bytes)";
}

// One entry of the table for an option that only switches something on.
template <auto Member>
bool switchOn(LauncherOptions& options, const std::string& /*argument*/) {
    options.*Member = true;
    return true;
}

// An option naming a file or folder: any text but an empty one.
template <auto Member>
bool setText(LauncherOptions& options, const std::string& argument) {
    options.*Member = argument;
    return !argument.empty();
}

// clang-format off
const std::vector<LauncherOption> kTable = {
    {"--headless", "", "no display needed; game time runs as fast as the machine allows", nullptr,
     switchOn<&LauncherOptions::headless>},
    {"--no-draw", "",
     "headless, and only the frames that are saved (--shots, --screenshot) are drawn", nullptr,
     [](LauncherOptions& o, const std::string&) { return o.headless = o.noDraw = true; }},
    {"--frame-stats", "", "at the end, log the worst, 99th percentile and mean engine time per frame",
     nullptr, switchOn<&LauncherOptions::frameStats>},
    {"--seconds", "S", "stop after S seconds of game time", "a number of seconds",
     [](LauncherOptions& o, const std::string& a) { return parseDouble(a, o.seconds); }},
    {"--frames", "N", "stop after N frames (1/60 s each)", "a positive whole number",
     [](LauncherOptions& o, const std::string& a) { return parseUnsigned(a, o.frames) && o.frames > 0; }},
    {"--screenshot", "PATH", "write the last frame as PNG", "a file name",
     setText<&LauncherOptions::screenshot>},
    {"--shots", "DIR", "write a frame as PNG every --every seconds of game time (default 1)", "a folder",
     setText<&LauncherOptions::shotsDirectory>},
    {"--every", "S", "", "a positive number of seconds",
     [](LauncherOptions& o, const std::string& a) { return parseDouble(a, o.every) && o.every > 0; }},
    {"--data-dir", "DIR", "where the saved game and written files live (default: XDG data dir)", "a folder",
     setText<&LauncherOptions::dataDirectory>},
    {"--assets", "DIR", "the app package folder (default: installed or source-tree assets)", "a folder",
     setText<&LauncherOptions::assetsDirectory>},
    {"--seed", "N", "seed of the random source (default: from the system)", "a whole number",
     [](LauncherOptions& o, const std::string& a) {
         // Read into a local first, so that the option's seed is set only by a valid number. The
         // launcher tells a seed of 0 from no seed at all, which takes one from the system.
         uint64_t seed = 0;
         if (!parseUnsigned(a, seed)) return false;
         o.seed = seed;
         return true;
     }},
    {"--size", "WxH", "the device frame size the game sees (default 1024x768)",
     "WIDTHxHEIGHT in pixels, e.g. 1280x800",
     [](LauncherOptions& o, const std::string& a) { return parseSize(a, o.width, o.height); }},
    {"--lang", "CODE", "the device language code (default: from the locale)", "a language code",
     setText<&LauncherOptions::language>},
    {"--audio-out", "FILE", "write the sound mix to a WAV file", "a WAV file name",
     setText<&LauncherOptions::audioOut>},
    {"--video", "FILE.mp4",
     "write the frames and the sound of the run as an MP4 video (H.264 and\n"
     "AAC at 60 frames a second, made by the ffmpeg program)", "an MP4 file name",
     setText<&LauncherOptions::videoFile>},
    {"--trace", "FILE", "write the event trace to a file", "a file name", setText<&LauncherOptions::traceFile>},
    {"--tap", "T:X,Y",
     "tap the design point (X, Y), origin lower left, at T s of game time\n"
     "(repeatable)", "T:X,Y (seconds, design points)",
     [](LauncherOptions& o, const std::string& a) {
         ScriptedTap tap;
         if (!parseTap(a, tap)) return false;
         // Each --tap adds one; they are kept in command-line order here and sorted by time once
         // all arguments are read.
         o.taps.push_back(tap);
         return true;
     }},
    {"--autoplay", "",
     "the game plays itself from the splash to the baby asleep, at a pace a\n"
     "parent can follow; ends 3 s after that unless --seconds/--frames say", nullptr,
     switchOn<&LauncherOptions::autoplay>},
    {"--monkey", "N",
     "N random touches, keys, background cycles and shell callbacks, spread\n"
     "over every scene (the autoplay leads into each); on a crash, a slow\n"
     "frame, input stuck off or a store that does not read back it prints\n"
     "the seed, writes a replay (--record FILE, else monkey-SEED.replay)\n"
     "and exits with status 3", "a number of events",
     [](LauncherOptions& o, const std::string& a) {
         // 0 is refused because a count of 0 is how the rest of the launcher knows that no monkey
         // run was asked for.
         return parseUnsigned(a, o.monkeyEvents) && o.monkeyEvents > 0;
     }},
    {"--record", "FILE",
     "write every input of the run (with seed, frame size, language and the\n"
     "starting store) to FILE, to be played back with --replay", "a file name",
     setText<&LauncherOptions::recordFile>},
    {"--replay", "FILE",
     "play a recorded run back: same seed, size, language, store and input\n"
     "(in a data folder of its own); runs as long as the recording", "a file name",
     setText<&LauncherOptions::replayFile>},
    {"--scene", "NAME",
     "start straight in a scene, with the globals and store as the story\n"
     "leaves them: splash, title, language, settings (the last two over the\n"
     "title), telephone, hospital, delivery-room, birth-care", "a scene name",
     setText<&LauncherOptions::scene>},
    {"--at", "N",
     "with --scene birth-care: start at task N (1 to 12), the tasks before it\n"
     "done by touch", "a task number (1 to 12)",
     [](LauncherOptions& o, const std::string& a) {
         uint64_t task = 0;
         // 0 means that no task was given, so it cannot be asked for. The limit of 1000 keeps the
         // cast exact but lets 13 through; the launcher puts scene and task to sceneStartProblem
         // before the run.
         if (!parseUnsigned(a, task) || task == 0 || task > 1000) return false;
         o.sceneAt = static_cast<uint32_t>(task);
         return true;
     }},
    {"--software", "", "draw with SDL's software renderer (headless)", nullptr,
     switchOn<&LauncherOptions::software>},
    {"--java-shell", "[=CP]", "start a Java VM with the desktop shell (or the classes on CP)", nullptr,
     [](LauncherOptions& o, const std::string& a) {
         o.javaShell = true;
         // Empty for a plain "--java-shell", the text after "=" otherwise.
         o.javaClassPath = a;
         return true;
     }},
    {"--help", "", nullptr, nullptr, switchOn<&LauncherOptions::help>},
    {"-h", "", nullptr, nullptr, switchOn<&LauncherOptions::help>},
};
// clang-format on

bool takesArgument(const LauncherOption& option) {
    // The table's argument text decides how an option is read: empty means none, a leading "["
    // means optional and attached with "=", and anything else is required and taken from the next
    // argument.
    return option.argument[0] != '\0' && option.argument[0] != '[';
}

// The option the argument names, and the text written onto it ("--java-shell=CP").
const LauncherOption* optionNamed(const std::string& name, std::string& attached) {
    for (const LauncherOption& option : kTable) {
        if (name == option.name) return &option;
        // Only options with a bracketed argument accept the "=" form, so "--seed=5" is an unknown
        // option. "--java-shell=a.jar" matches, and its name's 12 characters and the "=" are
        // skipped to leave "a.jar".
        if (option.argument[0] == '[' && name.starts_with(std::string(option.name) + "=")) {
            attached = name.substr(std::strlen(option.name) + 1);
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

const std::vector<LauncherOption>& launcherOptionTable() {
    return kTable;
}

std::string launcherOptionSpelling(const LauncherOption& option) {
    const std::string argument = option.argument;
    if (argument.empty()) return option.name;
    // The bracketed text already shows how it is attached, so it gets no space:
    // "--java-shell[=CP]" but "--seed N".
    return std::string(option.name) + (argument[0] == '[' ? "" : " ") + argument;
}

// Applies the arguments from left to right through the table's setters, then checks how they
// combine. The first problem ends it with no options and the reason in error, which may be null. A
// single-valued option given twice keeps its last value.
std::optional<LauncherOptions> parseLauncherOptions(const std::vector<std::string>& arguments,
                                                    std::string* error) {
    LauncherOptions options;
    auto fail = [&](const std::string& why) -> std::optional<LauncherOptions> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string argument;
        const LauncherOption* option = optionNamed(arguments[i], argument);
        if (!option) return fail("unknown option " + shortened(arguments[i]) + " (try --help)");
        if (takesArgument(*option)) {
            if (i + 1 >= arguments.size()) return fail(std::string(option->name) + " needs " + option->needs);
            // The next argument is taken whatever it looks like, and stepping i here keeps the
            // loop from reading it as an option.
            argument = arguments[++i];
        }
        // "needs" is null for options that take no required argument, and it must not be null in
        // this message; an entry without that text therefore needs a setter that always returns
        // true.
        if (!option->set(options, argument))
            return fail(std::string(option->name) + " needs " + option->needs);
    }
    // Stable, so that taps at the same time stay in the order they were given.
    std::stable_sort(options.taps.begin(), options.taps.end(),
                     [](const ScriptedTap& a, const ScriptedTap& b) { return a.time < b.time; });
    // These checks come after the loop so that the order of the options on the command line makes
    // no difference.
    if (!options.recordFile.empty() && !options.replayFile.empty())
        return fail("--record and --replay cannot be used together");
    if (options.monkeyEvents > 0 && (options.autoplay || !options.replayFile.empty()))
        return fail("--monkey cannot be used with --autoplay or --replay (it brings its own input)");
    // Asks only that some scene is named; "--scene splash --at 3" passes this test.
    if (options.sceneAt > 0 && options.scene.empty()) return fail("--at goes with --scene birth-care");
    if (!options.scene.empty() && !options.replayFile.empty())
        return fail("--scene cannot be used with --replay (a replay starts where its recording did)");
    if (options.autoplay && !options.replayFile.empty())
        return fail("--autoplay and --replay cannot be used together (a replay brings its own input)");
    return options;
}

std::string launcherUsage() {
    // The widest spelling sets the column for all help texts. Entries without help are measured
    // too.
    size_t width = 0;
    for (const LauncherOption& option : kTable)
        width = std::max(width, launcherOptionSpelling(option).size());
    // Two spaces before the option, its column, and the two that padded adds. With the widest
    // spelling at 17 characters, as "--screenshot PATH" is, every help line starts after 21.
    const std::string indent(2 + width + 2, ' ');
    std::string usage = "usage: marevelle [options]\n";
    usage += "  " + padded("(no option)", width) +
             "play in a window: the mouse is the finger, Escape or Backspace the back key\n";
    for (const LauncherOption& option : kTable) {
        // Null help hides the option from the usage text; an empty one, as for --every, prints the
        // spelling alone because another option's help explains it.
        if (!option.help) continue;
        if (!*option.help) {
            usage += "  " + launcherOptionSpelling(option) + "\n";
            continue;
        }
        usage += "  " + padded(launcherOptionSpelling(option), width);
        // Prints the help line by line: the first follows the option, later ones are indented to
        // the same column.
        for (const char* line = option.help; *line;) {
            const char* end = std::strchr(line, '\n');
            const size_t size = end ? static_cast<size_t>(end - line) : std::strlen(line);
            if (line != option.help) usage += indent;
            usage.append(line, size);
            usage += '\n';
            // Steps over the newline as well when there was one; on the last line it lands on the
            // terminator, which ends the loop.
            line += size + (end ? 1 : 0);
        }
    }
    return usage;
}

}  // namespace marevelle::desktop
