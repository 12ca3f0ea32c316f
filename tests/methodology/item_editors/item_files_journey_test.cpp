#include "content_fixture.h"

#include "methodology/item_editors/file_items/file_form.h"
#include "methodology/item_editors/file_items/file_item.h"
#include "methodology/item_editors/lead_schedule/lead_schedule_form.h"
#include "methodology/item_editors/lead_schedule/lead_schedule_item.h"
#include "support/grid/grid_driver.h"
#include "support/office/office_samples.h"
#include "ui/containers/container_forms.h"
#include "ui/settings/vel_properties.h"

namespace quenley::test {
namespace {

class ItemFilesJourney : public ContentItems
{
protected:
    template <class Form>
    bool edit(TBasicStepItem& item, const std::function<void(Form&)>& work)
    {
        app.ui.expectDialog<Form>(work);
        const bool saved = item.Edit();
        app.ui.verify();
        return saved;
    }
};

TEST_F(ItemFilesJourney, AWorkbookItsLinesAndAnEditedFileSurviveAMethodPackage)
{
    AppProperties().FileProperties.SpreadsheetOptions.EditMethod = emOleContainer;
    for (const char* code : {"10", "20"})
        insertRow(db, "AUDIT_ACCOUNT_ITEMS", {{"STEP_ID", methodID}, {"ITEM_SHIF", code}, {"ITEM_NAME", "Line"}},
                  "ITEM_ID");
    const QByteArray ledger = sampleLedger();
    const QString workbook = write("ledger.xlsm", ledger);
    const auto method = reread();

    auto& schedule = item<TAuditStructLeadSchedule>(*method, "B12");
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
    file.SetFileType(aftSpreadsheet);
    file.Save();
    file.Unload();
    ASSERT_FALSE(edit<TAuditStructFilesForm>(file, [&](TAuditStructFilesForm& form) {
        app.ui.expectDialog<TVelOleContainerExcel>([&](QWidget& container) { app.ui.trigger(container, "acSave"); });
        app.ui.trigger(form, "acFileEdit");
        app.ui.trigger(form, "acCancel");
    }));

    const QString package = folder.filePath("method.brm");
    method->ExportMethod(package);
    const qint64 importedID = TAuditStructMethods::ImportMethodFromFile(package);
    const auto imported = TAuditStructMethods::GetMethod(importedID);
    auto& importedSchedule = item<TAuditStructLeadSchedule>(*imported, "B12");
    EXPECT_EQ(importedSchedule.LSType(), wptXLSM);
    EXPECT_EQ(importedSchedule.FSItemCodes(), QStringList({"20"}));
    EXPECT_EQ(importedSchedule.PackageData(), ledger);
    auto& importedFile = item<TAuditStructFile>(*imported, "F1");
    EXPECT_EQ(importedFile.PackageData(), ledger) << "the cancelled edit left the stored bytes";
    EXPECT_EQ(importedFile.FileType(), aftSpreadsheet);
}

} // namespace
} // namespace quenley::test
