/*
 * Keeps one working paper's findings and ties them to the rest of the program. The part opens its
 * data module on first use, closes it on unload and shares it between report and file output. A
 * deletion goes straight to the database and not through that list, so the list has to be read
 * again before it shows the change. RegisterFindings has to run before a paper is asked for its
 * findings, since it binds the part to its interface.
 */
#include "engagement/findings/findings.h"

#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/audit_copy_options.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement.h"
#include "core/modules/item_pages.h"
#include "engagement/findings/finding_edit_form.h"
#include "engagement/findings/findings_frame.h"
#include "engagement/model/access_rules.h"
#include "engagement/reports/audit_report_template.h"
#include "ui/templates/base/form_utils.h"

#include <QDir>

namespace quenley {
namespace {

const Sql kDeleteFinding{"execute procedure DELETE_AD_DOC_ASCERTAINMENT(:ASCERTAINMENT_ID, :AUDIT_ID)"};

TAuditDataAscertainments& FindingsOf(IAuditDataItem& item)
{
    // The static cast holds because RegisterFindings registers this very class for the interface;
    // binding another class there would break each caller of this function.
    return static_cast<TAuditDataAscertainments&>(item.Part<IAuditDataAscertainments>());
}

/// The page "Findings and recommendations" of a working paper's window.
class TFindingsPage : public IAuditDataItemPage
{
public:
    TFindingsPage(IAuditDataItem& item, bool readOnly) : fraAscertainments(FindingsOf(item))
    {
        fraAscertainments.setObjectName("fraAscertainments");
        fraAscertainments.SetReadOnly(readOnly);
    }

    QWidget& Widget() override { return fraAscertainments; }
    void Unload() override { fraAscertainments.SetAscertainments(nullptr); }

private:
    TInstance<TAuditDataFrameAscertainments> fraAscertainments;
};

} // namespace

TAuditDataAscertainments::~TAuditDataAscertainments() = default;

TAuditDataAscertainmentsDM& TAuditDataAscertainments::DM()
{
    // The module is made once and never replaced, so a reference to it stays valid while the part
    // lives; Unload only closes its tables, and the second check opens them again.
    if (!FDM)
        FDM = std::make_unique<TAuditDataAscertainmentsDM>(FItem);
    if (!FDM->IsOpen())
        FDM->OpenDataSets();
    return *FDM;
}

void TAuditDataAscertainments::Load()
{
    // Closing also ends the read transaction, so DM() finds the tables closed and reads them in a
    // new one.
    if (FDM)
        FDM->CloseDataSets();
    DM();
}

void TAuditDataAscertainments::Unload()
{
    if (FDM)
        FDM->CloseDataSets();
}

void TAuditDataAscertainments::Show()
{
    Load();
    TInstance<TAuditDataAscertainmentsForm>(*this).ShowModal();
}

Value TAuditDataAscertainments::New()
{
    TInstance<TAuditDataAscertainmentsEditForm> window(FItem, -1, false);
    // The window gets -1 in place of a finding's ID; a cancelled window, or a last ID below 1,
    // gives a null value.
    if (window.ShowModal() != mrOk || window.LastID() < 1)
        return {};
    return window.LastID();
}

bool TAuditDataAscertainments::Edit(qint64 findingID)
{
    return TInstance<TAuditDataAscertainmentsEditForm>(FItem, findingID, false).ShowModal() == mrOk;
}

void TAuditDataAscertainments::Details(qint64 findingID)
{
    TInstance<TAuditDataAscertainmentsEditForm>(FItem, findingID, true).ShowModal();
}

void TAuditDataAscertainments::Delete(const std::vector<qint64>& findingIDs)
{
    if (FItem.ReadOnly() || FItem.AccessPermissions() < aalFull)
        return;
    // One transaction per finding: with 5, 6 and 7 chosen and 6 refused, 5 is already committed
    // and 7 is not tried. The open list keeps its rows until Load.
    for (const qint64 id : findingIDs) {
        Transaction write(VelDM->cnVel);
        write.start();
        write.execute(kDeleteFinding, {{"ASCERTAINMENT_ID", id}, {"AUDIT_ID", FItem.Method().AuditID()}});
        write.commit();
    }
}

void TAuditDataAscertainments::WriteXML(const xml::Element& info)
{
    DM().WriteXML(info);
}

void TAuditDataAscertainments::SaveArchiveFile(IAuditDataArchiveSettings& settings)
{
    if (DM().fbdsAscertainments.isEmpty())
        return;
    // Paper 12 gives "findings/12.pdf", written below "items/" in the destination folder and
    // entered as "D-12"; the entry's path leaves out "items/".
    const QString name = "findings/" + QString::number(FItem.ID()) + ".pdf";
    QDir().mkpath(settings.DestFolder() + "items/findings");
    if (GetReportTemplate()->SaveDefaultReport(settings.DestFolder() + "items/" + name))
        settings.AddFile("D-" + QString::number(FItem.ID()), FItem.Shif(), FItem.Name(), tr("Findings"), name, "pdf",
                         {});
}

std::unique_ptr<TReportTemplate> TAuditDataAscertainments::GetReportTemplate()
{
    // The report shows what is stored now, other users' work included; the list read again stays on the finding that
    // the user chose, whose files are the report's attachments.
    const DataSet* shown = FDM ? &FDM->fbdsAscertainments : nullptr;
    // Taken before Load, which closes the list and loses its position; a list that was never
    // opened gives null, and then no row is looked for.
    const Value current = shown && shown->isOpen() && !shown->isEmpty() ? (*shown)["ASCERTAINMENT_ID"] : Value();
    Load();
    auto report = std::make_unique<TAuditDataReportTemplate>("Audit", "Ascertainments");
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FItem.Method().Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    FDM->AddDatasetsToReport(report->DatasetList);
    // Comes after AddDatasetsToReport, which has fetched all rows, so a finding beyond the first
    // 100 is found too. The move also brings its details and attachments into the report.
    if (!current.isNull())
        FDM->fbdsAscertainments.locate("ASCERTAINMENT_ID", current);
    return report;
}

void RegisterFindings()
{
    RegisterItemPart<IAuditDataAscertainments, TAuditDataAscertainments>();
    RegisterFindingsArchiveReadings();
    TAuditCopyOptions::RegisterOption(
        "DOCASC", "TAuditDataAscertainments",
        QT_TRANSLATE_NOOP("TAuditDataAscertainments", "Documents: Findings and recommendations"));
    RegisterItemOutputWriter(
        TItemOutputPart::Findings,
        {.WriteXML = [](IAuditDataItem& item, const xml::Element& info) { FindingsOf(item).WriteXML(info); },
         .SaveArchiveFile = [](IAuditDataItem& item,
                               IAuditDataArchiveSettings& settings) { FindingsOf(item).SaveArchiveFile(settings); }});
    TAuditDataItemPages::Register({.Order = 45,
                                   .Caption = QT_TRANSLATE_NOOP("TTemplateItemEditForm", "Findings"),
                                   .Name = "fraAscertainments",
                                   .HideBit = 8,
                                   .AuditEngagementsOnly = true,
                                   .Create = [](IAuditDataItem& item, bool readOnly) {
                                       return std::make_unique<TFindingsPage>(item, readOnly);
                                   }});
    ScriptObjects().RegisterObject(
        "Document.Findings",
        {.Proc = [](IScriptObject* invoker, const QVariant&) -> TScriptObjectPtr {
             // An invoker that is null or is no working paper gives null, so the script object
             // exists only below a paper.
             auto* item = dynamic_cast<IAuditDataItem*>(invoker);
             if (!item)
                 return nullptr;
             return Borrowed(&FindingsOf(*item));
         },
         .TemplateType = "Audit.Ascertainments",
         .Caption = QCoreApplication::translate("TAuditDataAscertainments", "Findings and recommendations"),
         .Group = "Document"});
    // The text is translated here and now, so the translations must be loaded before
    // RegisterFindings runs.
    FIBExceptionsList().RegisterException(
        "FindingDeadlineBeforeIdentified",
        QCoreApplication::translate("TAuditDataAscertainments",
                                    "The deadline date cannot be before the day the finding was identified."));
}

} // namespace quenley
