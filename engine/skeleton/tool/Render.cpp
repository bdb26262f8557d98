// Depends on: the engine context, render (Renderer in software mode, PNG saving), skeleton runtime.
#include "engine/skeleton/tool/Render.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/context/Context.h"
#include "engine/log/Log.h"
#include "engine/platform/Image.h"
#include "engine/platform/Renderer.h"
#include "engine/skeleton/SkeletonLoader.h"
#include "engine/skeleton/SkeletonNode.h"

namespace marevelle_skel {

namespace {

// Draws one pose of a skeleton into a PNG sized to fit it. The pose comes from posedNode, its
// bounds give the picture size and the transform into it, and the node is recorded into a draw
// list that a software renderer turns into an image. Each stage needs the result of the one
// before, so a failure returns 1 at once and nothing is saved.
constexpr float kMargin = 8;
// Limits the longer side, margins included, in pixels.
constexpr float kMaxSide = 4096;

}  // namespace

int render(const RenderRequest& request) {
    engine::Context context;
    const auto node = posedNode(request, "render");
    if (!node) return 1;
    const auto bounds = node->getSkeletonBounds();
    if (!bounds) {
        engine::logError("render: %s shows no attachment in that pose", request.json.c_str());
        return 1;
    }
    // Checked before the size is computed, since converting an infinite or NaN float to int is
    // undefined behaviour.
    const bool finite = std::isfinite(bounds->getMinX()) && std::isfinite(bounds->getMinY()) &&
                        std::isfinite(bounds->size.width) && std::isfinite(bounds->size.height);
    if (!finite) {
        engine::logError("render: %s has infinite or NaN bounds in that pose; nothing to draw",
                         request.json.c_str());
        return 1;
    }
    // One pixel per skeleton unit, shrunk when the pose is larger than the biggest picture we write.
    const float scale = std::min(
        1.0f, kMaxSide / std::max(bounds->size.width + 2 * kMargin, bounds->size.height + 2 * kMargin));
    // The margins shrink with the pose: 100 units wide gives 116 pixels at scale 1, while 8176
    // wide is 8192 with margins, so the scale is 0.5 and the width 4096.
    const int width = std::max(1, static_cast<int>(std::ceil((bounds->size.width + 2 * kMargin) * scale)));
    const int height = std::max(1, static_cast<int>(std::ceil((bounds->size.height + 2 * kMargin) * scale)));
    // With minX at -30 the shift is 38, which leaves 8 units free on that side.
    const engine::AffineTransform toPicture =
        engine::AffineTransform::scaling(scale, scale) *
        engine::AffineTransform::translation(kMargin - bounds->getMinX(), kMargin - bounds->getMinY());
    engine::DrawList list;
    node->draw(list, toPicture);
    list.finish();

    engine::Renderer::Options options;
    options.mode = engine::Renderer::Mode::Software;
    options.width = width;
    options.height = height;
    auto renderer = engine::Renderer::create(options);
    if (!renderer) return 1;
    // The logical size equals the pixel size, so one unit of the list is one pixel. The zero alpha
    // leaves uncovered parts transparent.
    const auto picture =
        renderer->renderToImage(list, engine::Size(static_cast<float>(width), static_cast<float>(height)),
                                width, height, engine::Color4B{0, 0, 0, 0});
    if (!picture) return 1;
    std::string error;
    if (!engine::savePng(*picture, request.out, true, &error)) {
        engine::logError("render: %s cannot be written: %s", request.out.c_str(), error.c_str());
        return 1;
    }
    // Reached only after the file is saved, so this line on standard output confirms the picture
    // and its size.
    std::printf("%s: %d x %d\n", request.out.c_str(), width, height);
    return 0;
}

}  // namespace marevelle_skel
