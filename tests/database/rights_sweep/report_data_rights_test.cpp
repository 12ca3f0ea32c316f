#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

/// What the engagement data report and the audit register read of Calder Mills under the members' own logins: its
/// tickmark on the letter A2 (section A), and two hours on A1, which is completed and checked, one on A2 and half an
/// hour on no paper.
class ReportDataRightsOnServer : public RightsSweepOnServer
{
protected:
    ReportDataRightsOnServer()
    {
        const Value client =
            db.scalar("select CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}});
        const Value activity = db.scalar("insert into TIMESHEET_ACTIVITIES (ACTIVITY_CODE, ACTIVITY_NAME) "
                                         "values ('AUD', 'Fieldwork') returning ACTIVITY_ID");
        for (const auto& [minutes, code] : {std::pair{120, "A1"}, std::pair{60, "A2"}, std::pair{30, ""}}) {
            const Value record = db.scalar("insert into TIMESHEET_WORKRECORDS (EMPLOYEE_ID, RECORD_DATE, "
                                           "DURATION_TIME, CONTRACTOR_ID, ACTIVITY_ID) values (:E, '2025-03-03', :M, "
                                           ":C, :T) returning RECORD_ID",
                                           {{"E", staff.assistant}, {"M", minutes}, {"C", client}, {"T", activity}});
            db.execute("insert into AD_AUDIT_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID) values (:R, :A)",
                       {{"R", record}, {"A", engagement}});
            if (*code)
                writeBeforeReview(engagement, paper(engagement, code).toInt64(), [&] {
                    db.execute(
                        "insert into AD_ITEM_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID, ITEM_ID) values (:R, :A, :I)",
                        {{"R", record}, {"A", engagement}, {"I", paper(engagement, code)}});
                });
        }
    }

    QStringList read(const QString& login, const QString& sql) { return rowsAs(login, sql, {{"A", engagement}}); }
};

// The time and the tickmarks of an engagement are its team's, each row only where the member may read its paper; a
// member denied the root gets none, and one off the team none either, though he lists the engagement with no time.
TEST_F(ReportDataRightsOnServer, TheWorkOfAnEngagementShowsOnlyToWhoMayReadItsPapers)
{
    const QString time = "select DURATION_TIME from VIEW_REP_AUDIT_TIMESHEET where AUDIT_ID = :A "
                         "order by DURATION_TIME";
    const QString tickmarks = "select TICKMARK_CODE || ':' || coalesce(ITEM_ID, 0) from VIEW_REP_AUDIT_TICKMARKS "
                              "where AUDIT_ID = :A";
    const QString hours = "select coalesce(cast(WORKING_HOURS as varchar(20)), 'none') from VIEW_REP_AUDITS "
                          "where AUDIT_ID = :A";
    const QString letter = QString("AGREED:%1").arg(this->letter);
    struct Case
    {
        const char* login;
        QStringList time, tickmarks, hours;
    };
    for (const Case& c : {Case{"READER", {"30", "60", "120"}, {letter}, {"3.50"}},
                          Case{"NAIR", {"30", "60", "120"}, {letter}, {"3.50"}}, Case{"MEMBER", {"30"}, {}, {"3.50"}},
                          Case{"DENIED", {}, {}, {"none"}}, Case{"OUTSIDER", {}, {}, {"none"}}}) {
        SCOPED_TRACE(c.login);
        EXPECT_EQ(read(c.login, time), c.time);
        EXPECT_EQ(read(c.login, tickmarks), c.tickmarks);
        EXPECT_EQ(read(c.login, hours), c.hours);
    }
    EXPECT_EQ(read("NEWCOMER", hours), QStringList{}) << "who lists no engagements lists none in the register";
}

} // namespace
} // namespace quenley::test
