#include "platform/displayname.h"

#include <QRegularExpression>

namespace parvex::platform {

QString displayKey(const QString &displayName)
{
    // [protocol/][host]:display[.screen], as the X libraries read it.
    static const QRegularExpression form(
        QStringLiteral("^(?:([^/]*)/)?([^/]*):(\\d+)(?:\\.\\d+)?$"));
    const QRegularExpressionMatch match = form.match(displayName);
    if (!match.hasMatch())
        return displayName;
    const QString protocol = match.captured(1);
    const QString host = match.captured(2).toLower();
    bool ok = false;
    const qulonglong number = match.captured(3).toULongLong(&ok);
    if (!ok)
        return displayName;
    const bool local = protocol == QLatin1String("unix") || host.isEmpty() ||
                       host == QLatin1String("unix");
    return (local ? QString() : host) + QLatin1Char(':') + QString::number(number);
}

}  // namespace parvex::platform
