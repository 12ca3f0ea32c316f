/*
 * Shows the control activities identified in one working paper, as a page of the paper's window,
 * as a separate modal window, as a report and as a script object. All four reach the same
 * TAuditDataItemControlActions, which creates its data module on first use. The module reads the
 * activities and three detail lists in one read-only transaction, with the details following the
 * current activity. Loading opens the activities before their details, and unloading closes them
 * in reverse and then ends the transaction. RegisterItemControlActions must run before a paper is
 * asked for this part or page.
 */
#include "risk/controls/item_control_actions.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement.h"
#include "core/modules/engagement_elements.h"
#include "core/modules/item_pages.h"
#include "core/types/pick_lists.h"
#include "engagement/reports/audit_report_template.h"
#include "risk/controls/control_actions_frame.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

// OpenDatasets supplies both parameters from the paper, so the list holds the activities of one
// paper in one engagement.
const Sql kControlActions{
    "select ACTION_ID, ITEM_ID, AUDIT_ID, ACTION_NAME, ACTION_DESCRIPTION, "
    "ACTION_CONTROL_COMPONENT, ACTION_TYPE, AFFECT_STATEMENTS, AFFECTS_IMPACT, AFFECTS_LIKELIHOOD "
    "from VIEW_USER_AUDIT_STEPITEM_CA where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID "
    "order by ACTION_NAME"};
// The parameters of this query and of the two below bear the names of the master's fields, which
// is how the current activity fills them.
const Sql kAssertions{"select ACTION_ID, AUDIT_ID, ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME "
                      "from VIEW_USER_CA_ASSERTIONS where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID "
                      "order by ASSERTION_CODE, ASSERTION_NAME"};
const Sql kSFPItems{"select ACTION_ID, AUDIT_ID, ACCOUNTITEM_ID, ITEM_SHIF, ITEM_NAME from VIEW_USER_RD_CA_SFPITEMS "
                    "where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID order by ITEM_SHIF"};
const Sql kISItems{"select ACTION_ID, AUDIT_ID, ACCOUNTITEM_ID, ITEM_SHIF, ITEM_NAME from VIEW_USER_RD_CA_ISITEMS "
                   "where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID order by ITEM_SHIF"};

/// The page "Control activities" of a working paper's window.
class TControlActionsPage : public IAuditDataItemPage
{
public:
    // The static_cast holds because RegisterItemControlActions registers
    // TAuditDataItemControlActions as the implementation of this part. Registering another class
    // for it would make the cast invalid.
    TControlActionsPage(IAuditDataItem& item, bool readOnly)
        : fraIdentifiedCAs(static_cast<TAuditDataItemControlActions&>(item.Part<IAuditDataItemControlActions>()))
    {
        fraIdentifiedCAs.setObjectName("fraIdentifiedCAs");
        fraIdentifiedCAs.SetReadOnly(readOnly);
    }

    QWidget& Widget() override { return fraIdentifiedCAs; }
    void Save() override { fraIdentifiedCAs.Save(); }
    // Detaches the frame from the paper's activities but leaves the frame itself alive, since it
    // is still the page's widget.
    void Unload() override { fraIdentifiedCAs.SetControlActions(nullptr); }

private:
    TInstance<TAuditDataFrameControlActions> fraIdentifiedCAs;
};

} // namespace

TAuditDataRiskItemControlActionsEdit::TAuditDataRiskItemControlActionsEdit(TAuditDataItemControlActions& actions)
    : TTemplateSDIForm({.Caption = tr("Control activities") + " - " + actions.DataItem().ShifName(),
                        .Icon = "permissions",
                        .HelpContext = 201112,
                        .Size = {150, 36}}),
      fraControlActions(actions),
      acPrint(this, "acPrint", tr("Print"), "print", [this] { FActions.GetReportTemplate()->ShowReports(); }),
      acCloseCA(this, "acCloseCA", tr("Close"), "close", [this] { Close(mrOk); }),
      FActions(actions)
{
    fraControlActions.setObjectName("fraControlActions");
}

Layout TAuditDataRiskItemControlActionsEdit::BuildLayout()
{
    return Column{Item{fraControlActions}.noCaption().stretch(1), Buttons{acPrint, Stretch{}, acCloseCA}}.flush();
}

bool TAuditDataRiskItemControlActionsEdit::CloseQuery()
{
    // A read-only frame has nothing to store. Saving comes before the base class is asked, so an
    // exception from Save keeps the base from agreeing to close.
    if (!fraControlActions.GetReadOnly())
        fraControlActions.Save();
    return TTemplateSDIForm::CloseQuery();
}

// The four datasets share ReadTransaction, so OpenDatasets and CloseDatasets handle them together
// with it and never one alone.
TAuditDataRiskItemControlActionsDM::TAuditDataRiskItemControlActionsDM(IAuditDataItem& item)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      qryControlActions(ReadTransaction),
      qryAssertions(ReadTransaction),
      qrySFPItems(ReadTransaction),
      qryISItems(ReadTransaction),
      FItem(item)
{
    // The flags are stored as integers; boolean() has them treated as yes or no.
    const auto flag = [](const char* name, const QString& label) {
        return Field{name, label, FieldType::Integer}.boolean();
    };
    qryControlActions.define(
        {.select = kControlActions, .key = {"ACTION_ID"}},
        {Field{"ACTION_ID", FieldType::BigInt}.hidden(), Field{"ITEM_ID", FieldType::BigInt}.hidden(),
         Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
         Field{"ACTION_NAME", tr("Control activity")}.width(80).required(),
         Field{"ACTION_DESCRIPTION", tr("Description"), FieldType::String, 4096}.hidden(),
         Field{"ACTION_CONTROL_COMPONENT", tr("Control component"), FieldType::Integer}.choices(
             PickList<TControlComponent>()),
         Field{"ACTION_TYPE", tr("Control type"), FieldType::Integer}.choices(PickList<TControlType>()),
         flag("AFFECT_STATEMENTS", tr("Affect statements")), flag("AFFECTS_IMPACT", tr("Affects impact")),
         flag("AFFECTS_LIKELIHOOD", tr("Affects likelihood"))});
    qryAssertions.define({.select = kAssertions},
                         {Field{"ACTION_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
                          Field{"ASSERTION_ID", FieldType::BigInt}.hidden(), Field{"ASSERTION_CODE", tr("Code")},
                          Field{"ASSERTION_NAME", tr("Name")}});
    // The two lists have the same fields and differ only in their query, which is chosen by
    // comparing the dataset's address.
    for (DataSet* lines : {&qrySFPItems, &qryISItems})
        lines->define({.select = lines == &qrySFPItems ? kSFPItems : kISItems},
                      {Field{"ACTION_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
                       Field{"ACCOUNTITEM_ID", FieldType::BigInt}.hidden(), Field{"ITEM_SHIF", tr("Code")},
                       Field{"ITEM_NAME", tr("Name")}});
    qryControlActions.setReadOnly(true);
    for (DataSet* detail : {&qryAssertions, &qrySFPItems, &qryISItems}) {
        detail->setReadOnly(true);
        // Both keys link a detail to its master. When the current activity has ACTION_ID 7 and
        // AUDIT_ID 3, each detail query runs with :ACTION_ID = 7 and :AUDIT_ID = 3.
        detail->setMaster(&qryControlActions, "ACTION_ID;AUDIT_ID");
    }
}

void TAuditDataRiskItemControlActionsDM::OpenDatasets()
{
    // A transaction that is already running is used as it is, so opening does not start a second
    // one.
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    // The master is opened first because the details take their parameters from its current row.
    qryControlActions.open({{"ITEM_ID", FItem.ID()}, {"AUDIT_ID", FItem.Method().AuditID()}});
    for (DataSet* detail : {&qryAssertions, &qrySFPItems, &qryISItems})
        detail->open();
}

void TAuditDataRiskItemControlActionsDM::CloseDatasets()
{
    // Details close before their master, the reverse of opening, so none is left following a
    // closed dataset.
    for (DataSet* table : {&qryISItems, &qrySFPItems, &qryAssertions, &qryControlActions})
        table->close();
    // Ends the transaction only after the last dataset that reads in it is closed. The test lets a
    // repeated call, or one before the first opening, pass without a commit.
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

TAuditDataItemControlActions::~TAuditDataItemControlActions() = default;

TAuditDataRiskItemControlActionsDM& TAuditDataItemControlActions::DM()
{
    // Creating the module does not read anything yet; its datasets stay closed until Load.
    if (!FDM)
        FDM = std::make_unique<TAuditDataRiskItemControlActionsDM>(FOwner);
    return *FDM;
}

void TAuditDataItemControlActions::CheckLoaded()
{
    // Data already open are kept as they are, so what the caller sees may date from an earlier
    // Load. Call Load itself where a fresh read is needed.
    if (!FDM || !FDM->qryControlActions.isOpen())
        Load();
}

void TAuditDataItemControlActions::Load()
{
    TAuditDataRiskItemControlActionsDM& dm = DM();
    // Closing first ends the old transaction, so the datasets are reopened in a new one instead of
    // continuing in the old.
    dm.CloseDatasets();
    dm.OpenDatasets();
}

void TAuditDataItemControlActions::Unload()
{
    // Closes the datasets but keeps the module, so references to it stay valid and a later Load
    // can open it again. Without a module there is nothing to close, and none is created for it.
    if (FDM)
        FDM->CloseDatasets();
}

void TAuditDataItemControlActions::Edit()
{
    // The data are loaded before the window is built on them. The window is a temporary that is
    // destroyed once ShowModal returns.
    CheckLoaded();
    TInstance<TAuditDataRiskItemControlActionsEdit>(*this).ShowModal();
}

std::unique_ptr<TReportTemplate> TAuditDataItemControlActions::GetReportTemplate()
{
    // The reference survives CheckLoaded, because Load reuses the existing module. The report
    // therefore shows the data already open for the paper, unlike the assessment's report, which
    // builds a new module on each call.
    TAuditDataRiskItemControlActionsDM& dm = DM();
    CheckLoaded();
    auto report = std::make_unique<TAuditDataReportTemplate>("Audit", "IdentifiedCAs");
    // The engagement's own data give the pages their heading.
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FOwner.Method().Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    // The titles are translated, while names such as "ControlActivities" are the same in every
    // language.
    report->DatasetList.AddDataSet(dm.qryControlActions, tr("Control activities"), "ControlActivities");
    report->DatasetList.AddDataSet(dm.qrySFPItems, tr("SFP Items"), "SFPItems");
    report->DatasetList.AddDataSet(dm.qryISItems, tr("IS Items"), "ISItems");
    report->DatasetList.AddDataSet(dm.qryAssertions, tr("Assertions"), "Assertions");
    return report;
}

void RegisterItemControlActions()
{
    RegisterItemPart<IAuditDataItemControlActions, TAuditDataItemControlActions>();
    // QT_TRANSLATE_NOOP only marks the caption for translation in the context of
    // TTemplateItemEditForm; the text stored here is still the untranslated one.
    TAuditDataItemPages::Register({.Order = 60,
                                   .Caption = QT_TRANSLATE_NOOP("TTemplateItemEditForm", "Identified CAs"),
                                   .Name = "fraIdentifiedCAs",
                                   .HideBit = 32,
                                   .Create = [](IAuditDataItem& item, bool readOnly) {
                                       return std::make_unique<TControlActionsPage>(item, readOnly);
                                   }});
    ScriptObjects().RegisterObject(
        "Document.ControlActions",
        {.Proc = [](IScriptObject* invoker, const QVariant&) -> TScriptObjectPtr {
             // An invoker that is null or not a working paper gives a null item, and the script
             // then gets no object.
             auto* item = dynamic_cast<IAuditDataItem*>(invoker);
             if (!item)
                 return nullptr;
             // Handed over as borrowed because the part belongs to the paper, not to the script.
             return Borrowed(&static_cast<TAuditDataItemControlActions&>(item->Part<IAuditDataItemControlActions>()));
         },
         .TemplateType = "Audit.ControlActions",
         .Caption = QCoreApplication::translate("TAuditDataItemControlActions", "Control activities"),
         .Group = "Document"});
}

} // namespace quenley
