#pragma once
#include <QString>

namespace parvex::system {

// Makes a font file available to this process and its browser engine. Not examined: a missing
// or unreadable file changes nothing.
void registerFont(const QString &path);

}  // namespace parvex::system
