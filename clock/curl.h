#pragma once
#include <QByteArray>
#include <QString>

namespace parvex::clock {

// Performs one HTTP request and returns the body of the first transfer that completed, whatever
// its status; tries up to 11 times in a row and returns the empty text when none completed.
// A non-empty data is sent as the request body. Never throws.
QString Curl(const QString &URL, const QString &data, const QString &method);

// The UTF-8 encoding of s, zero-terminated and owned by the caller.
QByteArray SP(const QString &s);

}  // namespace parvex::clock
