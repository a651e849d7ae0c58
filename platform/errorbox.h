#pragma once
#include <QString>
#include <exception>

namespace parvex::platform {

// The text the standard error box shows for a failure: its message, with "." appended when its
// last character's code is greater than that of ".".
QString errorBoxMessage(const std::exception &e);

// The standard error box: error icon, one OK button, modal until dismissed.
void showErrorBox(const QString &caption, const QString &message);

// The box of a failure that ended start-up: captioned "Application Error", naming the
// failure's class and giving its message.
void showApplicationErrorBox(const std::exception &e);

}  // namespace parvex::platform
