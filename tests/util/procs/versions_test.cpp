/*
 * Checks the ordering of version strings and the matching of their beginnings.
 */
#include "util/procs/versions.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

TEST(Versions, CompareComponentByComponent)
{
    // The sign is the reverse of the usual: -1 means that the first version is the later one. 2.10
    // beats 2.9 because 10 exceeds 9 as a number.
    const std::tuple<QString, QString, int> cases[] = {
        {" 2.5 ", "2.5", 0}, {"", "", 0},         {"", "1", 1},
        {"1", "", -1},       {"2.10", "2.9", -1}, {"2.a", "2.b", 1},
        {"1.01", "1.1", -1}, {"2.5", "2.5.0", 1}, {"2.5.4.10", "2.5.4", -1}};
    for (const auto& [a, b, result] : cases)
        EXPECT_EQ(CompareVersionStrings(a, b), result) << qPrintable(a + " against " + b);
}

TEST(Versions, APrefixEndsAtAComponent)
{
    EXPECT_TRUE(VersionStartsWith(u"2.5.4", u"2.5.4"));
    // The texts agree for five characters, but 4 and 40 are different components.
    EXPECT_FALSE(VersionStartsWith(u"2.5.4", u"2.5.40"));
    EXPECT_FALSE(VersionStartsWith(u"", u"2.5"));
    EXPECT_TRUE(VersionStartsWith(ApplicationVersionText(), ApplicationVersionTuple().FullVersion));
    EXPECT_EQ(ApplicationVersionText().count(u'.'), 2);
}

} // namespace
} // namespace quenley::test
