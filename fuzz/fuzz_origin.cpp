// The origin check between two texts, as the engine could report a frame's origin.
#include "pages/portal.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool property)
{
    if (!property)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using parvex::isSameOrigin;
    // Two UTF-8 texts, split at the first null byte.
    const char *begin = reinterpret_cast<const char *>(data);
    const char *end = begin + size;
    const char *split = begin;
    while (split != end && *split != '\0')
        ++split;
    const QString a = QString::fromUtf8(begin, static_cast<int>(split - begin));
    const QString b = split == end ? QString()
                                   : QString::fromUtf8(split + 1, static_cast<int>(end - split - 1));

    const bool same = isSameOrigin(a, b);
    check(same == isSameOrigin(b, a));
    if (same)
        check(!a.isEmpty() && !b.isEmpty() && isSameOrigin(a, a) && isSameOrigin(b, b));
    check(!isSameOrigin(a, QString()));
    return 0;
}
