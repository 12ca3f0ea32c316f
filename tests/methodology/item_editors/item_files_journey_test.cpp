/*
 * Drives the windows of file-like items as a user would and checks what ends up stored. One test
 * fills a lead schedule and a file item, exports the method to a package, imports it as a new
 * method and compares the contents byte by byte. The other adds one item of each kind from the
 * structure editor and counts the rows. Each expected window or file choice is registered before
 * the action that asks for it.
 */
#include "content_fixture.h"

#include "methodology/item_editors/file_items/document_forms.h"
#include "methodology/item_editors/file_items/file_form.h"
#include "methodology/item_editors/file_items/file_item.h"
#include "methodology/item_editors/lead_schedule/lead_schedule_form.h"
#include "methodology/item_editors/lead_schedule/lead_schedule_item.h"
#include "methodology/item_editors/link_items/link_form.h"
#include "methodology/structure/editor/steps_form.h"
#include "methodology/structure/library/methods_form.h"
#include "support/grid/grid_driver.h"
#include "support/office/office_samples.h"
#include "ui/containers/container_forms.h"
#include "ui/settings/vel_properties.h"

namespace quenley::test {
namespace {

class ItemFilesJourney : public ContentItems
{
};

TEST_F(ItemFilesJourney, AWorkbookItsLinesAndAnEditedFileSurviveAMethodPackage)
{
    // Set before any editing, so that the file's workbook opens in the TVelOleContainerExcel
    // window that the test waits for below.
    AppProperties().FileProperties.SpreadsheetOptions.EditMethod = emOleContainer;
    // Two lines, of which only 20 gets ticked: a package that carried every line, or none, would
    // be noticed.
    for (const char* code : {"10", "20"})
        insertRow(db, "AUDIT_ACCOUNT_ITEMS", {{"STEP_ID", methodID}, {"ITEM_SHIF", code}, {"ITEM_NAME", "Line"}},
                  "ITEM_ID");
    const QByteArray ledger = sampleLedger();
    const QString workbook = write("ledger.xlsm", ledger);
    const auto method = reread();

    auto& schedule = item<TAuditStructLeadSchedule>(*method, "B12");
    // Unloaded first, so that the window has to work from an item whose contents aren't in memory
    // yet.
    schedule.Unload();
    ASSERT_TRUE(edit<TAuditStructLeadScheduleForm>(schedule, [&](TAuditStructLeadScheduleForm& form) {
        app.ui.expectFile(workbook);
        app.ui.trigger(form, "acFileLoad");
        GridDriver lines(form, "dgFSItems");
        lines.clickCheckBox(lines.rowOf("FSITEM_CODE", "20"), "IS_SELECTED");
        app.ui.trigger(form, "acSave");
    }));

    auto& file = addItem<TAuditStructFile>(*method, "C", sitFile, "F1");
    file.LoadFromFile(workbook);
    file.SetFileName("ledger.xlsm");
    // The type is set explicitly along with the name, and is compared again after the import.
    file.SetFileType(aftSpreadsheet);
    file.Save();
    file.Unload();
    // The inner container saves, but the form around it is cancelled, so edit returns false and
    // the item must keep its stored bytes.
    ASSERT_FALSE(edit<TAuditStructFilesForm>(file, [&](TAuditStructFilesForm& form) {
        app.ui.expectDialog<TVelOleContainerExcel>([&](QWidget& container) { app.ui.trigger(container, "acSave"); });
        app.ui.trigger(form, "acFileEdit");
        app.ui.trigger(form, "acCancel");
    }));

    const QString package = folder.filePath("method.brm");
    method->ExportMethod(package);
    // The import creates a second method with its own ID. Everything compared below is read from
    // that one, so it can only have come through the package.
    const qint64 importedID = TAuditStructMethods::ImportMethodFromFile(package);
    const auto imported = TAuditStructMethods::GetMethod(importedID);
    auto& importedSchedule = item<TAuditStructLeadSchedule>(*imported, "B12");
    // The test never sets this type on the schedule; it only loads a workbook named ledger.xlsm.
    EXPECT_EQ(importedSchedule.LSType(), wptXLSM);
    EXPECT_EQ(importedSchedule.FSItemCodes(), QStringList({"20"}));
    EXPECT_EQ(importedSchedule.PackageData(), ledger);
    auto& importedFile = item<TAuditStructFile>(*imported, "F1");
    EXPECT_EQ(importedFile.PackageData(), ledger) << "the cancelled edit left the stored bytes";
    EXPECT_EQ(importedFile.FileType(), aftSpreadsheet);
}

// Adds an item of one kind through its own window, naming it on the general frame. Form can't be
// deduced from the arguments, so each call names it. The action's name is built from the kind, and
// verify() runs on each call, so that a window which fails to open is reported for its own kind.
template <class Form>
void AddThrough(TestApp& app, TAuditStructStepsForm& structure, const char* kind, const QString& name)
{
    app.ui.expectDialog<Form>([&](Form& editor) {
        app.ui.type(*editor.fraGeneral, "edName", name);
        app.ui.trigger(editor, "acSave");
    });
    app.ui.trigger(structure, "acItemNew" + QString(kind));
    app.ui.verify();
}

TEST_F(ItemFilesJourney, TheStructureEditorOffersEachKindInItsOwnWindow)
{
    auto& library = app.open<TAuditStructMethodsForm>("acAuditStructures");
    GridDriver(library, "dgMethods").select("STRUCTURE_NAME", "Financial statement audit");
    app.ui.trigger(library, "acEditMethod");
    // The action opens the structure editor as a window of its own, so it has to be found
    // afterwards; the pointer is null if none is open.
    auto* structure = TFormUtils::FindForm<TAuditStructStepsForm>();
    ASSERT_TRUE(structure);
    // New items go into the selected section, and the query below looks for them in C.
    ASSERT_TRUE(structure->Steps.select(&sectionWithCode(structure->Method(), "C")));
    AddThrough<TAuditStructFilesForm>(app, *structure, sitFile, "Representation letter");
    AddThrough<TAuditStructDocumentForm>(app, *structure, sitDocument, "Memo");
    AddThrough<TAuditStructSpreadsheetForm>(app, *structure, sitSpreadSheet, "Ageing");
    AddThrough<TAuditStructLinkForm>(app, *structure, sitLink, "Accountancy act");
    AddThrough<TAuditStructLeadScheduleForm>(app, *structure, sitLeadSchedule, "Receivables");
    // Sorted by place: the new items follow the section's existing one in the order in which they
    // were added.
    EXPECT_EQ(db.rows("select I.ITEM_NAME from AUDIT_STEP_ITEMS I join AUDIT_STEPS S on S.STEP_ID = I.STEP_ID"
                      " where S.STEP_SHIF = 'C' order by I.ITEM_NO"),
              QStringList(
                  {"Completion review", "Representation letter", "Memo", "Ageing", "Accountancy act", "Receivables"}));
    // Four counts joined into one text: 1 file, 2 documents, 1 link and 2 lead schedules give
    // "1212". RDB$DATABASE is Firebird's system table with a single row, which makes the select
    // return one line.
    EXPECT_EQ(db.rows("select (select count(*) from IT_FILE_DETAILS) || (select count(*) from IT_DOCUMENT_DETAILS)"
                      " || (select count(*) from IT_LINK_DETAILS) || (select count(*) from IT_LEADSCHEDULE_DETAILS)"
                      " from RDB$DATABASE"),
              QStringList({"1212"}))
        << "each kind's row beside the one that the sample has";
}

} // namespace
} // namespace quenley::test
