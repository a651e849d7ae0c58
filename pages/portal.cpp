#include "pages/portal.h"

#include "settings.h"

#include <QUrl>

namespace parvex {

bool isSameOrigin(const QString &url, const QString &reference)
{
    const QUrl a(url, QUrl::StrictMode);
    const QUrl b(reference, QUrl::StrictMode);
    if (!a.isValid() || !b.isValid() || a.host().isEmpty() || b.host().isEmpty())
        return false;
    const auto defaultPort = [](const QUrl &u) {
        const QString scheme = u.scheme().toLower();
        return scheme == "https" ? 443 : scheme == "http" ? 80 : -1;
    };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(a)) == b.port(defaultPort(b));
}

QString gamePageUrl(const QString &gameId)
{
    return QString::fromUtf8(settings::PortalBaseUrl) + QStringLiteral("Play/") + gameId;
}

QString loginPageUrl()
{
    return QString::fromUtf8(settings::PortalBaseUrl) + QStringLiteral("Login");
}

}  // namespace parvex
