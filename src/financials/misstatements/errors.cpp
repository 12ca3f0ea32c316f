/*
 * Offers one working paper's misstatements as plain structures, a window, a page, a report
 * template, an XML element and a script object. Whatever reads the tables goes through DM(), which
 * makes the data module on first use and opens its tables again after Save or Unload has closed
 * them. The windows for a single adjustment bypass the module and get the trial balance settings
 * and the keys directly. RegisterMisstatements ties TAuditDataErrors to IAuditDataErrors, and the
 * static casts in this code rest on that registration.
 */
#include "financials/misstatements/errors.h"

#include "core/modules/audit_copy_options.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement.h"
#include "core/modules/engagement_archive.h"
#include "core/modules/item_pages.h"
#include "engagement/reports/audit_report_template.h"
#include "financials/misstatements/errors_form.h"
#include "financials/misstatements/errors_frame.h"
#include "financials/trial_balance/adjustment_edit_form.h"
#include "financials/trial_balance/trial_balance_settings.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

/// The page "Adjustments" of a working paper's window.
class TErrorsPage : public IAuditDataItemPage
{
public:
    TErrorsPage(IAuditDataItem& item, bool readOnly)
        : fraAdjustments(static_cast<TAuditDataErrors&>(item.Part<IAuditDataErrors>()))
    {
        // The same name is registered as the page's .Name below; keep the two alike.
        fraAdjustments.setObjectName("fraAdjustments");
        fraAdjustments.SetReadOnly(readOnly);
    }

    QWidget& Widget() override { return fraAdjustments; }
    void Save() override { fraAdjustments.Save(); }
    // Detaches the frame, so that an unloaded page no longer points at the paper's errors.
    void Unload() override { fraAdjustments.SetErrors(nullptr); }

private:
    TInstance<TAuditDataFrameErrors> fraAdjustments;
};

} // namespace

TAuditDataErrorsDM& TAuditDataErrors::DM()
{
    // A new module opens its tables in its constructor, so only one that already existed may need
    // reopening. The object itself is kept, and references to it stay valid across a close.
    if (!FDM)
        FDM = std::make_unique<TAuditDataErrorsDM>(FItem);
    else if (!FDM->IsOpen())
        FDM->OpenDatasets();
    return *FDM;
}

std::vector<TAuditDataAdjustment> TAuditDataErrors::Adjustments()
{
    TAuditDataErrorsDM& dm = DM();
    std::vector<TAuditDataAdjustment> list;
    // The loop moves the cursor of a table that windows may be showing, so the current row is
    // noted here and restored at the end.
    const RowId current = dm.mtAdjustments.currentId();
    for (const Row& row : dm.mtAdjustments.rows()) {
        TAuditDataAdjustment adjustment{.AdjustmentType = row["ADJUSTMENT_TYPE"].toInt(),
                                        .Fixed = row["ADJUSTMENT_FIXED"].toBool(),
                                        .DateFixed = row["ADJUSTMENT_FIXED_DATE"].toDateTime().date(),
                                        .FixedBy = row["ADJUSTMENT_FIXED_BY_NAME"].toString(),
                                        .Note = row["ADJUSTMENT_NOTE"].toString(),
                                        .FinancialResult = row["ADJUSTMENT_FIN_RESULT"].toDecimal(),
                                        .TaxResult = row["ADJUSTMENT_TAX_RESULT"].toDecimal(),
                                        .Extrapolated = row["EXTRAPOLATED_VALUES"].toBool()};
        // mtAdjustmentEntries is the detail of mtAdjustments: without this move each adjustment
        // would get the entries of whichever row was current.
        dm.mtAdjustments.moveTo(row.id());
        // A null amount becomes a default Decimal, so callers need not tell an empty side of an
        // entry from a zero one.
        const auto amount = [](const Row& entry, const char* field) {
            return entry[field].isNull() ? Decimal() : entry[field].toDecimal();
        };
        for (const Row& entry : dm.mtAdjustmentEntries.rows())
            adjustment.Entries.push_back({entry["ACCOUNT_SHIF"].toString(), amount(entry, "ENTRY_OB_DR"),
                                          amount(entry, "ENTRY_OB_CR"), amount(entry, "ENTRY_TO_DR"),
                                          amount(entry, "ENTRY_TO_CR"), amount(entry, "ENTRY_CB_DR"),
                                          amount(entry, "ENTRY_CB_CR")});
        list.push_back(std::move(adjustment));
    }
    dm.mtAdjustments.moveTo(current);
    return list;
}

void TAuditDataErrors::Edit()
{
    // Called for its effect: the tables are open before the window is constructed.
    DM();
    TInstance<TAuditDataErrorsForm>(*this).ShowModal();
}

void TAuditDataErrors::AdjustmentDetails(qint64 adjustmentID)
{
    TAdjustingEntriesForm::Details(ReadTrialBalanceSettings(FItem.Method()), FItem.ID(), adjustmentID);
}

bool TAuditDataErrors::EditAdjustment(qint64 adjustmentID)
{
    return TAdjustingEntriesForm::Edit(ReadTrialBalanceSettings(FItem.Method()), FItem.ID(), adjustmentID);
}

void TAuditDataErrors::PostAdjustment(qint64 adjustmentID)
{
    TAdjustingEntriesForm::Adjust(ReadTrialBalanceSettings(FItem.Method()), adjustmentID);
}

void TAuditDataErrors::Save()
{
    // Checked before the tables close, because closing posts a pending edit; a completed
    // engagement must refuse first. With no module made there is nothing to post.
    FItem.Method().CheckEditCompleted();
    if (FDM)
        FDM->CloseDatasets();
}

std::unique_ptr<TReportTemplate> TAuditDataErrors::GetReportTemplate()
{
    // Noted before DM() makes the module: a new one has just read its tables and need not read
    // them twice.
    const bool existed = bool(FDM);
    TAuditDataErrorsDM& dm = DM();
    if (existed) {
        // The report shows what is stored now, other users' work included.
        dm.CloseDatasets();
        // Closing has posted any pending edit and ended the read transaction, so this reads under
        // a new one.
        dm.OpenDatasets();
    }
    auto report = std::make_unique<TAuditDataReportTemplate>("Audit", dm.OneColumn() ? "Errors_1C" : "Errors");
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FItem.Method().Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    dm.AddDatasetsToReport(report->DatasetList);
    return report;
}

void TAuditDataErrors::WriteXML(const xml::Element& parent)
{
    // The "Errors" element is appended even when the paper has no misstatements; it then stays
    // empty.
    DM().WriteXML(parent.appendChild("Errors"));
}

void RegisterMisstatements()
{
    RegisterItemPart<IAuditDataErrors, TAuditDataErrors>();
    RegisterErrorsArchiveReadings();
    TAuditCopyOptions::RegisterOption("ERRORS", "TAuditDataErrors",
                                      QT_TRANSLATE_NOOP("TAuditDataErrors", "Adjustments"));
    RegisterItemOutputWriter(TItemOutputPart::Errors, {.WriteXML = [](IAuditDataItem& item, const xml::Element& node) {
                                 static_cast<TAuditDataErrors&>(item.Part<IAuditDataErrors>()).WriteXML(node);
                             }});
    TAuditDataItemPages::Register(
        {.Order = 40,
         .Caption = QT_TRANSLATE_NOOP("TTemplateItemEditForm", "Adjustments"),
         .Name = "fraAdjustments",
         .HideBit = 4,
         .AuditEngagementsOnly = true,
         .Create = [](IAuditDataItem& item, bool readOnly) { return std::make_unique<TErrorsPage>(item, readOnly); }});
    ScriptObjects().RegisterObject(
        "Document.Errors", {.Proc = [](IScriptObject* invoker, const QVariant&) -> TScriptObjectPtr {
                                // A script object that is not a working paper gives null here, and
                                // the script gets no errors object.
                                auto* item = dynamic_cast<IAuditDataItem*>(invoker);
                                if (!item)
                                    return nullptr;
                                // The paper keeps ownership; the script only borrows the object.
                                return Borrowed(&static_cast<TAuditDataErrors&>(item->Part<IAuditDataErrors>()));
                            },
                            .TemplateType = "Audit.Errors",
                            .Caption = QCoreApplication::translate("TAuditDataErrors", "Errors"),
                            .Group = "Document"});
}

} // namespace quenley
