// The time service's answer: any bytes the service could send.
#include "base/failure.h"
#include "timeanswer/timeanswer.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool property)
{
    if (!property)
        std::abort();
}

size_t characters(const std::string &utf8)
{
    size_t count = 0;
    for (char byte : utf8)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace parvex;
    using timeanswer::kEarliestInstant;
    using timeanswer::kEndOfInstants;
    const QString answer =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<int>(size));
    try {
        // Only a plausible instant is ever read.
        if (const auto instant = timeanswer::readUnixTime(answer))
            check(*instant >= kEarliestInstant && *instant < kEndOfInstants);
    } catch (const ConvertError &failure) {
        // What the answer held is quoted short, with the fixed text around it.
        const std::string fixed = "'' is not a valid integer value";
        check(characters(failure.what()) <= ConvertError::kQuotedCharacters + 1 + fixed.size());
    } catch (const Failure &) {
    }
    return 0;
}
