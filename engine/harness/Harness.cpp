/*
 * Sets up a private engine context before any scene runs, steps it frame by frame, and at the end
 * closes the scenes and deletes the data directory. All stepping, including that inside drag, goes
 * through advanceFrames, which runs the scene manager's main loop and then waits for picture and
 * sound decoding, so later frames do not depend on how fast the workers run. Touch helpers convert
 * design points to view points and pass them to the event dispatcher at once, while background and
 * foreground travel as input events through deliverInput.
 */
#include "engine/harness/Harness.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioEngine.h"
#include "engine/director/InputPlayback.h"
#include "engine/director/SceneManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"

namespace engine::testing {

namespace {
constexpr double kLongestSoundDecode = 60;  // seconds: a sanitizer build on a busy machine is slow

// mkdtemp replaces the X characters in place, so the pattern has to be a writable string. The
// result is empty when no directory could be made, and the destructor then has nothing to remove.
std::string makeTempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "marevelle-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}
}  // namespace

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(const Options& options) : dataDir_(makeTempDirectory()) {
    context_.log().setEcho(options.echoLog);
    context_.log().setCapture(true);
    context_.trace().setCapture(true);
    context_.random().seed(options.seed);
    context_.files().setWritablePath(dataDir_);
    // Zero is passed on as a real worker count; only a negative value keeps the default.
    if (options.decodeWorkers >= 0) context_.setImageDecoderWorkers(options.decodeWorkers);
    context_.audio().setDecodeWorkers(options.soundDecodeWorkers);
    SceneManager& scenes = context_.sceneManager();
    scenes.setFrameSize(options.frameSize);
    if (options.designSize.width > 0 && options.designSize.height > 0) {
        scenes.setDesignResolutionSize(options.designSize.width, options.designSize.height);
    }
    scenes.setDrawingEnabled(options.drawing);
}

Harness::~Harness() {
    // Scenes end here while the context and the data directory still exist, since members are
    // destroyed after this body. The error_code overload below makes a failed removal pass quietly
    // instead of throwing from a destructor.
    context_.sceneManager().end();
    std::error_code error;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, error);
}

void Harness::runScene(Scene* scene) {
    context_.sceneManager().runWithScene(scene);
}

void Harness::advanceFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        context_.sceneManager().mainLoop(kFrame);
        // Every picture started in the frame is decoded by its end, so failures log at a fixed frame;
        // so is every sound on the sound workers, so a play that waits for its samples starts on the next.
        context_.textures().finishDecodes(true);
        context_.audio().waitForDecodes(kLongestSoundDecode);
    }
}

void Harness::advance(double seconds) {
    // Rounds to the nearest frame: 0.5 s gives 30 frames, and 0.008 s gives 0.48, so none.
    advanceFrames(static_cast<int>(std::lround(seconds * 60.0)));
}

bool Harness::advanceUntil(const std::function<bool()>& done, double limitSeconds) {
    const long limit = std::lround(limitSeconds * 60.0);
    for (long i = 0; !done(); ++i) {
        // The predicate is tested before the limit, so a limit of 1 s steps at most 60 frames but
        // tests 61 times, the last after frame 60.
        if (i >= limit) return false;
        advanceFrames(1);
    }
    return true;
}

std::optional<TraceLine> Harness::advanceUntilTraced(const TracePattern& pattern, double limitSeconds) {
    const Trace& lines = trace();
    size_t from = lines.lines().size();
    size_t found = Trace::npos;
    advanceUntil(
        [&] {
            // Each pass searches only the lines added since the previous one. The first pass
            // starts at the end of the trace, so older lines cannot match.
            found = lines.find(pattern, from);
            from = lines.lines().size();
            return found != Trace::npos;
        },
        limitSeconds);
    if (found == Trace::npos) return std::nullopt;
    return lines.lines()[found];
}

uint64_t Harness::frame() const {
    return const_cast<Context&>(context_).sceneManager().getTotalFrames();
}
double Harness::time() const {
    return const_cast<Context&>(context_).sceneManager().getGameTime();
}

Vec2 Harness::toView(Vec2 design) const {
    return const_cast<Context&>(context_).sceneManager().convertToView(design);
}

void Harness::touchDown(Vec2 design) {
    context_.events().touchBegan(toView(design));
}
void Harness::touchMove(Vec2 design) {
    context_.events().touchMoved(toView(design));
}
void Harness::touchUp(Vec2 design) {
    context_.events().touchEnded(toView(design));
}

void Harness::tap(Vec2 design) {
    touchDown(design);
    touchUp(design);
}

void Harness::drag(const std::vector<Vec2>& path, bool release) {
    // An empty path sends no event. A single point becomes a down and, if released, an up at the
    // same place with no frame stepped.
    if (path.empty()) return;
    touchDown(path.front());
    for (size_t i = 1; i < path.size(); ++i) {
        advanceFrames(1);
        touchMove(path[i]);
    }
    if (release) touchUp(path.back());
}

void Harness::pressKey(KeyCode key) {
    context_.events().keyPressed(key);
}
void Harness::releaseKey(KeyCode key) {
    context_.events().keyReleased(key);
}

void Harness::backKey() {
    pressKey(KeyCode::Back);
    releaseKey(KeyCode::Back);
}

void Harness::background() {
    InputEvent event;
    event.kind = InputKind::Background;
    deliverInput(event, {});
}

void Harness::foreground() {
    InputEvent event;
    event.kind = InputKind::Foreground;
    deliverInput(event, {});
}

Node* Harness::runningRoot() const {
    return const_cast<Context&>(context_).sceneManager().getRunningScene();
}

Node* Harness::findByName(const std::string& name) const {
    Node* root = runningRoot();
    if (!root) return nullptr;
    return root->getName() == name ? root : root->findDescendantByName(name);
}

}  // namespace engine::testing
