#pragma once
#include "base/unixseconds.h"

#include <QString>

#include <chrono>
#include <optional>

namespace parvex::timeanswer {

// The instants the clock is ever set to: from 2026-01-01 00:00:00 UTC up to, not including,
// 2200-01-01 00:00:00 UTC. Outside them an answer comes from a broken or hostile service: 1970
// would make every certificate on the machine "not yet valid".
inline constexpr UnixSeconds kEarliestInstant{std::chrono::seconds{1767225600}};
inline constexpr UnixSeconds kEndOfInstants{std::chrono::seconds{7258118400}};

// The first top-level "unixtime" of the time service's answer, when it is a plausible instant;
// nothing when it is an integer outside that range. Throws InvalidCast when the answer is JSON
// but no object, ConvertError when the value is no integer, and a Failure when the answer is no
// JSON or lacks the member.
std::optional<UnixSeconds> readUnixTime(const QString &answer);

}  // namespace parvex::timeanswer
