#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "core/modules/engagement_manager.h"
#include "engagement/views/items_frame.h"
#include "engagement/views/steps_form.h"
#include "methodology/item_editors/checklist/checklist_form.h"
#include "methodology/item_editors/program/program_form.h"
#include "methodology/model/item_kinds.h"
#include "methodology/structure/dialogs/step_edit_form.h"
#include "methodology/structure/editor/steps_form.h"
#include "methodology/structure/library/methods_form.h"
#include "platform/system/desktop.h"
#include "support/app/engagement_tree.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "ui/editors/html/html_edit.h"
#include "ui/editors/html/html_frame.h"
#include "ui/templates/base/form_utils.h"
#include "ui/templates/base/template_form.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// Whether the drop-down of that caption on the window's toolbars may be opened.
bool dropDownEnabled(QWidget& window, const QString& caption)
{
    for (const QToolBar* bar : window.findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            if (action->menu() && action->menu()->title() == caption)
                return action->isEnabled();
    ADD_FAILURE() << "no drop-down " << qPrintable(caption);
    return false;
}

/// Sets the manager's level on a paper of the sample engagement.
void setManagersLevel(TestDatabase& db, const SampleFirm& firm, const char* paper, int level)
{
    db.execute("update AS_ACL_STEP_ITEMS set ACCESS_LEVEL = :L where AUDIT_ID = :A and EMPLOYEE_ID = :E and "
               "ITEM_ID = (select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :CODE)",
               {{"L", level}, {"A", firm.engagement}, {"E", firm.staff.manager}, {"CODE", paper}});
}

/// Makes `leader` the leader of the sample engagement's team.
void leadTheTeam(TestDatabase& db, const SampleFirm& firm, qint64 leader)
{
    db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A",
               {{"E", leader}, {"A", firm.engagement}});
}

/// The assistant completes the first question under a heading of the checklist C1 of the sample engagement.
void assistantCompletesC1sFirstQuestion(TestDatabase& db, const SampleFirm& firm)
{
    db.execute(
        "update or insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY) "
        "values ((select first 1 ITEM_ID from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and PARENT_ID is not "
        "null and STEPITEM_ID = (select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = "
        "'C1') order by ITEM_NO), :A, 1, :ON, :E) matching (ITEM_ID, AUDIT_ID)",
        {{"A", firm.engagement}, {"ON", QDateTime(QDate(2026, 3, 2), QTime(9, 0))}, {"E", firm.staff.assistant}});
}

/// Adds section A.9 "Going concern" under A in the structure editor, and then "Going concern checklist" in the section
/// `checklistIn`, each through its own dialog.
void addGoingConcern(TestApp& app, TAuditStructStepsForm& form, const QString& checklistIn)
{
    GridDriver tree(form.vst);
    tree.click(tree.rowOf("Name", "A Acceptance and planning"));
    UiDriver::settle();
    app.ui.expectDialog<TAuditStructStepEdit>([&](TAuditStructStepEdit& dialog) {
        app.ui.type(dialog, "edCode", "A.9");
        app.ui.type(dialog, "edName", "Going concern");
        app.ui.trigger(dialog, "acSave");
    });
    app.ui.trigger(form, "acStepAdd");
    app.ui.verify();
    tree.click(tree.rowOf("Name", checklistIn));
    UiDriver::settle();
    app.ui.expectDialog<QWidget>([&](QWidget& editor) {
        app.ui.type(editor, "edName", "Going concern checklist");
        app.ui.trigger(editor, "acSave");
    });
    app.ui.trigger(form, "acItemNew" + QString(sitChecklist));
    app.ui.verify();
}

/// Opens the engagement's approach from the Audit tab, as the member logged on, answering that he edits the
/// engagement's method, and adds the going-concern section and checklist there (`addGoingConcern`).
void addGoingConcernToTheEngagement(TestApp& app, const QString& checklistIn)
{
    app.ui.expectMessage("Edit engagement's method?", "Yes");
    app.ui.expectDialog<TAuditStructStepsForm>([&](TAuditStructStepsForm& form) {
        addGoingConcern(app, form, checklistIn);
        app.ui.trigger(form, "acClose");
    });
    app.trigger("acAEditMethod");
    app.ui.verify();
}

/// The manager opens the approach of the sample engagement on its server under his own login, and the editor offers at
/// each section only what the server would let him do there. He controls the engagement, but only reads section B.1,
/// and section C bears the partner's mark: at B.1 he may change nothing, and under C he may add nothing, though he may
/// still rename C itself; the mark keeps C from being removed. In B.2 he only reads B21 and is denied B22: neither is
/// his to delete, and B22 does not open, and the New drop-down is greyed wherever none of its papers may be added. As
/// the team's leader he still sets whether B.1 is visible and active.
TEST(ApproachAccessJourney, TheEditorOffersAtEachSectionOnlyWhatTheServerAllowsThere)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    const auto sectionOf = [&](const char* code) {
        return db.scalar("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = :CODE",
                         {{"A", firm.engagement}, {"CODE", code}});
    };
    db.execute("update or insert into AS_ACL_STEPS (STEP_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE) "
               "values (:S, :A, :E, 2, 0) matching (STEP_ID, AUDIT_ID, EMPLOYEE_ID)",
               {{"S", sectionOf("B.1")}, {"A", firm.engagement}, {"E", firm.staff.manager}});
    setManagersLevel(db, firm, "B21", 2);
    setManagersLevel(db, firm, "B22", 1);
    db.execute("update or insert into AD_AUDIT_STEPS (STEP_ID, AUDIT_ID, CHECKED, CHECKED_ON, CHECKED_BY, "
               "CHECKED_BY_PARTNER, CHECKED_BY_PARTNER_ON, CHECKED_BY_PARTNER_BY) "
               "values (:S, :A, 1, :ON, :E, 1, :ON, :E) matching (STEP_ID, AUDIT_ID)",
               {{"S", sectionOf("C")},
                {"A", firm.engagement},
                {"ON", QDateTime(QDate(2026, 3, 20), QTime(16, 0))},
                {"E", firm.staff.partner}});
    const char* const structure = "select (select count(*) from AS_AUDIT_STEPS where AUDIT_ID = :A) || ' ' || "
                                  "(select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A) from RDB$DATABASE";
    const QString before = db.scalar(structure, {{"A", firm.engagement}}).toString();

    const QString newChecklist = "acItemNew" + QString(sitChecklist);
    const QStringList commands{"acStepAdd",        "acStepEdit",         "acStepRemove",        "acStepLoadFromFile",
                               "acStepSaveToFile", "acImportFromFolder", "acItemsLoadFromFile", newChecklist,
                               "acItemOpen",       "acItemsDelete",      "chStepVisible",       "New"};
    const auto without = [&](const QStringList& refused) {
        QStringList offered = commands;
        for (const QString& command : refused)
            offered.removeAll(command);
        return offered;
    };
    const struct
    {
        const char* section;
        const char* item;
        QStringList offered;
    } sections[] = {
        // A1, which he and the partner checked, stays with its section.
        {"A Acceptance and planning", "A1. Client acceptance", without({"acStepRemove", "acItemsDelete"})},
        {"B.1 Cash and bank", "B11. Cash audit program", {"acStepSaveToFile", "acItemOpen", "chStepVisible"}},
        // B22, which NAIR completed, stays with its section too.
        {"B.2 Receivables", "B21. Receivables audit program", without({"acStepRemove", "acItemsDelete"})},
        {"B.2 Receivables", "B22. Ageing analysis", without({"acStepRemove", "acItemOpen", "acItemsDelete"})},
        {"C Completion",
         "C1. Completion review",
         {"acStepEdit", "acStepSaveToFile", "acItemOpen", "acItemsDelete", "chStepVisible"}},
    };

    app.restart("OKAFOR");
    OpenEngagement(app, "Calder Mills Ltd");
    app.ui.expectMessage("Edit engagement's method?", "Yes");
    app.ui.expectDialog<TAuditStructStepsForm>([&](TAuditStructStepsForm& form) {
        GridDriver tree(form.vst);
        tree.clickExpander(tree.rowOf("Name", "B Fieldwork"));
        for (const auto& section : sections) {
            SCOPED_TRACE(std::string(section.section) + ", " + section.item);
            tree.click(tree.rowOf("Name", section.section));
            GridDriver items(form.ilv);
            items.click(items.rowOf("Name", section.item));
            UiDriver::settle();
            QStringList offered;
            for (const QString& command : commands) {
                const bool enabled = command == "chStepVisible" ? form.chStepVisible.isEnabled()
                                     : command == "New"         ? dropDownEnabled(form, command)
                                                                : UiDriver::isEnabled(form, command);
                if (enabled)
                    offered << command;
            }
            EXPECT_EQ(offered, section.offered);
        }
        app.ui.screenshot(form, "structure_editor_engagement_by_access");
        // As the team's leader he hides and deactivates B.1, which he only reads, and the server stores it.
        tree.click(tree.rowOf("Name", "B.1 Cash and bank"));
        UiDriver::settle();
        app.ui.check(form, "chStepVisible", false);
        app.ui.check(form, "chStepActive", false);
        // A key runs only an offered command: Insert under the checked section opens no dialog.
        form.vst.setFocus();
        app.ui.press(form, "Insert");
        app.ui.trigger(form, "acClose");
    });
    app.trigger("acAEditMethod");
    EXPECT_EQ(db.scalar(structure, {{"A", firm.engagement}}).toString(), before);
    EXPECT_EQ(db.rows("select STEP_VISIBLE || ' ' || STEP_ACTIVE from AS_AUDIT_STEPS where STEP_ID = :S",
                      {{"S", sectionOf("B.1")}}),
              QStringList{"0 0"});
}

/// The approach's description belongs to its root: a member who only reads the root finds it read-only, so that what
/// he would type is not refused as the window closes. With full access at the root he writes it. A refusal at the
/// close keeps the window open only once.
TEST(ApproachAccessJourney, TheDescriptionIsWrittenOnlyByAMemberWithFullAccessAtTheRoot)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    const Value root =
        db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", firm.engagement}});
    const char* const stored = "select coalesce(METHOD_DESCRIPTION, '') from AS_AUDIT_STEPS where STEP_ID = :S and "
                               "AUDIT_ID = :A";
    const Params on{{"S", root}, {"A", firm.engagement}};
    const QString before = db.scalar(stored, on).toString();

    app.restart("OKAFOR");
    for (const int level : {2, 3}) {
        SCOPED_TRACE(level);
        db.execute("update or insert into AS_ACL_STEPS (STEP_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE) "
                   "values (:S, :A, :E, :L, 0) matching (STEP_ID, AUDIT_ID, EMPLOYEE_ID)",
                   Params(on).set("E", firm.staff.manager).set("L", level));
        OpenEngagement(app, "Calder Mills Ltd");
        app.ui.expectMessage("Edit engagement's method?", "Yes");
        app.ui.expectDialog<TAuditStructStepsForm>([&](TAuditStructStepsForm& form) {
            app.ui.click(form, "Description");
            auto& description = UiDriver::find<TVelEditorsHTMLFrame>(form, "fraDescription");
            EXPECT_EQ(description.Editor.isReadOnly(), level < 3);
            description.Editor.setFocus();
            app.ui.typeKeys(form, "Our approach");
            app.ui.trigger(form, "acClose");
        });
        app.trigger("acAEditMethod");
        const QString now = db.scalar(stored, on).toString();
        if (level < 3)
            EXPECT_EQ(now, before);
        else
            EXPECT_THAT(now.toStdString(), testing::HasSubstr("Our approach"));
    }

    // A description typed while a colleague completes the engagement is refused at the first close, which keeps the
    // window open with it, and given up at the second, which closes the window.
    const QString typed = db.scalar(stored, on).toString();
    OpenEngagement(app, "Calder Mills Ltd");
    app.ui.expectMessage("Edit engagement's method?", "Yes");
    app.ui.expectDialog<TAuditStructStepsForm>([&](TAuditStructStepsForm& form) {
        app.ui.click(form, "Description");
        UiDriver::find<TVelEditorsHTMLFrame>(form, "fraDescription").Editor.setFocus();
        app.ui.typeKeys(form, " and more");
        db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A",
                   {{"A", firm.engagement}});
        app.ui.expectError("ERRAUDITISCOMPLETED");
        app.ui.trigger(form, "acClose");
        app.ui.verify();
        EXPECT_TRUE(form.isVisible());
        app.ui.trigger(form, "acClose");
    });
    app.trigger("acAEditMethod");
    EXPECT_EQ(db.scalar(stored, on).toString(), typed);
}

/// A selection is carried whole, so it moves only if the member may move every paper in it. The manager may change
/// A1 but only reads A2: with both selected, neither a drop onto another section nor one among A's papers is taken,
/// and nothing reaches the server, which would refuse A2. A1 alone still goes where it is dropped.
TEST(ApproachAccessJourney, ASelectionMovesOnlyIfEveryPaperInItMayMove)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    setManagersLevel(db, firm, "A2", 2);
    const auto places = [&] {
        return db.rows("select I.ITEM_SHIF || ' ' || S.STEP_SHIF || ' ' || I.ITEM_NO from AS_AUDIT_STEP_ITEMS I "
                       "join AS_AUDIT_STEPS S on S.STEP_ID = I.STEP_ID and S.AUDIT_ID = I.AUDIT_ID "
                       "where I.AUDIT_ID = :A and I.ITEM_SHIF in ('A1', 'A2') order by I.ITEM_SHIF",
                       {{"A", firm.engagement}});
    };
    const auto before = places();

    app.restart("OKAFOR");
    OpenEngagement(app, "Calder Mills Ltd");
    app.ui.expectMessage("Edit engagement's method?", "Yes");
    app.ui.expectDialog<TAuditStructStepsForm>([&](TAuditStructStepsForm& form) {
        GridDriver tree(form.vst);
        GridDriver items(form.ilv);
        const auto showA = [&] {
            tree.click(tree.rowOf("Name", "A Acceptance and planning"));
            UiDriver::settle();
        };
        const auto selectBoth = [&] {
            showA();
            items.click(items.rowOf("Name", "A1. Client acceptance"));
            items.click(items.rowOf("Name", "A2. Engagement letter"), {}, Qt::ControlModifier);
            UiDriver::settle();
        };
        selectBoth();
        items.dragRow(items.rowOf("Name", "A1. Client acceptance"), tree, tree.rowOf("Name", "C Completion"),
                      DropPosition::On, Qt::ShiftModifier);
        UiDriver::settle();
        EXPECT_EQ(places(), before) << "dropped onto another section";
        selectBoth();
        items.dragRow(items.rowOf("Name", "A1. Client acceptance"), items, int(items.rows().size()) - 1,
                      DropPosition::Below, Qt::ShiftModifier);
        UiDriver::settle();
        EXPECT_EQ(places(), before) << "dropped among the section's papers";

        showA();
        items.click(items.rowOf("Name", "A1. Client acceptance"));
        items.dragRow(items.rowOf("Name", "A1. Client acceptance"), tree, tree.rowOf("Name", "C Completion"),
                      DropPosition::On, Qt::ShiftModifier);
        UiDriver::settle();
        app.ui.trigger(form, "acClose");
    });
    app.trigger("acAEditMethod");
    const auto after = places();
    ASSERT_EQ(after.size(), 2);
    EXPECT_THAT(after[0].toStdString(), testing::StartsWith("A1 C "));
    EXPECT_THAT(after[1].toStdString(), testing::StartsWith("A2 A "));
}

/// A paper's own editor stores what the server would store. The manager only reads B21: from the approach editor and
/// from the engagement window's "Edit structure" it opens read-only: its name takes no typing, and Save, Import and
/// the commands that add to it are greyed, while its export and Cancel stay. C1, which he may change, keeps them all;
/// A1, which he and the partner checked, keeps the approach they reviewed and opens read-only as well.
TEST(ApproachAccessJourney, APaperHeOnlyReadsOpensInItsEditorReadOnly)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    setManagersLevel(db, firm, "B21", 2);
    QStringList offered;
    const auto noteSave = [&](const QString& paper) {
        app.ui.expectDialog<TTemplateSDIForm>([&, paper](TTemplateSDIForm& editor) {
            QStringList live;
            for (const char* command : {"acSave", "acProgramImport", "acEAdd", "acTAdd", "acProgramExport", "acCancel"})
                if (editor.findChild<QAction*>(command) && UiDriver::isEnabled(editor, command))
                    live << command;
            const QString name = UiDriver::text(editor, "edName");
            try {
                app.ui.type(editor, "edName", name + " draft");
            } catch (const Error&) {
            }
            live << (UiDriver::text(editor, "edName") == name ? "name kept" : "name typed");
            offered << paper + ": " + live.join(' ');
            if (!UiDriver::isEnabled(editor, "acSave"))
                UiDriver::screenshot(editor, "paper_editor_read_level");
            app.ui.press(editor, "Ctrl+S");
            if (editor.isVisible())
                app.ui.trigger(editor, "acCancel");
        });
    };

    app.restart("OKAFOR");
    TAuditDataStepsForm& engagement = OpenEngagement(app, "Calder Mills Ltd");
    for (const auto& [section, paper] : {std::pair{"C", "C1"}, std::pair{"B.2", "B21"}, std::pair{"A", "A1"}}) {
        noteSave(paper);
        app.ui.trigger(FocusPaper(engagement, section, paper), "acItemStructure");
    }
    app.ui.expectMessage("Edit engagement's method?", "Yes");
    app.ui.expectDialog<TAuditStructStepsForm>([&](TAuditStructStepsForm& form) {
        GridDriver tree(form.vst);
        GridDriver items(form.ilv);
        tree.clickExpander(tree.rowOf("Name", "B Fieldwork"));
        for (const auto& [section, paper] : {std::pair{"C Completion", "C1. Completion review"},
                                             std::pair{"B.2 Receivables", "B21. Receivables audit program"},
                                             std::pair{"A Acceptance and planning", "A1. Client acceptance"}}) {
            tree.click(tree.rowOf("Name", section));
            items.click(items.rowOf("Name", paper));
            noteSave(QString(paper).section('.', 0, 0));
            app.ui.trigger(form, "acItemOpen");
        }
        app.ui.trigger(form, "acClose");
    });
    app.trigger("acAEditMethod");
    const QString full = "C1: acSave acEAdd acCancel name typed";
    const QString reading = "B21: acProgramExport acCancel name kept";
    const QString checked = "A1: acCancel name kept";
    EXPECT_EQ(offered, (QStringList{full, reading, checked, full, reading, checked}));
}

/// A question or a procedure keeps in its editor what the server keeps of it: the manager, with full access to the
/// completion review C1 and the receivables program B21 but no control of them, finds the question and the procedure
/// that NAIR completed locked, Delete greyed, their references neither removed nor their objectives changed, and the
/// objective that NAIR's procedure serves not deleted; the question that he completed himself, and the open lines,
/// stay his to change, and his changes to those are stored when he saves. The cash program B11, which NAIR completed
/// as a whole, opens with nothing to save.
TEST(ApproachAccessJourney, ALineThatAColleagueCompletedShowsLockedInItsEditor)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    setManagersLevel(db, firm, "C1", 3);
    setManagersLevel(db, firm, "B21", 3);
    setManagersLevel(db, firm, "B11", 3);
    const auto complete = [&](const char* table, const char* lines, const char* name, qint64 by) {
        db.execute(QString("update or insert into %1 (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY) "
                           "values ((select ITEM_ID from %2 where AUDIT_ID = :A and ITEM_NAME = :N), :A, 1, :ON, :E) "
                           "matching (ITEM_ID, AUDIT_ID)")
                       .arg(table, lines),
                   {{"A", firm.engagement}, {"N", name}, {"ON", QDateTime(QDate(2026, 3, 2), QTime(9, 0))}, {"E", by}});
    };
    const QString signedLetter = "Has the letter of representation been signed by the directors?";
    const QString events = "Have events after the balance sheet date been reviewed up to the date of the report?";
    const QString workingPapers = "Are all working papers completed and reviewed?";
    const QString confirmation = "Send confirmation requests for the ten largest balances.";
    const QString receipts = "Vouch receipts after the year end to the balances they clear.";
    complete("AD_IT_CHECKLIST_ITEMS", "AS_IT_CHECKLIST_ITEMS", qPrintable(signedLetter), firm.staff.assistant);
    complete("AD_IT_CHECKLIST_ITEMS", "AS_IT_CHECKLIST_ITEMS", qPrintable(events), firm.staff.manager);
    complete("AD_IT_PROGRAM_ITEMS", "AS_IT_PROGRAM_ITEMS", qPrintable(confirmation), firm.staff.assistant);

    app.restart("OKAFOR");
    TAuditDataStepsForm& engagement = OpenEngagement(app, "Calder Mills Ltd");
    QStringList offered;
    app.ui.expectDialog<TAuditStructChecklistForm>([&](TAuditStructChecklistForm& form) {
        GridDriver lines(form, "rst");
        GridDriver references(form, "lvERefItems");
        for (const QString& name : {signedLetter, events, workingPapers}) {
            lines.click(lines.rowOf("Name", name), "Name");
            if (!references.rows().isEmpty())
                references.click(0);
            Action::updateAll();
            offered << QString("%1 delete:%2 weight:%3 text:%4 remove reference:%5")
                           .arg(name.left(12))
                           .arg(UiDriver::isEnabled(form, "acEDelete"))
                           .arg(!form.seWeightYes.isLocked())
                           .arg(!form.meElementDescription.isLocked())
                           .arg(UiDriver::isEnabled(form, "acRefRemove"));
        }
        lines.click(lines.rowOf("Name", events), "Name");
        app.ui.type(form, "seWeightYes", "4");
        app.ui.trigger(form, "acSave");
    });
    app.ui.trigger(FocusPaper(engagement, "C", "C1"), "acItemStructure");
    app.ui.verify();
    app.ui.expectDialog<TAuditStructProgramsForm>([&](TAuditStructProgramsForm& form) {
        GridDriver lines(form, "rst");
        GridDriver served(form, "vstEObjectives");
        const int valuation = served.rowOf("Objective", "Valuation: the balances are stated at what will be received.");
        for (const QString& name : {confirmation, receipts}) {
            lines.click(lines.rowOf("Name", name), "Name");
            const QString before = served.cell(valuation, "Served");
            served.clickCheckBox(valuation, "Served");
            offered << QString("%1 delete:%2 objective:%3")
                           .arg(name.left(12))
                           .arg(UiDriver::isEnabled(form, "acEDelete"))
                           .arg(served.cell(valuation, "Served") != before);
        }
        GridDriver objectives(form, "vstObjectives");
        for (const char* objective : {"Existence: the debtors owe the balances at the year end.",
                                      "Valuation: the balances are stated at what will be received."}) {
            objectives.click(objectives.rowOf("Objective", objective));
            Action::updateAll();
            offered << QString("%1 delete:%2")
                           .arg(QString(objective).section(':', 0, 0))
                           .arg(UiDriver::isEnabled(form, "acTDelete"));
        }
        app.ui.trigger(form, "acSave");
    });
    app.ui.trigger(FocusPaper(engagement, "B.2", "B21"), "acItemStructure");
    app.ui.verify();
    app.ui.expectDialog<TAuditStructProgramsForm>([&](TAuditStructProgramsForm& form) {
        Action::updateAll();
        offered << QString("B11 save:%1").arg(UiDriver::isEnabled(form, "acSave"));
        app.ui.trigger(form, "acCancel");
    });
    app.ui.trigger(FocusPaper(engagement, "B.1", "B11"), "acItemStructure");
    app.ui.verify();
    EXPECT_EQ(offered, (QStringList{"Has the lett delete:0 weight:0 text:0 remove reference:0",
                                    "Have events  delete:1 weight:1 text:1 remove reference:0",
                                    "Are all work delete:1 weight:1 text:1 remove reference:0",
                                    "Send confirm delete:0 objective:0", "Vouch receip delete:1 objective:1",
                                    "Existence delete:0", "Valuation delete:1", "B11 save:0"}));
    EXPECT_EQ(db.rows("select ITEM_WEIGHT_ON_Y from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_NAME = :N",
                      {{"A", firm.engagement}, {"N", events}}),
              QStringList{"4"});
    EXPECT_EQ(db.rows("select T.TARGET_DESC from AS_IT_PROGRAM_ITEM_TARGETS G join AS_IT_PROGRAM_TARGETS T on "
                      "T.TARGET_ID = G.TARGET_ID and T.AUDIT_ID = G.AUDIT_ID join AS_IT_PROGRAM_ITEMS P on P.ITEM_ID "
                      "= G.ITEM_ID and P.AUDIT_ID = G.AUDIT_ID where G.AUDIT_ID = :A and P.ITEM_NAME = :N "
                      "order by 1",
                      {{"A", firm.engagement}, {"N", receipts}}),
              QStringList({"Existence: the debtors owe the balances at the year end.",
                           "Valuation: the balances are stated at what will be received."}));
}

/// A question that a colleague completed keeps its place in its editor as the server keeps it, for its answer is asked
/// by the line above: the manager, with full access to the completion review C1 but no control of it, moves NAIR's
/// completed question neither under the question beside it nor its heading under the other heading, and finds the
/// heading's caption and parent value locked; he still moves it within its heading, and moves an open question under
/// another, which the save stores.
TEST(ApproachAccessJourney, AQuestionThatAColleagueCompletedKeepsItsParentInItsEditor)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    setManagersLevel(db, firm, "C1", 3);
    const QString signedLetter = "Has the letter of representation been signed by the directors?";
    const QString events = "Have events after the balance sheet date been reviewed up to the date of the report?";
    const QString workingPapers = "Are all working papers completed and reviewed?";
    const QString misstatements = "Are the unadjusted misstatements below the clearly trivial amount?";
    const QString auditFile = "The audit file", beforeReport = "Before the report is signed";
    db.execute("update or insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY) "
               "values ((select ITEM_ID from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and ITEM_NAME = :N), :A, 1, "
               ":ON, :E) matching (ITEM_ID, AUDIT_ID)",
               {{"A", firm.engagement},
                {"N", signedLetter},
                {"ON", QDateTime(QDate(2026, 3, 2), QTime(9, 0))},
                {"E", firm.staff.assistant}});
    const QString parents =
        "select L.ITEM_NAME || ' < ' || P.ITEM_NAME from AS_IT_CHECKLIST_ITEMS L join AS_IT_CHECKLIST_ITEMS P on "
        "P.ITEM_ID = L.PARENT_ID and P.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = :A and L.STEPITEM_ID = (select ITEM_ID "
        "from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'C1') and P.PARENT_ID is not null order by "
        "P.ITEM_NAME, L.ITEM_NO";

    app.restart("OKAFOR");
    TAuditDataStepsForm& engagement = OpenEngagement(app, "Calder Mills Ltd");
    QStringList locks;
    app.ui.expectDialog<TAuditStructChecklistForm>([&](TAuditStructChecklistForm& form) {
        GridDriver lines(form, "rst");
        lines.dragRow(lines.rowOf("Name", signedLetter), lines, lines.rowOf("Name", workingPapers), DropPosition::On,
                      Qt::ShiftModifier);
        lines.dragRow(lines.rowOf("Name", beforeReport), lines, lines.rowOf("Name", auditFile), DropPosition::On,
                      Qt::ShiftModifier);
        lines.dragRow(lines.rowOf("Name", signedLetter), lines, lines.rowOf("Name", events), DropPosition::Above,
                      Qt::ShiftModifier);
        lines.dragRow(lines.rowOf("Name", workingPapers), lines, lines.rowOf("Name", misstatements), DropPosition::On,
                      Qt::ShiftModifier);
        for (const QString& name : {beforeReport, auditFile}) {
            lines.click(lines.rowOf("Name", name), "Name");
            locks << QString("%1 caption:%2 parent value:%3")
                         .arg(name)
                         .arg(!form.chInfoItem.isLocked())
                         .arg(!form.rgParentValue.isLocked());
        }
        app.ui.trigger(form, "acSave");
    });
    app.ui.trigger(FocusPaper(engagement, "C", "C1"), "acItemStructure");
    app.ui.verify();
    EXPECT_EQ(locks, (QStringList{"Before the report is signed caption:0 parent value:0",
                                  "The audit file caption:1 parent value:1"}));
    EXPECT_EQ(db.rows(parents, {{"A", firm.engagement}}),
              (QStringList{workingPapers + " < " + misstatements, signedLetter + " < " + beforeReport,
                           events + " < " + beforeReport, misstatements + " < " + auditFile}));
}

/// A paper is deleted from the approach only where the server would delete it: not with signed work in it. The manager
/// has full access to the papers of the sample engagement but controls none of them: Delete is greyed for the cash
/// program B11 and the ageing analysis B22 that NAIR completed, for the checked acceptance A1, and for the completion
/// review C1 once NAIR completed one of its questions, and Remove for every section that holds one of them; the
/// engagement letter A2 that he completed himself, the open questionnaire A11 and its section stay his to delete, and
/// the questionnaire is deleted when he does.
TEST(ApproachAccessJourney, APaperWithAColleaguesSignedWorkInItIsNotOfferedForDeletion)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    for (const char* paper : {"A1", "A2", "A11", "B11", "B21", "B22", "C1"})
        setManagersLevel(db, firm, paper, 3);
    assistantCompletesC1sFirstQuestion(db, firm);
    const struct
    {
        const char* section;
        const char* paper;
        bool removeSection, deletePaper;
    } places[] = {
        {"A Acceptance and planning", "A1. Client acceptance", false, false},
        {"A Acceptance and planning", "A2. Engagement letter", false, true},
        {"A.1 Understanding the entity", "A11. Control environment", true, true},
        {"B.1 Cash and bank", "B11. Cash audit program", false, false},
        {"B.2 Receivables", "B21. Receivables audit program", false, true},
        {"B.2 Receivables", "B22. Ageing analysis", false, false},
        {"C Completion", "C1. Completion review", false, false},
    };
    QStringList offered, expected;
    app.restart("OKAFOR");
    OpenEngagement(app, "Calder Mills Ltd");
    app.ui.expectMessage("Edit engagement's method?", "Yes");
    app.ui.expectDialog<TAuditStructStepsForm>([&](TAuditStructStepsForm& form) {
        GridDriver tree(form.vst);
        tree.clickExpander(tree.rowOf("Name", "A Acceptance and planning"));
        tree.clickExpander(tree.rowOf("Name", "B Fieldwork"));
        for (const auto& place : places) {
            tree.click(tree.rowOf("Name", place.section));
            GridDriver items(form.ilv);
            items.click(items.rowOf("Name", place.paper));
            UiDriver::settle();
            Action::updateAll();
            offered << QString("%1 remove section:%2 delete:%3")
                           .arg(place.paper)
                           .arg(UiDriver::isEnabled(form, "acStepRemove"))
                           .arg(UiDriver::isEnabled(form, "acItemsDelete"));
            expected << QString("%1 remove section:%2 delete:%3")
                            .arg(place.paper)
                            .arg(place.removeSection)
                            .arg(place.deletePaper);
        }
        tree.click(tree.rowOf("Name", "A.1 Understanding the entity"));
        GridDriver(form.ilv).click(GridDriver(form.ilv).rowOf("Name", "A11. Control environment"));
        app.ui.expectMessage("Delete selected item?", "Yes");
        app.ui.trigger(form, "acItemsDelete");
        app.ui.trigger(form, "acClose");
    });
    app.trigger("acAEditMethod");
    EXPECT_EQ(offered, expected);
    EXPECT_EQ(db.rows("select ITEM_SHIF from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A order by ITEM_SHIF",
                      {{"A", firm.engagement}}),
              (QStringList{"A1", "A2", "B11", "B12", "B21", "B22", "C1", "C2", "C3"}));
}

/// Whether a paper is active is offered in its editor where the server stores it. The partner leads the team here:
/// the manager, with full access to the completion review C1 but no control of it, finds its Active box greyed once
/// NAIR completed one of its questions, in the editor that the approach opens and in that of the engagement's "Edit
/// structure", while its name and Visible box stay his and his renames are stored. Made the team's leader, he unticks
/// it and renames it in one save, and the server stores both.
TEST(ApproachAccessJourney, APaperWithAColleaguesSignedWorkInItStaysActiveBelowTheTeamLeader)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    setManagersLevel(db, firm, "C1", 3);
    leadTheTeam(db, firm, firm.staff.partner);
    assistantCompletesC1sFirstQuestion(db, firm);
    const auto stored = [&] {
        return db
            .scalar("select ITEM_NAME || ' active:' || ITEM_ACTIVE from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A "
                    "and ITEM_SHIF = 'C1'",
                    {{"A", firm.engagement}})
            .toString();
    };
    QStringList offered;
    // Renames C1 and, where the box is offered, sets it inactive.
    const auto edit = [&](const QString& from, const QString& name) {
        app.ui.expectDialog<TAuditStructChecklistForm>([&, from, name](TAuditStructChecklistForm& form) {
            const bool active = UiDriver::find<QWidget>(form, "chActive").isEnabled();
            offered << QString("%1 active:%2 visible:%3")
                           .arg(from)
                           .arg(active)
                           .arg(UiDriver::find<QWidget>(form, "chVisible").isEnabled());
            app.ui.type(form, "edName", name);
            if (active)
                app.ui.check(form, "chActive", false);
            app.ui.trigger(form, "acSave");
        });
    };

    app.restart("OKAFOR");
    TAuditDataStepsForm& engagement = OpenEngagement(app, "Calder Mills Ltd");
    edit("Edit structure", "Completion review (draft)");
    app.ui.trigger(FocusPaper(engagement, "C", "C1"), "acItemStructure");
    app.ui.verify();
    EXPECT_EQ(stored(), "Completion review (draft) active:1");
    app.ui.expectMessage("Edit engagement's method?", "Yes");
    app.ui.expectDialog<TAuditStructStepsForm>([&](TAuditStructStepsForm& form) {
        GridDriver tree(form.vst);
        tree.click(tree.rowOf("Name", "C Completion"));
        GridDriver items(form.ilv);
        items.click(items.rowOf("Name", "C1. Completion review (draft)"));
        edit("approach", "Completion review");
        app.ui.trigger(form, "acItemOpen");
        app.ui.trigger(form, "acClose");
    });
    app.trigger("acAEditMethod");
    app.ui.verify();
    EXPECT_EQ(stored(), "Completion review active:1");

    leadTheTeam(db, firm, firm.staff.manager);
    app.restart("OKAFOR");
    edit("leader", "Completion review (scoped out)");
    app.ui.trigger(FocusPaper(OpenEngagement(app, "Calder Mills Ltd"), "C", "C1"), "acItemStructure");
    app.ui.verify();
    EXPECT_EQ(offered, (QStringList{"Edit structure active:0 visible:1", "approach active:0 visible:1",
                                    "leader active:1 visible:1"}));
    EXPECT_EQ(stored(), "Completion review (scoped out) active:0");
}

/// Whether a section is active is offered in the approach's editor where the server stores it. The partner leads the
/// team here: the manager, with full access to the control environment A11 but no control of it, finds the Active box
/// of A.1 and of A above it greyed once the partner checked A11, and Remove greyed with it, while Visible stays his;
/// so are those of C, which bears the partner's own mark; a section without signed work (B.2) keeps both. Made the
/// team's leader, he sets A.1 inactive and the server stores it, while A.1 and C are still not his to remove.
TEST(ApproachAccessJourney, ASectionHoldingSignedWorkStaysActiveBelowTheTeamLeader)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    setManagersLevel(db, firm, "A11", 3);
    leadTheTeam(db, firm, firm.staff.partner);
    db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, CHECKED, CHECKED_ON, CHECKED_BY) "
               "values ((select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'A11'), :A, 1, "
               ":ON, :E) matching (ITEM_ID, AUDIT_ID)",
               {{"A", firm.engagement}, {"ON", QDateTime(QDate(2026, 3, 2), QTime(9, 0))}, {"E", firm.staff.partner}});
    db.execute("update or insert into AD_AUDIT_STEPS (STEP_ID, AUDIT_ID, CHECKED_BY_PARTNER, CHECKED_BY_PARTNER_ON, "
               "CHECKED_BY_PARTNER_BY) values ((select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = "
               "'C'), :A, 1, :ON, :E) matching (STEP_ID, AUDIT_ID)",
               {{"A", firm.engagement}, {"ON", QDateTime(QDate(2026, 3, 2), QTime(9, 0))}, {"E", firm.staff.partner}});
    const auto stored = [&] {
        return db
            .scalar("select list(STEP_SHIF || ':' || STEP_ACTIVE, ' ') from (select STEP_SHIF, STEP_ACTIVE from "
                    "AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF in ('A', 'A.1', 'B.2') order by STEP_SHIF)",
                    {{"A", firm.engagement}})
            .toString();
    };
    QStringList offered;
    // Looks at each section and, where the box is offered at A.1, sets it inactive.
    const auto look = [&](const QString& who) {
        app.ui.expectMessage("Edit engagement's method?", "Yes");
        app.ui.expectDialog<TAuditStructStepsForm>([&, who](TAuditStructStepsForm& form) {
            GridDriver tree(form.vst);
            tree.clickExpander(tree.rowOf("Name", "A Acceptance and planning"));
            tree.clickExpander(tree.rowOf("Name", "B Fieldwork"));
            for (const char* section :
                 {"A Acceptance and planning", "A.1 Understanding the entity", "B.2 Receivables", "C Completion"}) {
                tree.click(tree.rowOf("Name", section));
                UiDriver::settle();
                Action::updateAll();
                offered << QString("%1 %2 active:%3 visible:%4 remove:%5")
                               .arg(who, QString(section).section(' ', 0, 0))
                               .arg(form.chStepActive.isEnabled())
                               .arg(form.chStepVisible.isEnabled())
                               .arg(UiDriver::isEnabled(form, "acStepRemove"));
            }
            tree.click(tree.rowOf("Name", "A.1 Understanding the entity"));
            if (form.chStepActive.isEnabled())
                app.ui.check(form, "chStepActive", false);
            app.ui.trigger(form, "acClose");
        });
        app.trigger("acAEditMethod");
        app.ui.verify();
    };

    app.restart("OKAFOR");
    OpenEngagement(app, "Calder Mills Ltd");
    look("member");
    EXPECT_EQ(stored(), "A:1 A.1:1 B.2:1");
    leadTheTeam(db, firm, firm.staff.manager);
    app.restart("OKAFOR");
    OpenEngagement(app, "Calder Mills Ltd");
    look("leader");
    EXPECT_EQ(offered, (QStringList{"member A active:0 visible:1 remove:0", "member A.1 active:0 visible:1 remove:0",
                                    "member B.2 active:1 visible:1 remove:1", "member C active:0 visible:1 remove:0",
                                    "leader A active:1 visible:1 remove:0", "leader A.1 active:1 visible:1 remove:0",
                                    "leader B.2 active:1 visible:1 remove:1", "leader C active:1 visible:1 remove:0"}));
    EXPECT_EQ(stored(), "A:1 A.1:0 B.2:1");
}

/// An item editor's Import adds lines after the root's and takes the root's settings, and changes no line that is
/// there: the manager, with full access to the completion review C1 but no control of it, imports its own workbook
/// into it while NAIR's completed question stands in it, and the save stores the added lines beside her question,
/// which keeps its text and completion. The cash program B11 and the questionnaire A11, which NAIR completed as a
/// whole, keep what she prepared: their Import is greyed with their Save.
TEST(ApproachAccessJourney, AnItemEditorsImportAddsOnlyWhereTheServerLetsTheMemberAdd)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    for (const char* paper : {"A11", "B11", "C1"})
        setManagersLevel(db, firm, paper, 3);
    const Params on{
        {"A", firm.engagement}, {"ON", QDateTime(QDate(2026, 3, 2), QTime(9, 0))}, {"E", firm.staff.assistant}};
    db.execute("update or insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY) "
               "values ((select first 1 ITEM_ID from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and PARENT_ID is not "
               "null and STEPITEM_ID = (select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = "
               "'C1') order by ITEM_NO), :A, 1, :ON, :E) matching (ITEM_ID, AUDIT_ID)",
               on);
    db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY) "
               "values ((select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'A11'), :A, 1, "
               ":ON, :E) matching (ITEM_ID, AUDIT_ID)",
               on);
    const QString lines = "select L.ITEM_NAME || iif(D.COMPLETED_BY is null, '', ' completed by ' || D.COMPLETED_BY) "
                          "from AS_IT_CHECKLIST_ITEMS L join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = L.STEPITEM_ID and "
                          "I.AUDIT_ID = L.AUDIT_ID left join AD_IT_CHECKLIST_ITEMS D on D.ITEM_ID = L.ITEM_ID and "
                          "D.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = :A and I.ITEM_SHIF = 'C1' and L.PARENT_ID is not "
                          "null order by L.ITEM_ID";
    const QStringList before = db.rows(lines, on);
    ASSERT_TRUE(before.join('|').contains(QString(" completed by %1").arg(firm.staff.assistant)));
    QTemporaryDir folder;
    DesktopInterceptor desktop;
    const QString workbook = folder.filePath("C1.xls");
    QStringList offered;
    const auto note = [&](QWidget& form, const char* paper, const char* import) {
        Action::updateAll();
        offered << QString("%1 import:%2 save:%3")
                       .arg(paper)
                       .arg(UiDriver::isEnabled(form, import))
                       .arg(UiDriver::isEnabled(form, "acSave"));
    };

    app.restart("OKAFOR");
    TAuditDataStepsForm& engagement = OpenEngagement(app, "Calder Mills Ltd");
    app.ui.expectDialog<TAuditStructChecklistForm>([&](TAuditStructChecklistForm& form) {
        note(form, "C1", "acChecklistImport");
        app.ui.expectFile(workbook);
        app.ui.trigger(form, "acChecklistExport");
        app.ui.expectFile(workbook);
        app.ui.trigger(form, "acChecklistImport");
        app.ui.trigger(form, "acSave");
    });
    app.ui.trigger(FocusPaper(engagement, "C", "C1"), "acItemStructure");
    app.ui.verify();
    app.ui.expectDialog<TAuditStructProgramsForm>([&](TAuditStructProgramsForm& form) {
        note(form, "B11", "acProgramImport");
        app.ui.trigger(form, "acCancel");
    });
    app.ui.trigger(FocusPaper(engagement, "B.1", "B11"), "acItemStructure");
    app.ui.verify();
    app.ui.expectDialog<TTemplateSDIForm>([&](TTemplateSDIForm& form) {
        note(form, "A11", "acImport");
        app.ui.trigger(form, "acCancel");
    });
    app.ui.trigger(FocusPaper(engagement, "A.1", "A11"), "acItemStructure");
    app.ui.verify();

    EXPECT_EQ(offered, (QStringList{"C1 import:1 save:1", "B11 import:0 save:0", "A11 import:0 save:0"}));
    QStringList added = before;
    for (const QString& line : before)
        added << line.section(" completed by ", 0, 0);
    EXPECT_EQ(db.rows(lines, on), added);
}

/// The library's methodologies change only for a login that writes "Methods". The manager only reads them: the editor
/// offers him nothing that changes a section or adds to it, opens a paper and a list of the methodology to read, with
/// Save greyed or gone and the name taking no typing, and its description takes none. The partner has it all.
TEST(ApproachAccessJourney, TheLibrarysEditorAndWhatItOpensOnlyShowAMethodologyToOneWhoReadsMethods)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    const QString library = "select count(*) || ' ' || max(STEP_NAME) from AUDIT_STEPS";
    const QString before = db.scalar(library).toString();
    const QString newChecklist = "acItemNew" + QString(sitChecklist);
    const QStringList commands{"acStepAdd",         "acStepEdit",         "acStepRemove", "acStepLoadFromFile",
                               "acStepSaveToFile",  "acImportFromFolder", "acStepPaste",  "acItemsLoadFromFile",
                               "acItemsSaveToFile", newChecklist,         "acItemOpen",   "acItemsDelete",
                               "chStepVisible",     "chStepActive",       "New"};
    QApplication::clipboard()->setText("Going concern");
    QStringList seen;
    const auto noteEditor = [&](const QString& what) {
        app.ui.expectDialog<TVelTemplateBaseForm>([&, what](TVelTemplateBaseForm& editor) {
            QStringList live;
            for (const char* command :
                 {"acSave", "acEAdd", "acEDelete", "acChecklistImport", "acChecklistExport", "acCancel", "acClose"}) {
                const auto* action = editor.findChild<QAction*>(command);
                if (action && UiDriver::isEnabled(editor, command) && action->isVisible())
                    live << command;
            }
            if (UiDriver::isShown(editor, "edName")) {
                const QString name = UiDriver::text(editor, "edName");
                try {
                    app.ui.type(editor, "edName", name + " draft");
                } catch (const Error&) {
                }
                live << (UiDriver::text(editor, "edName") == name ? "name kept" : "name typed");
            }
            seen << what + ": " + live.join(' ');
            if (live.contains("name kept"))
                UiDriver::screenshotInBothPalettes(editor, "library_paper_reader");
            app.ui.trigger(editor, UiDriver::isEnabled(editor, "acCancel") ? "acCancel" : "acClose");
        });
    };

    for (const char* login : {"OKAFOR", "HARLOW"}) {
        SCOPED_TRACE(login);
        app.restart(login);
        auto& methods = app.open<TAuditStructMethodsForm>("acAuditStructures");
        GridDriver(methods, "dgMethods").select("STRUCTURE_NAME", "Financial statement audit");
        app.ui.trigger(methods, "acEditMethod");
        auto* form = TFormUtils::FindForm<TAuditStructStepsForm>();
        ASSERT_TRUE(form);
        GridDriver tree(form->vst);
        GridDriver items(form->ilv);
        tree.click(tree.rowOf("Name", "A Acceptance and planning"));
        items.click(items.rowOf("Name", "A1. Client acceptance"));
        UiDriver::settle();
        QStringList offered;
        for (const QString& command : commands) {
            const bool enabled = command == "chStepVisible"  ? form->chStepVisible.isEnabled()
                                 : command == "chStepActive" ? form->chStepActive.isEnabled()
                                 : command == "New"          ? dropDownEnabled(*form, command)
                                                             : UiDriver::isEnabled(*form, command);
            if (enabled)
                offered << command;
        }
        seen << QString(login) + ": " + offered.join(' ');
        if (QString(login) == "OKAFOR")
            UiDriver::screenshotInBothPalettes(*form, "structure_editor_library_reader");
        noteEditor("A1");
        app.ui.trigger(*form, "acItemOpen");

        tree.click(tree.rowOf("Name", "FA Financial statement audit"));
        items.click(items.rowOf("Type", "System"));
        noteEditor("list");
        app.ui.trigger(*form, "acItemOpen");

        seen << (UiDriver::find<THtmlEdit>(*form).isReadOnly() ? "description read" : "description typed");
        ASSERT_TRUE(methods.Close());
        UiDriver::settle();
    }
    const QString reads = "acStepSaveToFile acItemsSaveToFile acItemOpen";
    EXPECT_EQ(seen, (QStringList{"OKAFOR: " + reads, "A1: acChecklistExport acCancel name kept", "list: acClose",
                                 "description read", "HARLOW: " + commands.join(' '),
                                 "A1: acSave acEAdd acChecklistImport acChecklistExport acCancel name typed",
                                 "list: acSave acCancel acClose", "description typed"}));
    EXPECT_EQ(db.scalar(library).toString(), before);
}

/// The manager, with full access to section A of the sample engagement, adds a section and a checklist there through
/// the approach's editor, and the partner the same to the library's methodology, each under his own login on the
/// server. A paper not stored yet takes its section's access: it opened read-only for the manager, with Save greyed,
/// and nothing could be added. Each new row stands under a key that its generator handed out after those that were
/// there, the only key that the server takes from them.
TEST(ApproachAccessJourney, TheSectionsAndPapersThatTheEditorsAddTakeKeysTheirGeneratorsHandedOut)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    const QString handedOut = "select gen_id(GEN_AUDIT_STEPS_ID, 0) || ' ' || gen_id(GEN_AUDIT_STEP_ITEMS_ID, 0) "
                              "from RDB$DATABASE";
    const auto keysOf = [&](const QString& steps, const QString& items, const Params& params) {
        const QString audit = params.isEmpty() ? "" : "and AUDIT_ID = :A";
        return db.rows(QString("select coalesce((select STEP_ID from %1 where STEP_SHIF = 'A.9' %3), 0) || ' ' || "
                               "coalesce((select ITEM_ID from %2 where ITEM_NAME = 'Going concern checklist' %3), 0) "
                               "from RDB$DATABASE")
                           .arg(steps, items, audit),
                       params);
    };
    const auto drawnAfter = [](const QString& before, const QStringList& keys, const QString& after) {
        ASSERT_EQ(keys.size(), 1);
        const QStringList last = before.split(' '), key = keys[0].split(' '), now = after.split(' ');
        for (int i = 0; i < 2; ++i) {
            EXPECT_GT(key[i].toLongLong(), last[i].toLongLong()) << i;
            EXPECT_LE(key[i].toLongLong(), now[i].toLongLong()) << i;
        }
    };

    app.restart("OKAFOR");
    const QString beforeEngagement = db.scalar(handedOut).toString();
    OpenEngagement(app, "Calder Mills Ltd");
    addGoingConcernToTheEngagement(app, "A Acceptance and planning");
    drawnAfter(beforeEngagement, keysOf("AS_AUDIT_STEPS", "AS_AUDIT_STEP_ITEMS", {{"A", firm.engagement}}),
               db.scalar(handedOut).toString());

    app.restart("HARLOW");
    const QString beforeLibrary = db.scalar(handedOut).toString();
    auto& methods = app.open<TAuditStructMethodsForm>("acAuditStructures");
    GridDriver(methods, "dgMethods").select("STRUCTURE_NAME", "Financial statement audit");
    app.ui.trigger(methods, "acEditMethod");
    auto* form = TFormUtils::FindForm<TAuditStructStepsForm>();
    ASSERT_TRUE(form);
    addGoingConcern(app, *form, "A Acceptance and planning");
    ASSERT_TRUE(methods.Close());
    UiDriver::settle();
    drawnAfter(beforeLibrary, keysOf("AUDIT_STEPS", "AUDIT_STEP_ITEMS", {}), db.scalar(handedOut).toString());
}

// A server restarted without its last generator steps on disk gives out again the key of a section of the engagement.
// The manager adds a section from the engagement's tree, with the section's menu: it is added beside the stored one,
// which stays as it was, and the generator moves past the copy's sections.
TEST(ApproachAccessJourney, ASectionAddedFromTheEngagementTreeUnderAKeyGivenOutAgainIsAddedBesideTheStoredOne)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    const Params of{{"A", firm.engagement}};
    const char* const sections = "select STEP_SHIF || ' ' || STEP_NAME from AS_AUDIT_STEPS where AUDIT_ID = :A "
                                 "and STEP_SHIF is not null order by STEP_ID";
    const QStringList before = db.rows(sections, of);
    const Value stored = db.scalar("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = 'B.1'", of);
    const qint64 highest = db.scalar("select max(STEP_ID) from AS_AUDIT_STEPS where AUDIT_ID = :A", of).toInt64();
    db.execute(QString("alter sequence GEN_AUDIT_STEPS_ID restart with %1").arg(stored.toInt64() - 1));

    app.restart("OKAFOR");
    OpenEngagement(app, "Calder Mills Ltd");
    auto* section =
        findSection(dynamic_cast<TAuditDataStep&>(AuditApp->Audits().OpenAudit(firm.engagement).RootStep()), "C");
    ASSERT_TRUE(section);
    app.ui.expectDialog<TAuditStructStepEdit>([&](TAuditStructStepEdit& dialog) {
        app.ui.type(dialog, "edCode", "C.1");
        app.ui.type(dialog, "edName", "Subsequent events");
        app.ui.trigger(dialog, "acSave");
    });
    QMenu& menu = *section->PopupMenu();
    for (QAction* entry : menu.actions())
        if (auto* action = qobject_cast<Action*>(entry))
            action->update();
    app.ui.trigger(menu, "miAddStep");
    app.ui.verify();

    QStringList expected = before;
    expected << "C.1 Subsequent events";
    EXPECT_EQ(db.rows(sections, of), expected);
    EXPECT_GT(db.scalar("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = 'C.1'", of).toInt64(),
              highest);
}

// The manager adds a section to the engagement's approach and, before the editor is closed, a checklist in it: the
// new section takes the access of the section above it, so the checklist's editor opens for him to fill in, and both
// are stored. The server still judges the paper by the section's stored access.
TEST(ApproachAccessJourney, APaperPutInASectionAddedInTheSameEditorOpensForEditingAndIsStored)
{
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel, &TestServer::passwordOf);
    app.restart("OKAFOR");
    OpenEngagement(app, "Calder Mills Ltd");
    addGoingConcernToTheEngagement(app, "A.9 Going concern");
    EXPECT_EQ(db.rows("select S.STEP_SHIF || ' ' || I.ITEM_NAME from AS_AUDIT_STEP_ITEMS I join AS_AUDIT_STEPS S "
                      "on S.STEP_ID = I.STEP_ID and S.AUDIT_ID = I.AUDIT_ID where I.AUDIT_ID = :A "
                      "and I.ITEM_NAME = 'Going concern checklist'",
                      {{"A", firm.engagement}}),
              QStringList{"A.9 Going concern checklist"});
}

} // namespace
} // namespace quenley::test
