#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

/// What the engagement's reports read of Calder Mills' papers, under the members' own logins.
class ReportRightsOnServer : public RightsSweepOnServer
{
protected:
    QStringList listedFor(const QString& login, qint64 audit)
    {
        return rowsAs(login, "select ITEM_SHIF from VIEW_REPORT_PAPERS where AUDIT_ID = :A order by ITEM_SHIF",
                      {{"A", audit}});
    }

    QStringList codes(const QString& condition = "1 = 1")
    {
        return db.rows("select ITEM_SHIF from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and " + condition +
                           " order by ITEM_SHIF",
                       {{"A", engagement}});
    }

    void setLevel(qint64 employee, const QString& code, int level)
    {
        db.execute("execute procedure SET_ACL_STEP_ITEM(:I, :A, :E, :L, 0, 0)",
                   {{"I", paper(engagement, code)}, {"A", engagement}, {"E", employee}, {"L", level}});
    }
};

// A member who may read the engagement's root sees the papers he may read, with their marks as stored; one denied
// the root sees none, even of a paper he may read, and neither does one off the team.
TEST_F(ReportRightsOnServer, AReportListsOnlyThePapersThatTheMemberMayRead)
{
    EXPECT_EQ(listedFor("READER", engagement), codes());
    EXPECT_EQ(listedFor("MEMBER", engagement), codes("ITEM_SHIF not starting with 'A'")) << "MEMBER is denied A";
    EXPECT_EQ(rowsAs("READER",
                     "select COMPLETED || '|' || CHECKED || '|' || CHECKED_BY_PARTNER from "
                     "VIEW_REPORT_PAPERS where AUDIT_ID = :A and ITEM_SHIF in ('A1', 'B11', 'C1') "
                     "order by ITEM_SHIF",
                     {{"A", engagement}}),
              QStringList({"1|1|1", "1|0|0", "0|0|0"}));

    setLevel(reader, "B11", 1);
    EXPECT_EQ(listedFor("READER", engagement), codes("ITEM_SHIF <> 'B11'"));
    setLevel(deniedMember, "B11", 2);
    for (const char* login : {"DENIED", "OUTSIDER"})
        EXPECT_EQ(listedFor(login, engagement), QStringList{}) << login;
    EXPECT_EQ(listedFor("NAIR", other), QStringList{}) << "NAIR is not on Brightwater's team";
}

// Marking a paper's issues discussed is writing in the paper: a member who may only read it, one denied it, one off the
// team and anybody on a checked paper, its controllers included, are refused and the mark stays; the engagement's
// completion stops everybody.
TEST_F(ReportRightsOnServer, OnlyWhoMayChangeAPaperMarksItsIssuesDiscussed)
{
    for (const char* code : {"A1", "B11", "C1"})
        writeBeforeReview(engagement, paper(engagement, code).toInt64(), [&] {
            db.execute("insert into AD_DOCUMENT_TEAM_QUESTIONS (ITEM_ID, AUDIT_ID, QUESTIONS) values (:I, :A, 'Ask')",
                       {{"I", paper(engagement, code)}, {"A", engagement}});
        });
    const auto mark = [&](const QString& login, const QString& code, int discussed) {
        return runAs(login, "execute procedure DISCUSS_TEAM_QUESTIONS(:I, :A, :D)",
                     {{"I", paper(engagement, code)}, {"A", engagement}, {"D", discussed}});
    };
    const auto stored = [&] {
        return db
            .rows("select Q.QUESTIONS_DISCUSSED from AD_DOCUMENT_TEAM_QUESTIONS Q join AS_AUDIT_STEP_ITEMS I "
                  "on I.ITEM_ID = Q.ITEM_ID and I.AUDIT_ID = Q.AUDIT_ID where Q.AUDIT_ID = :A order by I.ITEM_SHIF",
                  {{"A", engagement}})
            .join(' ');
    };
    struct Case
    {
        const char* login;
        const char* code;
        const char* refusal;
    };
    for (const Case& c : {Case{"READER", "C1", "ERRNOPERMISSIONS"}, Case{"DENIED", "C1", "ERRNOPERMISSIONS"},
                          Case{"MEMBER", "A1", "ERRNOPERMISSIONS"}, Case{"OUTSIDER", "C1", "ERRNOTATEAMMEMBER"},
                          Case{"NAIR", "A1", "ERRNOPERMISSIONS"}, Case{"HARLOW", "A1", "ERRNOPERMISSIONS"}})
        EXPECT_THAT(mark(c.login, c.code, 1), testing::HasSubstr(c.refusal)) << c.login << ' ' << c.code;
    EXPECT_EQ(stored(), "0 0 0");

    EXPECT_EQ(mark("NAIR", "C1", 1), "no error");
    EXPECT_EQ(mark("HARLOW", "B11", 1), "no error") << "the partner controls a paper that another completed";
    EXPECT_EQ(stored(), "0 1 1");
    EXPECT_EQ(mark("NAIR", "C1", 0), "no error");
    EXPECT_EQ(stored(), "0 1 0");

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    EXPECT_THAT(mark("HARLOW", "C1", 1), testing::HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_EQ(stored(), "0 1 0");
}

} // namespace
} // namespace quenley::test
