#include "engine/rules/chromiumflags.h"

namespace parvex::engine {

namespace {

// Qt's splitter knows double quotes and nothing else, so a quote inside an argument cannot be
// kept; such an argument is passed without its quotes.
QString quoted(QString argument)
{
    argument.remove('"');
    return '"' + argument + '"';
}

}  // namespace

QString chromiumFlags(const QString &existing, const QStringList &userArguments,
                      const QStringList &switches)
{
    QStringList parts;
    if (!existing.trimmed().isEmpty())
        parts << existing.trimmed();
    for (const QString &argument : userArguments)
        if (argument.startsWith('-'))
            parts << quoted(argument);
    for (const QString &sw : switches)
        parts << quoted(sw);
    return parts.join(' ');
}

}  // namespace parvex::engine
