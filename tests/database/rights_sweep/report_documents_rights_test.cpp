#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// What the documents reports and the engagement data report read of Calder Mills beside its papers' own views: its
/// sections, the checklists' points and questions, and the project plan. LOOKER holds nothing but "Work on
/// engagements" at read level, the least that reaches them, and may read the whole engagement.
class ReportDocumentsRightsOnServer : public RightsSweepOnServer
{
protected:
    ReportDocumentsRightsOnServer()
    {
        const qint64 looker = services.addUser("LOOKER", {{"Audits", aclRead}});
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
                   {{"A", engagement}, {"E", looker}});
        root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}});
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 2, 0, 1)",
                   {{"ID", root}, {"A", engagement}, {"E", looker}});
        EXPECT_EQ(runAs("OKAFOR", "execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", engagement}}), "no error");
    }

    QStringList read(const QString& login, const QString& sql) { return rowsAs(login, sql, params()); }

    Params params() const { return {{"A", engagement}, {"ROOT", root}}; }

    QStringList sections() const
    {
        return db.rows("select S.STEP_SHIF from AS_AUDIT_STEPS S join AS_AUDIT_STEP_LINKS L "
                       "on L.ID_FROM = S.STEP_ID and L.AUDIT_ID = S.AUDIT_ID where S.AUDIT_ID = :A and L.ID_TO = :R "
                       "and L.DISTANCE > 0 order by S.STEP_SHIF",
                       {{"A", engagement}, {"R", root}});
    }

    /// The sections below the root but section `code` and those below it.
    QStringList sectionsBut(const QString& code) const
    {
        return db.rows("select S.STEP_SHIF from AS_AUDIT_STEPS S join AS_AUDIT_STEP_LINKS L "
                       "on L.ID_FROM = S.STEP_ID and L.AUDIT_ID = S.AUDIT_ID where S.AUDIT_ID = :A and L.ID_TO = :R "
                       "and L.DISTANCE > 0 and S.STEP_SHIF <> :S and not exists (select 1 from AS_AUDIT_STEP_LINKS U "
                       "join AS_AUDIT_STEPS P on P.STEP_ID = U.ID_TO and P.AUDIT_ID = U.AUDIT_ID where U.AUDIT_ID = "
                       "S.AUDIT_ID and U.ID_FROM = S.STEP_ID and P.STEP_SHIF = :S) order by S.STEP_SHIF",
                       {{"A", engagement}, {"R", root}, {"S", code}});
    }

    Value root;
};

// Each reads the engagement for whoever may read its root, and the checklists only where he may read the paper: A1,
// completed and checked, with its marks as stored, but not for MEMBER, who is denied section A, and whose tree leaves
// that section out with everything below it, as the engagement file's does. A member denied the engagement, an auditor
// off the team and an employee without the permission read nothing.
TEST_F(ReportDocumentsRightsOnServer, TheDocumentsReportsReadOnlyWhatTheMemberMayReadOfTheEngagement)
{
    const QString tree = "select STEP_SHIF from REPORT_GET_STEPS_TREE(:A, :ROOT, null) order by STEP_SHIF";
    const QString points = "select I.ITEM_SHIF from VIEW_AD_CHECKLIST_POINTS P join VIEW_REPORT_PAPERS I on "
                           "I.ITEM_ID = P.STEPITEM_ID and I.AUDIT_ID = P.AUDIT_ID where P.AUDIT_ID = :A "
                           "order by I.ITEM_SHIF";
    // The first question of A1 is completed and checked as its paper is; C1's questions are open. A1's deepest
    // question stands three below its root line, C1's two.
    const QString marks = "select I.ITEM_SHIF || ':' || sum(Q.COMPLETED) || sum(Q.CHECKED) || max(Q.DISTANCE) "
                          "from VIEW_REPORT_CHECKLIST_QUESTIONS Q join VIEW_REPORT_PAPERS I on "
                          "I.ITEM_ID = Q.STEPITEM_ID and I.AUDIT_ID = Q.AUDIT_ID where Q.AUDIT_ID = :A "
                          "group by I.ITEM_SHIF order by 1";
    const QString plan = "select count(*) from VIEW_REP_AUDIT_PLAN where AUDIT_ID = :A";
    // The engagement data report's: the plan's lines, and the tasks made from them.
    const QString lines = "select count(*) || ' ' || count(M.TASK_ID) from VIEW_USER_AS_AUDIT_SCHEDTASKS X "
                          "left join VIEW_REP_AUDIT_PLAN M on M.AUDIT_ID = X.AUDIT_ID and M.TASK_ID = X.PM_TASK_ID "
                          "where X.AUDIT_ID = :A";
    const QString tasks = QString::number(
        db.scalar("select count(*) from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", {{"A", engagement}}).toInt());
    ASSERT_NE(tasks, "0");
    ASSERT_FALSE(sections().isEmpty());
    ASSERT_LT(sectionsBut("A").size() + 1, sections().size()) << "section A has sections below it";

    struct Case
    {
        const char* login;
        QStringList tree, points, marks, plan;
    };
    const QStringList all = sections();
    for (const Case& c : {Case{"LOOKER", all, {"A1", "C1"}, {"A1:113", "C1:002"}, {tasks}},
                          Case{"READER", all, {"A1", "C1"}, {"A1:113", "C1:002"}, {tasks}},
                          Case{"MEMBER", sectionsBut("A"), {"C1"}, {"C1:002"}, {tasks}},
                          Case{"DENIED", {}, {}, {}, {"0"}}, Case{"OUTSIDER", {}, {}, {}, {"0"}}}) {
        SCOPED_TRACE(c.login);
        EXPECT_EQ(read(c.login, tree), c.tree);
        EXPECT_EQ(read(c.login, points), c.points);
        EXPECT_EQ(read(c.login, marks), c.marks);
        EXPECT_EQ(read(c.login, plan), c.plan);
    }
    // The lines are the team's, as the engagement's structure is; a member denied the engagement reads them, but not
    // the tasks made from them.
    const QString copy = QString::number(
        db.scalar("select count(*) from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", {{"A", engagement}}).toInt());
    ASSERT_NE(copy, "0");
    for (const auto& [login, expected] : {std::pair{"LOOKER", copy + ' ' + tasks},
                                          {"READER", copy + ' ' + tasks},
                                          {"MEMBER", copy + ' ' + tasks},
                                          {"DENIED", copy + " 0"},
                                          {"OUTSIDER", QString("0 0")}})
        EXPECT_EQ(read(login, lines), QStringList{expected}) << login;
    for (const QString& sql : {tree, points, plan, lines})
        EXPECT_THAT(runAs("NEWCOMER", sql, params()), HasSubstr("no permission")) << sql.toStdString();

    // A completed engagement stays readable to its team, and no more than that.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    EXPECT_EQ(read("LOOKER", points), QStringList({"A1", "C1"}));
    EXPECT_EQ(read("LOOKER", plan), QStringList{tasks});
    EXPECT_EQ(read("LOOKER", lines), QStringList{copy + ' ' + tasks});
    EXPECT_EQ(read("DENIED", lines), QStringList{copy + " 0"});
    EXPECT_EQ(read("DENIED", tree), QStringList{});
}

} // namespace
} // namespace quenley::test
