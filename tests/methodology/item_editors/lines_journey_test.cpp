/*
 * Drives the checklist and program editors as a user does, by pasting, dragging, ticking and
 * answering messages, and then checks what was stored. The work for a dialog or message is
 * registered before the action that opens it. Results are read from a newly loaded methodology or
 * straight from the tables, so a change that lived only in the editor would fail the check. A
 * separate table of cases covers the font sizes of the line levels.
 */
#include "methodology/item_editors/checklist/checklist_form.h"
#include "methodology/item_editors/program/program_form.h"
#include "methodology/structure/items_browser/items_browser_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_methodology.h"

#include <QApplication>
#include <QClipboard>

namespace quenley::test {
namespace {

class LineJourneys : public testing::Test
{
protected:
    // Loads a new methodology object on each call, so nothing unsaved from an earlier one shows up
    // in the checks.
    std::unique_ptr<TAuditMethod> reread() const { return TAuditStructMethods::GetMethod(methodID); }

    /// The checklist A1, read afresh, in its editor, which `work` uses and saves.
    void editChecklist(const std::function<void(TAuditStructChecklistForm&)>& work)
    {
        // The methodology is held in a local because the checklist is a reference reached through
        // it and is used until Edit returns.
        const auto method = reread();
        auto& checklist = loadedItem<TAuditStructChecklist>(*method, "A1");
        app.ui.expectDialog<TAuditStructChecklistForm>(work);
        EXPECT_TRUE(checklist.Edit());
    }

    // A tab parts the leading number from the question's text, and a newline ends the row. The
    // number does not become part of Name.
    static constexpr char kTwoQuestions[] = "1\tCash counted?\n2\tBank confirmed?\n";

    TestApp app;
    qint64 methodID = addSampleMethodology();
    TestDatabase& db = app.database();
};

TEST(LineFonts, ShrinkByLevelFromTheRootSizeToTheSmallest)
{
    // In these rows the first size is root + 2, and each further level is 2 smaller but not below
    // the minimum. The number of further levels is (root - tree) / 2 + 2. For 12, 8, 9 that is 1 +
    // 2 = 3, giving 14, then 12, 10, 8. For 6, 6, 20 it is -7 + 2 = -5, so only the first size is
    // left.
    const struct
    {
        int root, minimum, tree;
        std::vector<int> sizes;
    } cases[] = {
        {12, 8, 9, {14, 12, 10, 8}},
        {20, 14, 9, {22, 20, 18, 16, 14, 14, 14, 14}},
        {8, 8, 9, {10, 8, 8}}, // (8 - 9) / 2 rounds towards zero
        {6, 6, 20, {8}},       // a negative count of levels is none
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelFontSizes(c.root, c.minimum, c.tree), c.sizes) << c.root << ' ' << c.minimum << ' ' << c.tree;
}

// Takes two sittings: the first creates and saves the questions, the second gives them a reference
// and a rule.
TEST_F(LineJourneys, AChecklistKeepsItsReferencesRulesAndConclusionsOnceReopened)
{
    QApplication::clipboard()->setText(kTwoQuestions);
    editChecklist([this](TAuditStructChecklistForm& form) {
        app.ui.trigger(form, "acEPaste");
        GridDriver lines(form, "rst");
        // Dropping the second question on the first makes it a child. That is why the later checks
        // find one top question whose first[0] is "Bank confirmed?".
        lines.dragRow(2, lines, 1, DropPosition::On, Qt::ShiftModifier);
        ASSERT_TRUE(form.Lines.select(&form.Lines.current()->Step().Checklist()[0]));
        app.ui.type(form, "seWeightYes", "3");
        GridDriver(form, "grConclusions").append({{"ConclusionName", "Reject"}, {"ConclusionValue", "0"}});
        GridDriver(form, "grConclusions").append({{"ConclusionName", "Accept"}, {"ConclusionValue", "3"}});
        app.ui.trigger(form, "acSave");
    });
    // The questions have rows now, so they take references and rules of their own.
    editChecklist([this](TAuditStructChecklistForm& form) {
        ASSERT_TRUE(form.Lines.select(&form.Lines.current()->Step().Checklist()[0]));
        // Registered ahead of acRefAdd below, which opens this browser.
        app.ui.expectDialog<TAuditStructDialogItemsBrowser>([this](TAuditStructDialogItemsBrowser& dialog) {
            app.ui.type(dialog, "bteFilter", "Engagement");
            app.ui.trigger(dialog, "acApplyFilter");
            GridDriver tree(dialog, "vst");
            // The browser joins code and name with a dot, while the reference list below shows
            // them with a space.
            tree.click(tree.rowOf("Item", "A2.Engagement letter"));
            app.ui.trigger(dialog, "acChoose");
        });
        app.ui.trigger(form, "acRefAdd");
        GridDriver references(form, "lvERefItems");
        ASSERT_EQ(references.rows({"Name"}), QStringList{"A2 Engagement letter"});
        references.click(0);
        app.ui.trigger(form, "acRefActiveOnNo");
        auto* rules = form.findChild<QWidget*>("fraElementDependencies");
        // The pointer is tested before it is used. An ASSERT inside a lambda ends only that
        // lambda, so the test body still runs its later checks.
        ASSERT_TRUE(rules && rules->isEnabled());
        app.ui.check(*rules, "ACTIVE_IN_AUDIT", false);
        // The other question's own rule is left as it is.
        ASSERT_TRUE(form.Lines.select(&form.Lines.current()->Step().Checklist()[0][0]));
        app.ui.trigger(form, "acSave");
    });
    const auto method = reread();
    auto& checklist = loadedItem<TAuditStructChecklist>(*method, "A1");
    const TAuditStructChecklistItem& first = checklist.Checklist()[0];
    EXPECT_EQ(first.Name, "Cash counted?");
    EXPECT_EQ(first.ItemWeightOnY, 3);
    ASSERT_EQ(first.Count(), 1);
    EXPECT_EQ(first[0].Name, "Bank confirmed?");
    ASSERT_EQ(first.RefElements.Count(), 1);
    EXPECT_EQ(first.RefElements[0].Shif, "A2");
    EXPECT_EQ(first.RefElements[0].ActiveOn, ciaNo);
    EXPECT_EQ(checklist.Conclusion().Entries(), (std::map<int, QString>{{0, "Reject"}, {3, "Accept"}}));
    // The two columns are joined, so "30" is object type 3 with ACTIVE_IN_AUDIT at 0.
    EXPECT_EQ(db.rows("select OBJECT_TYPE || ACTIVE_IN_AUDIT from AUDIT_ACTIVATOR_OBJECTS where OBJECT_ID = :ID",
                      {{"ID", first.ID()}}),
              QStringList{"30"});
}

/// The rules of two questions changed in one sitting are both stored when the editor saves.
TEST_F(LineJourneys, TheRulesOfTwoQuestionsAreStoredTogether)
{
    QApplication::clipboard()->setText(kTwoQuestions);
    editChecklist([this](TAuditStructChecklistForm& form) {
        app.ui.trigger(form, "acEPaste");
        app.ui.trigger(form, "acSave");
    });
    editChecklist([this](TAuditStructChecklistForm& form) {
        // Looks the frame up anew at each use, so no pointer is kept across a change of selection.
        const auto rules = [&] { return form.findChild<QWidget*>("fraElementDependencies"); };
        ASSERT_TRUE(form.Lines.select(&form.Lines.current()->Step().Checklist()[0]));
        UiDriver::settle();
        ASSERT_TRUE(rules() && rules()->isEnabled());
        app.ui.check(*rules(), "ACTIVE_IN_AUDIT", false);
        // Moves on while the first question's rule is still unsaved; a single save at the end must
        // store both.
        ASSERT_TRUE(form.Lines.select(&form.Lines.current()->Step().Checklist()[1]));
        UiDriver::settle();
        app.ui.check(*rules(), "ACTIVE_IN_PROJECT", false);
        app.ui.trigger(form, "acSave");
    });
    const auto method = reread();
    auto& checklist = loadedItem<TAuditStructChecklist>(*method, "A1");
    // Each text is object type, project flag, audit flag. The first question had the audit flag
    // cleared, giving 310, the second the project flag, giving 301; the flag left alone stays 1.
    for (const auto& [line, rule] : {std::pair{0, "310"}, {1, "301"}})
        EXPECT_EQ(db.rows("select OBJECT_TYPE || ACTIVE_IN_PROJECT || ACTIVE_IN_AUDIT from AUDIT_ACTIVATOR_OBJECTS "
                          "where OBJECT_ID = :ID",
                          {{"ID", checklist.Checklist()[line].ID()}}),
                  QStringList{rule})
            << line;
}

TEST_F(LineJourneys, AProgramKeepsTheOtherTicksWhenAnObjectiveGoes)
{
    // Sorted by the joined text, so the expected lists are alphabetical: P1:Cut-off comes before
    // P1:Existence although it was ticked later.
    const auto ticks = [this] {
        return db.rows("select P.ITEM_SHIF || ':' || T.TARGET_DESC from IT_PROGRAM_ITEM_TARGETS L"
                       " join IT_PROGRAM_ITEMS P on P.ITEM_ID = L.ITEM_ID"
                       " join IT_PROGRAM_TARGETS T on T.TARGET_ID = L.TARGET_ID order by 1");
    };
    {
        const auto method = reread();
        auto& program = loadedItem<TAuditStructProgram>(*method, "B11");
        app.ui.expectDialog<TAuditStructProgramsForm>([this](TAuditStructProgramsForm& form) {
            QApplication::clipboard()->setText("Existence\nCut-off\nValuation\n");
            app.ui.trigger(form, "acTPaste");
            QApplication::clipboard()->setText("P1\tCount the cash\nP2\tConfirm the bank\n");
            app.ui.trigger(form, "acEPaste");
            GridDriver served(form, "vstEObjectives");
            // Selects the procedure first, because the grid's ticks belong to the current line,
            // and posts the row before the next call changes that line.
            const auto tick = [&](int procedure, const QString& objective) {
                ASSERT_TRUE(form.Lines.select(&form.Lines.current()->Step().Program()[procedure]));
                served.select("Objective", objective);
                served.type("Served", "1");
                served.post();
            };
            tick(0, "Existence");
            tick(0, "Cut-off");
            tick(1, "Cut-off");
            tick(1, "Valuation");
            app.ui.trigger(form, "acSave");
        });
        EXPECT_TRUE(program.Edit());
    }
    EXPECT_EQ(ticks(), (QStringList{"P1:Cut-off", "P1:Existence", "P2:Cut-off", "P2:Valuation"}));
    {
        const auto method = reread();
        auto& program = loadedItem<TAuditStructProgram>(*method, "B11");
        app.ui.expectDialog<TAuditStructProgramsForm>([this](TAuditStructProgramsForm& form) {
            GridDriver objectives(form, "vstObjectives");
            objectives.select("Objective", "Cut-off");
            // The deletion asks for confirmation, so the answer has to be waiting before the
            // action is triggered.
            app.ui.expectMessage("Delete record?", "Yes");
            app.ui.trigger(form, "acTDelete");
            ASSERT_TRUE(form.Lines.select(&form.Lines.current()->Step().Program()[1]));
            // Ticks must follow the objective and not its place. P2 had the second and third of
            // three ticked; with the second gone, Valuation moves up to second place and keeps its
            // tick, and Existence stays unticked.
            EXPECT_EQ(GridDriver(form, "vstEObjectives").rows({"Served", "Objective"}),
                      (QStringList{"No|Existence", "Yes|Valuation"}));
            app.ui.trigger(form, "acSave");
        });
        EXPECT_TRUE(program.Edit());
    }
    EXPECT_EQ(ticks(), (QStringList{"P1:Existence", "P2:Valuation"}));
}

// The references chosen together are removed together, each the one chosen: the second and the fourth of four go,
// the first and the third stay in their order.
TEST_F(LineJourneys, RemovingTheSecondAndFourthReferenceKeepsTheFirstAndThird)
{
    // Finds the question by position in whichever checklist it is given, since the editor and each
    // rereading work on separate objects.
    const auto lastQuestion = [](TAuditStructChecklist& checklist) -> TAuditStructChecklistItem& {
        return checklist.Checklist()[checklist.Checklist().Count() - 1];
    };
    {
        const auto method = reread();
        auto& checklist = loadedItem<TAuditStructChecklist>(*method, "A1");
        checklist.Checklist().Add().Name = "With references";
        // The question is saved before it takes references, and these are stored by the second
        // save.
        checklist.Save();
        for (const char* code : {"A2", "B11", "B12", "B21"})
            lastQuestion(checklist).RefElements.Add(TAuditRefStepItem::To(itemWithCode(*method, code)));
        checklist.Save();
    }
    editChecklist([&](TAuditStructChecklistForm& form) {
        ASSERT_TRUE(form.Lines.select(&lastQuestion(form.Lines.current()->Step())));
        GridDriver references(form, "lvERefItems");
        references.click(1);
        // Rows count from 0, so 1 and 3 are B11 and B21. Removing by row number from the top would
        // miss: once B11 is gone, B21 sits in row 2.
        references.click(3, {}, Qt::ControlModifier);
        app.ui.expectMessage("Remove selected reference?", "Yes");
        app.ui.trigger(form, "acRefRemove");
        EXPECT_EQ(references.rows({"Name"}), (QStringList{"A2 Engagement letter", "B12 Cash lead schedule"}));
        app.ui.trigger(form, "acSave");
    });
    const auto method = reread();
    QStringList codes;
    for (const TAuditRefStepItem& reference :
         lastQuestion(loadedItem<TAuditStructChecklist>(*method, "A1")).RefElements)
        codes << reference.Shif;
    EXPECT_EQ(codes, (QStringList{"A2", "B12"}));
    // Counts the whole table, so a removed reference that left its row behind would show.
    EXPECT_EQ(db.scalar("select count(*) from IT_CHECKLIST_REF_ITEMS").toInt(), 2);
}

} // namespace
} // namespace quenley::test
