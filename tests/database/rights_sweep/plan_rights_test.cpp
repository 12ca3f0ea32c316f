#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The project plan of Calder Mills, which its administrator leads, OKAFOR manages and HARLOW is the partner of.
class PlanRightsOnServer : public RightsSweepOnServer
{
protected:
    /// The tasks of the plan template that the engagement copied from the sample methodology.
    int templateTasks()
    {
        return db.scalar("select count(*) from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", {{"A", engagement}})
            .toInt();
    }

    qint64 employeeOf(const QString& login)
    {
        return db.scalar("select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = :L", {{"L", login}})
            .toInt64();
    }

    int plannedTasks()
    {
        return db.scalar("select count(*) from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", {{"A", engagement}})
            .toInt();
    }

    std::string addTask(const QString& login, const Value& key, const Value& assignee)
    {
        return runAs(login,
                     "insert into VIEW_USER_ENGAGEMENT_TASKS (TASK_ID, AUDIT_ID, TASK_TITLE, ASSIGNEE_ID, TASK_NO) "
                     "values (:K, :A, 'Extra', :E, 5)",
                     {{"K", key}, {"A", engagement}, {"E", assignee}});
    }
};

TEST_F(PlanRightsOnServer, OnlyTheTeamLeaderAndTheManagerMakeThePlanAndThePartnerGrantsAccessFromIt)
{
    const QString create = "execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)";
    for (const auto& [login, refusal] : {std::pair{"NAIR", "ERRNOTATEAMLEADER"},
                                         {"READER", "ERRNOTATEAMLEADER"},
                                         {"DENIED", "ERRNOTATEAMLEADER"},
                                         {"HARLOW", "ERRNOTATEAMLEADER"},
                                         {"OUTSIDER", "ERRNOTATEAMMEMBER"},
                                         {"NEWCOMER", "no permission"}})
        EXPECT_THAT(runAs(login, create, {{"A", engagement}}), HasSubstr(refusal)) << login;
    EXPECT_EQ(plannedTasks(), 0);
    EXPECT_EQ(runAs("OKAFOR", create, {{"A", engagement}}), "no error");
    ASSERT_GT(templateTasks(), 1);
    EXPECT_EQ(plannedTasks(), templateTasks());
    EXPECT_EQ(
        db.rows(
            "select distinct A.EMPLOYEE_ACCOUNT from PM_TASKS T join AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = T.TASK_ID "
            "join EMPLOYEE_ACCOUNTS A on A.EMPLOYEE_ID = T.CREATOR_ID where S.AUDIT_ID = :A",
            {{"A", engagement}}),
        QStringList{"OKAFOR"})
        << "the server names who created the task";

    const QString grant = "execute procedure UPDATE_AUDIT_PLAN_ACL(:A, 1)";
    EXPECT_THAT(runAs("NAIR", grant, {{"A", engagement}}), HasSubstr("ERRNOTATEAMLEADER"));
    EXPECT_EQ(runAs("HARLOW", grant, {{"A", engagement}}), "no error");

    // The team reads the plan; whoever is not on the team reads nothing of it.
    const char* read = "select TASK_TITLE from VIEW_USER_ENGAGEMENT_TASKS where AUDIT_ID = :A";
    EXPECT_EQ(rowsAs("READER", read, {{"A", engagement}}).size(), templateTasks());
    EXPECT_TRUE(rowsAs("OUTSIDER", read, {{"A", engagement}}).isEmpty());
    EXPECT_TRUE(rowsAs("OUTSIDER", "select TASK_ID from VIEW_PM_TASKS").isEmpty());
    EXPECT_THAT(runAs("NAIR", "delete from PM_TASKS"), HasSubstr("no permission"));
}

TEST_F(PlanRightsOnServer, ATaskOfThePlanTakesTheServersKeyAndOnlyTheTeamAsAssignee)
{
    EXPECT_THAT(addTask("OKAFOR", db.scalar("select gen_id(GEN_PM_TASKS_TASK_ID, 0) + 1 from RDB$DATABASE"), {}),
                HasSubstr("ERRINCORRECTOPERATION"));
    EXPECT_THAT(addTask("OKAFOR", {}, employeeOf("OUTSIDER")), HasSubstr("ERRINCORRECTOPERATION"));
    EXPECT_THAT(addTask("NAIR", {}, employeeOf("NAIR")), HasSubstr("ERRNOTATEAMLEADER"));
    EXPECT_EQ(plannedTasks(), 0);
    EXPECT_EQ(addTask("OKAFOR", {}, employeeOf("NAIR")), "no error");
    EXPECT_EQ(plannedTasks(), 1);
    // Linking it is the team leader's or the manager's; a section of another engagement is no link of this one.
    const Value task = db.scalar("select TASK_ID from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", {{"A", engagement}});
    const Params link{{"I", paper(engagement, "B11")}, {"A", engagement}, {"T", task}};
    const char* addLink = "execute procedure ADD_AD_AUDIT_SCHEDULE_TASK_ITEM(:I, :A, :T)";
    EXPECT_THAT(runAs("NAIR", addLink, link), HasSubstr("ERRNOTATEAMLEADER"));
    EXPECT_EQ(runAs("OKAFOR", addLink, link), "no error");
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    EXPECT_THAT(runAs("OKAFOR", "execute procedure DELETE_AD_AUDIT_SCHED_TASK_ITEM(:I, :A, :T)", link),
                HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_EQ(
        db.scalar("select count(*) from AD_AUDIT_SCHEDULE_TASK_ITEM where AUDIT_ID = :A", {{"A", engagement}}).toInt(),
        1);
}

} // namespace
} // namespace quenley::test
