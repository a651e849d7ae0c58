#include "app/engine.h"

#include <gtest/gtest.h>

namespace parvex {
namespace {

TEST(EngineSwitchesTest, PluginSwitchesInOrderUnderThePluginsFolder)
{
    const QStringList expected{
        "--ppapi-out-of-process",
        "--enable-npapi",
        "--ppapi-flash-path=/opt/my games/parvex/plugins/pepflashplayer.dll",
        "--ppapi-flash-version=20.0.0.267",
        "--register-pepper-plugins=/opt/my games/parvex/plugins/npfancygame.dll;"
        "application/fancy-npruntime-fancy3d-plugin",
    };
    EXPECT_EQ(pluginSwitches("/opt/my games/parvex/"), expected);
}

TEST(EngineSwitchesTest, SettingsRunTheEngineInOneUnsandboxedProcessThenAddThePlugins)
{
    const engine::Settings settings = engineSettings("/x/");
    ASSERT_GE(settings.switches.size(), 5);
    EXPECT_TRUE(settings.switches.contains("--single-process"));
    EXPECT_TRUE(settings.switches.contains("--no-sandbox"));
    EXPECT_EQ(settings.switches.mid(settings.switches.size() - 5), pluginSwitches("/x/"));
    EXPECT_TRUE(settings.inMemoryStorage);
    EXPECT_TRUE(settings.pluginsEnabled);
}

}  // namespace
}  // namespace parvex
