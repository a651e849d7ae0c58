#include "pages/pagecommand.h"

#include "base/failure.h"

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

}  // namespace parvex
