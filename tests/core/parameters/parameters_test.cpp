/*
 * These tests change parameter sets in memory, save them through a real test database and check
 * both the stored rows and what a fresh load gives back. The fixture holds one reference to the
 * custom set, which has to stay valid across Load.
 */
#include "core/parameters/parameters.h"
#include "platform/data/errors.h"
#include "support/database/test_database.h"
#include "util/procs/versions.h"

namespace quenley::test {
namespace {

using testing::ElementsAre;

class Parameters : public testing::Test
{
protected:
    QStringList stored()
    {
        // Lengths are counted in characters, so the five Cyrillic letters of the city give 5.
        return db.rows("select PARAM_TYPE, PARAM_NAME, PARAM_CAPTION, char_length(PARAM_VALUE) from CORE_PARAMETERS"
                       " where PARAM_TYPE <> 'SYSTEM' order by 1, 2");
    }

    // Members are built in this order and each needs the one before it, so the order must stay.
    TestDatabase db;
    Connection connection{db.options()};
    TVelParameters parameters{connection};
    TVelCustomParams& custom = parameters.GetCustomParams();
};

TEST_F(Parameters, SavingKeepsLongValuesAndLeavesTheSystemSetAlone)
{
    parameters.Load();
    EXPECT_EQ(parameters.GetSystemParams().Application(), "Quenley");
    parameters.GetSystemParams().SetDBVersion("9");
    parameters.GetOrganisationParams().SetCity("София");
    custom.Merge("Motto", "Our motto", QString(200, 'x'));
    // No item has this spelling, so the call neither changes Motto nor adds a row.
    custom.SetValue("motto", "names are case-sensitive");
    parameters.Save();
    EXPECT_THAT(stored(), ElementsAre("CUSTOM|Motto|Our motto|150", "ORGANISATION|City|Населено място|5"));

    // Delete affects only the set in memory. Save leaves the stored row, so Load brings Motto
    // back, cut from 200 characters to 150.
    custom.Delete("Motto");
    EXPECT_THROW(custom.GetItem("Motto"), Error);
    parameters.Save();
    parameters.Load();
    EXPECT_EQ(custom.GetValue("Motto"), QString(150, 'x'));
    EXPECT_EQ(parameters.GetSystemParams().DBVersion(), FileVersionText());
}

TEST_F(Parameters, ARefusedParameterStoresNone)
{
    // This parameter is valid by itself, and it must not be stored either when the nameless one
    // makes Save fail.
    custom.Merge("Motto", "", "");
    parameters.GetOrganisationParams().Merge("", "Nameless", "");
    EXPECT_THAT([&] { parameters.Save(); },
                testing::Throws<DatabaseError>(testing::Property(&DatabaseError::exceptionKey, "NoName")));
    EXPECT_THAT(stored(), testing::IsEmpty());
}

} // namespace
} // namespace quenley::test
