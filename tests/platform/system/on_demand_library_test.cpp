/*
 * Loads shared libraries at run time through OnDemandLibrary and calls or looks up functions in
 * them. One real library serves the successful call and the missing function, and a made-up name
 * serves the failed load.
 */
#include "platform/system/error.h"
#include "platform/system/on_demand_library.h"

#include <gmock/gmock.h>

#include <cmath>

namespace quenley::test {
namespace {

OnDemandLibrary& mathLibrary()
{
    static OnDemandLibrary library("libm.so.6");
    return library;
}

TEST(OnDemandLibrary, CallsTheFunctionWithTheTypeItsHeaderDeclares)
{
    EXPECT_DOUBLE_EQ(QUENLEY_ON_DEMAND(mathLibrary(), hypot)(3.0, 4.0), 5.0);
}

TEST(OnDemandLibrary, ALibraryOrFunctionThatIsNotThereIsAnErrorNamingIt)
{
    // Gives the text "no error" when nothing is thrown, so a call that wrongly succeeds fails the
    // comparison readably.
    const auto messageOf = [](const auto& call) {
        try {
            call();
        } catch (const Error& error) {
            return error.message();
        }
        return QString("no error");
    };
    OnDemandLibrary missing("libquenley-none.so.1");
    // Only the beginning is compared, as what follows the colon is the reason for the failure.
    EXPECT_THAT(messageOf([&] { missing.symbol("open"); }).toStdString(),
                testing::StartsWith("The library libquenley-none.so.1 could not be loaded: "));
    // Asked again, it tries again rather than keeping the first failure.
    EXPECT_THAT(messageOf([&] { missing.symbol("open"); }).toStdString(), testing::HasSubstr("libquenley-none.so.1"));
    EXPECT_EQ(messageOf([] { mathLibrary().symbol("quenley_no_such_function"); }),
              "The library libm.so.6 has no function quenley_no_such_function.");
}

} // namespace
} // namespace quenley::test
