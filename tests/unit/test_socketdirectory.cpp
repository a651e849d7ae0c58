#include "platform/socketdirectory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parvex::platform {
namespace {

const QString kName = QStringLiteral("parvex-1000-:0");

mode_t modeOf(const QString &path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

// Each case sets up a runtime directory under `base` and names what socketDirectory should
// choose: the runtime directory itself, or the private one under `base`.
TEST(SocketDirectoryTest, TheRuntimeDirectoryWhenItIsTheUsersAloneTheirPrivateOneOtherwise)
{
    enum Choice { Runtime, Private };
    const uid_t me = ::getuid();
    const struct {
        const char *what;
        std::function<QString(const QString &base)> runtime;
        Choice choice;
    } cases[] = {
        {"the user's, mode 0700",
         [](const QString &base) {
             QDir(base).mkdir(QStringLiteral("run"));
             QFile::setPermissions(base + "/run", QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner);
             return base + "/run";
         },
         Runtime},
        {"unset", [](const QString &) { return QString(); }, Private},
        {"relative", [](const QString &) { return QStringLiteral("run"); }, Private},
        {"missing", [](const QString &base) { return base + "/gone"; }, Private},
        {"open to others (0755)",
         [](const QString &base) {
             ::mkdir(QFile::encodeName(base + "/run").constData(), 0755);
             ::chmod(QFile::encodeName(base + "/run").constData(), 0755);
             return base + "/run";
         },
         Private},
        {"a file",
         [](const QString &base) {
             QFile file(base + "/run");
             file.open(QIODevice::WriteOnly);
             return base + "/run";
         },
         Private},
        {"a link to the user's own 0700 directory",
         [](const QString &base) {
             ::mkdir(QFile::encodeName(base + "/real").constData(), 0700);
             QFile::link(base + "/real", base + "/run");
             return base + "/run";
         },
         Private},
        {"too long for a socket's address",
         [](const QString &base) {
             const QString longPath = base + "/" + QString(100, QLatin1Char('r'));
             ::mkdir(QFile::encodeName(longPath).constData(), 0700);
             return longPath;
         },
         Private},
    };
    for (const auto &c : cases) {
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        const QString runtime = c.runtime(base.path());
        const std::optional<QString> chosen = socketDirectory(runtime, me, kName, base.path());
        const QString own = base.path() + QStringLiteral("/parvex-%1").arg(me);
        ASSERT_TRUE(chosen.has_value()) << c.what;
        EXPECT_EQ(*chosen, c.choice == Runtime ? runtime : own) << c.what;
        if (c.choice == Private) {
            EXPECT_EQ(modeOf(own), 0700u) << c.what;
        }
        // A second start in the same world agrees.
        EXPECT_EQ(socketDirectory(runtime, me, kName, base.path()), chosen) << c.what;
    }
}

TEST(SocketDirectoryTest, ThePrivateDirectoryIsMadeOrNarrowedButNeverTakenFromAnotherOrThroughALink)
{
    const uid_t me = ::getuid();
    const struct {
        const char *what;
        std::function<void(const QString &own)> before;
        bool serves;
    } cases[] = {
        {"made afresh", [](const QString &) {}, true},
        {"the user's own, left open by an earlier hand (0755)",
         [](const QString &own) {
             ::mkdir(QFile::encodeName(own).constData(), 0755);
             ::chmod(QFile::encodeName(own).constData(), 0755);
         },
         true},
        {"a link to a directory of the user's",
         [](const QString &own) {
             ::mkdir(QFile::encodeName(own + ".real").constData(), 0700);
             QFile::link(own + ".real", own);
         },
         false},
        {"a dangling link",
         [](const QString &own) { QFile::link(own + ".nowhere", own); }, false},
        {"a file",
         [](const QString &own) {
             QFile file(own);
             file.open(QIODevice::WriteOnly);
         },
         false},
    };
    for (const auto &c : cases) {
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        const QString own = base.path() + QStringLiteral("/parvex-%1").arg(me);
        c.before(own);
        const std::optional<QString> chosen = socketDirectory(QString(), me, kName, base.path());
        EXPECT_EQ(chosen.has_value(), c.serves) << c.what;
        if (c.serves) {
            EXPECT_EQ(modeOf(own), 0700u) << c.what;
        }
    }
}

TEST(SocketDirectoryTest, AnotherUsersDirectoriesNeverServe)
{
    // The directories are this user's; asked for by another uid, neither the runtime directory
    // nor the private one (made by "another user" first) may be used.
    const uid_t other = ::getuid() + 1;
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    ::mkdir(QFile::encodeName(base.path() + "/run").constData(), 0700);
    ::mkdir(QFile::encodeName(base.path() + QStringLiteral("/parvex-%1").arg(other)).constData(),
            0700);
    EXPECT_EQ(socketDirectory(base.path() + "/run", other, kName, base.path()), std::nullopt);
}

}  // namespace
}  // namespace parvex::platform
