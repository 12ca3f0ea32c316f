#include "rights_sweep_fixture.h"

#include "platform/data/connection.h"
#include "support/error_text.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// A member taken off the team takes his levels along, and levels are set only for the team's members. The two meet
/// while MEMBER, who manages engagements, takes READER off the team and has not committed yet: a paper added to
/// section C meanwhile has given READER a row, which the removal never sees, and the partner sets READER's level on it.
/// The row does nothing while READER is off the team, and taken on again he starts with nothing on the paper, as on
/// the rest of the section, rather than with the level set while he was being taken off.
TEST_F(RightsSweepOnServer, AMemberTakenOnAgainStartsWithNothingThoughALevelWasSetDuringHisRemoval)
{
    const Params on{{"A", engagement}, {"C", section(engagement, "C")}, {"E", reader}};
    Connection remover(db.options("MEMBER"));
    Transaction removal(remover);
    removal.execute(SqlText::dynamic("execute procedure UPDATE_AUDIT_TEAMMEMBER(:A, :E, 0, 0)"), on);

    const Value added = db.scalar("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, ITEM_ID, STEP_ID, ITEM_NO, ITEM_TYPE, "
                                  "ITEM_NAME) values (:A, NEXT_KEY('GEN_AUDIT_STEP_ITEMS_ID', 1), :C, 99, 'sitLink', "
                                  "'Added') returning ITEM_ID",
                                  on);
    Params atPaper = on;
    atPaper.set("I", added);
    EXPECT_EQ(runAs("HARLOW", "execute procedure SET_ACL_STEP_ITEM(:I, :A, :E, 4, 1)", atPaper), "no error");
    removal.commit();
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E", on).toInt(), 0);
    EXPECT_THAT(runAs("HARLOW", "execute procedure SET_ACL_STEP_ITEM(:I, :A, :E, 4, 1)", atPaper),
                HasSubstr("ERRNOTALOWEDTOSETACLS"));

    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", on);
    EXPECT_EQ(db.rows("select ACCESS_LEVEL || '|' || ACTUAL_ACCESS_LEVEL from AS_ACL_STEP_ITEMS where AUDIT_ID = :A "
                      "and ITEM_ID = :I and EMPLOYEE_ID = :E",
                      atPaper),
              QStringList("0|1"));
    EXPECT_EQ(db.rows("select distinct A.ACTUAL_ACCESS_LEVEL from AS_ACL_STEP_ITEMS A join AS_AUDIT_STEP_ITEMS I "
                      "on I.ITEM_ID = A.ITEM_ID and I.AUDIT_ID = A.AUDIT_ID where A.AUDIT_ID = :A "
                      "and A.EMPLOYEE_ID = :E and I.STEP_ID = :C",
                      on),
              QStringList("1"));
}

/// The other way round, the removal meets the level being set: it is refused while the setting is not committed, and
/// goes through afterwards, with every level of the member.
TEST_F(RightsSweepOnServer, AMemberIsTakenOffTheTeamOnlyOnceALevelBeingSetForHimIsCommitted)
{
    const Params on{{"A", engagement}, {"C", section(engagement, "C")}, {"E", reader}};
    Connection partner(db.options("HARLOW"));
    Transaction setting(partner);
    setting.execute(SqlText::dynamic("execute procedure SET_ACL_STEP(:C, :A, :E, 3, 1, 0)"), on);
    EXPECT_THAT(runAs("MEMBER", "execute procedure UPDATE_AUDIT_TEAMMEMBER(:A, :E, 0, 0)", on),
                testing::Not(testing::Eq("no error")));
    setting.commit();
    EXPECT_EQ(runAs("MEMBER", "execute procedure UPDATE_AUDIT_TEAMMEMBER(:A, :E, 0, 0)", on), "no error");
    EXPECT_EQ(db.scalar("select (select count(*) from AS_ACL_STEPS where AUDIT_ID = :A and EMPLOYEE_ID = :E) + "
                        "(select count(*) from AS_ACL_STEP_ITEMS where AUDIT_ID = :A and EMPLOYEE_ID = :E) "
                        "from RDB$DATABASE",
                        on)
                  .toInt(),
              0);
}

} // namespace
} // namespace quenley::test
