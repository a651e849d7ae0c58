#include "engine/host/enginehost.h"
#include "engine/host/sharedlibrary.h"
#include "engine/rules/chromiumflags.h"
#include "fakeengine/startedwith.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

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

// A directory like the executable's: the fake engine module under the real module's name, and
// the plug-in files an operator shipped. Its path has a space in it, as "/opt/my games/" has.
class ExecutableDirectory {
public:
    explicit ExecutableDirectory(const QStringList &plugins)
    {
        m_path = m_temporary.filePath(QStringLiteral("my games")) + '/';
        const bool made =
            QDir().mkpath(m_path + "plugins") &&
            QFile::link(QStringLiteral(PARVEX_FAKE_ENGINE_DIR) + EngineHost::LibraryName,
                        m_path + EngineHost::LibraryName) &&
            std::all_of(plugins.begin(), plugins.end(), [this](const QString &name) {
                return QFile(m_path + "plugins/" + name).open(QIODevice::WriteOnly);
            });
        if (!made)
            ADD_FAILURE() << "could not make " << m_path.toStdString();
    }

    const QString &path() const { return m_path; }

private:
    QTemporaryDir m_temporary;
    QString m_path;
};

// What the module's initialize entry was last given.
Settings moduleStartedWith(const QString &directory)
{
    const SharedLibrary module(directory + EngineHost::LibraryName);
    const auto startedWith = reinterpret_cast<test::StartedWithFn>(
        module.resolve(test::StartedWithEntry));
    return startedWith ? *startedWith() : Settings{};
}

// The switches the engine runs with, as they reach the module from the host, for each set of
// plug-in files an operator may ship; written out, since each is what a player's engine gets.
TEST(EngineSwitchesTest, TheModuleGetsThePluginSwitchesInOneProcessUnlessFlashIsShipped)
{
    const QStringList unsandboxedWithoutLog = {"--no-sandbox", "--disable-logging",
                                               "--log-level=3"};
    const auto pluginSwitchesIn = [](const QString &directory) {
        return QStringList{
            "--ppapi-out-of-process",
            "--enable-npapi",
            "--ppapi-flash-path=" + directory + "plugins/pepflashplayer.dll",
            "--ppapi-flash-version=20.0.0.267",
            "--register-pepper-plugins=" + directory +
                "plugins/npfancygame.dll;application/fancy-npruntime-fancy3d-plugin",
        };
    };
    const struct {
        QStringList shipped;
        ProcessModel model;
        // Before the rest.
        QStringList processSwitches;
    } cases[] = {
        {{}, ProcessModel::Single, {"--single-process"}},
        {{"npfancygame.dll"}, ProcessModel::Single, {"--single-process", "--ppapi-in-process"}},
        {{"pepflashplayer.dll"}, ProcessModel::Separate, {}},
        {{"pepflashplayer.dll", "npfancygame.dll"}, ProcessModel::Separate, {}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.shipped.join(' ').toStdString());
        const ExecutableDirectory directory(row.shipped);
        EngineHost host(directory.path());
        host.load();
        EXPECT_EQ(moduleStartedWith(directory.path()).switches,
                  row.processSwitches + unsandboxedWithoutLog + pluginSwitchesIn(directory.path()));
        EXPECT_EQ(host.singleProcess(), row.model == ProcessModel::Single);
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
