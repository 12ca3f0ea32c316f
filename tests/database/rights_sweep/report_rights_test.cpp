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

} // namespace
} // namespace quenley::test
