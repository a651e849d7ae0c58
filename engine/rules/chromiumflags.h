#pragma once
#include <QString>
#include <QStringList>

namespace parvex::engine {

// The engine's command line as one QTWEBENGINE_CHROMIUM_FLAGS value: what that variable already
// held, then the switches among the user's arguments, then the client's own switches, each
// quoted the way Qt splits the variable so that paths with spaces stay whole.
QString chromiumFlags(const QString &existing, const QStringList &userArguments,
                      const QStringList &switches);

}  // namespace parvex::engine
