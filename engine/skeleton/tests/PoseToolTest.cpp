// marevelle-skel pose on a small fixture (pose.json): "root" at (10, 20), "upper arm" 100 along it
// turned 90, which "lower" turns back to 0 by t 1; a 20 x 10 box on the arm and a 20-unit path line on
// the root. Every bone and vertex comes out on its own line, worked out by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/skeleton/tool/Pose.h"

namespace {

std::string poseOf(const marevelle_skel::PoseRequest& request, int& status) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::tmpfile(), &std::fclose);
    status = marevelle_skel::pose(request, out.get());
    std::rewind(out.get());
    std::string text;
    for (int c; (c = std::fgetc(out.get())) != EOF;) text += static_cast<char>(c);
    return text;
}

marevelle_skel::PoseRequest fixture() {
    marevelle_skel::PoseRequest request;
    request.json = SKELETON_FIXTURES "/pose.json";
    request.atlas = SKELETON_FIXTURES "/unbounded.atlas";
    request.animation = "lower";
    return request;
}

TEST(PoseTool, PrintsEveryBoneAndEveryAttachmentVertexOnePerLine) {
    marevelle_skel::PoseRequest request = fixture();
    request.time = 2;  // past the end: the last frame holds, the arm turned back to 0
    int status = -1;
    const std::string lines = poseOf(request, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines,
              "bone\troot\t10.000000\t20.000000\t0.000000\t1.000000\t1.000000\n"
              "bone\tupper arm\t110.000000\t20.000000\t0.000000\t1.000000\t1.000000\n"
              "vertex\tline\tline\t0\t10.000000\t20.000000\n"
              "vertex\tline\tline\t1\t10.000000\t20.000000\n"
              "vertex\tline\tline\t2\t20.000000\t20.000000\n"
              "vertex\tline\tline\t3\t20.000000\t20.000000\n"
              "vertex\tline\tline\t4\t30.000000\t20.000000\n"
              "vertex\tline\tline\t5\t30.000000\t20.000000\n"
              "vertex\tbox\tsquare\t0\t100.000000\t15.000000\n"
              "vertex\tbox\tsquare\t1\t120.000000\t15.000000\n"
              "vertex\tbox\tsquare\t2\t120.000000\t25.000000\n"
              "vertex\tbox\tsquare\t3\t100.000000\t25.000000\n");
}

TEST(PoseTool, HalfWayTheArmIsTurned45AndAnUnknownAnimationFails) {
    marevelle_skel::PoseRequest request = fixture();
    request.time = 0.5f;
    int status = -1;
    const std::string lines = poseOf(request, status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(lines.find("bone\tupper arm\t110.000000\t20.000000\t45.000000\t1.000000\t1.000000\n"),
              std::string::npos)
        << lines;
    // The box's bottom left corner (-10, -5) turned 45 degrees about (110, 20): (106.46447, 9.39340),
    // to the float's precision.
    EXPECT_NE(lines.find("vertex\tbox\tsquare\t0\t106.4644"), std::string::npos) << lines;
    EXPECT_NE(lines.find("\t9.39339"), std::string::npos) << lines;

    request.animation = "wave";
    testing::internal::CaptureStderr();
    EXPECT_EQ(poseOf(request, status), "");
    EXPECT_EQ(status, 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("has no animation 'wave'"), std::string::npos);
}

}  // namespace
