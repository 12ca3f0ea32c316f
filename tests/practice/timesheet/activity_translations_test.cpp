/*
 * Checks the view that joins activities with their translations, then the cascades that clear
 * those translations. One activity gets two partial translations, and the deletes run in turn, the
 * language first, so that a translation is left for the activity's own delete to remove.
 */
#include "support/database/test_database.h"

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

/// Each activity shows once in every language, translated where a translation exists; the translations go with their
/// activity and their language.
TEST(ActivityTranslations, ShowEveryActivityInEveryLanguageAndGoWithTheirActivity)
{
    TestDatabase db;
    db.execute("insert into TIMESHEET_ACTIVITIES (ACTIVITY_ID, ACTIVITY_CODE, ACTIVITY_NAME, ACTIVITY_DESCRIPTION, "
               "ACTIVITY_PRICE) values (1, 'FW', 'Fieldwork', 'At the client', 60)");
    // Bulgarian translates only the name and German only the description, so the fallback has to
    // work for each column by itself.
    db.execute("insert into TIMESHEET_ACTIVITIES_ML (ACTIVITY_ID, LANGUAGE_CODE, ACTIVITY_NAME) "
               "values (1, 'bg', 'Work on site')");
    db.execute("insert into TIMESHEET_ACTIVITIES_ML (ACTIVITY_ID, LANGUAGE_CODE, ACTIVITY_DESCRIPTION) "
               "values (1, 'de', 'Beim Kunden')");
    const QString languages = "select count(*) from CORE_LANGUAGES";
    // With one activity stored, a row for each language makes the two counts equal.
    EXPECT_EQ(db.scalar("select count(*) from VIEW_TIMESHEET_ACTIVITIES_ML"), db.scalar(languages));
    EXPECT_EQ(db.rows("select LANGUAGE_CODE, ACTIVITY_CODE, ACTIVITY_NAME, ACTIVITY_DESCRIPTION, ACTIVITY_PRICE "
                      "from VIEW_TIMESHEET_ACTIVITIES_ML where LANGUAGE_CODE in ('bg', 'de', 'en') "
                      "order by LANGUAGE_CODE"),
              QStringList({"bg|FW|Work on site|At the client|60.00", "de|FW|Fieldwork|Beim Kunden|60.00",
                           "en|FW|Fieldwork|At the client|60.00"}));
    // Removing the language takes its translation along and leaves the Bulgarian one.
    db.execute("delete from CORE_LANGUAGES where LANGUAGE_CODE = 'de'");
    EXPECT_EQ(db.rows("select LANGUAGE_CODE from TIMESHEET_ACTIVITIES_ML"), QStringList{"bg"});
    db.execute("delete from TIMESHEET_ACTIVITIES where ACTIVITY_ID = 1");
    EXPECT_EQ(db.scalar("select count(*) from TIMESHEET_ACTIVITIES_ML"), 0);
}

} // namespace
} // namespace quenley::test
