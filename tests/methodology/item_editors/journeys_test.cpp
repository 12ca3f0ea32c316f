/*
 * Drives the checklist, program and questionnaire editors through the running application and
 * compares what the database holds afterwards. Two fixtures share the helpers: ItemJourneys works
 * on the sample methodology with an embedded database, and EngagementJourneys runs the same
 * editors on an engagement's copy on the server. The tests register the expected dialog, file or
 * error first and then trigger the action that brings it up. StoredLines and small queries read
 * the results back, from plain tables for the methodology and from AS_ tables for an engagement.
 */
#include "core/modules/method_library.h"
#include "methodology/item_editors/checklist/checklist_form.h"
#include "methodology/item_editors/program/program_form.h"
#include "methodology/item_editors/questionnaire/questionnaire_form.h"
#include "methodology/structure/editor/steps_form.h"
#include "methodology/structure/library/methods_form.h"
#include "platform/system/desktop.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_methodology.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace quenley::test {
namespace {

/// The stored lines of an item below its root, parents first, as "level:code=name".
QStringList StoredLines(TestDatabase& db, QString table, const QString& itemName, const QString& auditFilter = {})
{
    // The filter, an audit ID in text form, does two jobs: its presence switches to the AS_ copy
    // of the table, and its value goes into the conditions below.
    if (!auditFilter.isEmpty())
        table.prepend("AS_");
    // The walk starts at the row without a parent, level 0, which the last line drops. PATH joins
    // the item numbers padded to four digits, so sorting it as text puts a parent before its
    // children and number 10 after 9. The first child of the first line has the path "0001.0001."
    // when both are numbered 1. A missing code becomes an empty string, as otherwise the
    // concatenation would make the whole TEXT null.
    const QString lines =
        "with recursive T (ITEM_ID, LVL, PATH, TEXT) as ("
        " select L.ITEM_ID, 0, cast('' as varchar(2000)), cast('' as varchar(2000)) from " +
        table + " L join %1AUDIT_STEP_ITEMS I on I.ITEM_ID = L.STEPITEM_ID %2" +
        " where I.ITEM_NAME = :NAME and L.PARENT_ID is null %3"
        " union all"
        " select L.ITEM_ID, T.LVL + 1, cast(T.PATH || lpad(cast(L.ITEM_NO as varchar(10)), 4, '0') || '.'"
        " as varchar(2000)), cast((T.LVL + 1) || ':' || coalesce(L.ITEM_SHIF, '') || '=' || L.ITEM_NAME"
        " as varchar(2000))"
        " from " +
        table +
        " L join T on L.PARENT_ID = T.ITEM_ID %4)"
        " select TEXT from T where LVL > 0 order by PATH";
    const bool engagement = !auditFilter.isEmpty();
    // The audit condition goes into both halves of the query. In the first alone it would still
    // let the recursion pick up another engagement's rows with the same PARENT_ID.
    return db.rows(lines.arg(engagement ? "AS_" : "", engagement ? "and I.AUDIT_ID = L.AUDIT_ID" : "",
                             engagement ? "and L.AUDIT_ID = " + auditFilter : "",
                             engagement ? "and L.AUDIT_ID = " + auditFilter : ""),
                   {{"NAME", itemName}});
}

// The members are built in the order they are declared: the application first, then the sample
// methodology in its database, then the reference to that database. Moving app below the others
// would break them.
class ItemJourneys : public testing::Test
{
protected:
    TAuditStructStepsForm& openStructureEditor()
    {
        auto& library = app.open<TAuditStructMethodsForm>("acAuditStructures");
        GridDriver(library, "dgMethods").select("STRUCTURE_NAME", "Financial statement audit");
        app.ui.trigger(library, "acEditMethod");
        auto* form = TFormUtils::FindForm<TAuditStructStepsForm>();
        // A throw is used here because googletest's ASSERT macros need a function that returns
        // void, and this one returns a reference.
        if (!form)
            throw Error("No structure editor is open");
        return *form;
    }

    /// Opens the item of the section through the structure editor's list.
    void openItem(TAuditStructStepsForm& form, const QString& section, const QString& name)
    {
        // The list shows the items of the selected section, so the section is chosen before the
        // name is looked up.
        ASSERT_TRUE(form.Steps.select(&sectionWithCode(form.Method(), section)));
        GridDriver(form, "ilv").select("Name", name);
        // The editor opens inside this call, so the caller must have registered its expectDialog
        // handler beforehand.
        app.ui.trigger(form, "acItemOpen");
    }

    explicit ItemJourneys(TestServices::Place place = TestServices::Embedded) : app(place) {}

    TestApp app;
    qint64 methodID = addSampleMethodology();
    TestDatabase& db = app.database();
    QTemporaryDir folder;
    DesktopInterceptor desktop;
};

// Three filled papers are exported, then imported into two empty papers and a new one. Each import
// first tries a workbook of another kind, so the final comparison also shows that the refused
// attempt left no lines behind.
TEST_F(ItemJourneys, EachKindGoesToAWorkbookAndIntoAnEmptyItemWhileAWorkbookWithoutItsSheetChangesNothing)
{
    const QString checklistFile = folder.filePath("checklist.xls");
    const QString programFile = folder.filePath("program.xls");
    const QString questionsFile = folder.filePath("questions.xls");
    TAuditStructStepsForm& form = openStructureEditor();

    // Fill each kind and export it.
    app.ui.expectDialog<TAuditStructChecklistForm>([&](TAuditStructChecklistForm& editor) {
        // Each clipboard row is a code, a tab and a text.
        QApplication::clipboard()->setText("1\tCash counted?\n2\tBank confirmed?\n");
        app.ui.trigger(editor, "acEPaste");
        GridDriver lines(editor, "rst");
        // Dropping the second line on the first makes it a child, which is why it is later
        // expected at level 2, as "2:2=Bank confirmed?".
        lines.dragRow(2, lines, 1, DropPosition::On, Qt::ShiftModifier);
        // The export proposes the paper's own name.
        app.ui.expectDialog<QFileDialog>([](QFileDialog& dialog) {
            EXPECT_EQ(UiDriver::find<QLineEdit>(dialog, "fileNameEdit").text(), "A1 Client acceptance.xls");
            dialog.reject();
        });
        app.ui.trigger(editor, "acChecklistExport");
        app.ui.expectFile(checklistFile);
        app.ui.trigger(editor, "acChecklistExport");
        app.ui.trigger(editor, "acSave");
    });
    openItem(form, "A", "A1. Client acceptance");
    app.ui.expectDialog<TAuditStructProgramsForm>([&](TAuditStructProgramsForm& editor) {
        QApplication::clipboard()->setText("P1\tCount the cash\nP2\tAgree to the ledger\n");
        app.ui.trigger(editor, "acEPaste");
        app.ui.expectFile(programFile);
        app.ui.trigger(editor, "acProgramExport");
        app.ui.trigger(editor, "acSave");
    });
    openItem(form, "B.1", "B11. Cash audit program");
    app.ui.expectDialog<TAuditStructQuestionnaireForm>([&](TAuditStructQuestionnaireForm& editor) {
        GridDriver questions(editor, "vst");
        questions.click(0);
        app.ui.trigger(editor, "acNodeAdd");
        // Row 1 is the question just added, so the second one is added from there and not from row
        // 0 again.
        questions.click(1);
        app.ui.trigger(editor, "acNodeAdd");
        app.ui.expectFile(questionsFile);
        app.ui.trigger(editor, "acExport");
        app.ui.trigger(editor, "acSave");
    });
    openItem(form, "A.1", "A11. Control environment");
    // Three completed exports each opened their workbook; the export rejected in the file dialog
    // opened nothing.
    EXPECT_EQ(desktop.opened.size(), 3);

    // Into empty items of the same kinds; a workbook of another kind is refused first.
    app.ui.expectDialog<TAuditStructChecklistForm>([&](TAuditStructChecklistForm& editor) {
        app.ui.expectFile(programFile);
        app.ui.expectError("no sheet \"Checklist\"");
        app.ui.trigger(editor, "acChecklistImport");
        // Checked between the two imports, since afterwards the lines of the right workbook would
        // hide any left by the wrong one.
        ASSERT_EQ(editor.Lines.current()->Count(), 0);
        app.ui.expectFile(checklistFile);
        app.ui.trigger(editor, "acChecklistImport");
        app.ui.trigger(editor, "acSave");
    });
    openItem(form, "C", "C1. Completion review");
    app.ui.expectDialog<TAuditStructProgramsForm>([&](TAuditStructProgramsForm& editor) {
        app.ui.expectFile(questionsFile);
        app.ui.expectError("no sheet \"Program\"");
        app.ui.trigger(editor, "acProgramImport");
        app.ui.expectFile(programFile);
        app.ui.trigger(editor, "acProgramImport");
        app.ui.screenshot(editor, "program_imported");
        app.ui.trigger(editor, "acSave");
    });
    openItem(form, "B.2", "B21. Receivables audit program");
    // This paper is created and not opened from the list, so openItem does not choose the section
    // and it has to be selected here.
    ASSERT_TRUE(form.Steps.select(&sectionWithCode(form.Method(), "C")));
    app.ui.expectDialog<TAuditStructQuestionnaireForm>([&](TAuditStructQuestionnaireForm& editor) {
        // The queries below find the new paper by this name.
        app.ui.type(*editor.fraGeneral, "edName", "Fraud risk");
        app.ui.expectFile(checklistFile);
        app.ui.expectError("no sheet \"Questionnaire\"");
        app.ui.trigger(editor, "acImport");
        app.ui.expectFile(questionsFile);
        app.ui.trigger(editor, "acImport");
        app.ui.trigger(editor, "acSave");
    });
    app.ui.trigger(form, "acItemNew" + QString(sitQuestionnaire));

    EXPECT_EQ(StoredLines(db, "IT_CHECKLIST_ITEMS", "Completion review"),
              StoredLines(db, "IT_CHECKLIST_ITEMS", "Client acceptance"));
    // The literal list is needed besides the comparison above, which two empty papers would also
    // pass.
    EXPECT_EQ(StoredLines(db, "IT_CHECKLIST_ITEMS", "Completion review"),
              (QStringList{"1:1=Cash counted?", "2:2=Bank confirmed?"}));
    EXPECT_EQ(StoredLines(db, "IT_PROGRAM_ITEMS", "Receivables audit program"),
              (QStringList{"1:P1=Count the cash", "1:P2=Agree to the ledger"}));
    const auto questions = [this](const QString& name) {
        return db
            .scalar("select D.QUESTIONNAIRE_DATA from IT_QUESTIONNAIRE_DETAILS D"
                    " join AUDIT_STEP_ITEMS I on I.ITEM_ID = D.ITEM_ID where I.ITEM_NAME = :NAME",
                    {{"NAME", name}})
            .toString();
    };
    // The same questions under the same IDs.
    const auto idsAndTexts = [](const QString& xml) {
        // Matches either an ID attribute or the start of a CDATA text, in document order, so the
        // two questionnaires are compared without the rest of their XML, which may differ.
        static const QRegularExpression pattern(R"re(ID="(\w+)"|CDATA\[([^\]]*)\])re");
        QStringList found;
        for (const QRegularExpressionMatch& match : pattern.globalMatch(xml))
            found << match.captured(0);
        return found;
    };
    EXPECT_EQ(idsAndTexts(questions("Fraud risk")), idsAndTexts(questions("Control environment")));
    // Rules out that the comparison above passed on two empty lists.
    EXPECT_EQ(idsAndTexts(questions("Fraud risk")).size(), 4);
    EXPECT_TRUE(questions("Fraud risk").contains("Question 1"));
}

/// A member of an engagement's team who may change its copy of the methodology, under her own login on the server.
class EngagementJourneys : public ItemJourneys
{
protected:
    // The body runs after the members below are initialised, although they are declared later.
    // ANNA and her engagement therefore exist by the time the application restarts under her
    // login.
    EngagementJourneys() : ItemJourneys(TestServices::Server) { app.restart("ANNA"); }

    const qint64 anna = app.addUser("ANNA", {{"Audits", aclWrite}, {"AuditMethods", aclWrite}});
    const qint64 auditID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", anna}});
};

TEST_F(EngagementJourneys, EditingInsideAnEngagementLeavesTheMethodologyAndIsRefusedOnceItIsCompleted)
{
    const QString audit = QString::number(auditID);
    // Registers the handler for the structure editor first; EditAuditMethod at the end opens that
    // editor, and the handler then edits one paper of each kind. The same steps serve both runs,
    // with `completed` deciding whether a save should succeed.
    const auto editAll = [&](const QString& line, bool completed) {
        app.ui.expectDialog<TAuditStructStepsForm>([&](TAuditStructStepsForm& form) {
            const auto save = [&](QWidget& editor) {
                // On a completed engagement the refused save leaves the editor open, so it must be
                // cancelled before the next paper can be opened.
                if (completed)
                    app.ui.expectError("AuditIsCompleted");
                app.ui.trigger(editor, "acSave");
                if (completed)
                    app.ui.trigger(editor, "acCancel");
            };
            app.ui.expectDialog<TAuditStructChecklistForm>([&](TAuditStructChecklistForm& editor) {
                // The text has no tab, so it becomes a name without a code and is stored as
                // "1:=Engagement's own".
                editor.PasteLines(*editor.Lines.current(), line);
                save(editor);
            });
            openItem(form, "A", "A1. Client acceptance");
            app.ui.expectDialog<TAuditStructProgramsForm>([&](TAuditStructProgramsForm& editor) {
                editor.PasteLines(*editor.Lines.current(), line);
                save(editor);
            });
            openItem(form, "B.1", "B11. Cash audit program");
            app.ui.expectDialog<TAuditStructQuestionnaireForm>([&](TAuditStructQuestionnaireForm& editor) {
                GridDriver questions(editor, "vst");
                questions.click(0);
                app.ui.trigger(editor, "acNodeAdd");
                questions.click(1);
                questions.type("Text", line);
                // Posts the typed cell so that the save includes it.
                questions.post();
                save(editor);
            });
            openItem(form, "A.1", "A11. Control environment");
            app.ui.trigger(form, "acClose");
        });
        AuditApp->Get<IMethodLibrary>().EditAuditMethod(auditID);
    };
    const auto engagementQuestions = [&] {
        return db
            .scalar("select QUESTIONNAIRE_DATA from AS_IT_QUESTIONNAIRE_DETAILS D join AS_AUDIT_STEP_ITEMS I"
                    " on I.ITEM_ID = D.ITEM_ID and I.AUDIT_ID = D.AUDIT_ID"
                    " where I.ITEM_NAME = 'Control environment' and D.AUDIT_ID = :ID",
                    {{"ID", auditID}})
            .toString();
    };

    editAll("Engagement's own", false);
    EXPECT_EQ(StoredLines(db, "IT_CHECKLIST_ITEMS", "Client acceptance", audit), QStringList{"1:=Engagement's own"});
    EXPECT_EQ(StoredLines(db, "IT_PROGRAM_ITEMS", "Cash audit program", audit), QStringList{"1:=Engagement's own"});
    EXPECT_TRUE(engagementQuestions().contains("Engagement's own"));
    // The methodology's papers started empty and must still be so, which shows that the edits went
    // to the AS_ tables alone.
    EXPECT_EQ(StoredLines(db, "IT_CHECKLIST_ITEMS", "Client acceptance"), QStringList{});
    EXPECT_EQ(StoredLines(db, "IT_PROGRAM_ITEMS", "Cash audit program"), QStringList{});
    EXPECT_EQ(db.scalar("select count(*) from IT_QUESTIONNAIRE_DETAILS"), 0);

    // A finish time is what makes the engagement count as completed in the second run.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :ID", {{"ID", auditID}});
    editAll("After completion", true);
    // Had the second paste been stored, this list would differ from the one after the first run.
    EXPECT_EQ(StoredLines(db, "IT_CHECKLIST_ITEMS", "Client acceptance", audit), QStringList{"1:=Engagement's own"});
    EXPECT_EQ(StoredLines(db, "IT_PROGRAM_ITEMS", "Cash audit program", audit), QStringList{"1:=Engagement's own"});
    EXPECT_FALSE(engagementQuestions().contains("After completion"));
}

} // namespace
} // namespace quenley::test
