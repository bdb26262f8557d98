// A test build's way to let the autoplay play the story inside the library: the native method of
// org.marevelle.shell.StoryAutoplay, which hands the platform glue a driver for every game it starts.
// Depends on: jni.h; the platform glue, desktop/Autoplay.
#include <jni.h>

#include <memory>
#include <utility>

#include "Autoplay.h"
#include "PhoneGame.h"

namespace {

class AutoplayDriver : public PhoneFrameDriver {
public:
    AutoplayDriver(engine::Context& context, PhoneInputSink sink) : autoplay_(context, std::move(sink)) {}
    void beforeFrame() override { autoplay_.beforeFrame(); }
    bool finished() const override { return autoplay_.finished(); }

private:
    marevelle::desktop::Autoplay autoplay_;
};

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_org_marevelle_shell_StoryAutoplay_nativeInstall(JNIEnv* /*env*/,
                                                                                       jclass /*autoplay*/) {
    phone::setFrameDriverFactory([](engine::Context& context, PhoneInputSink sink) {
        return std::make_unique<AutoplayDriver>(context, std::move(sink));
    });
}
