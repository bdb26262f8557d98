// Runs one scene at a time and drives the frame. One frame (mainLoop) does, in order:
//   0. the audio clock advances by dt (headless) or collects ended sounds (device);
//   1. a scene replaced since the last frame takes over (old scene exits and is cleaned up, new enters);
//   2. unless paused: actions, then per-frame updates, then timers advance by dt;
//   3. when drawing is on: the running scene is visited into the draw list and handed to the backend
//      (on the first frame a transition no longer shows the scene it leaves, the GPU copies of the
//      pictures that frame does not draw go first);
//   4. the autorelease pool is drained; pictures whose decoding failed meanwhile are reported; after a
//      frame in which a scene left for good, the pictures nothing shows any more leave the texture
//      cache (a scene still fading out keeps its own); after a frame in which a scene was asked to
//      replace the running one, the sound effects nobody asked for since the running one was asked to
//      come leave the audio engine's (a scene on its way out starts no sound).
// Design resolution uses exact fit: the design space is stretched to the frame, x and y independently.
// Depends on: scene, scheduler, actions, input, platform/RenderBackend.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/director/GLView.h"
#include "engine/scene/DrawList.h"
#include "engine/scene/SceneHost.h"

namespace engine {

class Scene;
class Node;
class RenderBackend;

class SceneManager : public SceneHost {
public:
    SceneManager();
    virtual ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Runs the first scene (at the start of the next frame).
    void runWithScene(Scene* scene);
    // Replaces the running scene at the start of the next frame; a transition scene plays first.
    void replaceScene(Scene* scene);
    // The running scene (a transition while one plays), or null.
    Scene* getRunningScene() const { return running_; }
    // The scene that takes over at the next frame, or null.
    Scene* getNextScene() const { return next_; }
    // Stops every timer and action (drawing goes on) until resume.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Tears down the running scene now (the context does this when it goes).
    void end();

    // Device frame in pixels; before a design resolution is set, the window size is the frame size.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    // The design space (exact fit).
    void setDesignResolutionSize(float width, float height);
    Size getDesignResolutionSize() const { return designSize_; }
    // The size scenes lay out in: the design size once set, else the frame size.
    Size getWinSize() const override;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }
    // Frame pixels per design point, x and y.
    Vec2 getFitScale() const;
    // View coordinates (frame pixels, origin top left) to GL coordinates (design points, origin bottom left).
    Vec2 convertToGL(Vec2 view) const override;
    // The inverse of convertToGL.
    Vec2 convertToView(Vec2 gl) const;

    // The view the platform (or the game, when the platform made none) hands over; null before that.
    void setOpenGLView(GLView* view) { view_.reset(view); }
    GLView* getOpenGLView() const { return view_.get(); }
    // The attributes the platform uses when it makes the surface (set them before it does).
    void setGLContextAttrs(const GLContextAttrs& attrs) { glContextAttrs_ = attrs; }
    const GLContextAttrs& getGLContextAttrs() const { return glContextAttrs_; }
    // Whether the frame-rate statistics are drawn (the engine keeps the flag; nothing is drawn yet).
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }

    // Seconds per frame the loop aims for.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // One frame of dt seconds.
    void mainLoop(float dt);
    uint64_t getTotalFrames() const { return frames_; }
    // Game seconds since the context started (sum of frame dts).
    double getGameTime() const { return gameTime_; }

    // Drawing: off by default in tests; when on, each frame is visited into the draw list.
    void setDrawingEnabled(bool enabled) { drawing_ = enabled; }
    bool isDrawingEnabled() const { return drawing_; }
    void setRenderBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend* renderBackend() const override { return backend_.get(); }
    // The last frame's draw list (after a drawn frame).
    const DrawList& drawList() const { return drawList_; }
    // Visits a node tree into a list (finished), e.g. for an off-screen capture.
    void visitInto(Node& root, DrawList& list);

    // The scene roots input is delivered to, in draw order.
    std::vector<Node*> inputRoots() const override;

private:
    void setNextScene();
    // Drawing a transition that no longer shows its outgoing scene: the GPU copies of the cached pictures
    // this frame does not draw go (once per transition).
    void releaseCopiesOfHiddenScene();

    RefPtr<GLView> view_;
    GLContextAttrs glContextAttrs_;
    bool displayStats_ = false;
    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    bool paused_ = false;
    bool purgeTexturesAfterFrame_ = false;
    bool dropEffectsAfterFrame_ = false;
    const Scene* copiesReleasedFor_ = nullptr;  // the transition whose hidden scene's copies went
    std::vector<const Texture*> drawnTextures_;
    Size frameSize_{1024, 768};
    Size designSize_;
    bool designSet_ = false;
    double animationInterval_ = 1.0 / 60.0;
    uint64_t frames_ = 0;
    double gameTime_ = 0;
    bool drawing_ = false;
    DrawList drawList_;
    std::unique_ptr<RenderBackend> backend_;
};

}  // namespace engine
