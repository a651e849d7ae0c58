#pragma once
#include <QString>

#include <optional>
#include <sys/types.h>

namespace parvex::platform {

// Where a local socket of the user's own may live: a directory that is the user's alone (owned
// by them, no access for anyone else, not a symbolic link) and short enough that a socket
// named `socketName` there, and the temporary name it is made under, fit a socket address.
//
// The user's runtime directory `runtimeDirectory` ($XDG_RUNTIME_DIR) when it is such a one;
// otherwise `PRIVATE_BASE/parvex-UID`, made for the user or found made by them, always the
// same for one user, so that every start of theirs agrees on it. None when neither serves
// (another user took that name first).
std::optional<QString> socketDirectory(const QString &runtimeDirectory, uid_t uid,
                                       const QString &socketName,
                                       const QString &privateBase = QStringLiteral("/tmp"));

}  // namespace parvex::platform
