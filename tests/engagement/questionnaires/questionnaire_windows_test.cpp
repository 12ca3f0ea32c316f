/*
 * Works the questionnaire's windows as a user would, from the paper's menu through the form to the
 * answer editor, and then checks what reached the database. Dialogs are handled by functions
 * registered beforehand: the trigger that opens a window comes after its handler in the text, and
 * the editor's handler is nested in the form's. The editor changes the answers of the paper
 * itself, so saving, cancelling and a refused import are each checked on the paper or in the
 * tables too. Appraisals are multiplied by the weights of kQuestions: 1.5, 2 and 1.
 */
#include "engagement/files/attachments.h"
#include "engagement/questionnaires/questionnaire_edit.h"
#include "engagement/questionnaires/questionnaire_fixture.h"
#include "engagement/questionnaires/questionnaire_form.h"
#include "engagement/tickmarks/tickmarks_form.h"
#include "platform/grid/input/cell_editor.h"
#include "platform/grid/view/grid_view.h"
#include "platform/office/workbook.h"
#include "platform/system/files.h"
#include "support/grid/grid_driver.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>

namespace quenley::test {
namespace {

/// A11 with the border value 9, answered through its windows.
class QuestionnaireWindows : public QuestionnaireFixture
{
protected:
    // No answers are stored here; a test that needs some writes them before it opens a window. The
    // border of 9 lies between the totals 8 and 10 that the import test reaches.
    QuestionnaireWindows()
    {
        RegisterEngagementAttachments();
        RegisterEngagementTickmarks();
        startEngagement();
        storeQuestions(kQuestions, 9);
    }

    /// As the user does it: from the paper's menu.
    void choose(const QString& entry) { UiDriver::action(*a11().PopupMenu(), entry).trigger(); }

    /// The respondent's workbook: 3 answered, its rows sorted by the question's text.
    QString returnedWorkbook()
    {
        // Rows 4 to 7 hold Q1, Q11, the caption and Q3, so row 7 is the one to answer. Sorting by
        // column 3 then moves Q3 up to row 5, where an import by position would give "Monthly" to
        // question 1.1.
        Workbook workbook(a11().ExportToXLSStream(), OfficeFormat::Xls);
        Worksheet sheet = workbook.sheet(1);
        sheet.cell(7, 5).setValue("Monthly");
        sheet.sortRows(4, 7, 3);
        const QString path = folder.filePath("returned.xls");
        replaceFile(path, workbook.save(OfficeFormat::Xls));
        // Unloaded so that the window starts from the stored state and not from what the export
        // loaded.
        a11().Unload();
        return path;
    }

    UiDriver& ui = services.ui;
};

TEST_F(QuestionnaireWindows, AWorkbookIsImportedAndAppraisedAndTheAnswersAreStoredByIDWithTheScoreAgainstTheBorder)
{
    // The workbook is made before any window is open, because making it unloads the paper.
    const QString returned = returnedWorkbook();
    ui.expectDialog<TAuditDataItemsQuestionnaireForm>([&](TAuditDataItemsQuestionnaireForm& form) {
        GridDriver questions(form.tlQuestions);
        // A question without an answer shows an empty score, not 0.00. The two leading blanks mark
        // the sub-question's depth.
        EXPECT_EQ(questions.rows({"Question", "Answer", "Score"}),
                  (QStringList{"Does management set the tone?||", "  Is there a code of conduct?||", "Governance||",
                               "Does the board meet monthly?||"}));
        EXPECT_EQ(form.edScore.value(), 0);
        // The tree stays open, whatever the user does to a node that has children.
        const QStringList whole = questions.rows({"Question"});
        // Each way to collapse a node is tried in turn: expander, keys, double click, title menu
        // and the grid's own method. The rows are compared with the list taken before.
        questions.clickExpander(0);
        ui.press(form, "Left");
        ui.press(form, "-");
        questions.doubleClick(0, "Question");
        EXPECT_EQ(questions.rows({"Question"}), whole);
        questions.rightClickTitle("Question");
        EXPECT_THROW(ui.chooseFromMenu("Collapse all"), Error);
        // The failed choice leaves the menu open, so it is closed by hand before the test goes on.
        QApplication::activePopupWidget()->close();
        questions->collapseAll();
        EXPECT_EQ(questions.rows({"Question"}), whole);

        ui.expectDialog<TAuditDataItemsQuestionnaireEdit>([&](TAuditDataItemsQuestionnaireEdit& edit) {
            GridDriver answers(edit.tlQuestions);
            // The answers are typed in the list: it has the focus, not the read-only border value above it.
            ASSERT_NE(edit.focusWidget(), nullptr);
            EXPECT_TRUE(edit.tlQuestions.isAncestorOf(edit.focusWidget()))
                << edit.focusWidget()->objectName().toStdString();
            EXPECT_EQ(edit.edBorderValue.value(), 9);
            // Nothing is answered yet, and a total of 0 does not exceed 9.
            EXPECT_TRUE(edit.WarningShown());
            ui.screenshot(edit, "questionnaire_answers_warning");
            // The file must be named before the action is triggered, as the action asks for it
            // while it runs.
            ui.expectFile(returned);
            ui.trigger(edit, "acImport");
            // "Monthly" stands beside its own question although the sheet had it in the second
            // question row.
            EXPECT_EQ(answers.rows({"Question", "Answer"}),
                      (QStringList{"Does management set the tone?|", "  Is there a code of conduct?|", "Governance|",
                                   "Does the board meet monthly?|Monthly"}));

            answers.select("Question", "Does management set the tone?");
            answers.edit({{"Appraisal", "3"}});
            // 3 x 1.5 = 4.5. The next appraisal replaces this one, so 5 x 1.5 gives 7.5 and not a
            // sum of both.
            EXPECT_DOUBLE_EQ(edit.TotalScore(), 4.5);
            answers.edit({{"Appraisal", "5"}});
            EXPECT_DOUBLE_EQ(edit.TotalScore(), 7.5);
            EXPECT_EQ(answers.current("Score"), "7.50");
            // The total field shows a whole number: 7.5 lies halfway and goes to the even 8. That
            // is still below the border, so the warning stays.
            EXPECT_EQ(edit.edTotalScore.value(), 8);
            EXPECT_TRUE(edit.WarningShown());
            answers.select("Question", "Is there a code of conduct?");
            answers.edit({{"Appraisal", "1"}, {"Comment", "Signed by all"}});
            // 7.5 + 1 x 2 = 9.5, which rounds to the even 10 and exceeds 9.
            EXPECT_EQ(edit.edTotalScore.value(), 10);
            EXPECT_FALSE(edit.WarningShown());
            // Letters are refused with a word and stay in the cell to be put right; the appraisal keeps its value.
            for (const QString typed : {"one", "2.5", "abc"}) {
                // The error is expected and verified anew for each text, so every one of the three
                // must raise its own.
                ui.expectError("The appraisal must be a whole number, not \"" + typed + "\".");
                answers.type("Appraisal", typed);
                ui.verify();
                // The cell editor must still be open with the typed text in it, while the total
                // goes on counting the earlier appraisal 1.
                const auto* cell = qobject_cast<QLineEdit*>(edit.tlQuestions.view().cellEditor().widget());
                ASSERT_NE(cell, nullptr) << typed.toStdString();
                EXPECT_EQ(cell->text(), typed);
                EXPECT_EQ(edit.edTotalScore.value(), 10);
            }
            // A valid number replaces the refused text before the test moves on to another row.
            answers.edit({{"Appraisal", "1"}});
            EXPECT_EQ(answers.current("Appraisal"), "1");
            // A caption takes no answer.
            answers.select("Question", "Governance");
            EXPECT_FALSE(edit.tlQuestions.inputFor(edit.tlQuestions.column("Answer")).has_value());
            // The cell is activated as well, so that the handler meets a column that has no input.
            edit.tlQuestions.setCurrentColumn(&edit.tlQuestions.column("Answer"));
            edit.tlQuestions.handlers().activate();
            ui.screenshot(edit, "questionnaire_answers");
            ui.trigger(edit, "acSave");
        });
        ui.trigger(form, "acEdit");
        // The form behind the editor takes over the new total without being reopened.
        EXPECT_EQ(form.edScore.value(), 10);
        // Q3 now shows 0.00 instead of an empty score, because the import gave it an answer
        // without an appraisal. The caption stays empty.
        EXPECT_EQ(
            questions.rows({"Question", "Answer", "Comment", "Score"}),
            (QStringList{"Does management set the tone?|||7.50", "  Is there a code of conduct?||Signed by all|2.00",
                         "Governance|||", "Does the board meet monthly?|Monthly||0.00"}));
        ui.screenshot(form, "questionnaire");
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();

    // The import gave every question of the workbook its answer, in the order of the questions.
    EXPECT_EQ(storedAnswers(), (QStringList{"Q1=/5/", "Q11=/1/Signed by all", "Q3=Monthly/0/"}));
    // The part after the last bar is the score, whatever the answers before it contain.
    EXPECT_EQ(stored().section('|', -1), "10");
}

// The editor works on the paper's own answers, so a cancelled edit could slip into a later save of
// the paper. The test follows one edit through two refused imports, a cancelled close and a
// discarding close, and then saves.
TEST_F(QuestionnaireWindows, UnstoredAnswersSurviveARefusedImportAndReachNoLaterSaveOnceCancelled)
{
    storeAnswers("<Answers><Answer ID=\"Q3\" Score=\"2\"/></Answers>", 2);
    ui.expectDialog<TAuditDataItemsQuestionnaireForm>([&](TAuditDataItemsQuestionnaireForm& form) {
        ui.expectDialog<TAuditDataItemsQuestionnaireEdit>([&](TAuditDataItemsQuestionnaireEdit& edit) {
            GridDriver answers(edit.tlQuestions);
            answers.select("Question", "Does the board meet monthly?");
            answers.edit({{"Appraisal", "7"}, {"Answer", "Weekly"}});
            // A file that is no answer workbook is refused before the edits are dropped.
            const QString other = folder.filePath("other.xls");
            // A new workbook can be read but has no sheet of the required name, so it fails on the
            // sheet and not on the format.
            replaceFile(other, Workbook().save(OfficeFormat::Xls));
            ui.expectFile(other);
            ui.expectError("has no sheet \"Questions\"");
            ui.trigger(edit, "acImport");
            EXPECT_EQ(answers.current("Answer"), "Weekly");
            // 7 x 1 = 7: the appraisal typed before the import still counts.
            EXPECT_DOUBLE_EQ(edit.TotalScore(), 7.0);
            // So is another questionnaire's workbook, whose rows name none of these questions.
            Workbook foreign(a11().ExportToXLSStream(), OfficeFormat::Xls);
            // Rows 4 to 7 are the question rows; with their IDs overwritten the sheet is well
            // formed but matches nothing.
            for (int row = 4; row <= 7; ++row)
                foreign.sheet(1).cell(row, 4).setValue(QString("X%1").arg(row));
            replaceFile(other, foreign.save(OfficeFormat::Xls));
            ui.expectFile(other);
            ui.expectError("answers none of the questions");
            ui.trigger(edit, "acImport");
            // Read from the paper, not from the grid: the unsaved edit is already in the paper's
            // answers.
            EXPECT_EQ(answersOf(a11().Answers()), QStringList{"Q3=Weekly/7/"});
            // "Cancel" keeps the window open and the edit alive, so Close() returns false. Only
            // the "No" that follows drops the edit and lets the window close.
            ui.expectMessage("Apply updates?", "Cancel");
            EXPECT_FALSE(edit.Close());
            ui.expectMessage("Apply updates?", "No");
            EXPECT_TRUE(edit.Close());
        });
        ui.trigger(form, "acEdit");
        GridDriver questions(form.tlQuestions);
        // Back to the stored appraisal: 2 x 1 = 2.00, with no text.
        EXPECT_EQ(questions.rows({"Answer", "Score"}).last(), "|2.00");
        // Whatever else stores the paper now stores what was stored.
        a11().Save();
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
    // The save made after the "No" wrote neither "Weekly" nor the 7.
    EXPECT_EQ(storedAnswers(), QStringList{"Q3=/2/"});
    EXPECT_EQ(stored().section('|', -1), "2");
}

TEST_F(QuestionnaireWindows, WithoutQuestionsBothTreesAreEmptyAndTheTotalOfNothingDoesNotExceedTheBorder)
{
    // Takes away the questions that the constructor stored, and the border value in the same row
    // with them.
    db.execute("delete from AS_IT_QUESTIONNAIRE_DETAILS where ITEM_ID = :I and AUDIT_ID = :A",
               {{"I", itemID}, {"A", auditID}});
    ui.expectDialog<TAuditDataItemsQuestionnaireForm>([&](TAuditDataItemsQuestionnaireForm& form) {
        EXPECT_EQ(GridDriver(form.tlQuestions).rows(), QStringList{});
        ui.expectDialog<TAuditDataItemsQuestionnaireEdit>([&](TAuditDataItemsQuestionnaireEdit& edit) {
            EXPECT_EQ(GridDriver(edit.tlQuestions).rows(), QStringList{});
            EXPECT_EQ(edit.edTotalScore.value(), 0);
            // The warning goes only when the total exceeds the border, so a total of 0 keeps it
            // even against a border of 0.
            EXPECT_TRUE(edit.WarningShown());
            ui.trigger(edit, "acSave");
        });
        ui.trigger(form, "acEdit");
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
    // Saving wrote a row with the score 0 and no answers; without a row this would read "-".
    EXPECT_EQ(stored(), "-|0");
}

TEST_F(QuestionnaireWindows, AQuestionWithoutAnIDTakesNoAnswerThatNothingWouldFindAgain)
{
    // Replaces the four questions by a single one that has text and weight but no ID. An answer is
    // found by its question's ID, so one given here could not be matched again.
    storeQuestions("<Questions><Question Code=\"1\" Weight=\"1\"><QuestionText><![CDATA[Lost?]]></QuestionText>"
                   "</Question></Questions>");
    ui.expectDialog<TAuditDataItemsQuestionnaireForm>([&](TAuditDataItemsQuestionnaireForm& form) {
        ui.expectDialog<TAuditDataItemsQuestionnaireEdit>([&](TAuditDataItemsQuestionnaireEdit& edit) {
            GridDriver(edit.tlQuestions).select("Question", "Lost?");
            // These are the three columns that take input on an ordinary question; none may offer
            // it here.
            for (const char* column : {"Answer", "Appraisal", "Comment"}) {
                EXPECT_FALSE(edit.tlQuestions.inputFor(edit.tlQuestions.column(column)).has_value()) << column;
                edit.tlQuestions.setCurrentColumn(&edit.tlQuestions.column(column));
                edit.tlQuestions.handlers().activate();
            }
            // No message is expected, as there are no changes to ask about.
            ui.trigger(edit, "acCancel");
        });
        ui.trigger(form, "acEdit");
        ui.trigger(form, "acClose");
    });
    choose("miItemEdit");
    ui.verify();
    // Not even an empty row was written.
    EXPECT_EQ(stored(), "-");
}

TEST_F(QuestionnaireWindows, PreviewShowsTheAnswersWithoutTheEditor)
{
    storeAnswers(
        "<Answers><Answer ID=\"Q3\" Score=\"2\"><AnswerText><![CDATA[Monthly]]></AnswerText></Answer></Answers>", 2);
    ui.expectDialog<TAuditDataItemsQuestionnaireForm>([&](TAuditDataItemsQuestionnaireForm& form) {
        // Preview opens the same form as editing does, but the way to the editor is closed.
        EXPECT_FALSE(UiDriver::isEnabled(form, "acEdit"));
        EXPECT_EQ(GridDriver(form.tlQuestions).rows({"Answer", "Score"}).last(), "Monthly|2.00");
        // The questions stand flush with their page, from edge to edge, as the frames of the paper's other pages do.
        QWidget* page = form.Pages().currentWidget();
        // The grid's rectangle is brought into the page's coordinates, as the grid need not be a
        // direct child of the page.
        const QRect questions(form.tlQuestions.mapTo(page, QPoint()), form.tlQuestions.size());
        EXPECT_EQ(questions.left(), 0) << "the Questions page is inset";
        // QRect::right() is left + width - 1, so a grid that fills the page ends at width - 1. The
        // same holds for the bottom.
        EXPECT_EQ(questions.right(), page->width() - 1);
        EXPECT_EQ(questions.bottom(), page->height() - 1);
        for (int tab = 0; tab < form.Pages().count(); ++tab) {
            QWidget* other = form.Pages().widget(tab);
            // Hidden tabs are passed over, and a page without a layout counts as having no
            // margins.
            if (other != page && form.Pages().isTabVisible(tab)) {
                EXPECT_EQ(other->layout() ? other->layout()->contentsMargins() : QMargins(), QMargins())
                    << qPrintable(form.Pages().tabText(tab));
            }
        }
        // The total score stands beside its caption, not at the far end of a stretched caption.
        const QList<QLabel*> labels = page->findChildren<QLabel*>();
        // The caption is found as the label whose buddy is the score field, so its wording does
        // not matter.
        const auto found = std::ranges::find(labels, &form.edScore, &QLabel::buddy);
        ASSERT_NE(found, labels.end());
        const QLabel* caption = *found;
        // The end is measured from the text and not from the label's edge: a stretched label would
        // reach up to the field and hide the gap.
        const int textEnd =
            caption->mapTo(page, QPoint()).x() + caption->fontMetrics().horizontalAdvance(caption->text());
        EXPECT_LE(form.edScore.mapTo(page, QPoint()).x() - textEnd, 16) << "the score stands away from its caption";
        ui.trigger(form, "acClose");
    });
    choose("miItemView");
    ui.verify();
    // The preview must not leave the paper loaded once its window is closed.
    EXPECT_FALSE(a11().Loaded());
}

TEST_F(QuestionnaireWindows, OnACompletedEngagementEditOpensTheAnswersToBeReadOnly)
{
    storeAnswers(
        "<Answers><Answer ID=\"Q3\" Score=\"2\"><AnswerText><![CDATA[Monthly]]></AnswerText></Answer></Answers>", 2);
    // The engagement is completed directly in the table, so the open engagement learns of it only
    // through UpdateData() below.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :ID", {{"ID", auditID}});
    engagement().UpdateData();
    ui.expectDialog<TAuditDataItemsQuestionnaireForm>([&](TAuditDataItemsQuestionnaireForm& form) {
        EXPECT_EQ(GridDriver(form.tlQuestions).rows({"Answer", "Score"}).last(), "Monthly|2.00");
        EXPECT_FALSE(UiDriver::isEnabled(form, "acEdit")) << "no answer can be stored any more";
        ui.trigger(form, "acClose");
    });
    // The edit entry still opens the form on a completed engagement; it is the form that keeps the
    // editor shut.
    choose("miItemEdit");
    ui.verify();
    EXPECT_EQ(storedAnswers(), QStringList{"Q3=Monthly/2/"});
}

TEST_F(QuestionnaireWindows, SaveToFileAndTheEmailCarryTheAnswerWorkbookAndAreOfferedAsPreviewIs)
{
    EXPECT_TRUE(a11().CanSendEmails());
    EXPECT_EQ(a11().GetAttachmentName(), "Questionnaire.xls");
    EXPECT_EQ(a11().SaveToAttachmentStream().left(4).toHex(), "d0cf11e0");

    // The cast gives access to update(), which must run before the entry's visibility and enabled
    // state are read.
    auto& save = dynamic_cast<Action&>(UiDriver::action(*a11().PopupMenu(), "miItemSaveToFile"));
    auto& preview = dynamic_cast<Action&>(UiDriver::action(*a11().PopupMenu(), "miItemView"));
    save.update();
    preview.update();
    EXPECT_TRUE(save.isVisible());
    EXPECT_TRUE(save.isEnabled());
    EXPECT_EQ(save.isEnabled(), preview.isEnabled());
    const QString path = folder.filePath("respondent.xls");
    ui.expectFile(path);
    choose("miItemSaveToFile");
    ui.verify();
    // Row 7, column 4 is the ID cell of the last question, so the file holds the questions and not
    // just a valid header.
    EXPECT_EQ(Workbook(readFile(path), OfficeFormat::Xls).sheet(1).cell(7, 4).value(), "Q3");
    // A cancelled dialog writes nothing.
    ui.expectFile({});
    a11().SaveToFile({});
    ui.verify();

    // Where another paper refers to the questionnaire, its menu has the workbook as well as the removal.
    ReferenceHolder holder(engagement(), paper("A", "A1"));
    // The reference belongs to the paper A1 but names the questionnaire's item, so its menu has to
    // reach the workbook through the item.
    TAuditDataRefItem reference(holder, itemID, sitQuestionnaire);
    // Looked up but not triggered, so the reference is still there for the export below.
    UiDriver::action(*reference.PopupMenu(), "miItemRemoveRef");
    const QString referenced = folder.filePath("referenced.xls");
    ui.expectFile(referenced);
    UiDriver::action(*reference.PopupMenu(), "miItemSaveToFile").trigger();
    ui.verify();
    EXPECT_EQ(readFile(referenced).left(4).toHex(), "d0cf11e0");
}

} // namespace
} // namespace quenley::test
