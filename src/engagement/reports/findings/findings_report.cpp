/*
 * Reads an engagement's findings with their details and attached files, shows them in a window,
 * prints them, saves them as a PDF and hands them to scripts. The data module holds two read-only
 * datasets in one read transaction; the report object creates it on first need, and the window,
 * the printed report and the PDF draw on those datasets. The order key and the section are fixed
 * when the report object is made, and together they pick one ready-made statement. Opening starts
 * the transaction and closing commits it, so fresh data takes a close followed by an open. The
 * registration at the end ties the report to the report registry, the raw files of offline work
 * and the script objects.
 */
#include "engagement/reports/findings/findings_report.h"

#include "core/database/raw_sections.h"
#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "core/scripts/script_objects.h"
#include "core/types/captions.h"
#include "engagement/files/attachments_frame.h"
#include "engagement/findings/finding_fields.h"
#include "engagement/model/audit_data_step.h"
#include "engagement/model/section_script_objects.h"
#include "engagement/reports/audit_report_template.h"
#include "engagement/reports/registry/report_items.h"
#include "engagement/views/popup_menus.h"
#include "methodology/model/item_kinds.h"
#include "platform/grid/grid.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "ui/templates/base/form_utils.h"

#include <QCursor>
#include <QVBoxLayout>

namespace quenley {

namespace {

/// The order keys that scripts may ask for, with the ordering each puts before the fixed one; the first is also what
/// any other key gives.
const std::pair<const char*, const char*> kOrders[] = {
    {"", "a.PROCESS_CODE, a.PROCESS_NAME, "},
    {"section,process", "a.STEP_SHIF, a.STEP_NAME, a.PROCESS_CODE, a.PROCESS_NAME, "},
    {"structure,process", "a.STRUCTURE_CODE, a.STRUCTURE_NAME, a.PROCESS_CODE, a.PROCESS_NAME, "},
    {"section,structure,process",
     "a.STEP_SHIF, a.STEP_NAME, a.STRUCTURE_CODE, a.STRUCTURE_NAME, a.PROCESS_CODE, a.PROCESS_NAME, "},
    {"section,process,code", "a.STEP_SHIF, a.STEP_NAME, a.PROCESS_CODE, a.PROCESS_NAME, a.ASCERTAINMENT_CODE, "},
    {"structure,process,code",
     "a.STRUCTURE_CODE, a.STRUCTURE_NAME, a.PROCESS_CODE, a.PROCESS_NAME, a.ASCERTAINMENT_CODE, "},
    {"section,structure,process,code", "a.STEP_SHIF, a.STEP_NAME, a.STRUCTURE_CODE, a.STRUCTURE_NAME, a.PROCESS_CODE, "
                                       "a.PROCESS_NAME, a.ASCERTAINMENT_CODE, "},
    {"process,code", "a.PROCESS_CODE, a.PROCESS_NAME, a.ASCERTAINMENT_CODE, "},
};

// The whole engagement, or a section and every section below it.
const char* const kLimits[] = {
    "",
    "join TM_AUDIT_STEP_LINKS SL on SL.ID_FROM = a.STEP_ID and SL.AUDIT_ID = a.AUDIT_ID and SL.ID_TO = :STEP_ID",
};

// One set of macros for each pair of order and limit, laid out so that the position can be
// computed: the order's index times two, plus one when limited to a section. The eight orders and
// two limits give sixteen variants.
std::vector<Macros> FindingVariants()
{
    std::vector<Macros> variants;
    // The data module's constructor relies on this nesting, with the limits innermost. Swapping
    // the loops, or adding a third limit without changing the factor of two there, would pick the
    // wrong statement without any error.
    for (const auto& [key, order] : kOrders)
        for (const char* limit : kLimits)
            variants.push_back({{"order", order}, {"limit", limit}});
    return variants;
}

// The &limit macro takes the section join or nothing, and &order a prefix that ends in a comma, so
// the fixed ordering must follow it directly. ASCERTAINMENT_ID comes last to keep the sequence of
// findings definite when everything before it is equal. The names selected here are those that
// ReportFindingFields and the grid refer to.
const Sql kFindings{
    "select a.ASCERTAINMENT_ID, a.ITEM_ID, a.AUDIT_ID, a.AUDIT_IS_COMPLETED, a.AUDIT_NAME, a.AUDIT_SHIF, a.FOLDER_ID, "
    "a.DISCUSSION_THREAD_ID, a.STEP_ID, a.STEP_SHIF, a.STEP_NAME, a.WP_CODE, a.WP_NAME, a.WP_TYPE, a.EXPIRATION_STATUS, "
    "a.ASCERTAINMENT_CODE, a.ASCERTAINMENT_TITLE, a.FINDING_STATE, a.ASCERTAINMENT_RISK_LEVEL, a.DEADLINE_DATE, "
    "a.ASCERTAINMENT, a.ASCERTAINMENT_IN_REPORT, a.RECOMMENDATIONS, a.RECOMMENDATIONS_IN_REPORT, "
    "a.CONTROLLER_COMMENT, a.CONTROLLER_COMMENT_IN_REPORT, a.CONCLUSION, a.CONCLUSION_IN_REPORT, a.AREA_MANAGER_ID, "
    "a.AREA_MANAGER_NAME, a.RESPONSIBLE_PERSON_ID, a.RESPONSIBLE_PERSON_NAME, a.RESPONSIBLE_PERSON_POSITION, "
    "a.CORRECTIVE_MEASURES, a.AUDITEE_COMMENT, a.AUDITEE_COMMENT_IN_REPORT, a.REQUESTED_NEW_DEADLINE, "
    "a.REVIEWED_DATE, a.CLOSED_DATE, a.PROCESS_ID, a.PROCESS_CODE, a.PROCESS_NAME, a.SUBSIDARY_ID, a.SUBSIDIARY_CODE, "
    "a.SUBSIDIARY_NAME, a.IDENTIFIED_BY, a.IDENTIFIED_BY_NAME, a.IDENTIFIED_ON, a.RESPONSIBLE_EMPLOYEE_ID, "
    "a.RESPONSIBLE_EMPLOYEE_NAME, a.AUDITEE_STRUCTURE_ID, a.AUDITEE_CODE, a.AUDITEE_NAME, a.STRUCTURE_CODE, "
    "a.STRUCTURE_NAME, a.CONTRACTOR_ID, a.CONTRACTOR_CODE, a.CONTRACTOR_NAME, a.CONTRACTOR_VATID, a.CONTRACTOR_UIC, "
    "a.CONTRACTOR_TEL, a.CONTRACTOR_EMAIL, a.CONTRACTOR_REPRESENTATIVE, a.CONTRACTOR_CHIEFACCOUNTANT, "
    "a.AUDITED_ENTITY_ID, a.AUDITED_ENTITY_CODE, a.AUDITED_ENTITY_NAME, a.FINDING_RESOLUTION, a.FINDING_TYPE_ID, "
    "a.FINDING_TYPE_NAME, a.AREA_MANAGER_RESPONSE, a.SHOW_IN_TRACKING_SYSTEM "
    "from VIEW_REPORT_ASCERTAINMENTS a &limit where a.AUDIT_ID = :AUDIT_ID "
    "order by &order a.ASCERTAINMENT_RISK_LEVEL desc, a.WP_CODE, a.WP_NAME, a.WP_TYPE, a.ASCERTAINMENT_ID",
    FindingVariants()};
// The details of all the engagement's findings at once; each finding shows its own.
const Sql kDetails{"select DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION, ASCERT_REASON, ASCERT_EFFECT "
                   "from VIEW_REPORT_ASCERTAINMENT_DATA where AUDIT_ID = :AUDIT_ID order by ASCERTAINMENT_ID, DATA_ID"};

using DM = TAuditReportAscertainmentsDM;

/// The report's own beside a finding's common columns: the paper's kind and section, the structure, the subsidiary's
/// particulars and the engagement.
std::vector<Field> ReportFindingFields()
{
    // The list serves twice: it defines the dataset's fields, and the grid takes from it which
    // columns start hidden. A field added here must also be selected by kFindings unless it is
    // calculated.
    std::vector<Field> fields = TFindingFields::Common();
    const auto text = [](const char* name, const QString& label) { return Field{name, label}; };
    // ItemType is the one field here that the statement does not select. It is worked out for each
    // row from WP_TYPE, so that column has to stay in the select although its own field is hidden.
    fields.insert(
        fields.end(),
        {Field{"WP_TYPE", DM::tr("WP type")}.hidden(), text("STRUCTURE_CODE", DM::tr("Structure code")).hidden(),
         text("STRUCTURE_NAME", DM::tr("Structure name")).hidden(),
         Field{"CONTRACTOR_ID", DM::tr("Subsidiary|ID"), FieldType::BigInt}.hidden(),
         text("CONTRACTOR_CODE", DM::tr("Subsidiary|Code")).hidden(),
         text("CONTRACTOR_NAME", DM::tr("Subsidiary|Name")).hidden(),
         text("CONTRACTOR_VATID", DM::tr("Subsidiary|VAT ID")).hidden(),
         text("CONTRACTOR_UIC", DM::tr("Subsidiary|UIC")).hidden(),
         text("CONTRACTOR_TEL", DM::tr("Subsidiary|Phone")).hidden(),
         text("CONTRACTOR_EMAIL", DM::tr("Subsidiary|E-Mail")).hidden(),
         text("CONTRACTOR_REPRESENTATIVE", DM::tr("Subsidiary|Representative")).hidden(),
         text("CONTRACTOR_CHIEFACCOUNTANT", DM::tr("Subsidiary|Chief accountant")).hidden(),
         text("AUDIT_NAME", DM::tr("Engagement name")).hidden(), text("AUDIT_SHIF", DM::tr("Engagement code")).hidden(),
         Field{"STEP_ID", DM::tr("Section ID"), FieldType::BigInt}.hidden(),
         text("STEP_SHIF", DM::tr("Section Code")).hidden(), text("STEP_NAME", DM::tr("Section name")).hidden(),
         Field{"ItemType", DM::tr("Document type"), FieldType::String, 100}.calculated(
             [](const Row& row) -> Value { return StepItemsFactory().TypeByID(row["WP_TYPE"].toString()).Name(); })});
    return fields;
}

} // namespace

// Gives the text with its trailing comma, ready to stand before further order columns:
// "process,code" gives "a.PROCESS_CODE, a.PROCESS_NAME, a.ASCERTAINMENT_CODE, ". The comparison is
// exact, including case and spaces, and a key that is not listed gets the ordering by process,
// just as in the constructor.
QString TAuditReportAscertainmentsDM::OrderText(const QString& orderBy)
{
    for (const auto& [key, order] : kOrders)
        if (orderBy == QLatin1String(key))
            return order;
    return kOrders[0].second;
}

// Defines both datasets and opens them at once, so whoever creates the module has the findings
// already read. A step ID of zero or less means the whole engagement. FOrder starts at 0, which
// leaves an unlisted key with the ordering by process.
TAuditReportAscertainmentsDM::TAuditReportAscertainmentsDM(IAuditDataMethod& engagement, qint64 stepID,
                                                           const QString& orderBy)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      fbdsAscertainments(ReadTransaction),
      fbdsDetails(ReadTransaction),
      FMethod(engagement),
      FStepID(stepID),
      FOrder(0)
{
    // The key must match exactly: one in capitals is no listed key.
    for (int order = 0; order < int(std::size(kOrders)); ++order)
        if (orderBy == QLatin1String(kOrders[order].first))
            FOrder = order;
    // The index follows the layout of FindingVariants. For "structure,process", the third key,
    // FOrder is 2: the whole engagement takes variant 4, and a section takes variant 5.
    fbdsAscertainments.define(
        {.select = kFindings.variant(FOrder * 2 + (stepID > 0 ? 1 : 0)), .key = {"ASCERTAINMENT_ID"}},
        ReportFindingFields());
    fbdsAscertainments.setReadOnly(true);
    fbdsDetails.define(
        {.select = kDetails, .key = {"DATA_ID"}},
        {Field{"DATA_ID", tr("ID"), FieldType::BigInt}.hidden(), Field{"ASCERTAINMENT_ID", FieldType::BigInt}.hidden(),
         Field{"ASCERT_STATE", tr("State"), FieldType::Memo},
         Field{"ASCERT_CRITERION", tr("Criterion"), FieldType::Memo},
         Field{"ASCERT_REASON", tr("Cause"), FieldType::Memo}, Field{"ASCERT_EFFECT", tr("Effect"), FieldType::Memo}});
    // The details are read for the whole engagement even when the findings are limited to a
    // section. This link narrows them to the current finding, so nothing more is queried as the
    // user moves through the rows.
    fbdsDetails.setMaster(&fbdsAscertainments, "ASCERTAINMENT_ID");
    fbdsDetails.setReadOnly(true);
    // The attachments follow the same engagement and cannot be changed from the report. Their
    // folder is set later, by FollowFolder.
    DMAttachments.SetMethod(&engagement);
    DMAttachments.SetReadOnly(true);
    // Added before the datasets are opened, so that it is in place for the first row too.
    fbdsAscertainments.afterScroll.add([this] { FollowFolder(); });
    OpenDatasets();
}

// Ends the read transaction and lets go of the attachments' folder while the members they need
// still exist.
TAuditReportAscertainmentsDM::~TAuditReportAscertainmentsDM()
{
    CloseDatasets();
}

// Starts a transaction only when none is active. Calling this without CloseDatasets before it
// would therefore read on in the old transaction.
void TAuditReportAscertainmentsDM::OpenDatasets()
{
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    // STEP_ID is passed in both cases, though only the statements with the section join name it.
    fbdsAscertainments.open({{"AUDIT_ID", FMethod.AuditID()}, {"STEP_ID", FStepID}});
    fbdsDetails.open({{"AUDIT_ID", FMethod.AuditID()}});
    // Called here as well as on scrolling, so that the attachments are also right when the result
    // is empty and there is no row to scroll to.
    FollowFolder();
}

// Undoes OpenDatasets in reverse: the details go before the findings they depend on, and the
// commit comes last, once nothing reads in the transaction any more.
void TAuditReportAscertainmentsDM::CloseDatasets()
{
    fbdsDetails.close();
    fbdsAscertainments.close();
    DMAttachments.SetFolderID({});
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

// Points the attachments at the folder of the current finding, or at none when the findings are
// closed or empty.
void TAuditReportAscertainmentsDM::FollowFolder()
{
    const Value folder =
        fbdsAscertainments.isOpen() && !fbdsAscertainments.isEmpty() ? fbdsAscertainments["FOLDER_ID"] : Value();
    // Neighbouring findings can share a folder, and then the attachments are left as they are
    // instead of being set again for each row.
    if (folder != DMAttachments.FolderID())
        DMAttachments.SetFolderID(folder);
}

// Hands the template this module's own datasets, not copies made for printing. The names given as
// plain text are not translated, unlike the captions beside them, and should stay as they are for
// templates that refer to them.
std::unique_ptr<TReportTemplate> TAuditReportAscertainmentsDM::GetReportTemplate()
{
    auto report = std::make_unique<TAuditDataReportTemplate>("Reports", "Ascertainments");
    report->DatasetList.AddDataSet(fbdsAscertainments, tr("Ascertainments"), "fbdsAscertainments");
    report->DatasetList.AddDataSet(fbdsDetails, tr("Details"), "fbdsDetails");
    // The common datasets are optional: without that engagement part the report carries just the
    // findings and their details.
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FMethod.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    report->Params.AddParam("Title", tr("Findings and recommendations"));
    return report;
}

TAuditReportAscertainments::TAuditReportAscertainments(IAuditDataMethod& engagement, qint64 stepID, QString orderBy)
    : TAuditReportBase(engagement, stepID), FOrderBy(std::move(orderBy))
{
}

TAuditReportAscertainments::~TAuditReportAscertainments()
{
    Unload();
}

// Creates the data module on first use, which also opens its datasets. Any caller can thus set off
// the reading of the findings; code that only wants to know whether they are loaded asks HasDM
// instead, as the print action does.
TAuditReportAscertainmentsDM& TAuditReportAscertainments::DM()
{
    if (!FDM)
        FDM = std::make_unique<TAuditReportAscertainmentsDM>(Method(), StepID(), FOrderBy);
    return *FDM;
}

void TAuditReportAscertainments::DoLoad()
{
    // An existing module is closed first, because the commit in CloseDatasets is what makes the
    // reopening start a new transaction. A new module needs no opening here, since its constructor
    // has done it.
    if (FDM) {
        FDM->CloseDatasets();
        FDM->OpenDatasets();
    } else {
        DM();
    }
}

void TAuditReportAscertainments::Show()
{
    // Every showing reads the findings afresh, after a window on its way out has gone with those it read.
    TFormUtils::Kept(FReportForm);
    Load();
    if (FReportForm)
        FReportForm->ShowIt();
    else
        FReportForm = CreateReportForm();
}

IReportForm* TAuditReportAscertainments::CreateReportForm()
{
    return &TFormUtils::CreateForm<TAuditReportAscertainmentsForm>(*this);
}

// Needs no window: the findings are loaded, written to the PDF and unloaded again.
void TAuditReportAscertainments::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    Load();
    // The template is a temporary that lives until this call returns, so SaveReportPDF has to be
    // done with it by then.
    SaveReportPDF(settings, *GetReportTemplate(),
                  {.FileName = "R_Ascertainments.pdf",
                   .FileID = "R-Ascertainments",
                   .Code = "R/Ascertainments",
                   .Caption = tr("Findings")});
    Unload();
}

// The window works on the report's data module and keeps no data of its own besides the paper
// items in FDataItems. Printing is enabled only while the module exists. The close action is
// registered but stays invisible.
TAuditReportAscertainmentsForm::TAuditReportAscertainmentsForm(TAuditReportAscertainments& report)
    : TVelTemplateFormRibbon(
          {.Caption = tr("Findings and recommendations"), .Icon = "finding", .HelpContext = 203020, .Size = {150, 40}}),
      acPrint(this, "acPrint", tr("Print"), "print",
              {.shortcut = "Ctrl+P",
               .run = [this] { FReport.GetReportTemplate()->ShowReports(); },
               .enabled = [this] { return FReport.HasDM(); }}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh",
                {.shortcut = "F5",
                 .run =
                     [this] {
                         // Closing before opening ends the old transaction; opening alone would go
                         // on reading in it.
                         FReport.DM().CloseDatasets();
                         FReport.DM().OpenDatasets();
                     }}),
      acClose(this, "acClose", tr("Close"), "close", {.run = [this] { close(); }, .visible = [] { return false; }}),
      FReport(report),
      FDataItems(report.Method())
{
    // Calling DM here creates the module if it is not there yet. BuildLayout places this frame, so
    // it has to exist before the layout is built.
    FAttachments = new TInstance<TAuditDataAttachmentsFrameTemplate>(report.DM().DMAttachments);
    FAttachments->setObjectName("fraAttachments");
}

// Calls back into the report, which must therefore still exist when its window goes. Unloading
// comes last, after the items have been cleared and the report has released the form.
TAuditReportAscertainmentsForm::~TAuditReportAscertainmentsForm()
{
    FDataItems.Clear();
    FReport.ReleaseReportForm();
    FReport.Unload();
}

TGridList TAuditReportAscertainmentsForm::GetGridList()
{
    return {{"Ascertainments", tr("Findings"), &dgAscertainments}, {"Details", tr("Details"), &dgDetails}};
}

// Findings above, with the details and attached files of the current one on tabs below, in a
// height ratio of three to two. Both grids are read-only, like their datasets.
Layout TAuditReportAscertainmentsForm::BuildLayout()
{
    // The frame is wrapped in a plain widget without margins, and it is this wrapper that the
    // layout takes as its item.
    auto* attachments = new QWidget;
    attachments->setObjectName("lgAttachments");
    auto* column = new QVBoxLayout(attachments);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(FAttachments);
    TAuditReportAscertainmentsDM& dm = FReport.DM();
    return Splitter{
        Group{tr("Findings and recommendations"),
              Grid{dgAscertainments, dm.fbdsAscertainments}
                  .columns(TFindingFields::HiddenAsTheirFields(
                      TFindingFields::Joined({TFindingFields::FindingColumns(),
                                              {"ItemType", GridColumn{"ASCERTAINMENT"}.width(260),
                                               "ASCERTAINMENT_IN_REPORT", GridColumn{"RECOMMENDATIONS"}.width(260)},
                                              TFindingFields::AnswerColumns(),
                                              TFindingFields::ConcernColumns(),
                                              {"CONTRACTOR_TEL", "CONTRACTOR_EMAIL", "CONTRACTOR_REPRESENTATIVE",
                                               "CONTRACTOR_CHIEFACCOUNTANT"},
                                              TFindingFields::EngagementColumns()}),
                      ReportFindingFields()))
                  .readOnly()
                  .wrapText()
                  .rowHeight(50)
                  .rowSizing()
                  .navigator()
                  .onContextMenu([this] { return PaperMenu(); })}
            .stretch(3),
        Tabs{Page{tr("Details"),
                  Grid{dgDetails, dm.fbdsDetails}
                      .columns({GridColumn{"ASCERT_STATE"}.stretch(), GridColumn{"ASCERT_CRITERION"}.stretch(),
                                GridColumn{"ASCERT_REASON"}.stretch(), GridColumn{"ASCERT_EFFECT"}.stretch()})
                      .readOnly()
                      .wrapText()
                      .rowHeight(60)
                      .rowSizing()},
             Page{tr("Attached files"), Item{attachments}.noCaption().stretch(1)}}
            .named("lgDetails")
            .stretch(2)}
        .vertical()
        .flush();
}

void TAuditReportAscertainmentsForm::BuildRibbon(Ribbon& ribbon)
{
    ribbon.addContext({"rcFindings", tr("Findings and Recommendations"), QColor(160, 96, 0)});
    ribbon.addTab({"rtFindings",
                   tr("Findings and Recommendations"),
                   {{"dxbFindings", tr("Findings"), {ribbon::large(acPrint), ribbon::large(acRefresh), acClose}}},
                   "rcFindings"});
}

// Shows the menu of the finding's working paper itself, at the cursor, and so returns an empty
// list on every path. It does so only on the columns that describe the paper: its code, its name
// and its type.
MenuItems TAuditReportAscertainmentsForm::PaperMenu()
{
    const GridColumn* column = dgAscertainments.currentColumn();
    DataSet& findings = FReport.DM().fbdsAscertainments;
    if (!column || findings.isEmpty() || !QStringList{"WP_CODE", "WP_NAME", "ItemType"}.contains(column->name()))
        return {};
    // The item may not be found for the finding's ITEM_ID, and then no menu appears.
    if (IAuditDataItem* paper = FDataItems.GetItem(findings["ITEM_ID"].toInt64()))
        ShowItemMenu(*paper, QCursor::pos(), &dgAscertainments, {});
    return {};
}

namespace {

const char* const kScriptName = "Audit.Report.AscertainmentsTable";

/// The findings table of the engagement in the order that the parameter names, one for each order and engagement,
/// kept in the cache of the engagement's root section; none is the registry's report.
TScriptObjectPtr OrderedFindingsTable(IScriptObject* invoker, const QVariant& params)
{
    // The script object has to be invoked on an engagement; on anything else, or when the root
    // section is of another type, the result is null.
    auto* engagement = dynamic_cast<IAuditDataMethod*>(invoker);
    if (!engagement)
        return nullptr;
    const QString orderBy = params.isNull() ? QString() : params.toString();
    auto* root = dynamic_cast<TAuditDataStep*>(&engagement->RootStep());
    if (!root)
        return nullptr;
    TStepCachedItems& cache = root->GetCachedItems();
    // The engagement needs no place in the key, since the cache belongs to its own root section.
    // The order "section,process" gives "Audit.Report.AscertainmentsTable.section,process", and a
    // null parameter leaves just the final dot. An unlisted order gets an entry of its own, though
    // its rows come in the same sequence as the default.
    const QString key = QString(kScriptName) + '.' + orderBy;
    if (TScriptObjectPtr cached = cache.FindItem(key))
        return cached;
    // Step 0 takes the whole engagement. The findings are not read here but when the table's data
    // module is first needed.
    TScriptObjectPtr table = std::make_shared<TAuditReportAscertainments>(*engagement, 0, orderBy);
    cache.Add(key, table, true);
    return table;
}

} // namespace

// Makes the findings known in three places: as a report of the engagement and its sections, as a
// family of raw files, and as script objects.
void RegisterAscertainmentsReport()
{
    RegisterAuditReport(TAuditReport::Ascertainments, [](IAuditDataMethod& engagement, qint64 stepID) {
        return std::make_shared<TAuditReportAscertainments>(engagement, stepID);
    });
    // Looks the report up when a callback runs, in the engagement that the callback is given. The
    // raw files thus go through the registry's report, not through a table made for a script.
    const auto findings = [](IAuditDataMethod& engagement) -> IAuditReportAscertainments& {
        return engagement.Part<IAuditReportItems>().ReportAs<IAuditReportAscertainments>(TAuditReport::Ascertainments);
    };
    // The offline export writes six sections whose names are the base plus a suffix, and the three
    // return steps share them out: ImportNew reads "-i" and "-details-i", ImportUpdated "-u" and
    // "-details-u", ImportDeleted "-d" and "-details-d". A suffix changed on one side must change
    // on the other.
    RegisterRawFileFamily(
        {.Name = "Ascertainments",
         .Step = TOfflineDataStep::odsEngagementData,
         .Order = rfoEngagementData + 1,
         .ReturnOrder = rroFindings,
         .Export = [findings](IAuditDataMethod& e, Transaction& t,
                              const QString& base) { findings(e).ExportToRawFile(t, base); },
         .Import = [findings](IAuditDataMethod& e, Transaction& t,
                              const QString& base) { findings(e).ImportFromRawFile(t, base); },
         .ExportOffline = [findings](IAuditDataMethod& e, Transaction& t,
                                     const QString& base) { findings(e).ExportOfflineDataToRawFile(t, base); },
         .ImportNew = [findings](IAuditDataMethod& e, Transaction& t,
                                 const QString& base) { findings(e).ImportOfflineDataFromRawFileNew(t, base); },
         .ImportUpdated = [findings](IAuditDataMethod& e, Transaction& t,
                                     const QString& base) { findings(e).ImportOfflineDataFromRawFileUpdated(t, base); },
         .ImportDeleted =
             [findings](IAuditDataMethod& e, Transaction& t, const QString& base) {
                 findings(e).ImportOfflineDataFromRawFileDeleted(t, base);
             }});
    // A free function has no tr of its own, so the form's class name is given as the context,
    // which lets the caption share the translation of the window's title. The text is fixed at
    // registration: a translator installed later does not change it.
    const QString caption =
        QCoreApplication::translate("TAuditReportAscertainmentsForm", "Findings and recommendations");
    ScriptObjects().RegisterObject(kScriptName, {.Proc = &OrderedFindingsTable,
                                                 .TemplateType = "Reports.Ascertainments",
                                                 .Caption = caption,
                                                 .Group = "Reports"});
    // The same script name is registered for sections too. Here the section's ID limits the
    // findings and no order is passed on, and each call makes a new report object without putting
    // it into the cache that OrderedFindingsTable uses.
    RegisterSectionScriptObjects(
        {.Name = kScriptName, .ReportType = "Reports.Ascertainments", .Caption = caption, .Group = "Reports"},
        [](IAuditDataMethod& engagement, qint64 stepID) -> TScriptObjectPtr {
            return std::make_shared<TAuditReportAscertainments>(engagement, stepID);
        });
}

} // namespace quenley
