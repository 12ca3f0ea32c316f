/*
 * Plays two editors of one methodology against each other on a test database, to check what the
 * later save may write. Each test reads the same item twice through reread(), as "mine" and
 * "theirs", saves theirs first and then tries to save mine. The rows are afterwards compared by
 * SQL or through a freshly read method. The tests loop over two passes, BEN on the methodology and
 * ANNA on the engagement's copy, and auditID tells the fixture's helpers which of the two a pass
 * works on. It has to be set before the first reread() of a pass.
 */
#include "core/errors/exception_handler.h"
#include "methodology/item_editors/checklist/checklist_form.h"
#include "methodology/item_editors/checklist/checklist_item.h"
#include "methodology/item_editors/program/program_item.h"
#include "methodology/item_editors/questionnaire/questionnaire_item.h"
#include "methodology/model/root/parameters.h"
#include "methodology/structure/items_browser/items_browser_form.h"
#include "platform/data/errors.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// A question of A1, a procedure of B11, an objective of B21 and a parameter, in the methodology and in an
/// engagement's copy of it, edited under the logins of a methodologist and of the engagement's leader.
class GoneLines : public testing::Test
{
protected:
    // The lines are saved before the engagement is added, because its copy is taken from what the
    // methodology has stored at that moment. The second pass of a test relies on this: it finds in
    // the copy the lines that the first pass deleted from the methodology.
    GoneLines()
    {
        const auto method = TAuditStructMethods::GetMethod(methodID);
        auto& checklist = loadedItem<TAuditStructChecklist>(*method, "A1");
        checklist.Checklist().Add().Name = "Known client?";
        checklist.Save();
        auto& cash = loadedItem<TAuditStructProgram>(*method, "B11");
        cash.Program().Add().Name = "Count the cash";
        cash.Save();
        auto& receivables = loadedItem<TAuditStructProgram>(*method, "B21");
        receivables.Objectives().New("Existence");
        receivables.Save();
        method->Parameters().New("Rate", 5, ptInteger);
        method->Save();
        engagementID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", anna}});
    }

    // Builds a separate object tree on each call, so two calls in one test give two editors that
    // don't see each other's unsaved edits. Which tree it reads depends on auditID at the time of
    // the call: -1 gives the methodology, an engagement's ID gives that engagement's copy.
    std::unique_ptr<TAuditMethod> reread() const
    {
        return auditID < 0 ? TAuditStructMethods::GetMethod(methodID)
                           : TAuditStructMethods::GetEngagementMethod(auditID);
    }

    /// The names in `table` (of the methodology, or the engagement's copy) that `column` holds.
    QString stored(const QString& table, const QString& column) const
    {
        // With auditID -1, stored("IT_PROGRAM_ITEMS", "ITEM_NAME") reads the whole methodology
        // table; otherwise it reads AS_IT_PROGRAM_ITEMS for that engagement alone. The result is
        // sorted by the text itself, not by the lines' places, and item tables yield their root
        // rows too. Tables whose engagement name isn't simply AS_ plus the methodology's name need
        // the caller to pass another name.
        const QString where = auditID < 0 ? "" : " where AUDIT_ID = :A";
        return db
            .rows("select " + column + " from " + (auditID < 0 ? "" : "AS_") + table + where + " order by 1",
                  {{"A", auditID}})
            .join(',');
    }

    // Members are initialised in the order they are declared, and those below take the database
    // and the users from the app, so it has to stay first.
    TestApp app{TestServices::Server};
    TestDatabase& db = app.database();
    qint64 methodID = addSampleMethodology();
    // The login that leads the engagement: the constructor enters this ID as AUDIT_TEAM_LEADER,
    // and the engagement's pass of each test runs as ANNA.
    const qint64 anna = app.addUser("ANNA", {{"Audits", aclWrite}, {"AuditMethods", aclWrite}});
    const qint64 ben = app.addUser("BEN", {{"Methods", aclWrite}});
    qint64 engagementID = -1;
    // Negative stands for the methodology itself. It is separate from engagementID because each
    // test moves it from -1 to that ID between its passes.
    qint64 auditID = -1;
};

// A question, a procedure, an objective or a parameter that a colleague deleted while this editor had it open is not
// put back by this editor's save: nothing is written and the save is refused. What is new is still added.
TEST_F(GoneLines, ASaveOfALineAColleagueDeletedWritesNothingAndIsRefused)
{
    for (const auto& [login, audit] : {std::pair{"BEN", qint64{-1}}, std::pair{"ANNA", engagementID}}) {
        SCOPED_TRACE(login);
        auditID = audit;
        app.restart(login);
        // My editor loads its three items before the colleague deletes anything. Loaded later,
        // they would no longer hold the deleted lines, and the edits further down would have
        // nothing to change.
        const auto mine = reread();
        auto& checklist = loadedItem<TAuditStructChecklist>(*mine, "A1");
        auto& cash = loadedItem<TAuditStructProgram>(*mine, "B11");
        auto& receivables = loadedItem<TAuditStructProgram>(*mine, "B21");
        TAuditParameters& parameters = mine->Parameters();

        // The colleague's editor removes the only question of A1, the only procedure of B11, the
        // only objective of B21 and the parameter, each stored by its own save.
        const auto theirs = reread();
        auto& theirChecklist = loadedItem<TAuditStructChecklist>(*theirs, "A1");
        theirChecklist.Checklist().Delete(0);
        theirChecklist.Save();
        auto& theirCash = loadedItem<TAuditStructProgram>(*theirs, "B11");
        theirCash.Program().Delete(0);
        theirCash.Save();
        auto& theirReceivables = loadedItem<TAuditStructProgram>(*theirs, "B21");
        theirReceivables.Objectives().Delete(0);
        theirReceivables.Save();
        theirs->Parameters().Remove(theirs->Parameters().Parameter("Rate"));
        theirs->Save();

        const std::string gone = "deleted by another user";
        // Each line is changed before its save, so that my editor really has something to write to
        // a row that is gone. Index 0 is still valid here, because the colleague's delete doesn't
        // reach my objects.
        checklist.Checklist()[0].Name = "Known client, mine";
        EXPECT_THAT(errorOf([&] { checklist.Save(); }), HasSubstr(gone));
        cash.Program()[0].Name = "Count the cash, mine";
        EXPECT_THAT(errorOf([&] { cash.Save(); }), HasSubstr(gone));
        receivables.Objectives().SetText(0, "Existence, mine");
        EXPECT_THAT(errorOf([&] { receivables.Save(); }), HasSubstr(gone));
        parameters.Parameter("Rate").Value = 7;
        // Parameters have no item of their own to save; they are stored with the method, so this
        // save has to be the one that is refused.
        EXPECT_THAT(errorOf([&] { mine->Save(); }), HasSubstr(gone));

        // Only the root rows are left, which carry the names of the items themselves: the refused
        // saves brought back neither the question nor the procedure.
        EXPECT_EQ(stored("IT_CHECKLIST_ITEMS", "ITEM_NAME"), "Client acceptance,Completion review");
        EXPECT_EQ(stored("IT_PROGRAM_ITEMS", "ITEM_NAME"), "Cash audit program,Receivables audit program");
        EXPECT_EQ(stored("IT_PROGRAM_TARGETS", "TARGET_DESC"), "");
        EXPECT_EQ(stored("AUDIT_PARAMETERS", "PARAMETER_NAME"), "");

        // New lines of every kind, beside a stored root, are still added.
        theirChecklist.Checklist().Add().Name = "New question";
        // The colleague's objects are used again after their deletes were saved. An added line has
        // never been stored, so its missing row must not be taken for a deleted one.
        theirChecklist.Save();
        theirCash.Program().Add().Name = "New procedure";
        theirCash.Objectives().New("New objective");
        // One save stores both the new procedure and the new objective.
        theirCash.Save();
        theirs->Parameters().New("New", 1, ptInteger);
        theirs->Save();
        EXPECT_EQ(stored("IT_CHECKLIST_ITEMS", "ITEM_NAME"), "Client acceptance,Completion review,New question");
        // "New procedure" stands between the two roots only because stored() sorts by name.
        EXPECT_EQ(stored("IT_PROGRAM_ITEMS", "ITEM_NAME"),
                  "Cash audit program,New procedure,Receivables audit program");
        EXPECT_EQ(stored("IT_PROGRAM_TARGETS", "TARGET_DESC"), "New objective");
        EXPECT_EQ(stored("AUDIT_PARAMETERS", "PARAMETER_NAME"), "New");
    }
}

// A checklist's conclusion that a colleague deleted while this editor had the checklist open is not put back by this
// editor's save of its questions, which writes every conclusion it holds: the save is refused. A new one is added.
TEST_F(GoneLines, ASaveOfAChecklistWhoseConclusionAColleagueDeletedIsRefused)
{
    for (const auto& [login, audit] : {std::pair{"BEN", qint64{-1}}, std::pair{"ANNA", engagementID}}) {
        SCOPED_TRACE(login);
        auditID = audit;
        app.restart(login);
        // Gives each conclusion as points and text, such as "3:Low". It has its own query because
        // stored() returns a single column and the engagement's table shortens CHECKLIST to
        // CHKLIST. The sorting is by text, so points of two digits would come before smaller ones:
        // "10:" before "3:".
        const auto conclusions = [&] {
            return db
                .rows(auditID < 0 ? "select CONCLUSION_POINTS || ':' || CONCLUSION_DESC from IT_CHECKLIST_CONCLUSIONS "
                                    "order by 1"
                                  : "select CONCLUSION_POINTS || ':' || CONCLUSION_DESC from AS_IT_CHKLIST_CONCLUSIONS "
                                    "where AUDIT_ID = :A order by 1",
                      {{"A", auditID}})
                .join(',');
        };
        {
            // Stores the two conclusions that both editors then read. The block ends the life of
            // this first method before the two editors start.
            const auto first = reread();
            auto& checklist = loadedItem<TAuditStructChecklist>(*first, "A1");
            TAuditStructChecklistConclusions set = checklist.Conclusion();
            set.Set(3, "Low");
            set.Set(7, "High");
            checklist.SetConclusion(set);
            checklist.Save();
        }
        const auto mine = reread();
        auto& checklist = loadedItem<TAuditStructChecklist>(*mine, "A1");
        const auto theirs = reread();
        auto& theirChecklist = loadedItem<TAuditStructChecklist>(*theirs, "A1");
        TAuditStructChecklistConclusions fewer = theirChecklist.Conclusion();
        // Remove takes the points, not an index: of 3 and 7, the conclusion "Low" goes and
        // "7:High" stays.
        fewer.Remove(3);
        theirChecklist.SetConclusion(fewer);
        theirChecklist.Save();

        // Only a question is edited, yet the save must fail: my checklist still holds the
        // conclusions 3 and 7, while the table has only 7.
        checklist.Checklist()[0].Name = "Known client, mine";
        EXPECT_THAT(errorOf([&] { checklist.Save(); }), HasSubstr("deleted by another user"));
        EXPECT_EQ(conclusions(), "7:High");

        TAuditStructChecklistConclusions more = theirChecklist.Conclusion();
        // The points 5 were never stored, so this conclusion counts as new and is inserted beside
        // 7.
        more.Set(5, "Medium");
        theirChecklist.SetConclusion(more);
        theirChecklist.Save();
        EXPECT_EQ(conclusions(), "5:Medium,7:High");
    }
}

// Two editors of one checklist or program, each open on the lines as it read them: a save writes the lines' places,
// and of their texts, settings, references, conclusions and objectives only what its editor changed, so that the
// colleague's change of another question or procedure, or of another setting of the same one, stays.
TEST_F(GoneLines, ASaveKeepsWhatAColleagueChangedMeanwhileInTheOtherLinesAndColumns)
{
    for (const auto& [login, audit] : {std::pair{"BEN", qint64{-1}}, std::pair{"ANNA", engagementID}}) {
        SCOPED_TRACE(login);
        auditID = audit;
        app.restart(login);
        {
            // Prepares rows in which every later change has an untouched neighbour: two questions,
            // two references of the first question, two conclusions, two procedures and two
            // objectives of B11.
            const auto first = reread();
            auto& checklist = loadedItem<TAuditStructChecklist>(*first, "A1");
            checklist.Checklist().Add().Name = "Fees agreed?";
            for (const char* code : {"A2", "B11"})
                checklist.Checklist()[0].RefElements.Add(TAuditRefStepItem::To(itemWithCode(*first, code)));
            TAuditStructChecklistConclusions set = checklist.Conclusion();
            set.Set(3, "Low");
            set.Set(7, "High");
            checklist.SetConclusion(set);
            checklist.Save();
            auto& cash = loadedItem<TAuditStructProgram>(*first, "B11");
            cash.Program().Add().Name = "Confirm the bank";
            cash.Program()[0].RefElements.Add(TAuditRefStepItem::To(itemWithCode(*first, "A2")));
            cash.Objectives().New("Cut-off");
            cash.Objectives().New("Completeness");
            cash.Save();
        }
        // Both editors are read before either changes anything, so they start from the same
        // values. What a save counts as changed is measured against these.
        const auto mine = reread();
        auto& checklist = loadedItem<TAuditStructChecklist>(*mine, "A1");
        auto& cash = loadedItem<TAuditStructProgram>(*mine, "B11");
        const auto theirs = reread();
        auto& theirChecklist = loadedItem<TAuditStructChecklist>(*theirs, "A1");
        theirChecklist.Checklist()[0].Name = "Known client, theirs";
        // Weight and note belong to the second question, whose name my editor changes below, so
        // one row gets changes from both sides.
        theirChecklist.Checklist()[1].ItemWeightOnY = 7;
        theirChecklist.Checklist()[1].Description = "Their note";
        // A reference removed and another made read-only neither come back nor go back.
        theirChecklist.Checklist()[0].RefElements.Delete(0);
        // Deleting index 0 removed the reference to A2 and moved the one to B11 from index 1 to 0,
        // so it is B11 that becomes read-only here.
        theirChecklist.Checklist()[0].RefElements.SetReadOnly(0, true);
        TAuditStructChecklistConclusions theirSet = theirChecklist.Conclusion();
        theirSet.Set(3, "Low, theirs");
        theirChecklist.SetConclusion(theirSet);
        theirChecklist.Save();
        auto& theirCash = loadedItem<TAuditStructProgram>(*theirs, "B11");
        theirCash.Program()[0].Name = "Count the cash, theirs";
        // The colleague sets the code of the second procedure while my editor renames it, so again
        // both write to one row.
        theirCash.Program()[1].Shif = "T";
        theirCash.Program()[0].RefElements.Delete(0);
        theirCash.Objectives().SetText(0, "Cut-off, theirs");
        theirCash.Save();

        checklist.Checklist()[1].Name = "Fees agreed, mine";
        checklist.Checklist()[1].Description = "My note";
        TAuditStructChecklistConclusions mySet = checklist.Conclusion();
        mySet.Set(7, "High, mine");
        // The set handed back still has the old text "Low" for 3. Its save must write only the
        // text for 7, or "Low, theirs" would be lost.
        checklist.SetConclusion(mySet);
        checklist.Save();
        cash.Program()[1].Name = "Confirm the bank, mine";
        cash.Objectives().SetText(1, "Completeness, mine");
        cash.Save();

        const QString table = auditID < 0 ? "" : "AS_";
        const QString where = auditID < 0 ? "" : " and AUDIT_ID = :A";
        // Root rows have no parent and are left out; the rest come in the order of their places.
        // The coalesce is needed because joining a null description would make the whole line
        // null. The second line shows the mix: my name, their weight 7, my note.
        EXPECT_EQ(db.rows("select ITEM_NAME || '|' || ITEM_WEIGHT_ON_Y || '|' || coalesce(ITEM_DESCRIPTION, '') from " +
                              table + "IT_CHECKLIST_ITEMS where PARENT_ID is not null" + where + " order by ITEM_NO",
                          {{"A", auditID}}),
                  (QStringList{"Known client, theirs|0|", "Fees agreed, mine|7|My note"}));
        EXPECT_EQ(db.rows("select ITEM_NAME || '|' || coalesce(ITEM_SHIF, '') from " + table +
                              "IT_PROGRAM_ITEMS where PARENT_ID is not null" + where + " order by ITEM_NO",
                          {{"A", auditID}}),
                  (QStringList{"Count the cash, theirs|", "Confirm the bank, mine|T"}));
        // The engagement's variant also joins on AUDIT_ID, since an item keeps its ID in a copy
        // and the ID alone doesn't tell one engagement from another. The %1 takes the rest of the
        // table name, which differs between the two for checklists.
        const QString references = "select S.ITEM_SHIF || '|' || R.ITEM_READONLY from " + table + "IT_%1 R join " +
                                   table + "AUDIT_STEP_ITEMS S on S.ITEM_ID = R.STEPITEM_ID" +
                                   (auditID < 0 ? "" : " and S.AUDIT_ID = R.AUDIT_ID where R.AUDIT_ID = :A");
        EXPECT_EQ(db.rows(references.arg(auditID < 0 ? "CHECKLIST_REF_ITEMS" : "CHKLIST_REF_ITEMS"), {{"A", auditID}}),
                  QStringList{"B11|1"});
        EXPECT_EQ(db.rows(references.arg("PROGRAM_REF_ITEMS"), {{"A", auditID}}), QStringList{});
        // Two rows, not four: the texts contain commas themselves, so "High, mine" and "Low,
        // theirs" are joined by the middle one.
        EXPECT_EQ(stored(auditID < 0 ? "IT_CHECKLIST_CONCLUSIONS" : "IT_CHKLIST_CONCLUSIONS", "CONCLUSION_DESC"),
                  "High, mine,Low, theirs");
        // Existence is the objective of B21 from the fixture, which lies in the same table and
        // which nobody touches here.
        EXPECT_EQ(stored("IT_PROGRAM_TARGETS", "TARGET_DESC"), "Completeness, mine,Cut-off, theirs,Existence");
    }
}

// A questionnaire's questions and its border value are the row's two columns: a save writes only the one that this
// editor changed since it read the row, so that a colleague's save of the other one meanwhile stays.
TEST_F(GoneLines, AQuestionnaireSaveKeepsTheColumnAColleagueChangedMeanwhile)
{
    // One order of events, with the question text and border value that must be stored after both
    // saves.
    struct Case
    {
        const char* name;
        bool theyChangeQuestions; // they change the questions and I the border value, or the other way round
        const char* questions;
        int border;
    };
    for (const auto& [login, audit] : {std::pair{"BEN", qint64{-1}}, std::pair{"ANNA", engagementID}}) {
        auditID = audit;
        app.restart(login);
        for (const Case& c : {Case{"their questions, my border", true, "Known client, theirs", 9},
                              Case{"my questions, their border", false, "Known client, mine", 4}}) {
            SCOPED_TRACE(std::string(login) + ": " + c.name);
            {
                // Puts the row back to one question and border value 2, so that the second case
                // doesn't start from what the first one left.
                const auto first = reread();
                auto& item = loadedItem<TAuditStructQuestionnaire>(*first, "A11");
                item.Questions().Element().clear();
                AddQuestion(item.Questions().Element()).QuestionText = "Known client";
                item.SetBorderValue(2);
                item.Save();
            }
            const auto mine = reread();
            auto& my = loadedItem<TAuditStructQuestionnaire>(*mine, "A11");
            const auto theirs = reread();
            auto& their = loadedItem<TAuditStructQuestionnaire>(*theirs, "A11");
            // Wraps the first question's element in the item's own document. The wrapper is a
            // temporary, but assigning to its QuestionText changes the item, which the saves below
            // then store.
            const auto question = [](TAuditStructQuestionnaire& item) {
                return TXMLBRMPQuestionType(item.Questions().Element().child("Question"));
            };
            // Each editor's window reads the questions as it opens.
            (void)question(my);
            (void)question(their);
            // In both branches the colleague saves first and my save follows with an outdated copy
            // of the other column. In the first case that copy is "Known client", which must not
            // replace "Known client, theirs", while the border value goes from 2 to 9.
            if (c.theyChangeQuestions) {
                question(their).QuestionText = "Known client, theirs";
                their.Save();
                my.SetBorderValue(9);
                my.Save();
            } else {
                their.SetBorderValue(4);
                their.Save();
                question(my).QuestionText = "Known client, mine";
                my.Save();
            }
            // Selects no particular item, so it counts on A11 being the only questionnaire with a
            // row here.
            const Value border = db.scalar("select BORDER_VALUE from " + QString(auditID < 0 ? "" : "AS_") +
                                               "IT_QUESTIONNAIRE_DETAILS" + (auditID < 0 ? "" : " where AUDIT_ID = :A"),
                                           {{"A", auditID}});
            // Read anew, so that the text comes from the database and not from either editor's
            // memory. The name hides the fixture's stored() for the rest of this block.
            const auto stored = reread();
            EXPECT_EQ(question(loadedItem<TAuditStructQuestionnaire>(*stored, "A11")).QuestionText(),
                      QString(c.questions));
            EXPECT_EQ(border.toInt(), c.border);
        }
    }
}

// A reference chosen in the checklist's window to an item that a colleague deleted before the save: the save is refused
// with a message that says so, stores nothing, and the window stays open with the edit.
TEST_F(GoneLines, AReferenceToAnItemAColleagueDeletedMeanwhileIsRefusedAndStoresNothing)
{
    for (const auto& [login, audit] : {std::pair{"BEN", qint64{-1}}, std::pair{"ANNA", engagementID}}) {
        SCOPED_TRACE(login);
        auditID = audit;
        app.restart(login);
        const auto mine = reread();
        auto& checklist = loadedItem<TAuditStructChecklist>(*mine, "A1");
        // Filled in while the window is open, because the item can't be looked up by its code once
        // it is deleted.
        qint64 letterID = -1;
        // The handler is registered here and runs when checklist.Edit() opens the window below. An
        // ASSERT inside it leaves only the handler, not the test.
        app.ui.expectDialog<TAuditStructChecklistForm>([&](TAuditStructChecklistForm& form) {
            ASSERT_TRUE(form.Lines.select(&form.Lines.current()->Step().Checklist()[0]));
            // Has to be registered before acRefAdd opens the browser.
            app.ui.expectDialog<TAuditStructDialogItemsBrowser>([this](TAuditStructDialogItemsBrowser& dialog) {
                app.ui.type(dialog, "bteFilter", "Engagement");
                app.ui.trigger(dialog, "acApplyFilter");
                GridDriver tree(dialog, "vst");
                tree.click(tree.rowOf("Item", "A2.Engagement letter"));
                app.ui.trigger(dialog, "acChoose");
            });
            app.ui.trigger(form, "acRefAdd");
            {
                // The deletion falls between choosing the reference and saving it; earlier, the
                // browser would no longer have offered the item. Remove stores it at once, without
                // a Save of the method, and the ID is taken beforehand.
                const auto theirs = reread();
                TBasicStepItem& letter = itemWithCode(*theirs, "A2");
                letterID = letter.ID();
                ASSERT_TRUE(letter.Owner()->Items().Remove(letter));
            }
            app.ui.expectError("Foreign key reference target does not exist");
            app.ui.trigger(form, "acSave");
            // Checks inside the handler that the error has appeared, while the window is still
            // open.
            app.ui.verify();
            EXPECT_EQ(GridDriver(form, "lvERefItems").rows({"Name"}), QStringList{"A2 Engagement letter"});
            // The refused save didn't close the window, so it is cancelled here, and Edit()
            // therefore returns false.
            app.ui.trigger(form, "acCancel");
        });
        EXPECT_FALSE(checklist.Edit());
        const QString references = auditID < 0 ? "IT_CHECKLIST_REF_ITEMS" : "AS_IT_CHKLIST_REF_ITEMS";
        EXPECT_EQ(db.rows("select count(*) from " + references), QStringList{"0"});
        // Splitting first makes the count compare whole codes, so a code that merely contains A2
        // wouldn't be counted.
        EXPECT_EQ(stored("AUDIT_STEP_ITEMS", "ITEM_SHIF").split(',').count("A2"), 0);

        // What the user reads of the server's refusal.
        checklist.Load();
        // Repeats the refused save without a window, with a reference put together by hand from
        // the deleted item's ID.
        checklist.Checklist()[0].RefElements.Add({.ID = letterID, .Shif = "A2", .ItemType = "sitFile"});
        try {
            checklist.Save();
            ADD_FAILURE() << "stored";
        } catch (const DatabaseError& error) {
            // The exception itself is needed here, not just its text, which is why the save is
            // caught by hand instead of through errorOf.
            const auto shown = TGlobalExceptionHandler::Describe(error);
            EXPECT_EQ(shown.Message, "What this change refers to has been deleted by another user, or is no longer "
                                     "available to you. Nothing was stored.");
        }
    }
}

} // namespace
} // namespace quenley::test
