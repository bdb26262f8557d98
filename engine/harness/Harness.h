// The deterministic harness every scene test runs on: a fresh engine context with no window and no
// sound device, a virtual clock stepped at exactly 1/60 s, a seeded random source, captured log and
// trace, and input helpers that speak design coordinates.
// Depends on: the whole engine.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/context/Context.h"
#include "engine/files/FileUtils.h"
#include "engine/input/Touch.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/scene/Node.h"

namespace engine {
class Scene;
}

namespace engine::testing {

class Harness {
public:
    struct Options {
        uint64_t seed = 1;
        // Visit every frame into the draw list (no backend unless a test installs one).
        bool drawing = false;
        // The device frame in pixels; the design resolution is left to the game (or set below).
        Size frameSize{1024, 768};
        // Set a design resolution at start (zero size: leave it unset).
        Size designSize{1024, 768};
        // Print log lines to stderr as well as capturing them.
        bool echoLog = false;
        // Workers of the picture decoder (below zero: as many as the machine's default).
        int decodeWorkers = -1;
        // Threads that decode sound effects: none unless asked, so that every play decodes in its own
        // call and starts on its frame (a test of starts that wait for their samples asks for them, or
        // hands the audio engine a decoder of its own).
        int soundDecodeWorkers = 0;
    };

    static constexpr float kFrame = 1.0f / 60.0f;

    Harness();
    explicit Harness(const Options& options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Context& engine() { return context_; }
    // A private data directory for this harness, removed at the end.
    const std::string& dataDirectory() const { return dataDir_; }

    // Runs the scene (it takes over on the next frame).
    void runScene(Scene* scene);
    // Steps n frames of 1/60 s; each ends once the pictures it began to decode are decoded.
    void advanceFrames(int frames);
    // Steps round(seconds * 60) frames.
    void advance(double seconds);
    // Steps frames until done() holds, testing it before the first frame and after each, at most
    // round(limitSeconds * 60) frames; true when it held (no frame is stepped after that).
    bool advanceUntil(const std::function<bool()>& done, double limitSeconds);
    // Steps frames until a line traced from now on matches, at most round(limitSeconds * 60) frames;
    // the first such line, or empty.
    std::optional<TraceLine> advanceUntilTraced(const TracePattern& pattern, double limitSeconds);
    uint64_t frame() const;
    double time() const;

    // Touch input in design points.
    void touchDown(Vec2 design);
    void touchMove(Vec2 design);
    void touchUp(Vec2 design);
    // Down and up at the same point, with no frame between.
    void tap(Vec2 design);
    // Down at the first point, one frame and a move per further point, then up at the last (if release).
    void drag(const std::vector<Vec2>& path, bool release = true);
    void pressKey(KeyCode key);
    void releaseKey(KeyCode key);
    // Press and release of the back key (code 6).
    void backKey();

    // The application's background and foreground (the game's Application when one exists, else the
    // scene manager's pause and resume).
    void background();
    void foreground();

    // The first node with the name in the running scene (depth first), or null.
    Node* findByName(const std::string& name) const;
    // The first node of type T in the running scene (depth first), or null.
    template <class T>
    T* findFirst() const {
        Node* root = runningRoot();
        return root ? findFirstIn<T>(root) : nullptr;
    }

    const Log& log() const { return const_cast<Context&>(context_).log(); }
    Trace& trace() { return context_.trace(); }

private:
    template <class T>
    static T* findFirstIn(Node* node) {
        if (auto* match = dynamic_cast<T*>(node)) return match;
        for (Node* child : node->getChildren()) {
            if (T* found = findFirstIn<T>(child)) return found;
        }
        return nullptr;
    }
    Node* runningRoot() const;
    Vec2 toView(Vec2 design) const;

    std::string dataDir_;
    Context context_;
};

}  // namespace engine::testing
