/*
 * Checks how questionnaires keep their questions, one XML document for a paper, beside a border
 * value in the same row. Trees are compared as one line of text, taken from the item in memory or,
 * through storedTree(), from a method read anew. The window tests register a handler before Edit;
 * edits go straight into the item's tree, and the save decides what is stored. The server tests
 * let a second user commit on a connection of her own after the first has read, and check that his
 * save over newer questions is refused.
 */
#include "core/errors/exception_handler.h"
#include "core/errors/server_exceptions.h"
#include "methodology/item_editors/questionnaire/questionnaire_form.h"
#include "methodology/item_editors/questionnaire/questionnaire_item.h"
#include "platform/data/connection.h"
#include "platform/data/transaction.h"
#include "platform/grid/view/grid_geometry.h"
#include "platform/grid/view/grid_view.h"
#include "platform/office/workbook.h"
#include "platform/system/desktop.h"
#include "platform/system/files.h"
#include "platform/widgets/guard.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_methodology.h"
#include "ui/dialogs/edit_text_dialog.h"

#include <QScopeGuard>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <set>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// "code=text[weight]" of each question, with its sub-questions in brackets.
QString TreeOf(const xml::Element& list)
{
    QStringList parts;
    // A null element stands for no list and ends the recursion with an empty text.
    if (!list)
        return {};
    for (const xml::Element& element : list.children("Question")) {
        const TXMLBRMPQuestionType question(element);
        QString text = question.Code() + '=' + question.QuestionText();
        // A weight of 0 leaves the brackets out: "a=" is a question without text and weight,
        // "a=[1]" the same with weight 1.
        if (question.Weight() != 0)
            text += '[' + QString::number(question.Weight()) + ']';
        if (const QString below = TreeOf(QuestionList(element)); !below.isEmpty())
            text += '(' + below + ')';
        parts << text;
    }
    return parts.join(' ');
}

// Lists a question before its sub-questions, so two trees can be compared place by place, and a
// set made of the list shows duplicates by its smaller size.
QStringList IDsOf(const xml::Element& list)
{
    QStringList ids;
    if (!list)
        return ids;
    for (const xml::Element& element : list.children("Question")) {
        ids << element.attribute("ID");
        ids << IDsOf(QuestionList(element));
    }
    return ids;
}

// The returned object is a view of the element in the tree: it is const, yet assigning to its
// fields writes into the document, and callers go on to set more fields or add below it.
TXMLBRMPQuestionType AddTo(const xml::Element& parent, const QString& code, const QString& text, double weight = 1)
{
    const TXMLBRMPQuestionType question = AddQuestion(parent);
    question.Code = code;
    question.QuestionText = text;
    question.Weight = weight;
    return question;
}

class Questionnaires : public testing::Test
{
protected:
    TAuditStructQuestionnaire& questionnaire(TAuditMethod& method, const QString& code = "A11")
    {
        return loadedItem<TAuditStructQuestionnaire>(method, code);
    }

    std::unique_ptr<TAuditMethod> reread() const { return TAuditStructMethods::GetMethod(methodID); }

    // Shows what is in the database, since the method is read anew; edits not yet saved do not
    // appear.
    QString storedTree()
    {
        const auto method = reread();
        return TreeOf(questionnaire(*method).Questions().Element());
    }

    /// Three questions, the second with two of its own.
    void fill(TAuditStructQuestionnaire& item)
    {
        const xml::Element top = item.Questions().Element();
        AddTo(top, "Q1", "Tone at the top", 2);
        const TXMLBRMPQuestionType second = AddTo(top, "Q2", "Segregation of duties");
        AddTo(second.Element(), "Q2a", "Payments", 0.5);
        const TXMLBRMPQuestionType info = AddTo(second.Element(), "Q2b", "Receipts");
        // Only Q2b has these three fields set, so the workbook test can look for them there after
        // the round trip.
        info.InfoItem = true;
        info.Hint = "Ask the cashier";
        info.DefaultScore = 3;
        AddTo(top, "Q3", "Monitoring");
    }

    // Writes a sheet as a user might type it. The titles take row 1, so the first of the given
    // rows is row 2 of the sheet and the second is row 3, the number an error message gives.
    QString handWritten(const CellValues& rows, const QString& sheetName = "Questionnaire")
    {
        Workbook book;
        Worksheet sheet = book.sheet(1);
        sheet.setName(sheetName);
        CellValues all{QVariantList{"Level", "Code", "Question", "Default score", "Weight", "InfoItem", "Hint", "ID"}};
        for (QVariantList row : rows) {
            // Short rows are filled up with empty values, since the range below is eight columns
            // wide; {1, "a"} becomes a level, a code and six blanks.
            while (row.size() < 8)
                row << QVariant();
            all.append(row);
        }
        sheet.range({1, 1, int(all.size()), 8}).setValues(all);
        const QString path = folder.filePath(sheetName + QString::number(++files) + ".xlsx");
        replaceFile(path, book.save(OfficeFormat::Xlsx));
        return path;
    }

    TestApp app;
    qint64 methodID = addSampleMethodology();
    TestDatabase& db = app.database();
    QTemporaryDir folder;
    // Collects in opened what an export hands to the desktop, so the tests can count it.
    DesktopInterceptor desktop;
    int files = 0;
};

TEST_F(Questionnaires, StoreTheirQuestionsAndBorderValueAndCopyThemIntoEngagements)
{
    {
        const auto method = reread();
        TAuditStructQuestionnaire& item = questionnaire(*method);
        // Never touched, the questions are not written.
        item.Save();
        EXPECT_EQ(db.scalar("select count(*) from IT_QUESTIONNAIRE_DETAILS"), 0);
        fill(item);
        item.SetBorderValue(12);
        item.Save();
    }
    EXPECT_EQ(storedTree(), "Q1=Tone at the top[2] Q2=Segregation of duties[1](Q2a=Payments[0.5] Q2b=Receipts[1]) "
                            "Q3=Monitoring[1]");
    {
        const auto method = reread();
        TAuditStructQuestionnaire& item = questionnaire(*method);
        EXPECT_TRUE(item.HasData());
        EXPECT_EQ(item.BorderValue(), 12);
        // Three questions and two sub-questions make five IDs, and a set of the same size proves
        // them distinct.
        const QStringList ids = IDsOf(item.Questions().Element());
        EXPECT_EQ(ids.size(), 5);
        EXPECT_EQ(std::set<QString>(ids.begin(), ids.end()).size(), 5u);
    }

    {
        // The questions alone.
        const auto method = reread();
        TAuditStructQuestionnaire& item = questionnaire(*method);
        AddTo(item.Questions().Element(), "Q4", "Follow-up");
        item.SetBorderValue(1);
        // SaveData writes the questions and leaves the border value, so the 1 set just above is
        // lost with this object and the row keeps 12.
        item.SaveData();
    }
    EXPECT_THAT(storedTree().toStdString(), HasSubstr("Q4=Follow-up"));
    EXPECT_EQ(db.scalar("select BORDER_VALUE from IT_QUESTIONNAIRE_DETAILS"), 12);

    // The engagement is made after the last save, so its copy holds Q4 and the border value 12.
    const qint64 auditID = addBareEngagement(db, methodID);
    EXPECT_EQ(db.scalar("select BORDER_VALUE from AS_IT_QUESTIONNAIRE_DETAILS where AUDIT_ID = :ID", {{"ID", auditID}}),
              12);
    const auto engagement = TAuditStructMethods::GetEngagementMethod(auditID);
    TAuditStructQuestionnaire& own = questionnaire(*engagement);
    EXPECT_EQ(TreeOf(own.Questions().Element()), storedTree());
    // Changing the engagement's copy leaves the methodology as it was.
    AddTo(own.Questions().Element(), "E1", "Engagement's own");
    own.Save();
    EXPECT_THAT(storedTree().toStdString(), testing::Not(HasSubstr("Engagement's own")));
    EXPECT_THAT(
        db.scalar("select QUESTIONNAIRE_DATA from AS_IT_QUESTIONNAIRE_DETAILS where AUDIT_ID = :ID", {{"ID", auditID}})
            .toString()
            .toStdString(),
        HasSubstr("Engagement's own"));

    // A completed engagement keeps its copy as it was.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :ID", {{"ID", auditID}});
    // The engagement was loaded before it was completed, so the refusal has to come from Save, and
    // 99 must not reach the row.
    AddTo(own.Questions().Element(), "E2", "After completion");
    own.SetBorderValue(99);
    EXPECT_THAT(errorOf([&] { own.Save(); }), HasSubstr("AuditIsCompleted"));
    EXPECT_EQ(db.scalar("select BORDER_VALUE from AS_IT_QUESTIONNAIRE_DETAILS where AUDIT_ID = :ID", {{"ID", auditID}}),
              12);
}

// PrepareData(true) reads the stored questions unless they are loaded already, PrepareData(false)
// does not load them, and LoadData reads them again over any edits. DataLoaded tells whether the
// questions are in memory; loading the item alone does not bring them.
TEST_F(Questionnaires, PrepareTheirDataOnlyWhenAskedAndKeepWhatIsLoaded)
{
    {
        // An item with nothing stored has nothing to prepare.
        const auto method = reread();
        TAuditStructQuestionnaire& item = questionnaire(*method);
        item.PrepareData(true);
        EXPECT_FALSE(item.DataLoaded());
        fill(item);
        item.Save();
    }
    const auto method = reread();
    TAuditStructQuestionnaire& item = questionnaire(*method);
    item.PrepareData(false);
    EXPECT_FALSE(item.DataLoaded());
    item.PrepareData(true);
    ASSERT_TRUE(item.DataLoaded());
    EXPECT_EQ(TreeOf(item.Questions().Element()), storedTree());

    // What is loaded is kept, edits included; LoadData goes back to what is stored.
    AddTo(item.Questions().Element(), "Q9", "Edited");
    item.PrepareData(true);
    EXPECT_THAT(TreeOf(item.Questions().Element()).toStdString(), HasSubstr("Q9=Edited"));
    item.LoadData();
    EXPECT_EQ(TreeOf(item.Questions().Element()), storedTree());
}

TEST_F(Questionnaires, TravelInPackagesWithoutTheirBorderValueAndCopyApart)
{
    const QString package = folder.filePath("questionnaire.brmp");
    {
        const auto method = reread();
        TAuditStructQuestionnaire& item = questionnaire(*method);
        fill(item);
        item.SetBorderValue(7);
        item.Save();
        // What the package takes is what is stored, not what is being edited.
        AddTo(item.Questions().Element(), "X", "Not saved");
        method->ExportItem(package, item, false);
    }
    const auto method = reread();
    const std::vector<TBasicStepItem*> imported =
        method->ImportItemFromFile(package, sectionWithCode(*method, "C"), [](const auto&) { return true; });
    ASSERT_EQ(imported.size(), 1u);
    auto& copy = dynamic_cast<TAuditStructQuestionnaire&>(*imported.front());
    copy.Unload();
    copy.Load();
    EXPECT_EQ(TreeOf(copy.Questions().Element()), storedTree());
    EXPECT_EQ(copy.BorderValue(), 0);

    // A copy of the item has questions of its own.
    TAuditStructQuestionnaire& source = questionnaire(*method);
    copy.CopyFrom(source, false);
    // Written after CopyFrom: were the document shared, the source would show this question as
    // well.
    AddTo(copy.Questions().Element(), "C", "Only in the copy");
    EXPECT_THAT(TreeOf(source.Questions().Element()).toStdString(), testing::Not(HasSubstr("Only in the copy")));
}

TEST_F(Questionnaires, GoToAnExcel97WorkbookAndComeBackIntoAnEmptyOne)
{
    const auto method = reread();
    TAuditStructQuestionnaire& source = questionnaire(*method);
    fill(source);
    const QString file = folder.filePath("questions.xlsx");
    source.SaveToXLS(file);
    ASSERT_EQ(desktop.opened.size(), 1);
    // Excel 97-2003 whatever the name says.
    EXPECT_TRUE(readFile(file).startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));

    TStepNode& section = sectionWithCode(*method, "C");
    // The target starts without questions, so what it holds afterwards comes from the file alone.
    auto& target = dynamic_cast<TAuditStructQuestionnaire&>(
        section.Items().Add(StepItemsFactory().CreateStructItem(section, sitQuestionnaire)));
    target.LoadFromXLS(file);
    EXPECT_EQ(TreeOf(target.Questions().Element()), TreeOf(source.Questions().Element()));
    // Identifiers survive the trip when the target has none of its own to clash with.
    EXPECT_EQ(IDsOf(target.Questions().Element()), IDsOf(source.Questions().Element()));
    // Index 1 twice: the second sub-question of the second question, which is Q2b.
    const TXMLBRMPQuestionType info(QuestionList(target.Questions().Element().children("Question")[1]).children()[1]);
    EXPECT_TRUE(info.InfoItem());
    EXPECT_EQ(info.Hint(), "Ask the cashier");
    EXPECT_EQ(info.DefaultScore(), 3);

    // Read again, the questions stand twice, and no two share an ID: an answer is found by it.
    target.LoadFromXLS(file);
    // Loading adds to what is there, so five and five make ten; the second five cannot keep the
    // IDs of the file, which the first five hold.
    const QStringList ids = IDsOf(target.Questions().Element());
    EXPECT_EQ(ids.size(), 10);
    EXPECT_EQ(std::set<QString>(ids.begin(), ids.end()).size(), 10u);
}

TEST_F(Questionnaires, NestSheetRowsByLevelAndRefuseABadFileWhole)
{
    // Columns left blank give weight 0 and no question text, so only codes and nesting show. In
    // the first case b, at level 3 after level 1, lands one level below a, and c at level 2 then
    // stands beside b. In the last, level 0 ends the sheet as an empty level does, and c is not
    // read.
    const struct
    {
        CellValues rows;
        QString tree;
    } cases[] = {
        {{{1, "a"}, {3, "b"}, {2, "c"}, {1, "d"}}, "a=(b= c=) d="}, // a jump nests one level deeper
        {{{2, "a"}, {1, "b"}}, "a= b="},                            // a first row below the top stays at the top
        {{{QVariant(), "a"}, {1, "b"}}, ""},                        // an empty level ends the sheet at once
        {{{1, "a"}, {0, "b"}, {1, "c"}}, "a="},
    };
    for (const auto& c : cases) {
        // Nothing is saved here, so a new method brings an empty questionnaire for the next case;
        // loading into the same one would add to the case before.
        const auto method = reread();
        TAuditStructQuestionnaire& item = questionnaire(*method);
        item.LoadFromXLS(handWritten(c.rows));
        EXPECT_EQ(TreeOf(item.Questions().Element()), c.tree);
    }

    const auto method = reread();
    TAuditStructQuestionnaire& item = questionnaire(*method);
    AddTo(item.Questions().Element(), "K", "Kept", 0);
    EXPECT_THAT(errorOf([&] {
                    // The first data row is good and the second is not. The tree compared below
                    // would show "a=A" if rows were added before the whole sheet had been read.
                    item.LoadFromXLS(handWritten({{1, "a", "A", 1}, {1, "b", "B", "many"}}));
                }),
                HasSubstr("Row 3: \"many\" is not a number"));
    EXPECT_THAT(errorOf([&] {
                    item.LoadFromXLS(handWritten({{1, "a", "A"}}, "Questions"));
                }),
                HasSubstr("no sheet \"Questionnaire\""));
    EXPECT_EQ(TreeOf(item.Questions().Element()), "K=Kept");
}

TEST_F(Questionnaires, AnExportThatCannotBeWrittenSaysSoAndOpensNothing)
{
    const auto method = reread();
    TAuditStructQuestionnaire& item = questionnaire(*method);
    fill(item);
    // The folder named here does not exist, so writing fails; the message must not be empty and
    // nothing may be handed to the desktop.
    EXPECT_THAT(errorOf([&] { item.SaveToXLS(folder.filePath("missing/questions.xls")); }),
                testing::Not(testing::IsEmpty()));
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(Questionnaires, AreEditedInTheirWindowAndSaved)
{
    {
        const auto method = reread();
        TAuditStructQuestionnaire& item = questionnaire(*method);
        app.ui.expectDialog<TAuditStructQuestionnaireForm>([this](TAuditStructQuestionnaireForm& form) {
            GridDriver questions(form, "vst");
            for (int count = 0; count < 3; ++count) {
                // The item's own row is made current again before adding, so the three questions
                // stand side by side instead of one under another.
                questions.click(0);
                app.ui.trigger(form, "acNodeAdd");
            }
            ASSERT_EQ(questions.cell(1, "Text"), "Question 1");
            ASSERT_EQ(questions.cell(1, "Weight"), QLocale().toString(1.0));
            // Without Shift nothing moves; with it, the first goes below the third, then onto the second.
            questions.dragRow(1, questions, 3, DropPosition::Below);
            ASSERT_EQ(questions.cell(1, "Text"), "Question 1");
            // Leaves the order Question 2, 3, 1. Dropping row 3 onto row 1 then gives Question 2
            // with Question 1 below it, and Question 3 last.
            questions.dragRow(1, questions, 3, DropPosition::Below, Qt::ShiftModifier);
            ASSERT_EQ(questions.cell(3, "Text"), "Question 1");
            questions.dragRow(3, questions, 1, DropPosition::On, Qt::ShiftModifier);
            // A question cannot go into its own branch.
            questions.dragRow(1, questions, 2, DropPosition::On, Qt::ShiftModifier);
            questions.click(2);
            // The new question goes below row 2, as row 3, and is called "Question 1" again
            // because the number counts within its own list.
            app.ui.trigger(form, "acNodeAdd");
            // Two double clicks switch the mark on and off again, one on row 3 leaves it on; the
            // stored tree is checked for both.
            questions.doubleClick(2, "Informational");
            questions.doubleClick(2, "Informational");
            questions.doubleClick(3, "Informational");
            app.ui.type(form, "dxiBorderValue", "15");
            // The questions' texts, not their identifiers, have the most of the row.
            const auto widthOf = [&form](const QString& column) {
                for (const GridGeometry::Slot& slot : form.vst.view().places().columnSlots())
                    if (slot.column->name() == column)
                        return slot.width;
                // A column that is not laid out counts as 0, so a missing Text column fails the
                // comparison below.
                return 0;
            };
            EXPECT_GT(widthOf("Text"), widthOf("ID"));
            app.ui.screenshot(form, "questionnaire_editor");
            app.ui.trigger(form, "acSave");
        });
        EXPECT_TRUE(item.Edit());
    }
    EXPECT_EQ(storedTree(), "=Question 2[1](=Question 1[1](=Question 1[1])) =Question 3[1]");
    const auto method = reread();
    TAuditStructQuestionnaire& item = questionnaire(*method);
    EXPECT_EQ(item.BorderValue(), 15);
    const xml::Element top = item.Questions().Element();
    EXPECT_FALSE(TXMLBRMPQuestionType(QuestionList(top.children()[0]).children()[0]).InfoItem());
    EXPECT_TRUE(
        TXMLBRMPQuestionType(QuestionList(QuestionList(top.children()[0]).children()[0]).children()[0]).InfoItem());

    // Removing a question takes its branch; Cancel stores nothing.
    app.ui.expectDialog<TAuditStructQuestionnaireForm>([this](TAuditStructQuestionnaireForm& form) {
        // Row 1 is Question 2 with two questions below it. When all three go, Question 3 moves up
        // to row 1.
        GridDriver questions(form, "vst");
        questions.click(1);
        app.ui.expectMessage("Delete selected item?", "Yes");
        app.ui.trigger(form, "acNodeRemove");
        ASSERT_EQ(questions.cell(1, "Text"), "Question 3");
        app.ui.trigger(form, "acCancel");
    });
    EXPECT_FALSE(item.Edit());
    EXPECT_EQ(storedTree(), "=Question 2[1](=Question 1[1](=Question 1[1])) =Question 3[1]");
}

TEST_F(Questionnaires, ADoubleClickEditsInTheTextDialogAndRemoveAndDropsKeepTheTreeWhole)
{
    {
        const auto method = reread();
        TAuditStructQuestionnaire& item = questionnaire(*method);
        fill(item);
        item.Save();
    }
    const auto method = reread();
    TAuditStructQuestionnaire& item = questionnaire(*method);
    // Sets up the dialog, opens it by a double click and verifies at once that it came, so several
    // edits can follow one another in one window. The last argument chooses between Save and
    // Cancel.
    const auto edit = [this](GridDriver& questions, int row, const QString& column, const QString& text, bool keep) {
        app.ui.expectDialog<TVelDialogEditText>([&](TVelDialogEditText& dialog) {
            app.ui.type(dialog, "meContent", text);
            app.ui.trigger(dialog, keep ? "acSave" : "acCancel");
        });
        questions.doubleClick(row, column);
        app.ui.verify();
    };
    app.ui.expectDialog<TAuditStructQuestionnaireForm>([&](TAuditStructQuestionnaireForm& form) {
        GridDriver questions(form, "vst");
        // Rows: the item, Q1, Q2 with Q2a and Q2b, Q3. The item's own row opens no dialog.
        questions.doubleClick(0, "Text");
        questions.doubleClick(0, "Code");
        app.ui.verify();
        edit(questions, 1, "Text", "Tone at the top, from the board", true);
        edit(questions, 1, "Code", "Q1-ABCDEFGHIJKLMNOPQRSTUVWXYZ", true);
        // Codes are cut to 20 characters: "Q1-" and the 17 letters from A to Q.
        EXPECT_EQ(questions.cell(1, "Code"), "Q1-ABCDEFGHIJKLMNOPQ");
        edit(questions, 1, "ID", "  Q1-ID  ", true);
        EXPECT_EQ(questions.cell(1, "ID"), "Q1-ID");
        // An emptied identifier gets a new one: answers point to it.
        edit(questions, 5, "ID", "", true);
        EXPECT_FALSE(questions.cell(5, "ID").isEmpty());
        edit(questions, 5, "Text", "Not kept", false);
        EXPECT_EQ(questions.cell(5, "Text"), "Monitoring");

        // Remove answered No keeps the question; on the item's row it asks nothing and removes nothing.
        questions.click(3);
        app.ui.expectMessage("Delete selected item?", "No");
        app.ui.trigger(form, "acNodeRemove");
        EXPECT_EQ(questions.cell(3, "Text"), "Payments");
        questions.click(0);
        app.ui.trigger(form, "acNodeRemove");
        app.ui.verify();
        // A removed sub-question leaves its parent current.
        questions.click(4);
        // Row 4 is Q2b. After it goes the rows are the item, Q1, Q2, Q2a and Q3, so row 4 in the
        // drag below is Q3.
        app.ui.expectMessage("Delete selected item?", "Yes");
        app.ui.trigger(form, "acNodeRemove");
        EXPECT_EQ(questions.current("Text"), "Segregation of duties");

        // Above a question puts it before it. The item's own row takes a question only onto itself, which a pointer at
        // its edge also means: the question becomes the last top-level one.
        questions.dragRow(4, questions, 1, DropPosition::Above, Qt::ShiftModifier);
        EXPECT_EQ(questions.cell(1, "Text"), "Monitoring");
        const QString kept = "Q3=Monitoring[1] Q1-ABCDEFGHIJKLMNOPQ=Tone at the top, from the board[2] "
                             "Q2=Segregation of duties[1]";
        // The item's tree is read while the window is open: edits go into it at once, before any
        // save.
        EXPECT_EQ(TreeOf(item.Questions().Element()), kept + "(Q2a=Payments[0.5])");
        // Q2a is on row 4 now, since Q3 went to the top and pushed the others down.
        questions.dragRow(4, questions, 0, DropPosition::Above, Qt::ShiftModifier);
        EXPECT_EQ(TreeOf(item.Questions().Element()), kept + " Q2a=Payments[0.5]");
        EXPECT_EQ(questions.cell(4, "Text"), "Payments");
        // Shift with Ctrl is no move.
        questions.dragRow(4, questions, 1, DropPosition::Above, Qt::ShiftModifier | Qt::ControlModifier);
        EXPECT_EQ(questions.cell(1, "Text"), "Monitoring");
        app.ui.trigger(form, "acSave");
    });
    EXPECT_TRUE(item.Edit());
    EXPECT_EQ(storedTree(), "Q3=Monitoring[1] Q1-ABCDEFGHIJKLMNOPQ=Tone at the top, from the board[2] "
                            "Q2=Segregation of duties[1] Q2a=Payments[0.5]");
    const auto stored = reread();
    // The second stored question is Q1, and its identifier lost the spaces typed around it.
    EXPECT_EQ(TXMLBRMPQuestionType(questionnaire(*stored).Questions().Element().children("Question")[1]).ID(), "Q1-ID");
}

TEST_F(Questionnaires, TakeWeightsInTheUsersNumberFormatAndKeepTheOldOneForAnythingElse)
{
    QLocale::setDefault(QLocale(QLocale::German));
    // The default locale is global to the process, so the guard sets it back to C on leaving, also
    // when a check ends the test early.
    const auto c = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    const auto method = reread();
    TAuditStructQuestionnaire& item = questionnaire(*method);
    app.ui.expectDialog<TAuditStructQuestionnaireForm>([this](TAuditStructQuestionnaireForm& form) {
        GridDriver questions(form, "vst");
        questions.click(0);
        app.ui.trigger(form, "acNodeAdd");
        questions.click(1, "Weight");
        questions.type("Weight", "2,5");
        EXPECT_EQ(questions.cell(1, "Weight"), "2,5");
        app.ui.expectError("\"many\" is not a number.");
        questions.type("Weight", "many");
        EXPECT_EQ(questions.cell(1, "Weight"), "2,5");
        // The refused text stays in the cell's editor, and is refused again until it is put right.
        app.ui.verify();
        app.ui.expectError("\"many\" is not a number.");
        questions.type("Weight", "3");
        EXPECT_EQ(questions.cell(1, "Weight"), "3");
        // Through the input box: a number in the user's format is taken, anything else keeps the weight.
        app.ui.expectInput("0,75");
        questions.doubleClick(1, "Weight");
        EXPECT_EQ(questions.cell(1, "Weight"), "0,75");
        app.ui.expectInput("three");
        questions.doubleClick(1, "Weight");
        EXPECT_EQ(questions.cell(1, "Weight"), "0,75");
        app.ui.trigger(form, "acSave");
    });
    EXPECT_TRUE(item.Edit());
    const auto stored = reread();
    const TXMLBRMPQuestionType question(questionnaire(*stored).Questions().Element().children("Question").front());
    // The comma belongs to the display: "0,75" comes back as the number 0.75.
    EXPECT_EQ(question.Weight(), 0.75);
}

/// Two methodologists at one questionnaire on the server, CARL in the program and DORA on a connection of her own.
class QuestionnaireOnServer : public testing::Test
{
protected:
    QuestionnaireOnServer()
    {
        // Both may write methodologies, so a refusal below is about the clash and not about
        // rights.
        app.addUser("CARL", {{"Methods", aclWrite}});
        app.addUser("DORA", {{"Methods", aclWrite}});
        // The refusal reaches the user as the program tells it.
        TServerMessages::RegisterCoreExceptions();
    }
    // Puts back the handler that driver kept, as the one set for these tests would otherwise
    // outlast them.
    ~QuestionnaireOnServer() override { setErrorHandler(driver); }

    // The code serves as ID, code and text at once, since arg fills all the %1 marks, so TreeOf
    // shows tree("Q1") as "Q1=Q1 asked[1]".
    static QString tree(const QString& code)
    {
        return QString("<Questions><Question ID=\"%1\" Code=\"%1\" Weight=\"1\"><QuestionText><![CDATA[%1 asked]]>"
                       "</QuestionText></Question></Questions>")
            .arg(code);
    }

    void dora(const QString& statement, const QString& code)
    {
        Connection colleague(db.options("DORA"));
        Transaction saving(colleague);
        saving.execute(SqlText::dynamic(statement), {{"D", tree(code)}, {"I", paper}});
        saving.commit();
    }
    void doraStores(const QString& code)
    {
        dora("update IT_QUESTIONNAIRE_DETAILS set QUESTIONNAIRE_DATA = :D where ITEM_ID = :I", code);
    }

    /// The questionnaire stored with the tree of Q1 and the border value 5, and the program started anew as CARL.
    void carlStartsOverQ1()
    {
        // Works whether the paper has its row yet or not.
        db.execute("update or insert into IT_QUESTIONNAIRE_DETAILS (ITEM_ID, QUESTIONNAIRE_DATA, BORDER_VALUE) "
                   "values (:I, :D, 5) matching (ITEM_ID)",
                   {{"I", paper}, {"D", tree("Q1")}});
        // Comes after the write, so the program that CARL uses starts with Q1 stored.
        app.restart("CARL");
    }

    QStringList stored()
    {
        // One text for the row, border value first; an empty list means the paper has no row.
        return db.rows("select BORDER_VALUE || ' ' || QUESTIONNAIRE_DATA from IT_QUESTIONNAIRE_DETAILS "
                       "where ITEM_ID = :I",
                       {{"I", paper}});
    }

    // The members build on one another in this order: the server database, the sample in it, the
    // paper found by its code. driver is set last and keeps the handler that was there before,
    // while errors go to the program's own, so a refused save can be expected as a message.
    TestApp app{TestServices::Server};
    TestDatabase& db = app.database();
    const qint64 methodID = addSampleMethodology();
    const Value paper = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'A11'");
    const ErrorHandler driver =
        setErrorHandler([](std::exception_ptr error) { GlobalExceptionHandler().HandleException(error); });
};

// Its questions are one document: CARL's save of questions over the tree that DORA stored while his window stood open
// is refused as a change at the same moment, and his window stays open with his question, her tree stored. A change of
// the border value alone he still stores beside her tree.
TEST_F(QuestionnaireOnServer, ASaveOverQuestionsAColleagueStoredMeanwhileIsRefusedAndTheWindowKeepsTheEdit)
{
    carlStartsOverQ1();
    const auto method = TAuditStructMethods::GetMethod(methodID);
    auto& item = dynamic_cast<TAuditStructQuestionnaire&>(itemWithCode(*method, "A11"));
    app.ui.expectDialog<TAuditStructQuestionnaireForm>([&](TAuditStructQuestionnaireForm& form) {
        GridDriver questions(form, "vst");
        // The window has read Q1 by now, so D1 is stored behind its back.
        doraStores("D1");
        questions.click(0);
        app.ui.trigger(form, "acNodeAdd");
        app.ui.expectMessage("Another user changed the same data at the same moment");
        app.ui.trigger(form, "acSave");
        app.ui.verify();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(TreeOf(item.Questions().Element()), "Q1=Q1 asked[1] =Question 2[1]") << "the window keeps the edit";
        app.ui.trigger(form, "acCancel");
    });
    EXPECT_FALSE(item.Edit());
    EXPECT_EQ(stored(), QStringList{"5 " + tree("D1")});

    app.ui.expectDialog<TAuditStructQuestionnaireForm>([&](TAuditStructQuestionnaireForm& form) {
        doraStores("D2");
        app.ui.type(form, "dxiBorderValue", "15");
        app.ui.trigger(form, "acSave");
    });
    EXPECT_TRUE(item.Edit());
    // Had the save written the whole row, the tree that CARL's program held would stand here
    // instead of D2.
    EXPECT_EQ(stored(), QStringList{"15 " + tree("D2")});
}

// Questions that replace CARL's whole, copied from another questionnaire, are refused over the tree that DORA stored
// since his program read it, as his editor's are; and where the questionnaire had no row when his window read it, the
// first row that DORA gave it meanwhile stays hers, and he is told.
TEST_F(QuestionnaireOnServer, QuestionsReplacedWholeAndAFirstRowAreRefusedOverAColleaguesTreeStoredMeanwhile)
{
    carlStartsOverQ1();
    {
        const auto method = TAuditStructMethods::GetMethod(methodID);
        auto& item = dynamic_cast<TAuditStructQuestionnaire&>(itemWithCode(*method, "A11"));
        item.Load();
        // Asking for the questions is what reads them, so this also makes sure that Q1 was read
        // before DORA stores D1.
        EXPECT_EQ(TreeOf(item.Questions().Element()), "Q1=Q1 asked[1]");
        // A second method gives a second object for the same paper, so the source can be edited
        // without touching item.
        const auto other = TAuditStructMethods::GetMethod(methodID);
        auto& source = dynamic_cast<TAuditStructQuestionnaire&>(itemWithCode(*other, "A11"));
        source.Load();
        AddTo(source.Questions().Element(), "C", "Copied", 0);
        doraStores("D1");
        // Replaces the tree that was read, but the save must still be held against Q1, the one it
        // started from.
        item.CopyFrom(source, false);
        EXPECT_THAT(errorOf([&] { item.Save(); }), HasSubstr("Another user changed the same data at the same moment"));
        EXPECT_EQ(stored(), QStringList{"5 " + tree("D1")});
    }

    // From here on the paper has no row, so the window opens on nothing stored and a save would
    // have to insert.
    db.execute("delete from IT_QUESTIONNAIRE_DETAILS where ITEM_ID = :I", {{"I", paper}});
    const auto method = TAuditStructMethods::GetMethod(methodID);
    auto& item = dynamic_cast<TAuditStructQuestionnaire&>(itemWithCode(*method, "A11"));
    app.ui.expectDialog<TAuditStructQuestionnaireForm>([&](TAuditStructQuestionnaireForm& form) {
        // DORA's row arrives after the window was opened; CARL's save must neither overwrite it
        // nor add a second.
        dora("insert into IT_QUESTIONNAIRE_DETAILS (ITEM_ID, QUESTIONNAIRE_DATA, BORDER_VALUE) values (:I, :D, 3)",
             "D2");
        app.ui.trigger(form, "acNodeAdd");
        app.ui.expectMessage("Another user changed the same data at the same moment");
        app.ui.trigger(form, "acSave");
        app.ui.verify();
        EXPECT_TRUE(form.isVisible());
        app.ui.trigger(form, "acCancel");
    });
    EXPECT_FALSE(item.Edit());
    EXPECT_EQ(stored(), QStringList{"3 " + tree("D2")});
}

} // namespace
} // namespace quenley::test
