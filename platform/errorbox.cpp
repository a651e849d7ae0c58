#include "platform/errorbox.h"

#include "base/failure.h"

#include <QMessageBox>

namespace parvex::platform {

QString errorBoxMessage(const std::exception &e)
{
    // The client nests no failures, so the innermost message is the failure's own.
    QString message = QString::fromStdString(e.what());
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
