#include "stress/crowd/saves_race.h"
#include "support/app/test_app.h"
#include "support/sample/sample_methodology.h"

#include <gmock/gmock.h>

// A methodology's section saved by one editor while colleagues save it too, some of their saves taken back: each save
// is stored, or refused as a change at the same moment. The save looks for the section's row to change it and adds the
// section when it finds none; missing the row just as a colleague's save of it was taken back, it added the section
// again under its own key, and the editor was told that a field's value was not unique.

namespace quenley::test::crowd {
namespace {

const char* const kSaveSection = "execute procedure UPDATE_STEP_MD(:STEP_ID, 'C', :NAME, -1, :PARENT_ID, 1, 1, "
                                 ":DESCRIPTION, null, null, null, :CHANGED)";

TEST(MethodSections, SavedWhileColleaguesSaveTheSectionAreStoredOrRefused)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    app.addUser("ANNA", {{"Methods", aclWrite}});
    app.addUser("BEN", {{"Methods", aclWrite}});
    addSampleMethodology();
    // The sample is the only methodology.
    const Value section = db.scalar("select STEP_ID from AUDIT_STEPS where STEP_SHIF = 'C'");
    const Value parent = db.scalar("select PARENT_ID from VIEW_AUDIT_STEPS where STEP_ID = :S", {{"S", section}});
    app.stop();
    db.admin().close();

    // Her dialog stores the section's name; now and then she cancels, or the save fails and is taken back. His stores
    // its description.
    SavesRace race;
    raceSaves(
        db, race, "ANNA",
        [&](Transaction& save, int number) {
            save.execute(SqlText::dynamic(kSaveSection), {{"STEP_ID", section},
                                                          {"PARENT_ID", parent},
                                                          {"NAME", "Completion " + QString::number(number)},
                                                          {"DESCRIPTION", "About"},
                                                          {"CHANGED", 2}});
            takeBackEveryOther(save, number);
        },
        "BEN",
        [&](Transaction& save) {
            save.execute(SqlText::dynamic(kSaveSection), {{"STEP_ID", section},
                                                          {"PARENT_ID", parent},
                                                          {"NAME", "Completion"},
                                                          {"DESCRIPTION", "About the completion"},
                                                          {"CHANGED", 4}});
            save.commit();
        },
        {.savesTold = false});
    tellAndExpectNothingElse(race, "of the description stored", "the name");
    Connection check(db.options());
    Transaction& read = check.defaultTransaction();
    EXPECT_EQ(read.scalar(Sql{"select count(*) from AUDIT_STEPS where STEP_SHIF = 'C'"}).toInt(), 1);
    EXPECT_GT(race.refusedWrites, 0) << "no save of the description met another's";
}

} // namespace
} // namespace quenley::test::crowd
