#pragma once
#include <QByteArray>
#include <QString>

#include <atomic>

namespace parvex::clock {

// Performs one HTTP request and returns the body of the first transfer that completed with a
// status from 200 to 299; tries up to 11 times in a row and returns the empty text when none
// did. A non-empty data is sent as the request body. Once `stop` is set (by another thread), the
// transfer under way is broken off within about a second and no further attempt is made.
// Never throws.
QString Curl(const QString &URL, const QString &data, const QString &method,
             const std::atomic_bool *stop = nullptr);

// The UTF-8 encoding of s.
QByteArray SP(const QString &s);

}  // namespace parvex::clock
