#include "pages/pagecommand.h"

#include "base/failure.h"
#include "settings.h"

#include <QUrl>

namespace parvex {

namespace {

bool endsField(QChar c)
{
    return c == '|' || c == '\r' || c == '\n';
}

bool isQuote(QChar c)
{
    return c == '\'' || c == '"';
}

}  // namespace

QStringList splitPageCommand(const QString &text)
{
    const int nul = text.indexOf(QChar(0));
    const QString command = nul < 0 ? text : text.left(nul);
    const int n = command.size();

    QStringList fields;
    int i = 0;
    while (i < n) {
        while (i < n && (command[i] == '\r' || command[i] == '\n'))
            ++i;
        QString field;
        while (i < n && !endsField(command[i])) {
            const QChar c = command[i++];
            field += c;
            if (!isQuote(c))
                continue;
            while (i < n && command[i] != c)
                field += command[i++];
            if (i < n)
                field += command[i++];
        }
        if (!field.isEmpty())
            fields << field;
        if (i < n && command[i] == '|')
            ++i;
    }
    return fields;
}

QString pageCommandField(const QStringList &fields, int index)
{
    if (index < 0 || index >= fields.size())
        throw ListIndexError(index);
    return fields[index];
}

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
