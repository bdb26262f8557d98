// marevelle-skel render: a pose it cannot size is refused with an error, and no picture is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/skeleton/tool/Render.h"

namespace {

namespace fs = std::filesystem;

TEST(RenderTool, APoseWithInfiniteOrNanBoundsIsRefusedAndWritesNothing) {
    const fs::path out = fs::temp_directory_path() / "marevelle-skel-unbounded.png";
    for (const char* pose : {"infinite_pose.json", "nan_pose.json"}) {
        SCOPED_TRACE(pose);
        // Clears a picture left by an earlier run or by the previous pose, so the exists check at
        // the end speaks for this render alone.
        fs::remove(out);
        marevelle_skel::RenderRequest request;
        request.json = std::string(SKELETON_FIXTURES "/") + pose;
        request.atlas = SKELETON_FIXTURES "/unbounded.atlas";
        request.out = out.string();
        // Capture has to begin before render runs, since the error goes to stderr; the text is
        // read back once, after the status check.
        testing::internal::CaptureStderr();
        EXPECT_EQ(marevelle_skel::render(request), 1);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("infinite or NaN bounds"), std::string::npos) << log;
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace
