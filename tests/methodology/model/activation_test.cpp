/*
 * Runs a sample methodology and its engagement copies against a test database, checking which
 * papers and sections are active and visible, who may change a copy, and how access levels reach
 * items. Activation tests write rules for the methodology first and then call
 * switchToEngagement(), which makes the copy that those rules act on. After that they change rows
 * directly in SQL and read the result back through the activation views. The copy tests instead
 * log in as particular users and compare the open method with a freshly reopened one.
 */
#include "method_fixture.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

class Activation : public MethodFixture
{
protected:
    /// "active|visible"
    QString stateOf(const QString& code, const QString& view = "VIEW_ACTIVATABLE_STEP_ITEMS where ITEM_ID")
    {
        // The view argument ends in the name of a key column, so appending " = :ID" completes its
        // condition. A missing row gives an empty string and a second row would add a space and
        // another pair, so comparing with "1|1" also checks that exactly one row matched.
        return db
            .rows("select IS_ACTIVE, IS_VISIBLE from " + view + " = :ID and AUDIT_ID = :AUDIT_ID",
                  {{"ID", item(code).ID()}, {"AUDIT_ID", auditID}})
            .join(' ');
    }

    // Needs switchToEngagement() first, because until then auditID is -1.
    void addToEngagement(const QString& table, Record values)
    {
        insertRow(db, table, values.set("AUDIT_ID", auditID), "AUDIT_ID");
    }
};

// Each of the five items carries a different kind of rule, so one list of states shows which kinds
// have been re-evaluated.
TEST_F(Activation, FollowsTheEngagementsKindTypeAndSector)
{
    const qint64 banks = addListEntry("AUDIT_METHOD_SECTOR_TYPE", "SECTOR", "Banks");
    const qint64 retail = addListEntry("AUDIT_METHOD_SECTOR_TYPE", "SECTOR", "Retail");
    const qint64 review = addListEntry("AUDIT_METHOD_AUDIT_TYPE", "TYPE", "Review");
    addRule("OBJECTS", "A1", {{"ACTIVATED_ON_SECTOR_TYPE", 1}, {"ON_SECTOR_TYPE_DEFAULT_VISIBLE", 1}});
    addRule("OBJ_SECTORS", "A1", {{"SECTOR_ID", banks}, {"SET_ACTIVE", 1}, {"SET_VISIBLE", 1}});
    addRule("OBJECTS", "A2", {{"ACTIVATED_ON_AUDIT_TYPE", 1}});
    addRule("OBJ_ENG_TYP", "A2", {{"TYPE_ID", review}, {"SET_ACTIVE", 1}});
    // The value is a mask with one bit per AUDIT_TYPE. 5 has bits 0 and 2 set, so type 2 matches
    // (5 & 4) and atSubsequent is expected not to.
    addRule("OBJECTS", "B11", {{"ACTIVE_IN_ORDER_TYPE", 5}});
    addRule("OBJECTS", "B12", {{"ACTIVE_IN_PROJECT", 0}});
    addRule("OBJECTS", "B21", {{"ACTIVE_IN_AUDIT", 0}});
    const auto states = [&] {
        return QStringList{stateOf("A1"), stateOf("A2"), stateOf("B11"), stateOf("B12"), stateOf("B21")};
    };

    // Retail is not the sector in A1's rule, so A1 is inactive, yet its default keeps it visible.
    // A2 has no such default and is hidden as well. B12 and B21 are opposites: one is off in
    // projects, the other in audits.
    switchToEngagement({{"SECTOR_ID", retail}, {"AUDIT_TYPE", atSubsequent}});
    EXPECT_EQ(states(), QStringList({"0|1", "0|0", "0|1", "1|1", "0|1"}));

    // Changing the engagement's row does not recalculate the stored states. The next call does so
    // for A1 alone, which is why the other four values stay as they were.
    db.execute(
        "update AUDIT_AUDITS set SECTOR_ID = :BANKS, AUDIT_TYPE_ID = :REVIEW, AUDIT_TYPE = 2, ENGAGEMENT_TYPE = 1",
        {{"BANKS", banks}, {"REVIEW", review}});
    db.execute("execute procedure UPDATE_AUDIT_OBJECT_ACTIVATION(:ID, 2, :AUDIT_ID)",
               {{"ID", item("A1").ID()}, {"AUDIT_ID", auditID}});
    EXPECT_EQ(states(), QStringList({"1|1", "0|0", "0|1", "1|1", "0|1"}));
    // Recalculates the whole engagement. A2 becomes "1|0" because its rule sets it active but not
    // visible, and B12 and B21 change places under ENGAGEMENT_TYPE 1.
    db.execute("execute procedure UPDATE_AUDIT_ITEMS_ACTIVATION(:AUDIT_ID)", {{"AUDIT_ID", auditID}});
    EXPECT_EQ(states(), QStringList({"1|1", "1|0", "1|1", "0|1", "1|1"}));

    // The method open here is the engagement's copy, so removing A1 takes the rule from the AS_
    // table, while the methodology keeps its single row.
    section("A").Items().Remove(item("A1"));
    EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_ACTIVATOR_OBJ_SECTORS"), 0);
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_ACTIVATOR_OBJ_SECTORS"), 1);
}

// Holds the table and column names that differ between the two statements. It is filled by
// position and all fields are strings, so a swapped pair would still compile and only fail in SQL.
struct Statement
{
    QString lines, rules, lineKey, materiality, assessments;
};

class StatementActivation : public Activation, public testing::WithParamInterface<bool>
{
protected:
    // The parameter is already available while members are initialised. This member must stay
    // ahead of the next one, which inserts into names.lines.
    const Statement names = GetParam() ? Statement{"AUDIT_ACCOUNT_ISITEMS", "ISITEMS", "ACCOUNTISITEM_ID",
                                                   "AD_INCOMESTATEMENT_MATERIALITY", "AD_AUDIT_RISK_ASSERT_IS"}
                                       : Statement{"AUDIT_ACCOUNT_ITEMS", "SFPITEMS", "ACCOUNTITEM_ID",
                                                   "AD_ACCOUNTITEMS_MATERIALITY", "AD_AUDIT_RISK_ASSERT_SFP"};
    const qint64 line = addListEntry(names.lines, "ITEM", "Line");
    const qint64 assertion = addListEntry("AUDIT_RISK_ASSERTIONS", "ASSERTION", "Existence");

    /// A1 depends on the line, A2 on its assertion.
    void startWithRules(const QString& condition, const QString& flag)
    {
        // The rules go in before the switch, while the methodology is open. A2's rule is stored in
        // the table with the "_ATS" suffix, which is keyed by line and assertion together.
        addRule("OBJECTS", "A1", {{condition, 1}});
        addRule(names.rules, "A1", {{"ITEM_ID", line}, {flag, 1}});
        addRule("OBJECTS", "A2", {{condition, 1}});
        addRule(names.rules + "_ATS", "A2", {{"ITEM_ID", line}, {"ASSERTION_ID", assertion}, {flag, 1}});
        switchToEngagement();
    }

    // Keeps only the active digit of each state: "01" means A1 is inactive and A2 is active.
    QString activity() { return stateOf("A1").left(1) + stateOf("A2").left(1); }
};

INSTANTIATE_TEST_SUITE_P(Statements, StatementActivation, testing::Bool(),
                         [](const auto& statement) { return statement.param ? "Income" : "FinancialPosition"; });

// No step here calls a recalculation procedure, so the view has to follow each change of the
// planning rows by itself.
TEST_P(StatementActivation, FollowsThePlannedWork)
{
    startWithRules("ACTIVATED_ON_TEST", "IS_MATERIAL");
    EXPECT_EQ(activity(), "00");
    addToEngagement(names.assessments, {{"ITEM_ID", line}, {"ASSERTION_ID", assertion}, {"DO_CONTROL_TESTING", 1}});
    EXPECT_EQ(activity(), "01");
    // The line now has a materiality row that plans only an analytical procedure. A1 waits for
    // control testing on it, and A2 goes inactive although its assessment row is still there.
    addToEngagement(names.materiality, {{names.lineKey, line}, {"IS_MATERIAL", 1}, {"DO_ANALYTICAL_PROCEDURE", 1}});
    EXPECT_EQ(activity(), "00");
    db.execute("update " + names.materiality + " set DO_CONTROL_TESTING = 1, DO_ANALYTICAL_PROCEDURE = 0");
    EXPECT_EQ(activity(), "10");
    // The rules now look at ACTIVATED_ON_SP, so the control testing planned above no longer counts
    // and A1 stays inactive until the analytical procedure is set.
    db.execute("update AS_AUDIT_ACTIVATOR_OBJECTS set ACTIVATED_ON_TEST = 0, ACTIVATED_ON_SP = 1");
    EXPECT_EQ(activity(), "00");
    db.execute("update " + names.materiality + " set DO_ANALYTICAL_PROCEDURE = 1");
    EXPECT_EQ(activity(), "10");
}

TEST_P(StatementActivation, FollowsTheRisks)
{
    startWithRules("ACTIVATED_ON_RISK", "IS_RISK_SIGNIFICANT");
    // Inserted directly, not through addToEngagement(), because the generated RISK_ID is needed
    // for the links below.
    const Value risk = insertRow(db, "AUDIT_RISK_REGISTER", {{"AUDIT_ID", auditID}, {"RISK_NAME", "Theft"}}, "RISK_ID");
    EXPECT_EQ(activity(), "00");

    addToEngagement("AD_RISK_" + names.rules, {{"RISK_ID", risk}, {names.lineKey, line}});
    EXPECT_EQ(activity(), GetParam() ? "10" : "00");
    EXPECT_EQ(stateOf("A1", "VIEW_ACTIVATABLE_OBJECTS where OBJECT_ID"), "1|1");
    // With the risk significant and linked to both the line and the assertion, the conditions of
    // both rules are met.
    db.execute("update AUDIT_RISK_REGISTER set IS_SIGNIFICANT = 1");
    addToEngagement("AD_RISK_ASSERTS", {{"RISK_ID", risk}, {"ASSERTION_ID", assertion}});
    EXPECT_EQ(activity(), "11");
}

class EngagementCopy : public MethodFixture
{
protected:
    // The base class has already opened the methodology by now. It is closed so that a test can
    // restart the services under another login and then open what that user may see.
    EngagementCopy() : MethodFixture(TestServices::Server) { method.reset(); }

    // Must be declared before anna, whose initialiser reads it.
    const std::map<QString, TACLType> rights{{"Audits", aclWrite}, {"AuditMethods", aclWrite}};
    const qint64 anna = services.addUser("ANNA", rights);
};

TEST_F(EngagementCopy, IsEditedOnlyByItsTeamAndOnlyUntilCompletion)
{
    const QString path = folder.filePath("section.brms");
    method = reopened();
    method->SetDetails({"FA", "Audit", "", method->Namespaces().Add("firm.example")});
    // Exports the whole method as if it were a section, so importing it later should reproduce the
    // complete sample outline under C.
    method->ExportStep(path, *method, false);
    method.reset();
    // The package still names this namespace, so the import below has to work without a matching
    // row in the database.
    db.execute("delete from AUDIT_NAMESPACES");
    const qint64 foreignID = addBareEngagement(db, methodID);
    auditID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", anna}});
    services.restart("ANNA");

    EXPECT_EQ(TAuditStructMethods::GetEngagementMethod(foreignID), nullptr);
    EXPECT_THAT(errorOf([&] { TAuditStructMethods::DeleteMethod(methodID); }), HasSubstr("no permission"));
    method = reopened();
    // The foreign method cannot be opened, so the item is built straight from the factory. Save()
    // itself must refuse it, and the ID staying at -1 shows that nothing was stored.
    const auto foreign = StepItemsFactory().CreateStructItem({foreignID, section("A").ID()}, sitLink);
    EXPECT_THAT(errorOf([&] { foreign->Save(); }), HasSubstr("NotATeamMember"));
    EXPECT_EQ(foreign->ID(), -1);

    TStepNode* imported = method->ImportStepFromFile(path, section("C"));
    EXPECT_EQ(outlineOf(*imported), kSample);
    method->ExportMethod(path);
    // Restores the sample outline, which the last two checks compare against.
    section("C").Remove(*imported);

    // Written while the method is already open, so each change below has to notice the completion
    // when it is made, not when the method was loaded.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date");
    for (const std::function<void()>& change : std::vector<std::function<void()>>{
             [&] { section("A").SetShif("Z"); },
             [&] {
                 method->Add({"Z", "New"});
             },
             [&] { method->MoveTo(section("C"), section("A")); },
             [&] { section("A").Items().MoveTo(item("A1"), section("C").Items()); },
             [&] { method->Remove(section("B")); },
         })
        EXPECT_THAT(errorOf(change), HasSubstr("AuditIsCompleted"));
    // A refused change must leave both the open method and the stored rows as they were.
    EXPECT_EQ(outlineOf(*method), kSample);
    EXPECT_EQ(outlineOf(*reopened()), kSample);
}

// A section that a colleague deleted while this editor had it open is not put back, empty, by this editor's save: the
// save writes nothing and is refused as gone. A new section is still added. Both on a methodology, under a login that
// may edit methodologies, and on an engagement's copy, under its team leader's.
TEST_F(EngagementCopy, ASavedSectionThatAColleagueDeletedIsRefusedAndNotAddedAgain)
{
    services.addUser("BEN", {{"Methods", aclWrite}});
    const qint64 engagementID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", anna}});
    for (const auto& [login, audit] : {std::pair{"BEN", qint64{-1}}, std::pair{"ANNA", engagementID}}) {
        SCOPED_TRACE(login);
        // Set before reopened(), which opens the methodology for -1 and the engagement's copy
        // otherwise.
        auditID = audit;
        services.restart(login);
        const QString sections =
            auditID < 0 ? "AUDIT_STEPS where STEP_ID = :S" : "AS_AUDIT_STEPS where STEP_ID = :S and AUDIT_ID = :A";
        // The aggregate returns a row even when the section is gone. Its null then becomes an
        // empty string.
        const auto stored = [&](qint64 id) {
            return db.scalar("select list(STEP_NAME) from " + sections, {{"S", id}, {"A", auditID}}).toString();
        };
        method = reopened();
        TStepNode& mine = section("C");
        const qint64 deleted = mine.ID();
        // A second, independent load of the same method, so mine does not learn of the removal.
        const auto colleague = reopened();
        colleague->Remove(sectionWithCode(*colleague, "C"));

        EXPECT_THAT(errorOf([&] { mine.SetName("Renamed"); }), HasSubstr("RowGone"));
        EXPECT_THAT(errorOf([&] { mine.SetVisible(false); }), HasSubstr("RowGone"));
        EXPECT_THAT(errorOf([&] { method->Save(); }), HasSubstr("RowGone"));
        EXPECT_EQ(stored(deleted), QString());

        const qint64 added = method->Add({"N", "New"}).ID();
        EXPECT_EQ(stored(added), "New");
        // Closed before the next round restarts the services under another login.
        method.reset();
    }
}

/// Anna's levels, while the leader, who controls everything, adds and moves.
TEST_F(EngagementCopy, PassesAccessDownToWhatIsAddedOrMoved)
{
    switchToEngagement();
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", anna}});
    const auto levelsOfItems = [&] {
        return db
            .rows("select ITEM_SHIF, ACTUAL_ACCESS_LEVEL from AS_ACL_STEP_ITEMS join AS_AUDIT_STEP_ITEMS"
                  " using (ITEM_ID, AUDIT_ID) where ITEM_SHIF starting with 'N' and EMPLOYEE_ID = :E order by 1",
                  {{"E", anna}})
            .join(' ');
    };
    // Takes an ID so that the method's root can be given a level too.
    const auto setLevelOf = [&](qint64 sectionID, int level) {
        db.execute("update AS_ACL_STEPS set ACCESS_LEVEL = :LEVEL where STEP_ID = :ID and EMPLOYEE_ID = :E",
                   {{"LEVEL", level}, {"ID", sectionID}, {"E", anna}});
    };
    const auto setLevel = [&](const QString& code, int level) { setLevelOf(section(code).ID(), level); };
    setLevelOf(method->ID(), 4);
    addSampleItem(section("B.1").Add({"N", "New"}), sitLink, "N1", "First");
    addSampleItem(section("C"), sitLink, "N2", "Second");
    EXPECT_EQ(levelsOfItems(), "N1|4 N2|4");

    // N1 lies below B and follows it to 2, while N2 in C still has the root's 4.
    setLevel("B", 2);
    setLevel("A", 1);
    EXPECT_EQ(levelsOfItems(), "N1|2 N2|4");
    section("B").MoveTo(section("B.1"), section("A.1"));
    section("C").Items().MoveTo(item("N2"), section("B.2").Items());
    EXPECT_EQ(levelsOfItems(), "N1|1 N2|2");
    // Level 0 on A sets nothing for what lies below it, so N1 goes back to the root's 4.
    setLevel("A", 0);
    EXPECT_EQ(levelsOfItems(), "N1|4 N2|2");
}

// What a package brings into an engagement's copy is active or not as its rules say for that engagement, as a rule
// saved on a dependencies page is, without waiting for the engagement's kind, type or sector to change.
TEST_F(Activation, APaperOrSectionImportedIntoAnEngagementFollowsItsRulesAtOnce)
{
    const qint64 banks = addListEntry("AUDIT_METHOD_SECTOR_TYPE", "SECTOR", "Banks");
    addRule("OBJECTS", "A1", {{"ACTIVATED_ON_SECTOR_TYPE", 1}, {"ON_SECTOR_TYPE_DEFAULT_VISIBLE", 1}});
    addRule("OBJ_SECTORS", "A1", {{"SECTOR_ID", banks}, {"SET_ACTIVE", 1}, {"SET_VISIBLE", 1}});
    addRule("OBJECTS", "A2", {{"ACTIVE_IN_ORDER_TYPE", 1 << atInitial}});
    // Inserted by hand because addRule() writes rules for items only, and this one belongs to a
    // section.
    insertRow(db, "AUDIT_ACTIVATOR_OBJECTS",
              {{"OBJECT_ID", section("A.1").ID()},
               {"OBJECT_TYPE", botStep},
               {"STEP_ID", methodID},
               {"ACTIVE_IN_ORDER_TYPE", 1 << atInitial}},
              "OBJECT_ID");
    const QString paper = folder.filePath("a1.brmp");
    const QString part = folder.filePath("a.brms");
    // Both packages are written before the switch, so they carry the methodology's rules and no
    // engagement's state.
    method->ExportItem(paper, item("A1"), false);
    method->ExportStep(part, section("A"), false);
    switchToEngagement({{"AUDIT_TYPE", atSubsequent}});
    ASSERT_EQ(stateOf("A1") + " " + stateOf("A2"), "0|1 0|1");

    // Looks up by ID and type, because an imported paper has the same code as its original and a
    // code would not tell them apart.
    const auto stateOfObject = [&](qint64 id, TBaseObjectType type) {
        return db
            .rows("select IS_ACTIVE, IS_VISIBLE from VIEW_ACTIVATABLE_OBJECTS where OBJECT_ID = :ID"
                  " and OBJECT_TYPE = :TYPE and AUDIT_ID = :AUDIT_ID",
                  {{"ID", id}, {"TYPE", int(type)}, {"AUDIT_ID", auditID}})
            .join(' ');
    };
    const std::vector<TBasicStepItem*> added = method->ImportItemFromFile(paper, section("C"));
    ASSERT_EQ(added.size(), 1U);
    EXPECT_EQ(stateOfObject(added[0]->ID(), botDocument), "0|1");
    TStepNode* const imported = method->ImportStepFromFile(part, section("C"));
    ASSERT_NE(imported, nullptr);
    QStringList states;
    for (const TBasicStepItem& each : imported->Items())
        states << each.Shif() + " " + stateOfObject(each.ID(), botDocument);
    // Searches inside the imported part, since the copy already has another section with the code
    // A.1.
    states << "A.1 " + stateOfObject(sectionWithCode(*imported, "A.1").ID(), botStep);
    EXPECT_EQ(states, (QStringList{"A1 0|1", "A2 0|1", "A.1 0|1"}));
}

} // namespace
} // namespace quenley::test
