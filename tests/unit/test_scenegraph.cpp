#include "engine/rules/scenegraph.h"

#include <gtest/gtest.h>

namespace parvex::engine {
namespace {

TEST(SceneGraphTest, TellsRasterizersOnTheCpuFromGpus)
{
    const struct {
        const char *renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"SWR (LLVM 10.0.0, 256 bits)", true},
        {"Google SwiftShader", true},
        {"Mesa X11", true},
        {"Microsoft Basic Render Driver", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (Intel(R) UHD Graphics)", false},
        {"SVGA3D; build: RELEASE;  LLVM;", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isSoftwareRasterizer(c.renderer), c.software) << c.renderer;
}

TEST(SceneGraphTest, SoftwareOnlyWhereNothingElseIsAsked)
{
    const QByteArray llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
    const QString ours = "\"--single-process\" \"--no-sandbox\"";
    EXPECT_TRUE(softwareSceneGraphFits(llvmpipe, false, ours));
    EXPECT_FALSE(softwareSceneGraphFits("NVIDIA GeForce GTX 1060", false, ours));
    EXPECT_FALSE(softwareSceneGraphFits(llvmpipe, true, ours));
    // WebGL wanted: its frames are GPU textures, which OpenGL shows without a read-back.
    EXPECT_FALSE(softwareSceneGraphFits(llvmpipe, false, "--ignore-gpu-blocklist " + ours));
    EXPECT_FALSE(softwareSceneGraphFits(llvmpipe, false, ours + " \"--ignore-gpu-blacklist\""));
    // Only the switch itself counts, not a name that merely starts the same way or a path.
    EXPECT_TRUE(softwareSceneGraphFits(llvmpipe, false,
                                       "--ignore-gpu-blocklist-x \"--x=/a/--ignore-gpu-blocklist\""));
}

TEST(SceneGraphTest, TheUsersOwnChoiceIsSeen)
{
    EXPECT_FALSE(sceneGraphChosen({"--user-switch"}));
    EXPECT_TRUE(sceneGraphChosen({"--device=software"}));
    qputenv("QT_QUICK_BACKEND", "software");
    EXPECT_TRUE(sceneGraphChosen({}));
    qunsetenv("QT_QUICK_BACKEND");
    qputenv("QMLSCENE_DEVICE", "softwarecontext");
    EXPECT_TRUE(sceneGraphChosen({}));
    qunsetenv("QMLSCENE_DEVICE");
    EXPECT_FALSE(sceneGraphChosen({}));
}

}  // namespace
}  // namespace parvex::engine
