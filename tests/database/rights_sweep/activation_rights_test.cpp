#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// Calder Mills with a rule that switches the letter A2 off in every engagement, whose stored result is stale: the
/// letter is still marked active. Beside the fixture's logins, three may edit an engagement's approach without
/// managing engagements: PLANNER, on the team with the right to edit the method, HELPER, on the team without it, and
/// STRANGER, on no team.
class ActivationRightsOnServer : public RightsSweepOnServer
{
protected:
    ActivationRightsOnServer()
    {
        const std::map<QString, TACLType> approach{{"Audits", aclWrite}, {"AuditMethods", aclWrite}};
        const qint64 planner = services.addUser("PLANNER", approach);
        const qint64 helper = services.addUser("HELPER", approach);
        services.addUser("STRANGER", approach);
        for (auto [employee, editMethod] : {std::pair{planner, 1}, {helper, 0}})
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, :M)",
                       {{"A", engagement}, {"E", employee}, {"M", editMethod}});
        db.execute("update or insert into AS_AUDIT_ACTIVATOR_OBJECTS (OBJECT_ID, OBJECT_TYPE, AUDIT_ID, "
                   "ACTIVE_IN_PROJECT, ACTIVE_IN_AUDIT, IS_ACTIVE, IS_VISIBLE) values (:I, 2, :A, 0, 0, 1, 1) "
                   "matching (OBJECT_ID, OBJECT_TYPE, AUDIT_ID)",
                   {{"I", letter}, {"A", engagement}});
    }

    /// The letter's stored result, "active|visible".
    QString letterState()
    {
        return db
            .rows("select IS_ACTIVE || '|' || IS_VISIBLE from AS_AUDIT_ACTIVATOR_OBJECTS "
                  "where OBJECT_ID = :I and OBJECT_TYPE = 2 and AUDIT_ID = :A",
                  {{"I", letter}, {"A", engagement}})
            .join(",");
    }

    void makeStale()
    {
        db.execute("update AS_AUDIT_ACTIVATOR_OBJECTS set IS_ACTIVE = 1 where OBJECT_ID = :I and OBJECT_TYPE = 2 "
                   "and AUDIT_ID = :A",
                   {{"I", letter}, {"A", engagement}});
    }

    Params call() const { return {{"I", letter}, {"A", engagement}}; }
};

constexpr char kWhole[] = "execute procedure UPDATE_AUDIT_ITEMS_ACTIVATION(:A)";
constexpr char kOne[] = "execute procedure UPDATE_AUDIT_OBJECT_ACTIVATION(:I, 2, :A)";

struct Case
{
    const char* login;
    const char* sql;
    const char* refusal; ///< nullptr: the call evaluates the rule
};

// The whole engagement is evaluated on its own only by a member who may edit its method (the lists of types and
// sectors), and managing engagements gives no way round that; one object, after its rule changed, by any member of
// the team.
TEST_F(ActivationRightsOnServer, OnlyTheCallersOfTheCommandsEvaluateAnOpenEngagement)
{
    const Case cases[] = {
        {"STRANGER", kWhole, "ERRNOTATEAMMEMBER"},
        {"STRANGER", kOne, "ERRNOTATEAMMEMBER"},
        {"OUTSIDER", kOne, "ERRNOTATEAMMEMBER"},
        {"HELPER", kWhole, "ERRNOPERMISSIONS"},
        {"OUTSIDER", kWhole, "ERRNOTATEAMMEMBER"},
        {"MEMBER", kWhole, "ERRNOPERMISSIONS"},
        {"PLANNER", kWhole, nullptr},
        {"PLANNER", kOne, nullptr},
        {"HELPER", kOne, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.login) + ": " + c.sql);
        makeStale();
        const std::string result = runAs(c.login, c.sql, call());
        if (c.refusal) {
            EXPECT_THAT(result, HasSubstr(c.refusal));
            EXPECT_EQ(letterState(), "1|1");
        } else {
            EXPECT_EQ(result, "no error");
            EXPECT_EQ(letterState(), "0|1");
        }
    }
}

// Whoever manages engagements evaluates the whole engagement through the command that changes its type, off the team
// too, as that command checks him first.
TEST_F(ActivationRightsOnServer, ChangingTheTypeEvaluatesTheEngagementForItsManager)
{
    makeStale();
    const Params row = {
        {"ID", engagement},
        {"CLIENT", db.scalar("select CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :A", call())},
        {"ROOT", db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", call())},
        {"TYPE", (db.scalar("select AUDIT_TYPE from AUDIT_AUDITS where AUDIT_ID = :A", call()).toInt() + 1) % 5}};
    EXPECT_EQ(runAs("OUTSIDER",
                    "execute procedure UPDATE_AUDIT(:ID, null, null, 'Calder Mills', null, null, null, null, null, "
                    "null, null, null, null, :CLIENT, :ROOT, null, null, 0, :TYPE, null, null, null, null, null, 0, "
                    "null, null, null, null, null, null, null, 0, null, null, null, null, 0, 0, null, null, null)",
                    row),
              "no error");
    EXPECT_EQ(letterState(), "0|1");
    EXPECT_THAT(runAs("OUTSIDER", "execute procedure EVALUATE_AUDIT_ACTIVATION(:A)", call()),
                HasSubstr("no permission"));
}

TEST_F(ActivationRightsOnServer, ALockedEngagementKeepsItsResultsForEveryone)
{
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", engagement}});
    for (const Case& c : std::initializer_list<Case>{{"PLANNER", kWhole, "ERRAUDITISCOMPLETED"},
                                                     {"PLANNER", kOne, "ERRAUDITISCOMPLETED"},
                                                     {"OUTSIDER", kWhole, "ERRAUDITISCOMPLETED"}}) {
        SCOPED_TRACE(std::string(c.login) + ": " + c.sql);
        EXPECT_THAT(runAs(c.login, c.sql, call()), HasSubstr(c.refusal));
    }
    EXPECT_THROW(db.execute(kWhole, call()), std::exception);
    EXPECT_EQ(letterState(), "1|1");
}

} // namespace
} // namespace quenley::test
