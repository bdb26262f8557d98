// marevelle-skel: the skeleton developer tool.
//   marevelle-skel info SKELETON.json
//       every animation as "name,duration", then the bone and slot counts, then what is read but not
//       applied (if anything)
//   marevelle-skel render SKELETON.json ATLAS --anim NAME --time T --out FILE.png [--skin NAME]
//       draws that pose headless into a PNG
//   marevelle-skel pose SKELETON.json ATLAS --anim NAME --time T [--skin NAME]
//       prints that pose: every bone's world transform and every attachment vertex, one per line
// Exit status 0 on success, 1 on a load or render failure, 2 on bad arguments.
// Depends on: skeleton runtime, files, log; render (for render).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/tool/Render.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: marevelle-skel info SKELETON.json\n"
                 "       marevelle-skel render SKELETON.json ATLAS --anim NAME --time T --out FILE.png "
                 "[--skin NAME]\n"
                 "       marevelle-skel pose SKELETON.json ATLAS --anim NAME --time T [--skin NAME]\n");
    return 2;
}

int info(const std::string& jsonPath) {
    engine::FileUtils files;
    const auto text = files.readFile(std::filesystem::absolute(jsonPath).string());
    if (!text) {
        engine::logError("%s: cannot be read", jsonPath.c_str());
        return 1;
    }
    const auto data = engine::readSkeletonJson(*text, jsonPath, nullptr, 1.0f);
    if (!data) return 1;
    for (const auto& animation : data->animations()) {
        std::printf("%s,%f\n", animation->name().c_str(), static_cast<double>(animation->duration()));
    }
    std::printf("bones: %zu\nslots: %zu\n", data->bones().size(), data->slots().size());
    if (!data->notApplied().empty()) std::printf("not applied: %s\n", data->notApplied().c_str());
    return 0;
}

// The flags of render and pose after the file pair; false on a flag it does not know or a bad value.
bool readFlags(const std::vector<std::string>& args, marevelle_skel::RenderRequest& request, bool withOut) {
    if (args.size() < 3 || (args.size() - 3) % 2 != 0) return false;
    request.json = args[1];
    request.atlas = args[2];
    for (size_t i = 3; i + 1 < args.size(); i += 2) {
        const std::string& flag = args[i];
        const std::string& value = args[i + 1];
        if (flag == "--anim") {
            request.animation = value;
        } else if (flag == "--time") {
            char* end = nullptr;
            request.time = std::strtof(value.c_str(), &end);
            if (end == value.c_str() || *end != '\0') return false;
        } else if (flag == "--out" && withOut) {
            request.out = value;
        } else if (flag == "--skin") {
            request.skin = value;
        } else {
            return false;
        }
    }
    return !withOut || !request.out.empty();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "info") return info(args[1]);
    marevelle_skel::RenderRequest request;
    if (!args.empty() && args[0] == "render")
        return readFlags(args, request, true) ? marevelle_skel::render(request) : usage();
    if (!args.empty() && args[0] == "pose")
        return readFlags(args, request, false) ? marevelle_skel::pose(request, stdout) : usage();
    return usage();
}
