/*
 * Ties a checklist to one sector through the editor's own controls, then shows that engagements of
 * different sectors switch it off and on. The fixture supplies an application with a sample
 * methodology, and helpers read an item's activity both from a freshly loaded engagement and from
 * the stored view. The steps depend on each other: sectors exist before the editor opens, the tie
 * is saved before the engagement is created, and the sector is changed last.
 */
#include "core/modules/engagement_manager.h"
#include "engagement/lifecycle/new_audit_form.h"
#include "methodology/item_editors/checklist/checklist_form.h"
#include "methodology/structure/activation/activator_frame.h"
#include "methodology/structure/editor/steps_form.h"
#include "methodology/structure/library/methods_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"

namespace quenley::test {
namespace {

class SectorActivation : public testing::Test
{
protected:
    qint64 addSector(const QString& name)
    {
        return insertRow(db, "AUDIT_METHOD_SECTOR_TYPE", {{"STEP_ID", methodID}, {"SECTOR_NAME", name}}, "SECTOR_ID")
            .toInt64();
    }

    /// The paper of that code in the open engagement, read afresh.
    IAuditDataItem& paper(qint64 auditID, const QString& code)
    {
        IAuditDataMethods& audits = AuditApp->Audits();
        // Unloading first makes OpenAudit build the tree again, so a change saved since the last
        // call is seen. Treat a reference from an earlier call as dead once this runs.
        audits.UnloadCurrent();
        IAuditDataStep& root = audits.OpenAudit(auditID).RootStep();
        // A std::function, because the lambda has to call itself by name. A step's own items are
        // tried before its children, so with a duplicate code the first match in that order wins.
        std::function<IAuditDataItem*(IAuditDataStep&)> find = [&](IAuditDataStep& step) -> IAuditDataItem* {
            for (int i = 0; i < step.ItemCount(); ++i)
                if (step.Item(i).Shif() == code)
                    return &step.Item(i);
            for (int i = 0; i < step.Count(); ++i)
                if (IAuditDataItem* found = find(step.Child(i)))
                    return found;
            return nullptr;
        };
        IAuditDataItem* found = find(root);
        if (!found)
            throw Error("No paper " + code);
        return *found;
    }

    // Rows are joined with a space, so one row gives "0" or "1", no row gives an empty string and
    // two give "0 1". A missing or doubled item therefore fails the comparison too.
    QString storedActivity(qint64 auditID, const QString& code)
    {
        return db
            .rows(
                "select A.IS_ACTIVE from VIEW_ACTIVATABLE_STEP_ITEMS A join AS_AUDIT_STEP_ITEMS I"
                " on I.ITEM_ID = A.ITEM_ID and I.AUDIT_ID = A.AUDIT_ID where A.AUDIT_ID = :AUDIT_ID and I.ITEM_SHIF = :CODE",
                {{"AUDIT_ID", auditID}, {"CODE", code}})
            .join(' ');
    }

    // Members initialise in this order: db refers into app, and the sample methodology is added
    // once both exist.
    TestApp app;
    TestDatabase& db = app.database();
    qint64 methodID = addSampleMethodology();
};

TEST_F(SectorActivation, AnItemTiedToOneSectorIsInactiveInAnEngagementOfAnotherUntilTheSectorChanges)
{
    const qint64 banks = addSector("Banks");
    const qint64 retail = addSector("Retail");

    // The checklist's dependencies page ties it to banks.
    auto& library = app.open<TAuditStructMethodsForm>("acAuditStructures");
    GridDriver(library, "dgMethods").select("STRUCTURE_NAME", "Financial statement audit");
    app.ui.trigger(library, "acEditMethod");
    auto* editor = TFormUtils::FindForm<TAuditStructStepsForm>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->Steps.select(&sectionWithCode(editor->Method(), "A")));
    GridDriver items(*editor, "ilv");
    items.click(items.rowOf("Name", "A1. Client acceptance"));
    // Registered before acItemOpen is triggered below, since the handler has to be waiting when
    // the dialog appears.
    app.ui.expectDialog<TAuditStructChecklistForm>([this](TAuditStructChecklistForm& form) {
        app.ui.click(form, "Dependencies");
        auto& dependencies = UiDriver::find<TAuditMethodFrameActivator>(form, "fraActivator");
        app.ui.click(dependencies, "Sectors of economy");
        app.ui.check(dependencies, "ACTIVATED_ON_SECTOR_TYPE");
        GridDriver sectors(dependencies, "grSectors");
        const int row = sectors.rowOf("NAME", "Banks");
        sectors.clickCheckBox(row, "OPTION_AVAILABLE");
        sectors.doubleClick(row, "SET_VISIBLE");
        sectors.doubleClick(row, "SET_ACTIVE");
        EXPECT_EQ(sectors.cell(row, "SET_ACTIVE"), "Yes");
        EXPECT_EQ(sectors.cell(sectors.rowOf("NAME", "Retail"), "OPTION_AVAILABLE"), "No");
        app.ui.screenshot(form, "checklist_dependencies");
        app.ui.trigger(form, "acSave");
    });
    app.ui.trigger(*editor, "acItemOpen");
    ASSERT_TRUE(editor->Close());
    // The id and both flags are run together, so a sector id of 7 reads "711". Expecting a single
    // row also proves that Retail got none.
    EXPECT_EQ(db.rows("select S.SECTOR_ID || S.SET_VISIBLE || S.SET_ACTIVE from AUDIT_ACTIVATOR_OBJ_SECTORS S"
                      " join AUDIT_STEP_ITEMS I on I.ITEM_ID = S.OBJECT_ID where I.ITEM_SHIF = 'A1'"),
              QStringList{QString::number(banks) + "11"});

    // A retail engagement does not need it; a bank does, once the engagement's window says so.
    const qint64 client =
        insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Northwind Ltd"}}, "CONTRACTOR_ID").toInt64();
    const qint64 auditID = addBareEngagement(db, methodID, {{"SECTOR_ID", retail}, {"CONTRACTOR_ID", client}});
    EXPECT_FALSE(paper(auditID, "A1").ActIsActive());
    // A2 has no sector tie and acts as the control: the engagement's sector must not switch off
    // everything.
    EXPECT_TRUE(paper(auditID, "A2").ActIsActive());
    EXPECT_EQ(storedActivity(auditID, "A1"), "0");

    // acAuditEditCurrent names no engagement, so the current one is set first.
    AuditApp->Audits().SetCurrentAuditID(auditID);
    app.ui.expectDialog<TAuditDataMethodsNewAuditForm>([this](TAuditDataMethodsNewAuditForm& dialog) {
        EXPECT_EQ(UiDriver::text(dialog, "SECTOR_ID"), "Retail");
        app.ui.type(dialog, "SECTOR_ID", "Banks");
        app.ui.trigger(dialog, "acSave");
    });
    app.trigger("acAuditEditCurrent");
    EXPECT_EQ(db.scalar("select SECTOR_ID from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", auditID}}), banks);
    EXPECT_TRUE(paper(auditID, "A1").ActIsActive());
    EXPECT_EQ(storedActivity(auditID, "A1"), "1");
}

} // namespace
} // namespace quenley::test
