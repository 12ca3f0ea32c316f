/*
 * Checks an open engagement against its database: its tree and captions, the remembered current
 * engagement, new subsections, marks, empty values, lookup by identifier and an engagement without
 * a tree. Each test starts from one bare engagement that belongs to a new contractor, and the
 * setup does not open it. Several tests change rows by SQL and look at the objects, or change the
 * objects and look at the rows, so the order of change, refresh and check matters.
 */
#include "engagement_fixture.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

class OpenEngagement : public EngagementFixture
{
protected:
    OpenEngagement()
    {
        db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_NAME) values ('Alpha')");
        // The highest key picks the contractor just inserted, so the engagement belongs to Alpha;
        // contractor, period and code together give the caption Alpha (2024) A1.
        auditID = addBareEngagement(db, methodID,
                                    {{"AUDIT_SHIF", "A1"},
                                     {"AUDIT_PERIOD", 2024},
                                     {"CONTRACTOR_ID", db.scalar("select max(CONTRACTOR_ID) from CRM_CONTRACTORS")}});
    }

    // Subsections come first, each with its own outline in brackets, then the section's papers
    // after a colon. Section A has the child A.1 with paper A11, and its own papers A1 and A2, so
    // it gives A.1(:A11) :A1 A2.
    static QString outline(TAuditDataStep& step)
    {
        QStringList parts;
        for (int i = 0; i < step.Count(); ++i) {
            const QString below = outline(step.Child(i));
            parts << step.Child(i).Shif() + (below.isEmpty() ? QString() : "(" + below + ")");
        }
        QStringList papers;
        for (int i = 0; i < step.ItemCount(); ++i)
            papers << step.Item(i).Shif();
        if (!papers.isEmpty())
            parts << ":" + papers.join(' ');
        return parts.join(' ');
    }
};

TEST_F(OpenEngagement, ShowsTheMethodologysTreeWithCountsFromEachRow)
{
    TAuditDataMethod& open = engagement();
    EXPECT_EQ(open.Caption(), "Alpha (2024) A1");
    EXPECT_TRUE(open.IsTeamLeader());
    TAuditDataStep& root = open.LoadRootStep();
    EXPECT_EQ(root.Count(), 3);
    // Must run before outline(), which walks the whole tree and would load these children.
    EXPECT_FALSE(root.Child(1).ChildrenLoaded()) << "a child's count comes with its row";
    EXPECT_EQ(root.Child(1).Count(), 2);
    EXPECT_EQ(outline(root), "A(A.1(:A11) :A1 A2) B(B.1(:B11 B12) B.2(:B21 B22)) C(:C1)");
    EXPECT_EQ(section("B.1").Path(false), "/B Fieldwork/B.1 Cash and bank");
    // Path(false) has two slashes for this section, so the full path has one level more.
    EXPECT_EQ(section("B.1").Path(true).count('/'), 3);
    // The embedded engine keeps no rights: every member is a controller.
    EXPECT_EQ(paper("A", "A1").AccessPermissions(), aalController);
}

TEST_F(OpenEngagement, RestoresTheCurrentEngagementAfterARestart)
{
    audits().Load();
    audits().SetCurrentAuditID(auditID);
    audits().Save();
    services.restart();
    audits().Load();
    EXPECT_EQ(audits().CurrentAuditID(), auditID);
    EXPECT_EQ(audits().CurrentAuditCaption(), "Alpha (2024) A1");

    audits().CloseCurrent();
    audits().Save();
    audits().Load();
    EXPECT_EQ(audits().CurrentAuditID(), -1);
    EXPECT_EQ(audits().CurrentAuditCaption(), "None");
}

TEST_F(OpenEngagement, RefusesOneThatTheUserDoesNotSeeAndLeavesNoneCurrent)
{
    audits().SetCurrentAuditID(auditID);
    std::vector<IAuditDataMethod*> told;
    audits().SetOnChangeAudit([&](IAuditDataMethod* engagement) { told.push_back(engagement); });
    // A refused open does not leave the earlier engagement in place: the current id goes back to
    // -1, and the last thing the callback hears is null.
    EXPECT_EQ(errorOf([&] { audits().OpenAudit(auditID + 100); }), "You have no permission to perform this action.");
    EXPECT_EQ(audits().CurrentAuditID(), -1);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), nullptr);
}

TEST_F(OpenEngagement, AddsASubsectionThatInheritsAndSurvivesReopening)
{
    TAuditDataStep& fieldwork = section("B");
    const qint64 id = fieldwork.AddChildStep({.Shif = "B.3", .Name = "Inventory"});
    ASSERT_GT(id, 0);
    EXPECT_EQ(fieldwork.Count(), 3);
    EXPECT_EQ(fieldwork.Child(2).Name(), "Inventory");
    // The new section has 0 as its own level and 4 as the actual one.
    EXPECT_EQ(db.rows("select ACCESS_LEVEL, ACTUAL_ACCESS_LEVEL from AS_ACL_STEPS where STEP_ID = :ID", {{"ID", id}}),
              QStringList({"0|4"}))
        << "the leader inherits control from the root";

    // Drops the tree in memory, so the subsection found next was read from its row.
    audits().UnloadCurrent();
    EXPECT_EQ(section("B").Child(2).ShifName(), "B.3 Inventory");
}

TEST_F(OpenEngagement, StoresMarksAtOnceAndKeepsThemOnARefusedWrite)
{
    TAuditDataItem& a1 = paper("A", "A1");
    const QDateTime now(QDate(2026, 3, 2), QTime(9, 30));
    a1.DoComplete(true, now);
    const QString admin = db.scalar("select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT").toString();
    EXPECT_EQ(stored("COMPLETED", "A1"), "1|" + admin);

    db.execute("update AUDIT_AUDITS set AUDIT_MANAGER = AUDIT_TEAM_LEADER");
    // The row was changed behind the open engagement, so it has to read its data again before the
    // check can count as the manager's.
    engagement().UpdateData();
    a1.DoCheck(true, now);
    EXPECT_EQ(stored("CHECKED", "A1"), "1|" + admin) << "the manager's mark stands on the reviewer's check";
    EXPECT_EQ(stored("CHECKED_BY_MANAGER", "A1"), "1|" + admin);

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date");
    engagement().UpdateData();
    EXPECT_EQ(errorOf([&] { a1.DoCheck(false, now); }), "The audit is completed");
    // The object keeps the mark that it had before the refused call, so it does not run ahead of
    // the database.
    EXPECT_TRUE(a1.CheckedByManager());
    EXPECT_EQ(errorOf([&] { section("A").DoComplete(true, now); }), "The audit is completed");
    EXPECT_FALSE(section("A").Completed());
}

TEST_F(OpenEngagement, PutsNullForAnEmptyCommentOrNumber)
{
    TAuditDataItem& a2 = paper("A", "A2");
    a2.SetNumber("WP-7");
    // The first call puts a number in place; the second must turn it into null rather than an
    // empty text. The query has no condition, so it also shows that both calls used one row.
    a2.SetNumber("");
    EXPECT_EQ(db.rows("select DOCUMENT_NUMBER from AD_AUDIT_STEP_ITEMS"), QStringList({"<null>"}));
    EXPECT_FALSE(a2.HasComment());
}

TEST_F(OpenEngagement, FindsPapersAndSectionsByIdentifierInANamespaceAndFallsBack)
{
    const auto ns = [this](const QString& name) {
        return insertRow(db, "AUDIT_NAMESPACES", {{"NAMESPACE", name}}, "NAMESPACE_ID").toInt64();
    };
    const qint64 own = ns("firm.example"), other = ns("network.example");
    // The namespace goes on the step that the user's view names for this engagement; NameSpaceID
    // follows it, as the assertion below confirms.
    db.execute(
        "update AS_AUDIT_STEPS set NAMESPACE_ID = :N where AUDIT_ID = :A and STEP_ID = (select STEP_ID from VIEW_USER_AUDITS where AUDIT_ID = :A)",
        {{"N", own}, {"A", auditID}});
    const auto mark = [this](const QString& section, const QString& code, qint64 uid, qint64 namespaceID) {
        db.execute(
            "update AS_AUDIT_STEP_ITEMS set ITEM_UID = :U, NAMESPACE_ID = :N where ITEM_SHIF = :C and AUDIT_ID = :A",
            {{"U", uid}, {"N", Value::idOrNull(namespaceID)}, {"C", code}, {"A", auditID}});
        return paper(section, code).ID();
    };
    const qint64 plain = mark("A", "A1", 77, -1), ownA2 = mark("A", "A2", 77, own),
                 otherC1 = mark("C", "C1", 88, other);
    TAuditDataMethod& open = engagement();
    ASSERT_EQ(open.NameSpaceID(), own);

    struct Case
    {
        qint64 uid, namespaceID, found;
    };
    // Here 0 asks for papers without a namespace and -1 for the engagement's own. 77 in the other
    // namespace matches no paper there and falls back to A2 in the own one; 88 with 0 or -1 gives
    // -1, though C1 has it in the other namespace.
    for (const Case& test : {Case{77, 0, plain}, Case{77, -1, ownA2}, Case{77, own, ownA2}, Case{88, other, otherC1},
                             Case{77, other, ownA2}, Case{88, 0, -1}, Case{88, -1, -1}, Case{99, own, -1}})
        EXPECT_EQ(open.FindItemID(test.uid, test.namespaceID), test.found) << test.uid << " in " << test.namespaceID;
    EXPECT_EQ(open.FindItemIDNS(77, "firm.example"), ownA2);
    EXPECT_EQ(open.FindItemIDNS(77, "Firm.example"), plain) << "names compare exactly; then those without one";
    EXPECT_EQ(open.FindItemIDNS(88, ""), -1);
    EXPECT_EQ(open.FindItemIDNS(88, "network.example"), otherC1);

    EXPECT_EQ(open.GetItemByUID(88, false)->ID(), otherC1) << "after the own namespace, any paper with it";
    EXPECT_THAT(open.GetItemByUID(77, true)->ID(), testing::AnyOf(plain, ownA2));
    EXPECT_EQ(open.GetItemByUID(99, false), nullptr);

    const qint64 cash = section("B.1").ID();
    db.execute("update AS_AUDIT_STEPS set STEP_UID = 55, NAMESPACE_ID = :N where STEP_ID = :S",
               {{"N", other}, {"S", cash}});
    EXPECT_EQ(open.FindStepIDNS(55, "network.example"), cash);
    EXPECT_EQ(open.FindStepIDNS(55, ""), -1);
    EXPECT_EQ(open.FindStepID(55, other), cash);
    EXPECT_EQ(open.FindStepID(55, 0), -1);
}

TEST_F(OpenEngagement, PlannedEngagementHasNoTree)
{
    // Runs before engagement() is first called, so the engagement is opened without steps.
    db.execute("delete from AS_AUDIT_STEPS where AUDIT_ID = :ID", {{"ID", auditID}});
    TAuditDataMethod& open = engagement();
    EXPECT_TRUE(open.IsPlanned());
    EXPECT_EQ(errorOf([&] { open.RootStep(); }), "No method is attached");
}

} // namespace
} // namespace quenley::test
