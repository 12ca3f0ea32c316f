#include "risk/register/risk_register.h"

#include "core/database/vel_dm.h"
#include "core/modules/audit_copy_options.h"
#include "core/modules/common_datasets.h"
#include "core/modules/item_pages.h"
#include "engagement/reports/audit_report_template.h"
#include "platform/system/error.h"
#include "platform/widgets/busy.h"
#include "risk/register/identified_risks_frame.h"
#include "risk/register/risk_edit_form.h"
#include "risk/register/risk_fields.h"
#include "risk/register/risk_matrix.h"
#include "risk/register/risk_register_form.h"
#include "ui/templates/base/form_utils.h"

#include <QDir>

namespace quenley {
namespace {

const Sql kRegister{"select RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_DESCRIPTION, RISK_LIKELIHOOD, RISK_IMPACT, "
                    "IS_FRAUD_RISK, AFFECT_STATEMENTS, AFFECT_MATERIALITY, IS_SIGNIFICANT "
                    "from VIEW_USER_RISK_REGISTER where AUDIT_ID = :AUDIT_ID order by RISK_NAME"};
const Sql kIdentifiedIn{"select RISK_ID, AUDIT_ID, ITEM_ID, ITEM_SHIF, ITEM_NAME from VIEW_USER_AUDIT_STEP_ITEMS_RI "
                        "where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID order by ITEM_SHIF, ITEM_NAME"};
const Sql kSFPItems{"select RISK_ID, AUDIT_ID, ACCOUNTITEM_ID, ITEM_SHIF, ITEM_NAME from VIEW_USER_RD_RISK_SFPITEMS "
                    "where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID order by ITEM_SHIF"};
const Sql kISItems{"select RISK_ID, AUDIT_ID, ACCOUNTITEM_ID, ITEM_SHIF, ITEM_NAME from VIEW_USER_RD_RISK_ISITEMS "
                   "where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID order by ITEM_SHIF"};
const Sql kAssertions{"select RISK_ID, AUDIT_ID, ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME "
                      "from VIEW_USER_RISK_ASSERTIONS where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID "
                      "order by ASSERTION_CODE, ASSERTION_NAME"};
const Sql kDelete{"execute procedure DELETE_AUDIT_RISK_REGISTER(:RISK_ID)"};

/// The page "Identified risks" of a working paper's window.
class TIdentifiedRisksPage : public IAuditDataItemPage
{
public:
    TIdentifiedRisksPage(IAuditDataItem& item, bool readOnly)
        : fraIdentifiedRisks(static_cast<TAuditDataItemIdentifiedRisks&>(item.Part<IAuditDataItemIdentifiedRisks>()))
    {
        fraIdentifiedRisks.setObjectName("fraIdentifiedRisks");
        fraIdentifiedRisks.SetReadOnly(readOnly);
    }

    QWidget& Widget() override { return fraIdentifiedRisks; }
    void Unload() override { fraIdentifiedRisks.SetIdentifiedRisks(nullptr); }

private:
    TInstance<TAuditDataFrameIdentifiedRisks> fraIdentifiedRisks;
};

std::vector<Field> LinkFields(const char* key)
{
    return {Field{"RISK_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
            Field{key, FieldType::BigInt}.hidden(), Field{"ITEM_SHIF", TAuditDataRiskRegisterDM::tr("Code")},
            Field{"ITEM_NAME", TAuditDataRiskRegisterDM::tr("Name")}};
}

} // namespace

TAuditDataRiskRegisterDM::TAuditDataRiskRegisterDM(IAuditDataMethod& engagement)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      qryRiskRegister(ReadTransaction),
      qryIdentifiedIn(ReadTransaction),
      qrySFPItems(ReadTransaction),
      qryISItems(ReadTransaction),
      qryAssertions(ReadTransaction),
      FMethod(engagement)
{
    IAuditDataRisks& risks = engagement.Part<IAuditDataRisks>();
    qryRiskRegister.define(
        {.select = kRegister, .key = {"RISK_ID"}},
        {Field{"RISK_ID", tr("Risk ID"), FieldType::BigInt}, Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
         Field{"RISK_CODE", tr("Code")}, Field{"RISK_NAME", tr("Risk")},
         Field{"RISK_DESCRIPTION", tr("Description"), FieldType::String, 4096},
         TRiskFields::Likelihood("RISK_LIKELIHOOD", tr("Likelihood")), TRiskFields::Impact("RISK_IMPACT", tr("Impact")),
         Field{"IS_FRAUD_RISK", tr("Fraud risk"), FieldType::Integer}.boolean(),
         Field{"AFFECT_STATEMENTS", tr("Affect statements"), FieldType::Integer}.boolean(),
         Field{"AFFECT_MATERIALITY", tr("Affect materiality"), FieldType::Integer}.boolean(),
         Field{"IS_SIGNIFICANT", tr("Significant"), FieldType::Integer}.boolean(),
         TRiskFields::Score("RISK_SCORE", tr("Score"), "RISK_LIKELIHOOD", "RISK_IMPACT"),
         TRiskFields::Level("RISK_SCORE_LEVEL", tr("Risk level"), "RISK_LIKELIHOOD", "RISK_IMPACT", risks)});
    qryRiskRegister.setReadOnly(true);
    qryIdentifiedIn.define({.select = kIdentifiedIn}, LinkFields("ITEM_ID"));
    qrySFPItems.define({.select = kSFPItems}, LinkFields("ACCOUNTITEM_ID"));
    qryISItems.define({.select = kISItems}, LinkFields("ACCOUNTITEM_ID"));
    qryAssertions.define({.select = kAssertions},
                         {Field{"RISK_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
                          Field{"ASSERTION_ID", FieldType::BigInt}.hidden(), Field{"ASSERTION_CODE", tr("Code")},
                          Field{"ASSERTION_NAME", tr("Name")}});
    for (DataSet* detail : {&qryIdentifiedIn, &qrySFPItems, &qryISItems, &qryAssertions}) {
        detail->setReadOnly(true);
        detail->setMaster(&qryRiskRegister, "RISK_ID;AUDIT_ID");
    }
}

void TAuditDataRiskRegisterDM::OpenDatasets()
{
    if (qryRiskRegister.isOpen())
        return;
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    qryRiskRegister.open({{"AUDIT_ID", FMethod.AuditID()}});
    for (DataSet* detail : {&qryIdentifiedIn, &qrySFPItems, &qryISItems, &qryAssertions})
        detail->open();
}

void TAuditDataRiskRegisterDM::CloseDatasets()
{
    for (DataSet* table : {&qryAssertions, &qryISItems, &qrySFPItems, &qryIdentifiedIn, &qryRiskRegister})
        table->close();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

void TAuditDataRiskRegisterDM::Refresh()
{
    const Value current = qryRiskRegister.isOpen() ? qryRiskRegister["RISK_ID"] : Value();
    CloseDatasets();
    OpenDatasets();
    if (!current.isNull())
        qryRiskRegister.locate("RISK_ID", current);
}

TAuditDataRiskRegister::~TAuditDataRiskRegister()
{
    // The window refers to the engagement, which goes next.
    delete FEditForm.data();
}

void TAuditDataRiskRegister::Edit()
{
    if (!FEditForm)
        FEditForm = &TFormUtils::CreateForm<TAuditDataRiskRegisterForm>(*this);
    static_cast<TTemplateWindow*>(FEditForm.data())->ShowIt();
}

void TAuditDataRiskRegister::Unload()
{
    FDM.reset();
    delete FEditForm.data();
}

Value TAuditDataRiskRegister::NewRisk()
{
    FMethod.CheckEditCompleted();
    TInstance<TAuditDataRiskEditForm> form(FMethod, -1, false);
    if (form.ShowModal() != mrOk)
        return {};
    return form.RiskID();
}

Value TAuditDataRiskRegister::NewRiskInItem(qint64 itemID)
{
    FMethod.CheckEditCompleted();
    TInstance<TAuditDataRiskEditForm> form(FMethod, -1, false, itemID);
    if (form.ShowModal() != mrOk)
        return {};
    return form.RiskID();
}

bool TAuditDataRiskRegister::EditRisk(qint64 riskID)
{
    FMethod.CheckEditCompleted();
    return TInstance<TAuditDataRiskEditForm>(FMethod, riskID, false).ShowModal() == mrOk;
}

void TAuditDataRiskRegister::RiskDetails(qint64 riskID)
{
    TInstance<TAuditDataRiskEditForm>(FMethod, riskID, true).ShowModal();
}

void TAuditDataRiskRegister::DeleteRisks(const std::vector<qint64>& riskIDs)
{
    FMethod.CheckEditCompleted();
    const WaitCursor wait;
    Transaction write(VelDM->cnVel);
    SaveScope save(write);
    for (qint64 id : riskIDs)
        write.execute(kDelete, {{"RISK_ID", id}});
}

std::unique_ptr<TAuditDataReportTemplate> TAuditDataRiskRegister::GetReportTemplate(TAuditDataRiskRegisterDM& dm)
{
    dm.OpenDatasets();
    auto report = std::make_unique<TAuditDataReportTemplate>("Audit", "RiskRegister");
    FMethod.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    report->DatasetList.AddDataSet(dm.qryRiskRegister, tr("Risk register"), "RiskRegister");
    report->DatasetList.AddDataSet(dm.qryIdentifiedIn, tr("Identified in"), "IdentifiedIn");
    report->DatasetList.AddDataSet(dm.qrySFPItems, tr("SFP Items"), "SFPItems");
    report->DatasetList.AddDataSet(dm.qryISItems, tr("IS Items"), "ISItems");
    report->DatasetList.AddDataSet(dm.qryAssertions, tr("Assertions"), "Assertions");
    return report;
}

// The engagement file's viewer links the page under this one name.
void TAuditDataRiskRegister::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    if (!FDM)
        FDM = std::make_unique<TAuditDataRiskRegisterDM>(FMethod);
    const QString folder = settings.DestFolder() + "items/audit/";
    QDir().mkpath(folder);
    if (GetReportTemplate(*FDM)->SaveDefaultReport(folder + "RiskRegister.pdf"))
        settings.AddFile("Audit", "Audit", tr("Risk register"), tr("Risks"), "audit/RiskRegister.pdf", "pdf", {});
    FDM.reset();
}

void RegisterRiskRegister()
{
    RegisterRiskMatrix();
    RegisterEngagementPart<IAuditDataRiskRegister, TAuditDataRiskRegister>();
    TAuditCopyOptions::RegisterOption("RARR", "TAuditCopyOptions",
                                      QT_TRANSLATE_NOOP("TAuditCopyOptions", "Risks: Risk register"));
    RegisterItemPart<IAuditDataItemIdentifiedRisks, TAuditDataItemIdentifiedRisks>();
    TAuditDataItemPages::Register({.Order = 50,
                                   .Caption = QT_TRANSLATE_NOOP("TTemplateItemEditForm", "Identified risks"),
                                   .Name = "fraIdentifiedRisks",
                                   .HideBit = 16,
                                   .AuditEngagementsOnly = true,
                                   .Create = [](IAuditDataItem& item, bool readOnly) {
                                       return std::make_unique<TIdentifiedRisksPage>(item, readOnly);
                                   }});
    ScriptObjects().RegisterObject(
        "Document.IdentifiedRisks",
        {.Proc = [](IScriptObject* invoker, const QVariant&) -> TScriptObjectPtr {
             auto* item = dynamic_cast<IAuditDataItem*>(invoker);
             if (!item)
                 return nullptr;
             return Borrowed(&static_cast<TAuditDataItemIdentifiedRisks&>(item->Part<IAuditDataItemIdentifiedRisks>()));
         },
         .TemplateType = "Audit.IdentifiedRisks",
         .Caption = QCoreApplication::translate("TAuditDataItemIdentifiedRisks", "Identified risks"),
         .Group = "Document"});
}

} // namespace quenley
