#include "app/sample/sample_firm.h"
#include "core/database/vel_dm.h"
#include "methodology/model/item_kinds.h"
#include "methodology/structure/editor/steps_form.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"

#include <QMenu>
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

/// The manager opens the approach of the sample engagement on its server under his own login, and the editor offers at
/// each section only what the server would let him do there. He controls the engagement, but only reads section B.1,
/// and section C bears the partner's mark: at B.1 he may change nothing, and under C he may add nothing, though he may
/// still rename or remove C itself. In B.2 he only reads B21 and is denied B22: neither is his to delete, and B22 does
/// not open, and the New drop-down is greyed wherever none of its papers may be added.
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
    for (const auto& [paper, level] : {std::pair{"B21", 2}, std::pair{"B22", 1}})
        db.execute("update AS_ACL_STEP_ITEMS set ACCESS_LEVEL = :L where AUDIT_ID = :A and EMPLOYEE_ID = :E and "
                   "ITEM_ID = (select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :CODE)",
                   {{"L", level}, {"A", firm.engagement}, {"E", firm.staff.manager}, {"CODE", paper}});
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
        {"A Acceptance and planning", "A1. Client acceptance", commands},
        {"B.1 Cash and bank", "B11. Cash audit program", {"acStepSaveToFile", "acItemOpen"}},
        {"B.2 Receivables", "B21. Receivables audit program", without({"acItemsDelete"})},
        {"B.2 Receivables", "B22. Ageing analysis", without({"acItemOpen", "acItemsDelete"})},
        {"C Completion",
         "C1. Completion review",
         {"acStepEdit", "acStepRemove", "acStepSaveToFile", "acItemOpen", "acItemsDelete", "chStepVisible"}},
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
        // A key runs only an offered command: Insert under the checked section opens no dialog.
        form.vst.setFocus();
        app.ui.press(form, "Insert");
        app.ui.trigger(form, "acClose");
    });
    app.trigger("acAEditMethod");
    EXPECT_EQ(db.scalar(structure, {{"A", firm.engagement}}).toString(), before);
}

} // namespace
} // namespace quenley::test
