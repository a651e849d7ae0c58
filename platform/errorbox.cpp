#include "platform/errorbox.h"

#include "platform/failure.h"

#include <QMessageBox>

namespace parvex::platform {

namespace {

QString innermostMessage(const std::exception &e)
{
    QString message = QString::fromStdString(e.what());
    try {
        std::rethrow_if_nested(e);
    } catch (const std::exception &inner) {
        const QString deeper = innermostMessage(inner);
        if (!deeper.isEmpty())
            message = deeper;
    } catch (...) {
    }
    return message;
}

}  // namespace

QString errorBoxMessage(const std::exception &e)
{
    QString message = innermostMessage(e);
    if (!message.isEmpty() && message.back() > QChar('.'))
        message += '.';
    return message;
}

void showErrorBox(const QString &caption, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, caption, message, QMessageBox::Ok);
    box.exec();
}

void showApplicationErrorBox(const std::exception &e)
{
    showErrorBox(QStringLiteral("Application Error"),
                 QStringLiteral("Exception %1:\n%2")
                     .arg(QString::fromStdString(failureClassName(e)),
                          QString::fromStdString(e.what())));
}

}  // namespace parvex::platform
