#include "stress/crowd/saves_race.h"
#include "support/app/test_app.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"

#include <gmock/gmock.h>

#include <vector>

// A sample of the journal saved by one member's window while a colleague's window stores his marks and the sample's
// description, some of the first one's saves taken back: each of the colleague's saves is stored, or refused as a
// change at the same moment. A reader of committed rows may miss the sample's row just as a save of it is taken back,
// and the checks that look for the sample would then tell him that the sample had gone, or that his save was not a
// change of a sample at all, while it stands.

namespace quenley::test::crowd {
namespace {

/// An engagement whose journal has row J1 and a sample "Cut-off" over it, with LOGINS on its team at full access,
/// the program stopped: the sample's, engagement's and row's keys as :S, :A and :ROW.
Params sampleOverTheJournal(TestApp& app, const QStringList& logins)
{
    TestDatabase& db = app.database();
    std::vector<qint64> members;
    for (const QString& login : logins)
        members.push_back(app.addUser(login, {{"Audits", aclWrite}}));
    const Value client = insertRow(db, "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Calder Mills"}}, "CONTRACTOR_ID");
    const Value auditID = addBareEngagement(db, addSampleMethodology(), {{"CONTRACTOR_ID", client}});
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
    for (const qint64 employee : members) {
        db.execute("update or insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E) "
                   "matching (AUDIT_ID, EMPLOYEE_ID)",
                   {{"A", auditID}, {"E", employee}});
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)",
                   {{"ID", root}, {"A", auditID}, {"E", employee}});
    }
    const Value row = db.scalar("insert into AD_DOC_DIARY (AUDIT_ID, DOC_NUMBER) values (:A, 'J1') returning DIARY_ID",
                                {{"A", auditID}});
    const Value sample = db.scalar("select NEW_SAMPLE_ID from UPDATE_AD_SAMPLES(null, :A, null, null, 'Cut-off', null, "
                                   "'AD_DOC_DIARY', 'Random')",
                                   {{"A", auditID}});
    app.stop();
    db.admin().close();
    return {{"S", sample}, {"A", auditID}, {"ROW", row}};
}

/// The journal's row marked reviewed in the sample, as the sample window stores a mark.
void markReviewed(Transaction& save, const Params& on)
{
    save.execute(
        SqlText::dynamic(
            "execute procedure UPDATE_SAMPLE_RECORD(:S, :A, 'AD_DOC_DIARY', :ROW, 1, 1, 0, null, ',REVIEWED,')"),
        on);
}

TEST(Samples, MarkedAndDescribedWhileAColleagueSavesTheSampleAreStoredOrRefused)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const Params on = sampleOverTheJournal(app, {"ANNA", "BEN"});
    SavesRace race;
    raceSaves(
        db, race, "ANNA",
        [&](Transaction& save, int number) {
            Params named = on;
            named.set("NAME", "Cut-off " + QString::number(number));
            save.execute(SqlText::dynamic("select NEW_SAMPLE_ID from UPDATE_AD_SAMPLES(:S, :A, null, null, :NAME, "
                                          "null, 'AD_DOC_DIARY', 'Random', ',SAMPLE_NAME,')"),
                         named);
            takeBackEveryOther(save, number);
        },
        "BEN",
        [&](Transaction& save) {
            markReviewed(save, on);
            save.execute(SqlText::dynamic("select NEW_SAMPLE_ID from UPDATE_AD_SAMPLES(:S, :A, null, null, null, "
                                          "'Year end', 'AD_DOC_DIARY', 'Random', ',SAMPLE_DESCRIPTION,')"),
                         on);
            save.commit();
        },
        {.savesTold = false});
    tellAndExpectNothingElse(race, "of the marks and the description stored", "the name");
    // Her saves, the last ones among them, keep his description and marks.
    Connection check(db.options());
    EXPECT_EQ(check.defaultTransaction()
                  .scalar(Sql{"select S.SAMPLE_DESCRIPTION || '|' || R.REVIEWED from AD_SAMPLES S "
                              "join AD_SAMPLES_RECORDS R on R.SAMPLE_ID = S.SAMPLE_ID and R.AUDIT_ID = S.AUDIT_ID "
                              "where S.SAMPLE_ID = :S"},
                          on)
                  .toString(),
              "Year end|1");
    EXPECT_GT(race.writes, 0);
}

// Marks alone, while a colleague's window saves the journal's row, taking every other save back: the check that looks
// for the row may miss it just then, and the mark is refused as a change at the same moment, for the window to keep it
// and try again, never as a row gone, whose mark the window drops (once in 30 seconds, before the check looked again).
TEST(Samples, MarksStoredWhileAColleagueSavesTheirJournalRowAreStoredOrRefusedAsAChange)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const Params on = sampleOverTheJournal(app, {"BEN"});
    SavesRace race;
    raceSaves(
        db, race, "SYSDBA",
        [&](Transaction& save, int number) {
            Params named = on;
            named.set("V", QString::number(number));
            save.execute(SqlText::dynamic("update AD_DOC_DIARY set DOC_DESC = :V where DIARY_ID = :ROW"), named);
            takeBackEveryOther(save, number);
        },
        "BEN",
        [&](Transaction& save) {
            markReviewed(save, on);
            save.commit();
        },
        {.savesTold = false});
    tellAndExpectNothingElse(race, "marks stored", "the journal's row");
    EXPECT_GT(race.writes, 0);
}

} // namespace
} // namespace quenley::test::crowd
