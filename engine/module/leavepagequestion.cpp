#include "engine/module/leavepagequestion.h"

#include <QCoreApplication>
#include <QUuid>
#include <cstring>

namespace parvex::engine {

namespace {

constexpr char Context[] = "QWebEnginePage";
constexpr char Words[] =
    "Are you sure you want to leave this page? Changes that you made may not be saved.";

}  // namespace

LeavePageQuestion::LeavePageQuestion()
    : m_marker(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QCoreApplication::installTranslator(this);
}

bool LeavePageQuestion::isAsked(const QString &text) const
{
    return text == m_marker;
}

QString LeavePageQuestion::words()
{
    return QString::fromLatin1(Words);
}

QString LeavePageQuestion::translate(const char *context, const char *sourceText,
                                     const char *, int) const
{
    if (context && sourceText && std::strcmp(context, Context) == 0 &&
        std::strcmp(sourceText, Words) == 0)
        return m_marker;
    return QString();
}

bool LeavePageQuestion::isEmpty() const
{
    return false;
}

}  // namespace parvex::engine
