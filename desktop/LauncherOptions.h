// The desktop launcher's command line.
// Depends on: nothing but the standard library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace marevelle::desktop {

// A scripted tap: at `time` seconds of game time, down and up at a design point (origin lower left).
struct ScriptedTap {
    double time = 0;
    float x = 0;
    float y = 0;
};

struct LauncherOptions {
    bool headless = false;
    bool noDraw = false;         // headless, drawing only the frames that are saved
    bool frameStats = false;     // log a summary of the engine's time per frame at the end
    bool software = false;       // force SDL's software renderer (headless)
    bool autoplay = false;       // the game plays itself (desktop/Autoplay.h)
    uint64_t monkeyEvents = 0;   // random input over every scene (desktop/Monkey.h); 0: none
    bool javaShell = false;      // start a Java VM with the desktop shell classes
    std::string javaClassPath;   // empty: the shell built with the game
    double seconds = 0;          // stop after this much game time (0: no limit)
    uint64_t frames = 0;         // stop after this many frames (0: no limit)
    std::string screenshot;      // PNG of the last frame
    std::string shotsDirectory;  // a PNG every `every` seconds of game time
    double every = 1.0;
    std::string dataDirectory;    // empty: the user's XDG data directory
    std::string assetsDirectory;  // empty: the installed or source-tree assets
    std::optional<uint64_t> seed;
    int width = 1024;  // the device frame the application sees
    int height = 768;
    std::string language;   // device language code; empty: from the environment
    std::string audioOut;   // WAV file of the mix
    std::string videoFile;  // MP4 of the frames and the mix (desktop/VideoWriter.h)
    std::string traceFile;
    std::vector<ScriptedTap> taps;  // earliest first
    std::string recordFile;         // write every input event of the run here
    std::string replayFile;         // play a recorded run back
    std::string scene;     // start straight in this scene (desktop/StartInScene.h); empty: the splash
    uint32_t sceneAt = 0;  // the birth care's task to start at (1 to 12; 0: its start)
    bool help = false;
};

// One option of the command line: how it is spelt, its argument, its line in --help and what it sets.
// The parser and the usage text are both made from the table of them.
struct LauncherOption {
    const char* name;      // "--seconds"
    const char* argument;  // "S"; "" for a switch; "[=CP]" for an optional one written onto the name
    const char* help;      // its text in --help, lines split by \n; nullptr: not listed (--help itself)
    const char* needs;     // what a missing or bad argument lacks, for the message
    bool (*set)(LauncherOptions& options, const std::string& argument);  // false: a bad argument
};

// Every option, in the order --help lists them.
const std::vector<LauncherOption>& launcherOptionTable();
// How --help spells an option with its argument: "--seconds S", "--java-shell[=CP]", "--headless".
std::string launcherOptionSpelling(const LauncherOption& option);

// Parses argv (without the program name); nothing, with the reason in `error`, on a bad command line.
std::optional<LauncherOptions> parseLauncherOptions(const std::vector<std::string>& arguments,
                                                    std::string* error);

// The --help text.
std::string launcherUsage();

}  // namespace marevelle::desktop
