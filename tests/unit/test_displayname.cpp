#include "platform/displayname.h"

#include <gtest/gtest.h>

namespace parvex::platform {
namespace {

TEST(DisplayNameTest, EverySpellingOfOneDisplayGivesOneKey)
{
    const struct {
        const char *display;
        const char *key;
    } cases[] = {
        {":0", ":0"},
        {":0.0", ":0"},
        {":0.1", ":0"},
        {"unix:0", ":0"},
        {"unix:0.0", ":0"},
        {"unix/:0", ":0"},
        {"unix/unix:0", ":0"},
        {":00", ":0"},
        {":12", ":12"},
        {"unix:12.3", ":12"},
        // Over TCP: another server than the local one of that number.
        {"localhost:10", "localhost:10"},
        {"localhost:10.0", "localhost:10"},
        {"LocalHost:10", "localhost:10"},
        {"tcp/localhost:10", "localhost:10"},
        {"games.example:0", "games.example:0"},
        // Not display names: kept, so that only equal spellings meet.
        {"", ""},
        {"0", "0"},
        {":", ":"},
        {":x", ":x"},
        {":0.", ":0."},
        {":0.0.0", ":0.0.0"},
        {"offscreen", "offscreen"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(displayKey(QString::fromLatin1(c.display)), QString::fromLatin1(c.key))
            << "DISPLAY=" << c.display;
}

}  // namespace
}  // namespace parvex::platform
