// Skeleton files for the per-kind frame benchmarks, built the way the editor builds such rigs:
// a tank whose 40 tread bones run in a chain round a closed path weighted to its wheels, and four
// limbs, each three bones along an open path that hangs from a two-bone IK leg with stretch.
#pragma once

#include <string>
#include <vector>

namespace skeleton_bench {

struct RigFiles {
    std::string json, atlas;
    std::string animation;  // the one animation to play on track 0; empty: one per track, in file order
};

// One page of `regions` 20 x 16 regions "r0", "r1", ...
inline std::string regionsAtlas(int regions) {
    std::string atlas = "\npage.png\nsize: 256,256\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (int r = 0; r < regions; ++r) {
        atlas += "r" + std::to_string(r) + "\n  rotate: false\n  xy: " + std::to_string(r * 24) +
                 ", 0\n  size: 20, 16\n  orig: 20, 16\n  offset: 0, 0\n  index: -1\n";
    }
    return atlas;
}

inline std::string numbers(const std::vector<double>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + std::to_string(values[i]);
    return out;
}

// The tread: a stadium about wheels at x -90 and 90 (radius 30), six points counter-clockwise from
// the bottom left, straight runs with handles at a third, half turns of two quarter bezier arcs.
// Vertices left of -60 hang from wheel 0, right of 60 from wheel 3, the rest half from wheels 1 and 2.
inline RigFiles tankRig() {
    constexpr double k = 16.5685;  // 30 x 0.552285: a bezier quarter circle's handle
    const double points[6][6] = {
        {-90 - k, -30, -90, -30, -30, -30}, {30, -30, 90, -30, 90 + k, -30}, {120, -k, 120, 0, 120, k},
        {90 + k, 30, 90, 30, 30, 30},       {-30, 30, -90, 30, -90 - k, 30}, {-120, k, -120, 0, -120, -k},
    };
    const double wheelX[4] = {-90, -30, 30, 90};
    std::vector<double> vertices;
    for (const auto& point : points) {
        for (int v = 0; v < 3; ++v) {
            const double x = point[2 * v], y = point[2 * v + 1];
            const auto bound = [&](int wheel, double weight) {
                vertices.insert(vertices.end(),
                                {static_cast<double>(wheel + 1), x - wheelX[wheel], y, weight});
            };
            if (x < -60 || x > 60) {
                vertices.push_back(1);
                bound(x < 0 ? 0 : 3, 1);
            } else {
                vertices.push_back(2);
                bound(1, 0.5);
                bound(2, 0.5);
            }
        }
    }
    RigFiles files;
    std::string& j = files.json;
    j = R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"})";
    for (int w = 0; w < 4; ++w)
        j += ", {\"name\": \"wheel" + std::to_string(w) +
             "\", \"parent\": \"root\", \"x\": " + std::to_string(wheelX[w]) + "}";
    for (int t = 0; t < 40; ++t)
        j += ", {\"name\": \"t" + std::to_string(t) + "\", \"parent\": \"root\", \"length\": 10}";
    j += R"(], "slots": [{"name": "tread", "bone": "root", "attachment": "tread"})";
    for (int t = 0; t < 40; ++t)
        j += ", {\"name\": \"s" + std::to_string(t) + "\", \"bone\": \"t" + std::to_string(t) +
             "\", \"attachment\": \"r" + std::to_string(t % 8) + "\"}";
    j +=
        R"(], "path": [{"name": "treads", "target": "tread", "spacing": 3.7, "rotateMode": "chain", "bones": [)";
    for (int t = 0; t < 40; ++t) j += (t ? ", \"t" : "\"t") + std::to_string(t) + "\"";
    j += R"(]}], "skins": [{"name": "default", "attachments": {"tread": {"tread": {"type": "path",
        "closed": true, "vertexCount": 18, "lengths": [180, 227.12, 274.25, 454.25, 501.37, 548.5],
        "vertices": [)" +
         numbers(vertices) + "]}}";
    for (int t = 0; t < 40; ++t)
        j += ", \"s" + std::to_string(t) + "\": {\"r" + std::to_string(t % 8) +
             "\": {\"width\": 10, \"height\": 6, \"x\": 5}}";
    j += R"(}}], "animations": {"drive": {
        "bones": {"wheel0": {"translate": [{"y": 0}, {"time": 0.5, "y": 4}, {"time": 1, "y": 0}]},
                  "wheel3": {"translate": [{"y": 0}, {"time": 0.5, "y": -4}, {"time": 1, "y": 0}]},
                  "wheel1": {"rotate": [{"angle": 0}, {"time": 1, "angle": 10}]}},
        "path": {"treads": {"position": [{"position": 0}, {"time": 1, "position": 0.1}]}}}}})";
    files.atlas = regionsAtlas(8);
    return files;
}

// Four limbs side by side. Limb L: leg bones aL (from the hip, 50) and bL (50) bent by IK with
// stretch toward footL, which the animation swings; an open path of three points hangs from aL's
// start, aL's tip and bL's tip; the visible bones thighL, shinL (40) and toeL (30) follow it in a
// chain, spaced by their lengths plus 4, so the toe runs past the path's end when the leg is bent.
inline RigFiles limbRig() {
    RigFiles files;
    std::string& j = files.json;
    std::string bones = R"({"name": "root"}, {"name": "hip", "parent": "root", "y": 120})";
    std::string slots, paths, ik, skin, animation;
    int bone = 2;  // index of the next bone: the path's weights name bones by index
    for (int limb = 0; limb < 4; ++limb) {
        const std::string l = std::to_string(limb), x = std::to_string(limb * 60 - 90);
        const int a = bone, b = bone + 1;
        bones += ", {\"name\": \"a" + l + "\", \"parent\": \"hip\", \"x\": " + x +
                 ", \"rotation\": -90, \"length\": 50}, {\"name\": \"b" + l + "\", \"parent\": \"a" + l +
                 "\", \"x\": 50, \"length\": 50}, {\"name\": \"foot" + l +
                 "\", \"parent\": \"root\", \"x\": " + x + ", \"y\": 30}";
        for (const char* part : {"thigh", "shin", "toe"}) {
            bones += std::string(", {\"name\": \"") + part + l + "\", \"parent\": \"root\", \"length\": " +
                     (part[0] == 't' && part[1] == 'o' ? "30" : "40") + "}";
            slots += std::string(", {\"name\": \"") + part + l + "\", \"bone\": \"" + part + l +
                     "\", \"attachment\": \"r" + std::to_string(limb) + "\"}";
            skin += std::string(", \"") + part + l + "\": {\"r" + std::to_string(limb) +
                    "\": {\"width\": 40, \"height\": 8, \"x\": 20}}";
        }
        bone += 6;
        slots += ", {\"name\": \"line" + l + "\", \"bone\": \"root\", \"attachment\": \"line\"}";
        // In handle, point, out handle at the hip, the knee and the ankle, each bound to its leg bone.
        const std::vector<double> line = {
            1, static_cast<double>(a), 0,  0, 1, 1, static_cast<double>(a), 0,  0, 1,
            1, static_cast<double>(a), 15, 0, 1, 1, static_cast<double>(a), 35, 0, 1,
            1, static_cast<double>(a), 50, 0, 1, 1, static_cast<double>(b), 15, 0, 1,
            1, static_cast<double>(b), 35, 0, 1, 1, static_cast<double>(b), 50, 0, 1,
            1, static_cast<double>(b), 50, 0, 1};
        skin += ", \"line" + l + R"(": {"line": {"type": "path", "vertexCount": 9, "lengths": [50, 100, 100],
                 "vertices": [)" +
                numbers(line) + "]}}";
        paths += std::string(paths.empty() ? "" : ", ") + "{\"name\": \"limb" + l +
                 "\", \"order\": 1, \"target\": \"line" + l +
                 "\", \"spacing\": 4, \"rotateMode\": \"chain\", \"bones\": [\"thigh" + l + "\", \"shin" + l +
                 "\", \"toe" + l + "\"]}";
        ik += std::string(ik.empty() ? "" : ", ") + "{\"name\": \"leg" + l + "\", \"bones\": [\"a" + l +
              "\", \"b" + l + "\"], \"target\": \"foot" + l + "\", \"stretch\": true}";
        animation += std::string(animation.empty() ? "" : ", ") + "\"foot" + l +
                     "\": {\"translate\": [{\"x\": 0, \"y\": 0}, {\"time\": 0.5, \"x\": " +
                     std::to_string(20 + limb * 5) + ", \"y\": 40}, {\"time\": 1, \"x\": 0, \"y\": -20}]}";
    }
    j = R"({"skeleton": {"spine": "3.8.99"}, "bones": [)" + bones + "], \"slots\": [" + slots.substr(2) +
        "], \"ik\": [" + ik + "], \"path\": [" + paths +
        R"(], "skins": [{"name": "default", "attachments": {)" + skin.substr(2) +
        R"(}}], "animations": {"walk": {"bones": {"hip": {"translate": [{"y": 0}, {"time": 0.5, "y": -10}, {"time": 1, "y": 0}]}, )" +
        animation + "}}}}";
    files.atlas = regionsAtlas(4);
    return files;
}

}  // namespace skeleton_bench
