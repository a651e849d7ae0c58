#pragma once
#include <QString>
#include <QUrl>

namespace parvex::engine {

// How the player is told where a dialog or a window comes from: the origin as a browser's
// address bar shows it, the host alone for https on its usual port, the scheme too otherwise
// ("http://ads.test", "other.test:8443"). Empty for an opaque origin (a sandboxed frame).
QString originLabel(const QUrl &origin);

// The title of a dialog that a frame of this origin raised.
QString dialogTitle(const QUrl &origin);

// The title of a popup window showing url, whose page calls itself pageTitle: the origin first,
// so that no page can pass for another by its title.
QString popupTitle(const QUrl &url, const QString &pageTitle);

}  // namespace parvex::engine
