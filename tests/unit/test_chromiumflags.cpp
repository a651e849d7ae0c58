#include "engine/host/enginehost.h"
#include "engine/rules/chromiumflags.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace parvex::engine {
namespace {

TEST(ChromiumFlagsTest, KeepsWhatTheUserGaveThenAddsOursInOrder)
{
    EXPECT_EQ(chromiumFlags("  --enable-foo --bar=1 ", {"--user-switch", "not-a-switch", "-v"},
                            {"--single-process", "--ppapi-flash-path=/my games/x.dll"}),
              "--enable-foo --bar=1 \"--user-switch\" \"-v\" \"--single-process\" "
              "\"--ppapi-flash-path=/my games/x.dll\"");
}

TEST(ChromiumFlagsTest, OnlyOursWhenTheUserGaveNothing)
{
    EXPECT_EQ(chromiumFlags("", {}, {"--a", "--b=x;y"}), "\"--a\" \"--b=x;y\"");
}

TEST(ChromiumFlagsTest, AQuoteCannotBreakAnArgumentApart)
{
    EXPECT_EQ(chromiumFlags("", {"--x=a\" --evil"}, {}), "\"--x=a --evil\"");
}

TEST(EngineSwitchesTest, OneProcessUnlessTheFlashPluginIsShipped)
{
    const QString directory = QStringLiteral("/opt/my games/");
    const QStringList common = QStringList{"--no-sandbox", "--disable-logging", "--log-level=3"} +
                               pluginSwitches(directory);
    const struct {
        ShippedPlugins shipped;
        ProcessModel model;
        QStringList switches;
    } cases[] = {
        {{false, false}, ProcessModel::Single, QStringList{"--single-process"} + common},
        {{false, true}, ProcessModel::Single,
         QStringList{"--single-process", "--ppapi-in-process"} + common},
        {{true, false}, ProcessModel::Separate, common},
        {{true, true}, ProcessModel::Separate, common},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(testing::Message() << "flash " << row.shipped.flash << ", 3D "
                                        << row.shipped.fancy);
        EXPECT_EQ(processModel(row.shipped), row.model);
        EXPECT_EQ(engineSettings(directory, row.shipped).switches, row.switches);
    }
}

TEST(EngineSwitchesTest, TellsWhichPluginFilesAreShipped)
{
    const struct {
        QStringList files;
        bool flash;
        bool fancy;
    } cases[] = {
        {{}, false, false},
        {{"Font.ttf", "pepflashplayer.so", "npfancygame"}, false, false},
        {{"pepflashplayer.dll"}, true, false},
        {{"npfancygame.dll"}, false, true},
        {{"pepflashplayer.dll", "npfancygame.dll"}, true, true},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.files.join(' ').toStdString());
        QTemporaryDir directory;
        ASSERT_TRUE(directory.isValid());
        QDir(directory.path()).mkdir("plugins");
        for (const QString &name : row.files) {
            QFile file(directory.filePath("plugins/" + name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const ShippedPlugins shipped = shippedPlugins(directory.path() + '/');
        EXPECT_EQ(shipped.flash, row.flash);
        EXPECT_EQ(shipped.fancy, row.fancy);
    }
}

}  // namespace
}  // namespace parvex::engine
