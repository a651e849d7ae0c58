#include "engine/rules/origintitle.h"

namespace parvex::engine {

namespace {

int defaultPort(const QString &scheme)
{
    if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        return 443;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
        return 80;
    return -1;
}

}  // namespace

QString originLabel(const QUrl &origin)
{
    // A blob: or filesystem: URL belongs to the origin inside it.
    if (origin.scheme() == QLatin1String("blob") || origin.scheme() == QLatin1String("filesystem"))
        return originLabel(QUrl(origin.path()));
    if (origin.host().isEmpty()) {
        // about:blank and its like hold no host; the scheme is all the address says.
        if (origin.scheme() == QLatin1String("about"))
            return origin.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
        return origin.scheme().isEmpty() ? QString() : origin.scheme() + QLatin1Char(':');
    }
    QString label = origin.host(QUrl::FullyEncoded);
    const int port = origin.port();
    if (port != -1 && port != defaultPort(origin.scheme()))
        label += QLatin1Char(':') + QString::number(port);
    if (origin.scheme() != QLatin1String("https"))
        label.prepend(origin.scheme() + QLatin1String("://"));
    return label;
}

QString dialogTitle(const QUrl &origin)
{
    const QString label = originLabel(origin);
    if (label.isEmpty())
        return QStringLiteral("An embedded page says");
    return QStringLiteral("%1 says").arg(label);
}

QString popupTitle(const QUrl &url, const QString &pageTitle)
{
    QString label = originLabel(url);
    if (label.isEmpty())
        label = QStringLiteral("about:blank");
    // The engine calls a page without a title by its address, which the label already gives.
    if (pageTitle.isEmpty() || pageTitle == url.toString() ||
        pageTitle == url.toString(QUrl::RemoveScheme).mid(2))
        return label;
    return label + QStringLiteral(" — ") + pageTitle;
}

}  // namespace parvex::engine
