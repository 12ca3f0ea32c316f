/*
 * Loads an engagement's risks, or those of one section, into a register with detail lists that
 * follow the current risk, and serves that data to windows, reports, the archive and raw files.
 * The data module opens the register inside one read transaction and opens a detail only once it
 * has been asked for, so the first display costs little. The register object works on top of it:
 * it holds a window and a data module for prints, sends changes through the modal edit form, and
 * deletes through a procedure. A change made there shows in an open data module only after
 * Refresh. The last function ties these classes to the interfaces, pages and script names by which
 * the rest of the program finds them, and has to run before any of those lookups.
 */
#include "risk/register/risk_register.h"

#include "core/database/raw_sections.h"
#include "core/database/vel_dm.h"
#include "core/modules/audit_copy_options.h"
#include "core/modules/common_datasets.h"
#include "core/modules/item_pages.h"
#include "core/types/captions.h"
#include "engagement/model/section_script_objects.h"
#include "engagement/reports/audit_report_template.h"
#include "methodology/model/item_kinds.h"
#include "platform/widgets/busy.h"
#include "risk/register/identified_risks.h"
#include "risk/register/identified_risks_frame.h"
#include "risk/register/risk_edit_form.h"
#include "risk/register/risk_fields.h"
#include "risk/register/risk_matrix.h"
#include "risk/register/risk_register_form.h"
#include "ui/templates/base/form_utils.h"

#include <QDir>

namespace quenley {
namespace {

/// The whole register sorts its keys alone and then reads each risk's row in that order: a sort of the rows would carry
/// every description at its full declared length. The outer join walks the sorted keys one by one; a risk deleted in
/// between is left out.
const Sql kRegister{
    "select R.RISK_ID, R.AUDIT_ID, R.RISK_CODE, R.RISK_NAME, R.RISK_DESCRIPTION, R.RISK_LIKELIHOOD, R.RISK_IMPACT, "
    "R.IS_FRAUD_RISK, R.AFFECT_STATEMENTS, R.AFFECT_MATERIALITY, R.IS_SIGNIFICANT from &source",
    {{{"source",
       "(select RISK_ID from VIEW_USER_RISK_REGISTER where AUDIT_ID = :AUDIT_ID order by RISK_NAME, RISK_ID) K "
       "left join VIEW_USER_RISK_REGISTER R on R.RISK_ID = K.RISK_ID where R.RISK_ID is not null"}},
     {{"source", "GET_USER_STEP_RISK_REGISTER(:STEP_ID, :AUDIT_ID) R order by R.RISK_NAME"}}}};
// RISK_ID and AUDIT_ID are filled from the register's current row, because the constructor makes
// the register the master on those two fields. Renaming a parameter here means renaming the link
// there too.
const Sql kIdentifiedIn{"select RISK_ID, AUDIT_ID, ITEM_ID, ITEM_SHIF, ITEM_NAME, ITEM_DESC, ITEM_TYPE, "
                        "DOCUMENT_NUMBER, ACT_IS_ACTIVE "
                        "from VIEW_USER_AUDIT_STEP_ITEMS_RI where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID "
                        "and ITEM_ACTIVE = 1 order by ITEM_SHIF, ITEM_NAME"};
const Sql kControlActions{"select RISK_ID, AUDIT_ID, ACTION_ID, ACTION_NAME, ACTION_DESCRIPTION, "
                          "ACTION_CONTROL_COMPONENT, ACTION_TYPE, AFFECT_STATEMENTS from VIEW_USER_RISK_CA_ASSESSMENTS "
                          "where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID order by ACTION_NAME"};
const Sql kDelete{"execute procedure DELETE_AUDIT_RISK_REGISTER(:RISK_ID)"};

// One list serves both the select and the insert, so the columns written out and those put back
// can't drift apart. The parameters in kApplyRisk are typed out separately and must keep this
// order and number, or values land in the wrong columns.
#define RISK_COLUMNS                                                                                                   \
    "RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_DESCRIPTION, RISK_LIKELIHOOD, RISK_IMPACT, RISK_LIKELIHOOD_CAI, "   \
    "RISK_IMPACT_CAI, RESIDUAL_RISK_LIKELIHOOD, RESIDUAL_RISK_IMPACT, IS_SIGNIFICANT, IS_FRAUD_RISK, "                 \
    "AFFECT_STATEMENTS, AFFECT_MATERIALITY, RISK_CATEGORY, RISK_TYPE"
const Sql kRawRisks{"select " RISK_COLUMNS
                    " from VIEW_USER_RISK_REGISTER_S where AUDIT_ID = :AUDIT_ID order by RISK_ID"};
const Sql kApplyRisk{"insert into VIEW_USER_RISK_REGISTER_S (" RISK_COLUMNS
                     ") values (:RISK_ID, :AUDIT_ID, :RISK_CODE, "
                     ":RISK_NAME, :RISK_DESCRIPTION, :RISK_LIKELIHOOD, :RISK_IMPACT, :RISK_LIKELIHOOD_CAI, "
                     ":RISK_IMPACT_CAI, :RESIDUAL_RISK_LIKELIHOOD, :RESIDUAL_RISK_IMPACT, :IS_SIGNIFICANT, "
                     ":IS_FRAUD_RISK, :AFFECT_STATEMENTS, :AFFECT_MATERIALITY, :RISK_CATEGORY, :RISK_TYPE)"};
// Works by joining adjacent string literals, so both arguments must be literals, not variables.
// RAW_LINK("VIEW_USER_AD_RISK_SP_S", "ITEM_ID") becomes "select RISK_ID, AUDIT_ID, ITEM_ID from
// VIEW_USER_AD_RISK_SP_S where AUDIT_ID = :AUDIT_ID order by RISK_ID, ITEM_ID".
#define RAW_LINK(VIEW, KEY)                                                                                            \
    "select RISK_ID, AUDIT_ID, " KEY " from " VIEW " where AUDIT_ID = :AUDIT_ID order by RISK_ID, " KEY
// KEY is used twice, as the column and as the parameter after the colon, so the parameter bears
// the same name as the column that RAW_LINK selects.
#define APPLY_LINK(VIEW, KEY) "insert into " VIEW " (RISK_ID, AUDIT_ID, " KEY ") values (:RISK_ID, :AUDIT_ID, :" KEY ")"
const Sql kRawAsserts{RAW_LINK("VIEW_USER_AD_RISK_ASSERTS_S", "ASSERTION_ID")};
const Sql kApplyAssert{APPLY_LINK("VIEW_USER_AD_RISK_ASSERTS_S", "ASSERTION_ID")};
const Sql kRawISItems{RAW_LINK("VIEW_USER_AD_RISK_ISITEMS_S", "ACCOUNTISITEM_ID")};
const Sql kApplyISItem{APPLY_LINK("VIEW_USER_AD_RISK_ISITEMS_S", "ACCOUNTISITEM_ID")};
const Sql kRawSFPItems{RAW_LINK("VIEW_USER_AD_RISK_SFPITEMS_S", "ACCOUNTITEM_ID")};
const Sql kApplySFPItem{APPLY_LINK("VIEW_USER_AD_RISK_SFPITEMS_S", "ACCOUNTITEM_ID")};
const Sql kRawProcedures{RAW_LINK("VIEW_USER_AD_RISK_SP_S", "ITEM_ID")};
const Sql kApplyProcedure{APPLY_LINK("VIEW_USER_AD_RISK_SP_S", "ITEM_ID")};
const Sql kRawIdentified{RAW_LINK("VIEW_USER_AD_DOCT_RISK_IDENT_S", "ITEM_ID")};
const Sql kApplyIdentified{APPLY_LINK("VIEW_USER_AD_DOCT_RISK_IDENT_S", "ITEM_ID")};

// The risks before what hangs on them.
const TRawSection kRawSections[] = {{"", kRawRisks, kApplyRisk},
                                    {"-asserts", kRawAsserts, kApplyAssert},
                                    {"-isitems", kRawISItems, kApplyISItem},
                                    {"-sfpitems", kRawSFPItems, kApplySFPItem},
                                    {"-sprocs", kRawProcedures, kApplyProcedure},
                                    {"-wp", kRawIdentified, kApplyIdentified}};

/// The page "Identified risks" of a working paper's window.
class TIdentifiedRisksPage : public IAuditDataItemPage
{
public:
    // The cast down to the concrete class holds because RegisterRiskRegister registers exactly
    // that class for the interface. Registering another implementation would make it undefined
    // behaviour.
    TIdentifiedRisksPage(IAuditDataItem& item, bool readOnly)
        : fraIdentifiedRisks(static_cast<TAuditDataItemIdentifiedRisks&>(item.Part<IAuditDataItemIdentifiedRisks>()))
    {
        // The same name is given as the page's Name where the page is registered; keep the two
        // equal.
        fraIdentifiedRisks.setObjectName("fraIdentifiedRisks");
        fraIdentifiedRisks.SetReadOnly(readOnly);
    }

    QWidget& Widget() override { return fraIdentifiedRisks; }
    // Detaches the frame from the paper's risks but keeps the widget, which lives as long as the
    // page.
    void Unload() override { fraIdentifiedRisks.SetIdentifiedRisks(nullptr); }

private:
    TInstance<TAuditDataFrameIdentifiedRisks> fraIdentifiedRisks;
};

// The five fields that the link lists have in common. Only the key differs, and the three
// identifiers stay hidden because they serve linking and not reading.
std::vector<Field> LinkFields(const char* key)
{
    return {Field{"RISK_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
            Field{key, FieldType::BigInt}.hidden(), Field{"ITEM_SHIF", TAuditDataRiskRegisterDM::tr("Code")},
            Field{"ITEM_NAME", TAuditDataRiskRegisterDM::tr("Name")}};
}

} // namespace

// A stepID of 0 stands for the whole engagement, any other value for that section. The six queries
// share ReadTransaction, so it has to be active before the first of them opens and may end only
// after the last has closed.
TAuditDataRiskRegisterDM::TAuditDataRiskRegisterDM(IAuditDataMethod& engagement, qint64 stepID)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      qryRiskRegister(ReadTransaction),
      qryIdentifiedIn(ReadTransaction),
      qrySFPItems(ReadTransaction),
      qryISItems(ReadTransaction),
      qryAssertions(ReadTransaction),
      qryControlActions(ReadTransaction),
      FMethod(engagement),
      FStepID(stepID)
{
    IAuditDataRisks& risks = engagement.Part<IAuditDataRisks>();
    // The flag picks the source: with stepID 0 it is false and takes the first variant, which
    // needs AUDIT_ID alone; with stepID 42 it is true and takes the procedure, which needs STEP_ID
    // as well. RISK_SCORE and RISK_SCORE_LEVEL are not in the select; they are derived from the
    // likelihood and impact fields named beside them.
    qryRiskRegister.define(
        {.select = kRegister.variant(stepID != 0), .key = {"RISK_ID"}},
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
    std::vector<Field> identifiedIn = LinkFields("ITEM_ID");
    identifiedIn.push_back(Field{"ITEM_DESC", tr("Description"), FieldType::String, 4096}.hidden());
    identifiedIn.push_back(Field{"ITEM_TYPE", tr("Type")}.choices(StepItemKindChoices()));
    identifiedIn.push_back(Field{"DOCUMENT_NUMBER", tr("Number")}.hidden());
    identifiedIn.push_back(Field{"ACT_IS_ACTIVE", FieldType::Integer}.hidden());
    qryIdentifiedIn.define({.select = kIdentifiedIn}, std::move(identifiedIn));
    qryControlActions.define(
        {.select = kControlActions},
        {Field{"RISK_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
         Field{"ACTION_ID", FieldType::BigInt}.hidden(), Field{"ACTION_NAME", tr("Control activity")},
         Field{"ACTION_DESCRIPTION", tr("Description"), FieldType::String, 4096},
         Field{"ACTION_CONTROL_COMPONENT", tr("Control component"), FieldType::Integer}.choicesFrom(
             TCaptions::Of(TControlComponent{}).Captions),
         Field{"ACTION_TYPE", tr("Control type"), FieldType::Integer}.choicesFrom(
             TCaptions::Of(TControlType{}).Captions),
         Field{"AFFECT_STATEMENTS", tr("Affect statements"), FieldType::Integer}.boolean()});
    // The register itself is the context object, so the connection ends with it and the lambda
    // can't run on a data module whose register is gone.
    QObject::connect(&qryRiskRegister, &DataSet::currentChanged, &qryRiskRegister, [this] { FollowCurrentRisk(); });
    qrySFPItems.define({.select = kRiskSFPItems}, TRiskFields::StatementLines());
    qryISItems.define({.select = kRiskISItems}, TRiskFields::StatementLines());
    qryAssertions.define({.select = kRiskAssertions}, TRiskFields::Assertions());
    // The same five datasets appear in Details() and in CloseDatasets(). A new detail has to go
    // into all three, or it will not follow the risk, not open when wanted, or stay open past the
    // transaction.
    for (DataSet* detail : {&qryIdentifiedIn, &qrySFPItems, &qryISItems, &qryAssertions, &qryControlActions}) {
        detail->setReadOnly(true);
        detail->setMaster(&qryRiskRegister, "RISK_ID;AUDIT_ID");
    }
}

// The variant without a section, whatever section this data module was made for, so its text takes
// only AUDIT_ID.
SqlText TAuditDataRiskRegisterDM::WholeRegister()
{
    return kRegister.variant(false);
}

std::vector<DataSet*> TAuditDataRiskRegisterDM::Details()
{
    return {&qryIdentifiedIn, &qrySFPItems, &qryISItems, &qryAssertions, &qryControlActions};
}

// Does nothing when the register is already open, so callers may call it freely before using the
// data; fresh rows need Refresh.
void TAuditDataRiskRegisterDM::OpenDatasets()
{
    if (qryRiskRegister.isOpen())
        return;
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    Params params{{"AUDIT_ID", FMethod.AuditID()}};
    // Bound only for the section variant, since the other text has no such parameter.
    if (FStepID != 0)
        params.set("STEP_ID", FStepID);
    qryRiskRegister.open(params);
    // The details come after their master, which supplies their parameters. Those nobody asked for
    // stay closed, and WantDetail opens them later.
    for (DataSet* detail : Details())
        if (FWanted.contains(detail))
            detail->open();
    FollowCurrentRisk();
}

// Details close before their master, and the transaction ends last, when no query uses it any
// more. Ending it also lets the next OpenDatasets start a new one instead of going on in the old.
void TAuditDataRiskRegisterDM::CloseDatasets()
{
    for (DataSet* table :
         {&qryControlActions, &qryAssertions, &qryISItems, &qrySFPItems, &qryIdentifiedIn, &qryRiskRegister})
        table->close();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

void TAuditDataRiskRegisterDM::Refresh()
{
    // Taken before closing, as the row is gone afterwards. When the register wasn't open the value
    // is null and no search is made, so Refresh then amounts to opening it.
    const Value current = qryRiskRegister.isOpen() ? qryRiskRegister["RISK_ID"] : Value();
    CloseDatasets();
    OpenDatasets();
    // A risk beyond the first rows read is found once the rest is read.
    if (!current.isNull() && !qryRiskRegister.locate("RISK_ID", current) && !qryRiskRegister.isFetchedWhole()) {
        // Zero asks for all remaining rows. This is reached only if the first search failed and
        // rows are still unread, so a risk near the top doesn't cost reading the whole register.
        qryRiskRegister.fetchMore(0);
        qryRiskRegister.locate("RISK_ID", current);
    }
}

// The wish is kept even while the register is closed, and it outlasts CloseDatasets, so a detail
// once wanted comes back after each Refresh. Asking twice changes nothing.
void TAuditDataRiskRegisterDM::WantDetail(DataSet& detail)
{
    FWanted.insert(&detail);
    if (qryRiskRegister.isOpen() && !detail.isOpen())
        detail.open();
}

// The affected documents come from a data module of their own, so they have a flag here and no
// place in Details(). Setting it first matters, as FollowCurrentRisk returns at once without it.
void TAuditDataRiskRegisterDM::WantAffectedDocuments()
{
    FDocumentsWanted = true;
    FollowCurrentRisk();
}

void TAuditDataRiskRegisterDM::WantAllDetails()
{
    for (DataSet* detail : Details())
        WantDetail(*detail);
    WantAffectedDocuments();
}

// Runs on each change of the current row as well as after opening. Until the documents are wanted
// it does nothing, which spares a read for every row passed in the grid.
void TAuditDataRiskRegisterDM::FollowCurrentRisk()
{
    if (!FDocumentsWanted)
        return;
    // -1 stands for no risk, when the register is closed or empty, so the documents of the
    // previous risk don't linger.
    DMAffectedDocuments.SetRiskID(
        qryRiskRegister.isOpen() && !qryRiskRegister.isEmpty() ? qryRiskRegister["RISK_ID"].toInt64() : -1);
    // The list has no engagement until it is first wanted, so that it is read once, for the risk it shows.
    DMAffectedDocuments.SetMethod(&FMethod);
}

TAuditDataRiskRegister::~TAuditDataRiskRegister()
{
    // The window refers to the engagement, which goes next.
    delete FEditForm.data();
}

// Makes a window only if none is kept, so a repeated call brings up the existing one.
void TAuditDataRiskRegister::Edit()
{
    if (!TFormUtils::Kept(FEditForm))
        FEditForm = &TFormUtils::CreateForm<TAuditDataRiskRegisterForm>(*this);
    static_cast<TTemplateWindow*>(FEditForm.data())->ShowIt();
}

// Drops the data module kept for prints along with the window; the next print or Edit builds its
// own again.
void TAuditDataRiskRegister::Unload()
{
    FDM.reset();
    delete FEditForm.data();
}

// Runs in the caller's transaction, so all sections are read through the same one. The suffixes in
// kRawSections tell the parts apart, and the import goes by the same table.
void TAuditDataRiskRegister::ExportToRawFile(Transaction& read, const QString& base)
{
    WriteRawSections(kRawSections, read, base, FMethod.AuditID());
}

void TAuditDataRiskRegister::ImportFromRawFile(Transaction& write, const QString& base)
{
    ApplyRawSections(kRawSections, write, base);
}

// Gives the new risk's ID, or a null value if the form was left without OK, so callers must test
// for null before locating the risk. The right to change is checked before the form is built, so a
// refusal raised there comes before anything is typed.
Value TAuditDataRiskRegister::NewRisk()
{
    FMethod.Part<IAuditDataRisks>().CheckMayChange();
    // -1 means a risk that doesn't exist yet, and false opens the form for editing; RiskDetails
    // passes true there. The form is a local object, so its RiskID is read before the function
    // returns.
    TInstance<TAuditDataRiskEditForm> form(FMethod, -1, false);
    if (form.ShowModal() != mrOk)
        return {};
    return form.RiskID();
}

Value TAuditDataRiskRegister::NewRiskFrom(const TAuditDataRiskEditLoad& onLoad)
{
    FMethod.Part<IAuditDataRisks>().CheckMayChange();
    // The 0 fills the place where NewRiskInItem passes its paper, so this risk starts without one;
    // onLoad is handed to the form to prepare it.
    TInstance<TAuditDataRiskEditForm> form(FMethod, -1, false, 0, onLoad);
    if (form.ShowModal() != mrOk)
        return {};
    return form.RiskID();
}

// As NewRisk, but the form also gets the paper the risk is entered from.
Value TAuditDataRiskRegister::NewRiskInItem(qint64 itemID)
{
    FMethod.Part<IAuditDataRisks>().CheckMayChange();
    TInstance<TAuditDataRiskEditForm> form(FMethod, -1, false, itemID);
    if (form.ShowModal() != mrOk)
        return {};
    return form.RiskID();
}

bool TAuditDataRiskRegister::EditRisk(qint64 riskID)
{
    FMethod.Part<IAuditDataRisks>().CheckMayChange();
    return TInstance<TAuditDataRiskEditForm>(FMethod, riskID, false).ShowModal() == mrOk;
}

// No check of the right to change here, since the form opens for viewing, and its result is of no
// interest.
void TAuditDataRiskRegister::RiskDetails(qint64 riskID)
{
    TInstance<TAuditDataRiskEditForm>(FMethod, riskID, true).ShowModal();
}

void TAuditDataRiskRegister::DeleteRisks(const std::vector<qint64>& riskIDs)
{
    // Checked once for the whole list, before the first deletion.
    FMethod.Part<IAuditDataRisks>().CheckMayChange();
    const WaitCursor wait;
    // In the given order, each for itself: one that the server refuses stops the rest, and those before it stay
    // deleted.
    for (qint64 id : riskIDs) {
        // A transaction for each risk is what keeps earlier deletions: with 11, 12 and 13 given
        // and 12 refused, 11 is already deleted and 13 is never tried. An empty list starts no
        // transaction.
        Transaction write(VelDM->cnVel);
        // Declared after the transaction, so it is destroyed first, while the transaction still
        // exists.
        SaveScope save(write);
        write.execute(kDelete, {{"RISK_ID", id}});
    }
}

std::unique_ptr<TAuditDataReportTemplate> TAuditDataRiskRegister::GetReportTemplate(TAuditDataRiskRegisterDM& dm)
{
    // Opened before the details are asked for, so that each opens at once and the affected
    // documents get the current risk rather than -1.
    dm.OpenDatasets();
    dm.WantAllDetails();
    auto report = std::make_unique<TAuditDataReportTemplate>("Audit", "RiskRegister");
    // An engagement may lack this part, so it is tested for before it is fetched.
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FMethod.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    // The caption is translated, while the last argument is the same in every language; keep it
    // fixed, as it is the name that doesn't vary.
    report->DatasetList.AddDataSet(dm.qryRiskRegister, tr("Risk register"), "RiskRegister");
    report->DatasetList.AddDataSet(dm.qryIdentifiedIn, tr("Identified in"), "IdentifiedIn");
    report->DatasetList.AddDataSet(dm.qryControlActions, tr("Control activities"), "ControlActivities");
    report->DatasetList.AddDataSet(dm.qrySFPItems, tr("SFP Items"), "SFPItems");
    report->DatasetList.AddDataSet(dm.qryISItems, tr("IS Items"), "ISItems");
    report->DatasetList.AddDataSet(dm.qryAssertions, tr("Assertions"), "Assertions");
    report->DatasetList.AddDataSet(dm.DMAffectedDocuments.qryDocuments, tr("Affected documents"), "AffectedDocuments");
    return report;
}

std::unique_ptr<TReportTemplate> TAuditDataRiskRegister::GetReportTemplate()
{
    // A data module just made is opened by the overload below, while one left from an earlier
    // print has to be read again, because OpenDatasets would leave its old rows in place.
    if (!FDM)
        FDM = std::make_unique<TAuditDataRiskRegisterDM>(FMethod, FStepID);
    else
        FDM->Refresh();
    return GetReportTemplate(*FDM);
}

// The engagement file's viewer links the page under this one name.
void TAuditDataRiskRegister::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    // Joined without a separator, so DestFolder() has to end in one. The path given to AddFile is
    // counted from "items/".
    const QString folder = settings.DestFolder() + "items/audit/";
    // Creates missing parent folders too, and an existing folder is no error.
    QDir().mkpath(folder);
    // Read again as a print reads it: a print before the run left the data as they were then.
    if (GetReportTemplate()->SaveDefaultReport(folder + "RiskRegister.pdf"))
        settings.AddFile("Audit", "Audit", tr("Risk register"), tr("Risks"), "audit/RiskRegister.pdf", "pdf", {});
    // The template was a temporary that ended with the condition above, so nothing of it remains
    // when its datasets go.
    FDM.reset();
}

void RegisterRiskRegister()
{
    RegisterRiskMatrix();
    RegisterSectionScriptObjects<TAuditDataRiskRegister, IAuditDataRiskRegister>(
        "Audit.Risks.RiskRegister", "Audit.RiskRegister", "TAuditDataRiskRegister",
        QT_TRANSLATE_NOOP("TAuditDataRiskRegister", "Risk register"));
    // From here on Part<IAuditDataRiskRegister>() can find this class, which the raw file family
    // below reaches through the same interface.
    RegisterEngagementPart<IAuditDataRiskRegister, TAuditDataRiskRegister>();
    RegisterRawFileFamily(RawFileFamilyOfPart<IAuditDataRiskRegister>("RiskRegister", TOfflineDataStep::odsRisks,
                                                                      rfoRisks, rroRiskRegister));
    TAuditCopyOptions::RegisterOption("RARR", "TAuditCopyOptions",
                                      QT_TRANSLATE_NOOP("TAuditCopyOptions", "Risks: Risk register"));
    // Both casts to TAuditDataItemIdentifiedRisks, in the page's constructor and in the script
    // object below, rest on this pairing.
    RegisterItemPart<IAuditDataItemIdentifiedRisks, TAuditDataItemIdentifiedRisks>();
    RegisterRiskScoresArchiveReading();
    TAuditDataItemPages::Register({.Order = 50,
                                   .Caption = QT_TRANSLATE_NOOP("TTemplateItemEditForm", "Identified risks"),
                                   .Name = "fraIdentifiedRisks",
                                   .HideBit = 16,
                                   .Create = [](IAuditDataItem& item, bool readOnly) {
                                       return std::make_unique<TIdentifiedRisksPage>(item, readOnly);
                                   }});
    ScriptObjects().RegisterObject(
        "Document.IdentifiedRisks",
        {.Proc = [](IScriptObject* invoker, const QVariant&) -> TScriptObjectPtr {
             // Gives null both for a missing invoker and for one that isn't a paper, and the
             // script then gets no object.
             auto* item = dynamic_cast<IAuditDataItem*>(invoker);
             if (!item)
                 return nullptr;
             // The part belongs to the paper, so the script object only refers to it and must not
             // be used after the paper is gone.
             return Borrowed(&static_cast<TAuditDataItemIdentifiedRisks&>(item->Part<IAuditDataItemIdentifiedRisks>()));
         },
         .TemplateType = "Audit.IdentifiedRisks",
         .Caption = QCoreApplication::translate("TAuditDataItemIdentifiedRisks", "Identified risks"),
         .Group = "Document"});
}

} // namespace quenley
