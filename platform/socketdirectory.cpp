#include "platform/socketdirectory.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace parvex::platform {

namespace {

// A socket is bound under a temporary name beside its own first ("NAME.PID", and Qt's
// "XXXXXX/s" directory), then moved into place: room for the longer one.
constexpr int kTemporarySuffix = 1 + 7;  // ".PID", pid_max is at most 2^22

bool fits(const QString &directory, const QString &socketName)
{
    const int longest = QFile::encodeName(directory).size() + 1 +
                        std::max(QFile::encodeName(socketName).size() + kTemporarySuffix, 9);
    return longest + 1 <= int(sizeof(sockaddr_un::sun_path));
}

bool onlyTheUsers(const struct stat &status, uid_t uid)
{
    return S_ISDIR(status.st_mode) && status.st_uid == uid && (status.st_mode & 077) == 0 &&
           (status.st_mode & S_IRWXU) == S_IRWXU;
}

bool serves(const QString &directory, uid_t uid, const QString &socketName)
{
    struct stat status {};
    return directory.startsWith(QLatin1Char('/')) && fits(directory, socketName) &&
           ::lstat(QFile::encodeName(directory).constData(), &status) == 0 &&
           onlyTheUsers(status, uid);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Made with no access for others, or found made by the user, never followed through a link;
// a mode the user's umask or an earlier hand widened is narrowed on the directory opened, not
// on whatever its name may meanwhile point to.
bool makePrivate(const QString &directory, uid_t uid)
{
    const QByteArray path = QFile::encodeName(directory);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    const Descriptor fd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != uid)
        return false;
    return onlyTheUsers(status, uid) || ::fchmod(fd.get(), 0700) == 0;
}

}  // namespace

std::optional<QString> socketDirectory(const QString &runtimeDirectory, uid_t uid,
                                       const QString &socketName, const QString &privateBase)
{
    if (serves(runtimeDirectory, uid, socketName))
        return runtimeDirectory;
    const QString own = QStringLiteral("%1/parvex-%2").arg(privateBase, QString::number(uid));
    if (fits(own, socketName) && makePrivate(own, uid))
        return own;
    return std::nullopt;
}

}  // namespace parvex::platform
