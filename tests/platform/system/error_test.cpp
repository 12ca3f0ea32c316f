#include "platform/system/error.h"

#include <gtest/gtest.h>

namespace quenley {

TEST(Error, KeepsAMessageInAnyScript)
{
    EXPECT_EQ(Error("Грешка № 5").message(), "Грешка № 5");
}

} // namespace quenley
