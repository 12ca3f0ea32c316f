/*
 * Checks on a real server who may set access levels, edit, complete and sign off papers, and edit
 * the approach, and how a colleague's changes meet an engagement that is already open. Levels are
 * set in SQL under the login of whoever grants them, then read back from the table of effective
 * levels. For the application's side, a test restarts the services under a login and only then
 * fetches papers, sections or the engagement, so that they carry that user's rights. Several tests
 * repeat a refused action in plain SQL, to show that the database refuses it too.
 */
#include "engagement_fixture.h"

#include <QTest>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// An engagement on the server whose team has a leader, two members, a reviewer, a manager and a partner, each with
/// an ordinary login. New members start without access; the leader controls the root.
class TeamAccess : public EngagementFixture
{
protected:
    TeamAccess() : EngagementFixture(TestServices::Server)
    {
        // There is no AuditMethods right here, unlike the leader's: the approach test relies on
        // this to refuse a member whose team row alone would let him edit the method.
        const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}};
        leader =
            services.addUser("LEADER", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}, {"AuditMethods", aclWrite}});
        member = services.addUser("MEMBER", auditor);
        colleague = services.addUser("COLLEAGUE", auditor);
        reviewer = services.addUser("REVIEWER", auditor);
        manager = services.addUser("MANAGER", auditor);
        partner = services.addUser("PARTNER", auditor);
        auditID = addBareEngagement(
            db, methodID, {{"AUDIT_TEAM_LEADER", leader}, {"AUDIT_MANAGER", manager}, {"AUDIT_PARTNER", partner}});
        // The team rows need the engagement's key, so they come after it. The leader is not in
        // this list; he is named only in the engagement's own column.
        for (qint64 employee : {member, colleague, reviewer, manager, partner})
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:AUDIT_ID, :EMPLOYEE_ID)",
                       {{"AUDIT_ID", auditID}, {"EMPLOYEE_ID", employee}});
    }

    // Table and prefix are joined into the statement, so they must be fixed names, as in the two
    // callers below; only the code is bound. For "AS_AUDIT_STEPS", "STEP" and "B.1" it selects
    // STEP_ID where STEP_SHIF is 'B.1'. The engagement's key is part of the condition, so that the
    // same code in another engagement is not matched.
    qint64 idOf(const QString& table, const QString& prefix, const QString& code)
    {
        return db
            .scalar("select " + prefix + "_ID from " + table + " where " + prefix +
                        "_SHIF = :CODE and AUDIT_ID = :AUDIT_ID",
                    {{"CODE", code}, {"AUDIT_ID", auditID}})
            .toInt64();
    }
    /// The root for an empty code.
    qint64 step(const QString& code) { return code.isEmpty() ? methodID : idOf("AS_AUDIT_STEPS", "STEP", code); }
    qint64 item(const QString& code) { return idOf("AS_AUDIT_STEP_ITEMS", "ITEM", code); }

    /// Runs a statement under an ordinary login, as a program other than ours could.
    void runAs(const QString& login, const QString& sql, Params params = {})
    {
        // The connection is opened for this one statement under the given login, so the server's
        // checks see that user and not the fixture's. AUDIT_ID is added here; callers pass only
        // their other values.
        Connection connection(db.options(login));
        connection.defaultTransaction().execute(SqlText::dynamic(sql), params.set("AUDIT_ID", auditID));
    }

    // The login is the one who grants, the employee the one who receives; they may be the same
    // person, as when a member tries to raise her own level.
    void setAccess(const QString& login, const QString& sectionCode, qint64 employee, int level, bool recursive)
    {
        runAs(login, "execute procedure SET_ACL_STEP(:ID, :AUDIT_ID, :EMPLOYEE_ID, :LEVEL, 1, :RECURSIVE)",
              {{"ID", step(sectionCode)}, {"EMPLOYEE_ID", employee}, {"LEVEL", level}, {"RECURSIVE", int(recursive)}});
    }

    /// The employee's effective level on the paper, as the database keeps it.
    int levelOf(qint64 employee, const QString& code)
    {
        return db
            .scalar("select ACTUAL_ACCESS_LEVEL from AS_ACL_STEP_ITEMS where ITEM_ID = :ID and EMPLOYEE_ID = :E",
                    {{"ID", item(code)}, {"E", employee}})
            .toInt();
    }

    // Goes past the application's own checks, so that a refusal can only come from the database.
    // "Update or insert" covers a paper with a state row and one without. The error's text is
    // returned for the test to match.
    std::string completeDirectly(const QString& login, const QString& code)
    {
        return errorOf([&] {
            runAs(login,
                  "update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON) "
                  "values (:ID, :AUDIT_ID, 1, current_timestamp) matching (ITEM_ID, AUDIT_ID)",
                  {{"ID", item(code)}});
        });
    }

    // Employee keys as addUser returned them, not logins: setAccess takes a login for who acts and
    // one of these for whom the level is meant.
    qint64 leader, member, colleague, reviewer, manager, partner;
};

TEST_F(TeamAccess, InheritedLevelsFollowTheSectionAbove)
{
    EXPECT_EQ(levelOf(member, "B11"), aalDenied) << "a new member sees nothing until given access";
    // Not recursive, yet B11 in B.1 and B22 in B.2 both change, since neither subsection has a
    // level of its own yet.
    setAccess("LEADER", "B", member, aalFull, false);
    EXPECT_EQ(levelOf(member, "B11"), aalFull) << "two levels down, through the inheriting subsection";
    EXPECT_EQ(levelOf(member, "B22"), aalFull);
    // B.2 gets its own level before B is denied: B11 then falls from full to denied with B, while
    // B22 keeps the read of B.2.
    setAccess("LEADER", "B.2", member, aalRead, false);
    setAccess("LEADER", "B", member, aalDenied, false);
    EXPECT_EQ(levelOf(member, "B11"), aalDenied);
    EXPECT_EQ(levelOf(member, "B22"), aalRead) << "a level of its own stops the cascade";
    setAccess("LEADER", "B", member, aalRead, true);
    EXPECT_EQ(levelOf(member, "B22"), aalRead);

    // With read on B she controls nothing there, so she cannot make herself its controller, and
    // the refused call leaves B11 at read.
    EXPECT_THAT(errorOf([&] { setAccess("MEMBER", "B", member, aalController, true); }),
                HasSubstr("NotAlowedToSetACLs"));
    EXPECT_EQ(levelOf(member, "B11"), aalRead);
}

/// A reviewer given control of a section sets levels there, but not through it in a subsection or on a paper that the
/// leader kept from him: neither his own level nor another's.
TEST_F(TeamAccess, AReviewerOfASectionSetsNoLevelBelowItWhereHeIsNotTheReviewer)
{
    setAccess("LEADER", "B", reviewer, aalController, true);
    // Set after the recursive grant on B, so that the denial is what stands in B.2 while B and B.1
    // stay under his control.
    setAccess("LEADER", "B.2", reviewer, aalDenied, true);
    setAccess("LEADER", "B.2", colleague, aalDenied, true);
    for (const qint64 employee : {reviewer, colleague}) {
        SCOPED_TRACE(employee == reviewer ? "his own level" : "a colleague's");
        // He does control B, but the recursive call would also reach B.2, where he is denied. The
        // call is refused and B22 stays denied.
        EXPECT_THAT(errorOf([&] { setAccess("REVIEWER", "B", employee, aalController, true); }),
                    HasSubstr("NotAlowedToSetACLs"));
        EXPECT_EQ(levelOf(employee, "B22"), aalDenied);
    }
    setAccess("REVIEWER", "B.1", colleague, aalFull, true);
    EXPECT_EQ(levelOf(colleague, "B11"), aalFull) << "below him, where he reviews, he still sets levels";
}

/// Levels are set for the team's members only: one set beforehand for an employee not on the team would stand when
/// the leader takes him on, who then starts with more than the nothing that a new member starts with.
TEST_F(TeamAccess, NoLevelIsSetForAnEmployeeWhoIsNotOnTheTeam)
{
    const qint64 newcomer = services.addUser("NEWCOMER", {{"Audits", aclWrite}});
    // Control from the root down gives the reviewer the right to set levels anywhere, so his
    // refusal below is due to the newcomer and not to his own access.
    setAccess("LEADER", "", reviewer, aalController, true);
    for (const QString login : {"LEADER", "REVIEWER"}) {
        SCOPED_TRACE(login.toStdString());
        EXPECT_THAT(errorOf([&] { setAccess(login, "", newcomer, aalController, true); }),
                    HasSubstr("NotAlowedToSetACLs"));
        // A single paper's level goes through a procedure of its own, which has to refuse an
        // outsider just as the one for sections does.
        EXPECT_THAT(errorOf([&] {
                        runAs(login, "execute procedure SET_ACL_STEP_ITEM(:ID, :AUDIT_ID, :E, 4, 1)",
                              {{"ID", item("B11")}, {"E", newcomer}});
                    }),
                    HasSubstr("NotAlowedToSetACLs"));
    }
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", newcomer}});
    EXPECT_EQ(levelOf(newcomer, "B11"), aalDenied) << "the newcomer starts with nothing";
    setAccess("REVIEWER", "B", newcomer, aalRead, true);
    EXPECT_EQ(levelOf(newcomer, "B11"), aalRead) << "once on the team, he is given his levels";
}

TEST_F(TeamAccess, AMemberWithReadPreviewsButTheServerRefusesHerWrites)
{
    // Given before the restart, so that the engagement is opened with the level already in place.
    setAccess("LEADER", "A", member, aalRead, true);
    services.restart("MEMBER");
    TAuditDataItem& a1 = paper("A", "A1");
    EXPECT_EQ(a1.AccessPermissions(), aalRead);
    EXPECT_EQ(paper("C", "C1").AccessLevel(), aalDenied);
    EXPECT_EQ(section("A.1").AccessLevel(), aalRead);
    EXPECT_NO_THROW(a1.View());
    // The application refuses these itself, with its own message; the NoPermissions further down
    // is the server's answer.
    EXPECT_EQ(errorOf([&] { a1.Edit(); }), "You have no permission to perform this action.");
    EXPECT_EQ(errorOf([&] { paper("C", "C1").DefaultOpenAction(); }), "You have no permission to perform this action.");

    EXPECT_THAT(errorOf([&] { a1.DoComplete(true, QDateTime::currentDateTime()); }), HasSubstr("NoPermissions"));
    EXPECT_FALSE(a1.Completed()) << "a refused mark is not kept";
    EXPECT_THAT(completeDirectly("MEMBER", "A1"), HasSubstr("NoPermissions"));
    EXPECT_THAT(completeDirectly("MEMBER", "C1"), HasSubstr("NoPermissions"));
    // The flag, then who set it: still not completed, and by nobody, after both the application's
    // attempt and the direct one.
    EXPECT_EQ(stored("COMPLETED", "A1"), "0|<null>");
}

TEST_F(TeamAccess, ACompletedPaperIsTheCompletersUntilTheReviewersSignItOff)
{
    setAccess("LEADER", "B", member, aalFull, true);
    setAccess("LEADER", "B", colleague, aalFull, true);
    // Signing off takes more than full access: the member, who has full, is refused DoCheck below,
    // while these three are made controllers from the root down.
    for (qint64 employee : {reviewer, manager, partner})
        setAccess("LEADER", "", employee, aalController, true);

    services.restart("MEMBER");
    TAuditDataItem& mine = paper("B.1", "B11");
    mine.DoComplete(true, QDateTime::currentDateTime());
    EXPECT_EQ(mine.AccessPermissions(), aalFull) << "the one who completed it still edits it";
    EXPECT_THAT(errorOf([&] { mine.DoCheck(true, QDateTime::currentDateTime()); }), HasSubstr("NoPermissions"));

    services.restart("COLLEAGUE");
    TAuditDataItem& theirs = paper("B.1", "B11");
    // The colleague's level on the section is still full; the permissions drop to read because
    // someone else completed the paper.
    EXPECT_EQ(theirs.AccessPermissions(), aalRead);
    EXPECT_EQ(errorOf([&] { theirs.Edit(); }), "The document is completed");
    EXPECT_THAT(completeDirectly("COLLEAGUE", "B11"), HasSubstr("NoPermissions"));

    services.restart("REVIEWER");
    // The same call is made under three logins, and each sign-off lands in a column of its own:
    // the reviewer's in CHECKED, the manager's in CHECKED_BY_MANAGER, the partner's in
    // CHECKED_BY_PARTNER.
    paper("B.1", "B11").DoCheck(true, QDateTime::currentDateTime());
    services.restart("MANAGER");
    paper("B.1", "B11").DoCheck(true, QDateTime::currentDateTime());
    services.restart("PARTNER");
    paper("B.1", "B11").DoCheck(true, QDateTime::currentDateTime());
    EXPECT_EQ(stored("CHECKED", "B11"), QString("1|%1").arg(reviewer));
    EXPECT_EQ(stored("CHECKED_BY_MANAGER", "B11"), QString("1|%1").arg(manager));
    EXPECT_EQ(stored("CHECKED_BY_PARTNER", "B11"), QString("1|%1").arg(partner));

    services.restart("MEMBER");
    TAuditDataItem& signedOff = paper("B.1", "B11");
    EXPECT_EQ(signedOff.AccessPermissions(), aalRead);
    EXPECT_EQ(errorOf([&] { signedOff.Edit(); }), "The document is checked") << "even for the one who completed it";
    // Clearing the completion would reopen the paper under the sign-offs, so the server refuses it
    // and the paper in memory stays completed.
    EXPECT_THAT(errorOf([&] { signedOff.DoComplete(false, {}); }), HasSubstr("NoPermissions"));
    EXPECT_TRUE(signedOff.Completed());
}

/// A paper's number and score are stored the moment they change; saving the paper's content later writes neither,
/// so what a colleague stored meanwhile stays.
TEST_F(TeamAccess, SavingAPaperKeepsTheNumberAndScoreThatAColleagueStoredMeanwhile)
{
    setAccess("LEADER", "B", member, aalFull, true);
    setAccess("LEADER", "B", colleague, aalFull, true);
    // In SQL, joining a null to text gives null, so a missing score is read as -1: "WP-1|-1" is a
    // number without a score.
    const auto storedNumberAndScore = [&] {
        return db.rows("select DOCUMENT_NUMBER || '|' || coalesce(DOCUMENT_SCORE, -1) from AD_AUDIT_STEP_ITEMS "
                       "where ITEM_ID = :I and AUDIT_ID = :A",
                       {{"I", item("B11")}, {"A", auditID}});
    };
    services.restart("MEMBER");
    TAuditDataItem& mine = paper("B.1", "B11");
    mine.SetNumber("WP-1");
    mine.CheckLoaded();
    // Read before Save, which shows that SetNumber alone stored the number.
    EXPECT_EQ(storedNumberAndScore(), QStringList("WP-1|-1"));
    runAs("COLLEAGUE",
          "update VIEW_USER_AD_AUDIT_STEP_ITEMS set DOCUMENT_NUMBER = 'WP-2', DOCUMENT_SCORE = 7 "
          "where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID",
          {{"ID", item("B11")}});
    // The member's paper was given WP-1 and no score. Were Save to write these back, the row would
    // read "WP-1|-1" again instead of the colleague's "WP-2|7".
    mine.Save();
    EXPECT_EQ(storedNumberAndScore(), QStringList("WP-2|7"));
}

/// A window of the engagement that counts how often it is told to refresh.
struct RefreshedWindow : IVelGUIUpdaterClient
{
    void UpdateGUI(TVelGUIUpdater&) override { ++refreshes; }
    int refreshes = 0;
};

TEST_F(TeamAccess, AnotherUsersChangeReachesTheOpenEngagement)
{
    const qint64 client = insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Alpha"}}, "CONTRACTOR_ID").toInt64();
    db.execute("update AUDIT_AUDITS set CONTRACTOR_ID = :C where AUDIT_ID = :A", {{"C", client}, {"A", auditID}});
    setAccess("LEADER", "", member, aalFull, false);
    services.restart("MEMBER");
    TAuditDataMethod& open = engagement();
    RefreshedWindow window;
    open.GUIUpdater().AddClient(window);
    EXPECT_FALSE(open.IsManager());
    runAs("LEADER", "update AUDIT_AUDITS set AUDIT_MANAGER = :E where AUDIT_ID = :AUDIT_ID", {{"E", member}});
    // The change arrives through the event loop, which qWaitFor keeps running; it returns as soon
    // as the condition holds, or false after 10 seconds. A plain check here would come too early.
    EXPECT_TRUE(QTest::qWaitFor([&] { return open.IsManager(); }, 10'000));
    // At least one, since how many refreshes a change causes is not fixed.
    EXPECT_GE(window.refreshes, 1);

    const QString caption = open.Caption();
    db.execute("update CRM_CONTRACTORS set CONTRACTOR_NAME = 'Alpha Holdings' where CONTRACTOR_ID = :C",
               {{"C", client}});
    EXPECT_TRUE(QTest::qWaitFor([&] { return open.ContractorName() == "Alpha Holdings"; }, 10'000));
    EXPECT_EQ(open.Caption(), caption) << "the caption is made once, when the engagement opens";
    // The window is a local of this test, so it must leave the updater before it is destroyed; it
    // also leaves before the engagement is unloaded.
    open.GUIUpdater().RemoveClient(window);

    runAs("LEADER", "delete from AUDIT_TEAMS where AUDIT_ID = :AUDIT_ID and EMPLOYEE_ID = :E", {{"E", member}});
    // Unloaded first, so that OpenAudit has to open the engagement anew and meets the lost
    // membership.
    audits().UnloadCurrent();
    EXPECT_EQ(errorOf([&] { audits().OpenAudit(auditID); }), "You have no permission to perform this action.");
    // Leaving the team also removes the levels, so none is left over should the member be taken on
    // again.
    EXPECT_EQ(db.scalar("select count(*) from AS_ACL_STEPS where EMPLOYEE_ID = :E", {{"E", member}}), 0);
}

/// The engagement's window offers its approach's editing only to one who may edit approaches, besides his team row's
/// right or his lead: not to a leader who only reads approaches, nor to a member whose team row lets him edit the
/// method but who may not edit approaches.
TEST_F(TeamAccess, OnlyWhoMayEditApproachesIsOfferedTheEngagementsApproach)
{
    const qint64 reading =
        services.addUser("READING", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}, {"AuditMethods", aclRead}});
    // The member now has the team row's right but still no AuditMethods right, which is the half
    // that must not suffice.
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where AUDIT_ID = :A and EMPLOYEE_ID = :E",
               {{"A", auditID}, {"E", member}});
    services.restart("LEADER");
    EXPECT_TRUE(engagement().CanEditMethod());
    services.restart("MEMBER");
    EXPECT_FALSE(engagement().CanEditMethod());

    // Made the leader, he is given the team row's right too.
    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A", {{"A", auditID}, {"E", reading}});
    db.execute("execute procedure UPDATE_AUDIT_TEAM(:A)", {{"A", auditID}});
    // An assertion, because the last check proves something only if the team row does grant the
    // right: the refusal must then come from the read-only AuditMethods.
    ASSERT_EQ(db.scalar("select EDIT_METHOD from AUDIT_TEAMS where AUDIT_ID = :A and EMPLOYEE_ID = :E",
                        {{"A", auditID}, {"E", reading}}),
              1);
    services.restart("READING");
    EXPECT_TRUE(engagement().IsTeamLeader());
    EXPECT_FALSE(engagement().CanEditMethod());
}

} // namespace
} // namespace quenley::test
