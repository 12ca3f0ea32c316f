/*
 * Reads the adjustments, their entries, the errors in both statements and the disclosure
 * differences of an engagement or one section, and shows, prints, archives and exchanges them.
 * TAuditReportErrors makes the data module on first use, and the form and the report template then
 * work on the data sets of that one module. The form keeps references to the module, so a reload
 * closes and reopens its data sets instead of replacing it, and Unload follows only when the
 * form's controls are gone. Editing and posting go through the working paper that holds the
 * adjustment, after which the form rereads its data. Whether the trial balance is kept in one
 * column is read first, because field labels, hidden columns, the print template and the stored
 * layout depend on it.
 */
#include "engagement/reports/errors/errors_report.h"

#include "core/database/raw_sections.h"
#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement_parts.h"
#include "core/modules/item_parts.h"
#include "core/types/captions.h"
#include "engagement/reports/adjustment_readings.h"
#include "engagement/reports/audit_report_template.h"
#include "engagement/reports/registry/report_items.h"
#include "engagement/views/popup_menus.h"
#include "methodology/model/item_kinds.h"
#include "platform/grid/grid.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/theme/icons.h"
#include "platform/widgets/theme/theme.h"
#include "ui/resources/vel_resources.h"
#include "ui/settings/vel_properties.h"
#include "ui/templates/base/form_utils.h"

#include <QCursor>

namespace quenley {
namespace {

// The whole engagement, or a section and every section below it; the papers' view keeps to a member who may read the
// engagement's root, and to the papers that he may read.
const char* const kLimits[] = {
    "",
    "join TM_AUDIT_STEP_LINKS SL on SL.ID_FROM = P.STEP_ID and SL.AUDIT_ID = P.AUDIT_ID and SL.ID_TO = :STEP_ID",
};
// Position 0 is the whole engagement and position 1 a section, the numbers that the data module
// passes to variant(). It has to stand above the queries that take it, since objects of one source
// file are initialised in the order of their definition.
const std::vector<Macros> kLimitVariants{{{"limit", kLimits[0]}}, {{"limit", kLimits[1]}}};

// The errors of the statement of financial position, then those of the income statement, each of the whole
// engagement and of a section.
std::vector<Macros> LineErrorVariants()
{
    // The order fills positions 0 to 3: financial position whole, financial position by section,
    // income statement whole, income statement by section. The data module computes its index from
    // this order, so a new kind belongs at the end.
    std::vector<Macros> variants;
    for (const Macros& kind : {Macros{{"view", "VIEW_REP_ALL_AIERRORS"},
                                      {"line_id", "ACCOUNTITEM_ID"},
                                      {"line_shif", "ACCOUNTITEM_SHIF"},
                                      {"line_name", "ACCOUNTITEM_NAME"}},
                               Macros{{"view", "VIEW_REP_ALL_ISERRORS"},
                                      {"line_id", "ACCOUNTISITEM_ID"},
                                      {"line_shif", "ACCOUNTISITEM_SHIF"},
                                      {"line_name", "ACCOUNTISITEM_NAME"}}})
        for (const char* limit : kLimits) {
            // A copy, because the same kind is needed again for the second limit.
            Macros variant = kind;
            variant.push_back({"limit", limit});
            variants.push_back(std::move(variant));
        }
    return variants;
}

// Joining a null with || gives null, so each part is coalesced first, and trim drops the blank
// left by a missing part: code 'A1' and name 'Cash' give 'A1 Cash', a null code gives 'Cash'. It
// is a macro so that the compiler can join it to the literals around it.
#define PAPER_NAME "trim(coalesce(P.ITEM_SHIF, '') || ' ' || coalesce(P.ITEM_NAME, '')) as ITEM_NAME"

// Read once, before any field is defined.
const Sql kAccountingType{"select AUDIT_ACCOUNTING_TYPE from VIEW_USER_AUDITS where AUDIT_ID = :AUDIT_ID"};
// The &limit join comes after VIEW_REPORT_PAPERS because it refers to P. That inner join also
// drops an adjustment whose paper the view does not return. ADJUSTMENT_ID ends the ordering so
// that rows alike in type and paper keep a fixed order between two readings.
const Sql kAdjustments{"select A.ADJUSTMENT_ID, A.AUDIT_ID, A.ITEM_ID, A.ADJUSTMENT_TYPE, A.ADJUSTMENT_FIXED, "
                       "A.ADJUSTMENT_FIXED_DATE, A.ADJUSTMENT_FIXED_BY, A.ADJUSTMENT_FIXED_BY_NAME, A.ADJUSTMENT_NOTE, "
                       "A.EXTRAPOLATED_VALUES, A.ADJUSTMENT_FIN_RESULT, A.ADJUSTMENT_TAX_RESULT, " PAPER_NAME
                       ", P.ITEM_TYPE, A.REPORT_ID, A.REPORT_NAME, A.ABS_MAX_ADJUSTMENT_VALUE "
                       "from VIEW_REP_ALL_TB_ADJUSTMENTS A join VIEW_REPORT_PAPERS P on P.ITEM_ID = A.ITEM_ID "
                       "and P.AUDIT_ID = A.AUDIT_ID &limit where A.AUDIT_ID = :AUDIT_ID "
                       "order by A.ADJUSTMENT_TYPE, P.ITEM_SHIF, P.ITEM_NAME, A.ADJUSTMENT_ID",
                       kLimitVariants};
// Both parameters carry the names of columns of the adjustments, which are this query's master.
// The left joins keep an entry whose account is not in the chart or has no statement line; its
// line columns are then null, while its amounts still show and count in the totals.
const Sql kAdjustmentEntries{
    "select E.ENTRY_ID, E.AUDIT_ID, E.ADJUSTMENT_ID, E.ACCOUNT_ID, E.ENTRY_NO, E.ENTRY_OB_DR, E.ENTRY_OB_CR, "
    "E.ENTRY_TO_DR, E.ENTRY_TO_CR, E.ENTRY_CB_DR, E.ENTRY_CB_CR, E.ACCOUNT_SHIF, E.ACCOUNT_NAME, C.ACCOUNTITEM_ID, "
    "SFP.ITEM_SHIF as ACCOUNTITEM_SHIF, SFP.ITEM_NAME as ACCOUNTITEM_NAME, C.ACCOUNTISITEM_ID, "
    "INC.ITEM_SHIF as ACCOUNTISITEM_SHIF, INC.ITEM_NAME as ACCOUNTISITEM_NAME, C.ACCOUNTFSITEM_ID, "
    "FS.ITEM_CODE as ACCOUNTFSITEM_CODE, FS.ITEM_NAME as ACCOUNTFSITEM_NAME "
    "from VIEW_REP_ALL_TB_ADJ_ENTRIES E "
    "left join VIEW_AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = E.ACCOUNT_ID and C.AUDIT_ID = E.AUDIT_ID "
    "left join TM_AUDIT_ACCOUNT_ITEMS SFP on SFP.ITEM_ID = C.ACCOUNTITEM_ID and SFP.AUDIT_ID = E.AUDIT_ID "
    "left join TM_AUDIT_ACCOUNT_ISITEMS INC on INC.ITEM_ID = C.ACCOUNTISITEM_ID and INC.AUDIT_ID = E.AUDIT_ID "
    "left join VIEW_USER_AUDIT_FS_ITEMS FS on FS.ITEM_ID = C.ACCOUNTFSITEM_ID and FS.AUDIT_ID = E.AUDIT_ID "
    "where E.ADJUSTMENT_ID = :ADJUSTMENT_ID and E.AUDIT_ID = :AUDIT_ID order by E.ENTRY_NO"};
// The macros name the view and its three line columns, so one text serves both statements, and the
// result's columns differ only in their prefix. "order by 9" means the ninth selected column, the
// joined paper name, so a column added or removed before it changes the sorting.
const Sql kLineErrors{"select E.ERROR_ID, E.ITEM_ID, E.&line_id, E.ERROR_VALUE, E.ERROR_FIN_RESULT, "
                      "E.ERROR_TAX_RESULT, E.&line_shif, E.&line_name, " PAPER_NAME ", P.ITEM_TYPE, "
                      "E.ERROR_FIXED, E.ERROR_FIXED_DATE, E.ERROR_FIXED_BY, E.ERROR_NOTE, E.EXTRAPOLATED_VALUE "
                      "from &view E join VIEW_REPORT_PAPERS P on P.ITEM_ID = E.ITEM_ID and P.AUDIT_ID = E.AUDIT_ID "
                      "&limit where E.AUDIT_ID = :AUDIT_ID order by 9, E.ITEM_ID, E.ERROR_ID",
                      LineErrorVariants()};
// Unlike the other queries this one returns the paper's code and name as two columns, which the
// disclosure page shows apart.
const Sql kInfoErrors{"select E.ITEM_ID, E.INFOERROR, E.INFOERROR_FIXED, P.ITEM_SHIF, P.ITEM_NAME, P.ITEM_TYPE "
                      "from VIEW_REP_ALL_INFOERRORS E join VIEW_REPORT_PAPERS P on P.ITEM_ID = E.ITEM_ID "
                      "and P.AUDIT_ID = E.AUDIT_ID &limit where E.AUDIT_ID = :AUDIT_ID "
                      "order by P.ITEM_SHIF, P.ITEM_NAME, E.ITEM_ID",
                      kLimitVariants};

// The order matters: the first four are the opening balance and turnover, the last two the closing
// balance. The labels in the data module and the hiding of columns in the form both go by these
// positions.
const char* const kEntryAmounts[] = {"ENTRY_OB_DR", "ENTRY_OB_CR", "ENTRY_TO_DR",
                                     "ENTRY_TO_CR", "ENTRY_CB_DR", "ENTRY_CB_CR"};

/// The working paper's column shows the image of its kind.
void PaperIcon(const GridCell& cell, CellStyle& style)
{
    // The kind is looked up only for a row that has one, and cells of other columns are left
    // untouched.
    if (cell.is("ITEM_NAME") && !cell.row["ITEM_TYPE"].toString().isEmpty())
        style.icon = StepItemsFactory().TypeByID(cell.row["ITEM_TYPE"].toString()).Icon();
}

const TErrorsColors& Colors()
{
    return AppProperties().ColorsProperties.ErrorsColors;
}

// Gives the size of an amount without its sign, in the type it came in: -250 becomes 250. A null
// stays null instead of turning into zero, and a decimal is handled apart so that its fraction is
// kept.
Value Absolute(const Value& value)
{
    if (value.isNull())
        return {};
    if (value.type() == FieldType::Decimal)
        return value.toDecimal().abs();
    return std::abs(value.toInt64());
}

} // namespace

// The transaction is declared before the data sets, so it exists when they are built on it and is
// destroyed after them.
TAuditReportErrorsDM::TAuditReportErrorsDM(IAuditDataMethod& engagement, qint64 stepID)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      fbqAdjustments(ReadTransaction),
      fbqAdjustmentEntries(ReadTransaction),
      fbqSFPErrors(ReadTransaction),
      fbqISErrors(ReadTransaction),
      fbqInfoErrors(ReadTransaction),
      FMethod(engagement),
      FStepID(stepID)
{
    // Needed before the entries' fields are defined below, which take their labels and visibility
    // from it. The commit after it ends this short reading, and OpenDatasets starts the
    // transaction under which the data sets stay open.
    FOneColumn = ReadTransaction.scalar(kAccountingType, {{"AUDIT_ID", engagement.AuditID()}}).toInt() == 1;
    ReadTransaction.commit();
    // A step of 0, the default of the report's constructor, means the whole engagement.
    const int limit = stepID > 0 ? 1 : 0;
    const Params params{{"AUDIT_ID", engagement.AuditID()}, {"STEP_ID", stepID}};

    // The type is stored as a number and takes its text from the caption list that also fills the
    // form's type filter, so the two show the same words.
    fbqAdjustments.define(
        {.select = kAdjustments.variant(limit)},
        {Field{"ADJUSTMENT_ID", tr("Adjustment ID"), FieldType::BigInt}.hidden(),
         Field{"AUDIT_ID", tr("Engagement ID"), FieldType::BigInt}.hidden(),
         Field{"ITEM_ID", tr("Item ID"), FieldType::BigInt}.hidden(),
         Field{"ADJUSTMENT_TYPE", tr("Adjustment type"), FieldType::Integer}.choicesFrom(
             TCaptions::Of(TAdjustmentKind{}).Captions),
         Field{"ADJUSTMENT_FIXED", tr("Posted"), FieldType::Integer}.boolean(),
         Field{"ADJUSTMENT_FIXED_DATE", tr("Posted on"), FieldType::DateTime},
         Field{"ADJUSTMENT_FIXED_BY", FieldType::BigInt}.hidden(),
         Field{"ADJUSTMENT_FIXED_BY_NAME", tr("Adjusted by"), FieldType::String, 92},
         Field{"ADJUSTMENT_NOTE", tr("Note"), FieldType::String, 4096},
         Field{"EXTRAPOLATED_VALUES", tr("Extrapolated values"), FieldType::Integer}.boolean(),
         Field{"ADJUSTMENT_FIN_RESULT", tr("Financial result"), FieldType::Decimal, 2}.money(),
         Field{"ADJUSTMENT_TAX_RESULT", tr("Tax result"), FieldType::Decimal, 2}.money(),
         Field{"ITEM_NAME", tr("Working paper"), FieldType::String, 276}, Field{"ITEM_TYPE", tr("WP Type")},
         Field{"REPORT_ID", tr("Report ID"), FieldType::BigInt}.hidden(),
         Field{"REPORT_NAME", tr("Trial balance"), FieldType::String, 60},
         Field{"ABS_MAX_ADJUSTMENT_VALUE", tr("Max ABS adjustment value"), FieldType::Decimal, 2}.money()});
    fbqAdjustments.setParams(params);
    fbqAdjustments.setReadOnly(true);

    // Built up in a vector, since the amount columns in the middle depend on the trial balance's
    // form.
    std::vector<Field> entries{
        Field{"ENTRY_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
        Field{"ADJUSTMENT_ID", FieldType::BigInt}.hidden(), Field{"ACCOUNT_ID", FieldType::BigInt}.hidden(),
        Field{"ENTRY_NO", tr("№"), FieldType::Integer}};
    const QString labels[] = {tr("OB Dr"), tr("OB Cr"), tr("TO Dr"), tr("TO Cr"), tr("CB Dr"), tr("CB Cr")};
    // With one column, positions 0 to 3 are hidden and positions 4 and 5 are renamed from closing
    // balance to adjustment. Otherwise all six are shown under their own labels.
    for (int i = 0; i < 6; ++i) {
        QString label = labels[i];
        if (FOneColumn && i >= 4)
            label = i == 4 ? tr("Adjustment|Dr") : tr("Adjustment|Cr");
        entries.push_back(Field{kEntryAmounts[i], label, FieldType::Decimal, 2}.money().hidden(FOneColumn && i < 4));
    }
    // The elements of an initializer list are constant, so each is first copied into the loop
    // variable and only that copy is moved into the vector.
    for (Field field :
         {Field{"ACCOUNT_SHIF", tr("Account")}, Field{"ACCOUNT_NAME", tr("Account name"), FieldType::String, 150},
          Field{"ACCOUNTITEM_ID", FieldType::BigInt}.hidden(), Field{"ACCOUNTITEM_SHIF", tr("SFP item")},
          Field{"ACCOUNTITEM_NAME", tr("SFP item name")}, Field{"ACCOUNTISITEM_ID", FieldType::BigInt}.hidden(),
          Field{"ACCOUNTISITEM_SHIF", tr("IS item")}, Field{"ACCOUNTISITEM_NAME", tr("IS item name")},
          Field{"ACCOUNTFSITEM_ID", FieldType::BigInt}.hidden(), Field{"ACCOUNTFSITEM_CODE", tr("FS item")},
          Field{"ACCOUNTFSITEM_NAME", tr("FS item name")}})
        entries.push_back(std::move(field));
    fbqAdjustmentEntries.define({.select = kAdjustmentEntries}, std::move(entries));
    // The link supplies the query's two parameters from the current adjustment, which is why this
    // data set gets no setParams of its own.
    fbqAdjustmentEntries.setMaster(&fbqAdjustments, "ADJUSTMENT_ID;AUDIT_ID");
    fbqAdjustmentEntries.setReadOnly(true);

    DefineLineErrors(fbqSFPErrors, "ACCOUNTITEM", limit);
    // Variants 2 and 3 are those of the income statement, so a section's report takes 2 + 1 = 3
    // here and 1 for the financial position.
    DefineLineErrors(fbqISErrors, "ACCOUNTISITEM", 2 + limit);
    for (DataSet* errors : {&fbqSFPErrors, &fbqISErrors})
        errors->setParams(params);

    fbqInfoErrors.define(
        {.select = kInfoErrors.variant(limit)},
        {Field{"ITEM_ID", FieldType::BigInt}.hidden(), Field{"INFOERROR", tr("Informational error"), FieldType::Memo},
         Field{"INFOERROR_FIXED", tr("Adjusted"), FieldType::Integer}.boolean(), Field{"ITEM_SHIF", tr("Item code")},
         Field{"ITEM_NAME", tr("Item"), FieldType::String, 255}, Field{"ITEM_TYPE", tr("Type")}});
    fbqInfoErrors.setParams(params);
    fbqInfoErrors.setReadOnly(true);
    // A module is therefore ready to read as soon as it is made, and DM() alone is enough to load
    // the report.
    OpenDatasets();
}

// Sets up one statement's errors. The prefix has to match the column names of the chosen variant:
// "ACCOUNTITEM" with variants 0 and 1, "ACCOUNTISITEM" with 2 and 3.
void TAuditReportErrorsDM::DefineLineErrors(DataSet& errors, const QString& prefix, int variant)
{
    // The inner function keeps the bare pointer to the field's name and runs long after this
    // method has returned, so it may be given only string literals, which live as long as the
    // program.
    const auto absolute = [](const char* field) { return [field](const Row& row) { return Absolute(row[field]); }; };
    // The three ABS_ fields are not selected but calculated from the signed amount beside them.
    // They exist for the grid's totals, which add up sizes.
    errors.define({.select = kLineErrors.variant(variant)},
                  {Field{"ERROR_ID", FieldType::BigInt}.hidden(), Field{"ITEM_ID", FieldType::BigInt}.hidden(),
                   Field{prefix + "_ID", FieldType::BigInt}.hidden(),
                   TVelDMResources::erCurrencyEditItemInt(Field{"ERROR_VALUE", tr("Value"), FieldType::BigInt}),
                   Field{"ERROR_FIN_RESULT", tr("Financial result adjustment"), FieldType::Decimal, 2}.money(),
                   Field{"ERROR_TAX_RESULT", tr("Tax effect"), FieldType::Decimal, 2}.money(),
                   Field{prefix + "_SHIF", tr("Item|Code")},
                   Field{prefix + "_NAME", tr("Item|Name"), FieldType::String, 100},
                   Field{"ITEM_NAME", tr("Document"), FieldType::String, 276}, Field{"ITEM_TYPE", tr("Type")},
                   Field{"ERROR_FIXED", tr("Adjusted"), FieldType::Integer}.boolean(),
                   Field{"ERROR_FIXED_DATE", tr("Adjusted Date"), FieldType::DateTime},
                   Field{"ERROR_FIXED_BY", tr("Adjusted By ID"), FieldType::BigInt}.hidden(),
                   Field{"ERROR_NOTE", tr("Note"), FieldType::Memo},
                   Field{"EXTRAPOLATED_VALUE", tr("Extrapolated"), FieldType::Integer}.boolean(),
                   TVelDMResources::erCurrencyEditItemInt(Field{"ABS_VALUE", tr("ABS Value"), FieldType::BigInt})
                       .calculated(absolute("ERROR_VALUE")),
                   Field{"ABS_FIN_RESULT", tr("ABS Financial result"), FieldType::Decimal, 2}.money().calculated(
                       absolute("ERROR_FIN_RESULT")),
                   Field{"ABS_TAX_RESULT", tr("ABS Tax effect"), FieldType::Decimal, 2}.money().calculated(
                       absolute("ERROR_TAX_RESULT"))});
    errors.setReadOnly(true);
}

TAuditReportErrorsDM::~TAuditReportErrorsDM()
{
    CloseDatasets();
}

// May be called at any time: a running transaction is kept and a data set that is already open is
// passed over. Rows are read anew only if CloseDatasets came first.
void TAuditReportErrorsDM::OpenDatasets()
{
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    // The adjustments open before their entries, which take their parameters from the current
    // adjustment.
    for (DataSet* data : {&fbqAdjustments, &fbqAdjustmentEntries, &fbqSFPErrors, &fbqISErrors, &fbqInfoErrors})
        if (!data->isOpen())
            data->open();
}

void TAuditReportErrorsDM::CloseDatasets()
{
    // The reverse of the opening for the linked pair: the entries close before their master.
    for (DataSet* data : {&fbqAdjustmentEntries, &fbqAdjustments, &fbqSFPErrors, &fbqISErrors, &fbqInfoErrors})
        data->close();
    // Comes after the closing, because the data sets read under this transaction. The check lets
    // the method run twice, as it does when the destructor follows an explicit close.
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

// Returns a template to which this module's own data sets have been added. They remain members
// here, so the module has to outlive the use of the template.
std::unique_ptr<TReportTemplate> TAuditReportErrorsDM::GetReportTemplate()
{
    auto report = std::make_unique<TAuditDataReportTemplate>("Reports", FOneColumn ? "Errors_1C" : "Errors");
    // The common data sets are added only where the engagement has the part that supplies them;
    // the five below are added in either case.
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FMethod.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    // The data sets may have been closed since the module was made, so they are opened again
    // before they are handed over.
    OpenDatasets();
    report->DatasetList.AddDataSet(fbqAdjustments, tr("Adjustments"), "Adjustments");
    report->DatasetList.AddDataSet(fbqAdjustmentEntries, tr("Adjustment entries"), "AdjustmentEntries");
    report->DatasetList.AddDataSet(fbqSFPErrors, tr("SFP Items"), "ErrorsInSFP");
    report->DatasetList.AddDataSet(fbqISErrors, tr("IS Items"), "ErrorsInIS");
    report->DatasetList.AddDataSet(fbqInfoErrors, tr("Diff in Disclosure"), "DiffInDisclosure");
    return report;
}

TAuditReportErrors::TAuditReportErrors(IAuditDataMethod& engagement, qint64 stepID)
    : TAuditReportBase(engagement, stepID)
{
}

TAuditReportErrors::~TAuditReportErrors()
{
    // Called here and not left to the base, because during the base's destructor a virtual call
    // would no longer reach this class's DoUnload.
    Unload();
}

TAuditReportErrorsDM& TAuditReportErrors::DM()
{
    if (!FDM)
        FDM = std::make_unique<TAuditReportErrorsDM>(Method(), StepID());
    return *FDM;
}

// On a second load the module is kept and only its data sets are reopened. An open form holds
// references to the module, its data sets and its transaction, and a new module would leave them
// dangling.
void TAuditReportErrors::DoLoad()
{
    if (FDM) {
        FDM->CloseDatasets();
        FDM->OpenDatasets();
    } else {
        DM();
    }
}

IReportForm* TAuditReportErrors::CreateReportForm()
{
    return &TFormUtils::CreateForm<TAuditReportErrorsForm>(*this);
}

void TAuditReportErrors::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    // The base's part is saved first, then the printed report. The template is a temporary that
    // lives until SaveReportPDF returns, so Unload may drop the module and its data sets only
    // after that.
    TAuditReportBase::SaveToAuditArchive(settings);
    SaveReportPDF(settings, *GetReportTemplate(),
                  {.FileName = "R_Errors.pdf", .FileID = "R-Errors", .Code = "R/Errors", .Caption = tr("Errors")});
    Unload();
}

// Works out both warning levels from the two materiality figures, either of which may be zero for
// not set.
TErrorThresholds TErrorThresholds::Of(qint64 performanceMateriality, const Decimal& materialMisstatements)
{
    TErrorThresholds thresholds{.PerformanceMateriality = performanceMateriality,
                                .MaterialMisstatements = materialMisstatements};
    // Performance materiality is a whole number and is turned into a Decimal so that the two can
    // be compared without rounding the other.
    const Decimal p(thresholds.PerformanceMateriality), m = thresholds.MaterialMisstatements;
    // With 500 and 0.3 the smaller, 0.3, counts. With 500 and 0 the larger, 500, counts, since a
    // zero would otherwise win as the smaller and set the level to nothing. With both zero the
    // result is 0.
    thresholds.Warning = !p.isZero() && !m.isZero() ? std::min(p, m) : std::max(p, m);
    // From thousands to single units: a warning level of 0.3 becomes 300 for the adjusting
    // entries.
    thresholds.TBWarning = thresholds.Warning * Decimal(1000);
    return thresholds;
}

// The actions are declared before FErrors and DM and so are built before them. Their functions use
// both members through this, which is sound only because they run after construction. Details is
// offered on a read-only paper too, while Edit and Post also need an engagement that is not
// completed and a paper that may be changed.
TAuditReportErrorsForm::TAuditReportErrorsForm(TAuditReportErrors& errors)
    : TVelTemplateFormRibbon({.Caption = tr("Summary of adjustments"), .Icon = "adjustment", .HelpContext = 203011}),
      acPrint(this, "acPrint", tr("Print"), "print", {.shortcut = "Ctrl+P", .run = [this] { FErrors.ShowReport(); }}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh", {.shortcut = "F5", .run = [this] { Refresh(); }}),
      acEdit(
          this, "acEdit", tr("Edit"), "edit",
          {.run = [this] { Edit(); }, .enabled = [this] { return !FErrors.Method().Completed() && CanChangePaper(); }}),
      acDetails(this, "acDetails", tr("Details"), "details",
                {.run =
                     [this] {
                         if (IAuditDataItem* paper = CurrentPaper())
                             paper->Part<IAuditDataErrors>().AdjustmentDetails(
                                 DM.fbqAdjustments["ADJUSTMENT_ID"].toInt64());
                     },
                 .enabled = [this] { return HasAdjustment(); }}),
      acPost(this, "acPost", tr("Post"), "post",
             {.run = [this] { Post(); },
              .enabled =
                  [this] {
                      return !FErrors.Method().Completed() && CanChangePaper() &&
                             !DM.fbqAdjustments["ADJUSTMENT_FIXED"].toBool();
                  }}),
      FErrors(errors),
      DM(errors.DM()),
      FDataItems(errors.Method())
{
    // "All" takes index 0, so a type's number is the index less one. The captions therefore have
    // to stay in the order of the type numbers.
    cbType.setObjectName("cbType");
    cbType.addItem(tr("All"));
    for (const QString& caption : TCaptions::Of(TAdjustmentKind{}).Captions)
        cbType.addItem(caption);
    cbState.setObjectName("cbState");
    // Index 1 stands for a posted flag of 0 and index 2 for a flag of 1, which the filters get by
    // subtracting one.
    cbState.addItems({tr("All"), tr("Not posted"), tr("Posted")});
    // Connected only after both lists are filled: the first item added to an empty combo box
    // becomes current and sends currentIndexChanged, which would start the filter in the middle of
    // construction.
    for (QComboBox* combo : {&cbType, &cbState}) {
        combo->setMinimumContentsLength(14);
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { guard([&] { ApplyQuickFilter(); }); });
    }
    for (QLineEdit* box : {&edPerformanceMateriality, &edMaterialMisstatements}) {
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
    }
    edPerformanceMateriality.setObjectName("edPerformanceMateriality");
    edMaterialMisstatements.setObjectName("edMaterialMisstatements");

    qint64 performance = 0;
    Decimal misstatements;
    // Without this part both figures stay zero, and so do the warning levels.
    if (HasEngagementPart<IAuditDataGlobalParameters>()) {
        IAuditDataGlobalParamMateriality& materiality =
            errors.Method().Part<IAuditDataGlobalParameters>().Materiality();
        performance = materiality.ImplementationMateriality();
        misstatements = materiality.MaterialMisstatements();
    }
    FThresholds = TErrorThresholds::Of(performance, misstatements);
    // The data go once every control on them is gone, the grids that are members among them.
    IAuditReportBase* held = &errors;
    // QObject sends destroyed from its own destructor, when the form's members no longer exist.
    // The function therefore captures the report and not this.
    connect(this, &QObject::destroyed, [held] { guard([held] { held->Unload(); }); });
    edPerformanceMateriality.setText(MaterialityText(FThresholds.PerformanceMateriality));
    edMaterialMisstatements.setText(ThresholdText(FThresholds.MaterialMisstatements));
}

TAuditReportErrorsForm::~TAuditReportErrorsForm()
{
    // Runs while the form's members are still alive; the data module is released later, through
    // the destroyed signal connected in the constructor.
    FDataItems.Clear();
    FErrors.ReleaseReportForm();
}

QString TAuditReportErrorsForm::StoragePath() const
{
    // A trial balance in one column has a layout of its own.
    return DM.OneColumn() ? ClassName() + "-1C/" : TVelTemplateFormRibbon::StoragePath();
}

// The size of the amount is compared, so an error of -700 is coloured like one of 700. The level
// is the one in thousands, the unit of the statements' errors.
QColor TAuditReportErrorsForm::ErrorColor(const Row& error) const
{
    const Value amount = error["ERROR_VALUE"];
    return Colors().ErrorColor(error, Absolute(amount), FThresholds.Warning);
}

QColor TAuditReportErrorsForm::AdjustmentColor(const Row& adjustment) const
{
    // The level here is in the trial balance's units, a thousand times the figure used for the
    // statements' errors.
    return Colors().AdjustmentColor(adjustment, FThresholds.TBWarning);
}

// Builds the page that both statements share; the prefix selects the line columns and has to be
// the one with which the data set was defined.
Layout TAuditReportErrorsForm::ErrorsPage(DataGrid& grid, DataSet& errors, const QString& prefix)
{
    // An invalid colour means that the row has none, and its background is then left as it is. The
    // icon is set either way.
    const auto colour = [this](const GridCell& cell, CellStyle& style) {
        if (const QColor color = ErrorColor(cell.row); color.isValid())
            style.background = themedBackground(color);
        PaperIcon(cell, style);
    };
    // The totals add the ABS_ fields and not the columns they stand under, so errors of -100 and
    // 40 give 140 rather than -60 and do not cancel out.
    return Column{
        Grid{grid, errors}
            .columns({GridColumn{"ERROR_FIXED"}.checkBox().width(20).verticalTitle().title({}).titleHint(tr("Posted")),
                      GridColumn{"EXTRAPOLATED_VALUE"}
                          .checkBox()
                          .width(20)
                          .verticalTitle()
                          .title(tr("Extr."))
                          .titleHint(tr("Extrapolated error value")),
                      GridColumn{"ITEM_NAME"}.width(220).sorted(), GridColumn{prefix + "_SHIF"}.width(70),
                      GridColumn{prefix + "_NAME"}.stretch(),
                      // Amounts and their totals are written alike, in the user's formats, zero as nothing.
                      GridColumn{"ERROR_VALUE"}.width(100).footer({.function = Aggregate::Sum, .field = "ABS_VALUE"}),
                      GridColumn{"ERROR_FIN_RESULT"}.width(110).footer(
                          {.function = Aggregate::Sum, .field = "ABS_FIN_RESULT"}),
                      GridColumn{"ERROR_TAX_RESULT"}.width(100).footer(
                          {.function = Aggregate::Sum, .field = "ABS_TAX_RESULT"}),
                      GridColumn{"ERROR_NOTE"}.hidden()})
            .readOnly()
            .groupPanel()
            .searchPanel()
            .remember({})
            .style(colour)
            .filter([this](const Row& row) {
                // Index 0 is "All", and a negative index, a combo box with nothing chosen, passes
                // every row too. "Posted" is index 2 and keeps the rows whose flag is 1.
                return cbState.currentIndex() <= 0 || row["ERROR_FIXED"].toInt() == cbState.currentIndex() - 1;
            })
            .onContextMenu([this, &grid] { return PaperMenu(grid, {}); })
            .stretch(3),
        Input{errors, "ERROR_NOTE"}.memo().readOnly().caption(tr("Note")).captionAbove().stretch(1)};
}

Layout TAuditReportErrorsForm::BuildLayout()
{
    std::vector<GridColumn> entries{GridColumn{"ACCOUNT_SHIF"}.width(80).count(),
                                    GridColumn{"ACCOUNT_NAME"}.width(250).stretch()};
    // Advances only for a one-column trial balance, because && stops before the increment
    // otherwise. The first four amounts are then internal and the two of the closing balance stay.
    int column = 0;
    for (const char* amount : kEntryAmounts)
        // A trial balance in one column has no opening balance nor turnover, and no stored layout brings them back.
        entries.push_back(
            GridColumn{amount}.width(100).format(",##0.00;;''").sum().internal(DM.OneColumn() && column++ < 4));
    // Copied into the menu function below, which is called long after this method and its local
    // variables are gone.
    const MenuItems commands{acEdit, acDetails, Separator{}, acPost};
    const Layout adjustments = Page{
        tr("Adjustments"),
        Splitter{Splitter{Grid{dgAdjustments, DM.fbqAdjustments}
                              .columns(WithAdjustmentMarks(
                                  {GridColumn{"ADJUSTMENT_TYPE"}.width(120).align(Qt::AlignLeft).title(tr("Type")),
                                   GridColumn{"ITEM_NAME"}.width(220), GridColumn{"ADJUSTMENT_FIXED_BY_NAME"}.hidden(),
                                   GridColumn{"ADJUSTMENT_FIXED_DATE"}.hidden(), GridColumn{"ADJUSTMENT_NOTE"}.hidden(),
                                   GridColumn{"REPORT_NAME"}.width(160).stretch(),
                                   GridColumn{"ADJUSTMENT_FIN_RESULT"}.width(100),
                                   GridColumn{"ADJUSTMENT_TAX_RESULT"}.width(100)}))
                              .readOnly()
                              .groupPanel()
                              .remember({})
                              .style([this](const GridCell& cell, CellStyle& style) {
                                  if (const QColor color = AdjustmentColor(cell.row); color.isValid())
                                      style.background = themedBackground(color);
                                  PaperIcon(cell, style);
                              })
                              .filter([this](const Row& row) {
                                  // Both filters have to let a row through. Choosing the third
                                  // entry of the type list, index 2, keeps type 1, and the state
                                  // works in the same way on the posted flag.
                                  return (cbType.currentIndex() <= 0 ||
                                          row["ADJUSTMENT_TYPE"].toInt() == cbType.currentIndex() - 1) &&
                                         (cbState.currentIndex() <= 0 ||
                                          row["ADJUSTMENT_FIXED"].toInt() == cbState.currentIndex() - 1);
                              })
                              .onActivate(acDetails)
                              .onContextMenu([this, commands] { return PaperMenu(dgAdjustments, commands); })
                              .stretch(3),
                          Input{DM.fbqAdjustments, "ADJUSTMENT_NOTE"}
                              .memo()
                              .readOnly()
                              .caption(tr("Note"))
                              .captionAbove()
                              .stretch(1)}
                     .named("spAdjustments"),
                 Grid{dgEntries, DM.fbqAdjustmentEntries}
                     .columns(std::move(entries))
                     .readOnly()
                     .multiSelect()
                     .caption(tr("Entries"))}
            .vertical()
            .named("spEntries")
            .stretch(1)};
    // The page of disclosure differences has no filter and no paper menu, so the quick filter in
    // the ribbon leaves it as it is.
    return Column{
        Tabs{adjustments,
             Page{tr("Statement of financial position"), ErrorsPage(dgSFPErrors, DM.fbqSFPErrors, "ACCOUNTITEM")},
             Page{tr("Income statement"), ErrorsPage(dgISErrors, DM.fbqISErrors, "ACCOUNTISITEM")},
             Page{tr("Differences in disclosure"),
                  Grid{"dgInfoErrors", DM.fbqInfoErrors}
                      .columns({GridColumn{"INFOERROR_FIXED"}.checkBox().width(20).title({}).titleHint(tr("Adjusted")),
                                GridColumn{"ITEM_SHIF"}.width(70), GridColumn{"ITEM_NAME"}.width(220),
                                GridColumn{"INFOERROR"}.stretch()})
                      .readOnly()
                      .wrapText()
                      .stretch(1)}}
            .named("pcErrors")
            .stretch(1),
        Across{Item{edPerformanceMateriality}.caption(tr("Performance materiality")),
               Item{edMaterialMisstatements}.caption(tr("Non-material misstatements")), Stretch{}}}
        .flush();
}

void TAuditReportErrorsForm::BuildRibbon(Ribbon& bar)
{
    // The tab below names this context as its own, so the two identifiers have to agree.
    bar.addContext({"rcAdjustments", tr("Adjustments"), QColor(153, 51, 153)});
    bar.addTab({"rtAdjustments",
                tr("Summary of adjustments"),
                {{"dxbQuickFilter",
                  tr("Quick filter"),
                  {ribbon::editor(&cbType, tr("Type:")), ribbon::editor(&cbState, tr("State:"))}},
                 {"dxbAdjustments",
                  tr("Adjustments"),
                  {ribbon::large(acPrint), ribbon::large(acRefresh), acEdit, acDetails, acPost}}},
                "rcAdjustments"});
}

// The order of the tests matters: the field is read only once the data set is known to be open and
// to have a row.
bool TAuditReportErrorsForm::HasAdjustment() const
{
    // The entries open in their paper's editor, which the misstatements feature brings.
    return HasItemPart<IAuditDataErrors>() && DM.fbqAdjustments.isOpen() && !DM.fbqAdjustments.isEmpty() &&
           !DM.fbqAdjustments["ADJUSTMENT_ID"].isNull();
}

// Callers have to test the result, since an adjustment may be current while its paper is not
// found.
IAuditDataItem* TAuditReportErrorsForm::CurrentPaper()
{
    if (!HasAdjustment())
        return nullptr;
    return FDataItems.GetItem(DM.fbqAdjustments["ITEM_ID"].toInt64());
}

// Edit and Post change the entry as its paper's content, so they are offered only where the member may change that
// paper: the server would refuse them on one that is read-only for him.
bool TAuditReportErrorsForm::CanChangePaper()
{
    // Tests for null first, so that without a current paper the answer is simply no, and the
    // actions that ask stay disabled.
    IAuditDataItem* paper = CurrentPaper();
    return paper && !paper->ReadOnly();
}

void TAuditReportErrorsForm::Edit()
{
    // The paper is looked up and tested again here, so that the method does not depend on the
    // state of the action that called it.
    IAuditDataItem* paper = CurrentPaper();
    if (!paper || paper->ReadOnly())
        return;
    // The data are read again only when the editor reports a change; otherwise the rows and the
    // current position are left alone.
    if (paper->Part<IAuditDataErrors>().EditAdjustment(DM.fbqAdjustments["ADJUSTMENT_ID"].toInt64()))
        Refresh();
}

void TAuditReportErrorsForm::Post()
{
    IAuditDataItem* paper = CurrentPaper();
    // The question comes last, so the user is not asked about an adjustment that has no paper or
    // one that is read-only. Declining leaves everything unchanged.
    if (!paper || paper->ReadOnly() || !confirm(tr("Set selected record as Posted?")))
        return;
    paper->Part<IAuditDataErrors>().PostAdjustment(DM.fbqAdjustments["ADJUSTMENT_ID"].toInt64());
    // Brings in the new posted flag, which disables the Post action for this adjustment and lets
    // the state filter and colours follow.
    Refresh();
}

void TAuditReportErrorsForm::Refresh()
{
    // These three stay in force until the method returns, and so cover the closing, the reopening
    // and the search for the former rows.
    const DataGrid::Loading adjustments(dgAdjustments), sfp(dgSFPErrors), is(dgISErrors);
    // The keys are taken before the closing, as the current rows are lost with it. A null key
    // means that there was no row to come back to.
    const Value adjustment = HasAdjustment() ? DM.fbqAdjustments["ADJUSTMENT_ID"] : Value();
    const auto current = [](DataSet& errors) {
        return errors.isOpen() && !errors.isEmpty() ? errors["ERROR_ID"] : Value();
    };
    const Value sfpError = current(DM.fbqSFPErrors), isError = current(DM.fbqISErrors);
    // Closing ends the transaction and opening starts another, so the rows are really read again;
    // opening alone would skip data sets that are still open.
    DM.CloseDatasets();
    DM.OpenDatasets();
    // Finding the adjustment again also brings back its entries, which follow the current
    // adjustment.
    if (!adjustment.isNull())
        DM.fbqAdjustments.locate("ADJUSTMENT_ID", adjustment);
    if (!sfpError.isNull())
        DM.fbqSFPErrors.locate("ERROR_ID", sfpError);
    if (!isError.isNull())
        DM.fbqISErrors.locate("ERROR_ID", isError);
}

void TAuditReportErrorsForm::ApplyQuickFilter()
{
    // The rows already read are filtered anew, without a query. Only the grids whose filters look
    // at the combo boxes are listed, so another grid with such a filter has to be added here.
    for (DataGrid* grid : {&dgAdjustments, &dgSFPErrors, &dgISErrors})
        grid->refilter();
}

// Serves the adjustments and both error grids, so it takes the row from the grid it is given and
// not from the current adjustment.
MenuItems TAuditReportErrorsForm::PaperMenu(DataGrid& grid, const MenuItems& others)
{
    const GridColumn* column = grid.currentColumn();
    const Row row = grid.current();
    // The column and the row are tested before they are used, since a click may meet neither. When
    // the paper is not found, the grid's own commands are offered instead.
    if (column && column->name() == "ITEM_NAME" && row && !row["ITEM_ID"].isNull())
        if (IAuditDataItem* paper = FDataItems.GetItem(row["ITEM_ID"].toInt64())) {
            // The paper's menu is shown from here, and the empty list returned after it leaves the
            // grid no commands of its own to offer.
            ShowItemMenu(*paper, QCursor::pos(), &grid, {});
            return {};
        }
    return others;
}

void RegisterErrorsReport()
{
    // The identifier given here is the one by which the raw-file functions below find the report
    // again.
    RegisterAuditReportKind<TAuditReportErrors>({.Report = TAuditReport::Errors,
                                                 .Name = "Audit.Report.Errors",
                                                 .TemplateType = "Reports.Errors",
                                                 .Caption = TAuditReportErrorsForm::tr("Summary of adjustments")});
    // The report is looked up at each call from the engagement passed in, because this
    // registration is made without one. The function captures nothing, so copies of it can be kept
    // in the entries below after this function has returned.
    const auto errors = [](IAuditDataMethod& engagement) -> IAuditReportDataRawFiles& {
        return engagement.Part<IAuditReportItems>().ReportAs<IAuditReportDataRawFiles>(TAuditReport::Errors);
    };
    // One family carries both exchanges: Export and Import for a transfer, the other four for the
    // offline copy. On return, new, changed and deleted rows come in through separate functions,
    // each given the same transaction and base name as its parameters.
    RegisterRawFileFamily(
        {.Name = "Adjustments",
         .Step = TOfflineDataStep::odsEngagementData,
         .Order = rfoEngagementData,
         .ReturnOrder = rroAdjustments,
         .Export = [errors](IAuditDataMethod& e, Transaction& t,
                            const QString& base) { errors(e).ExportToRawFile(t, base); },
         .Import = [errors](IAuditDataMethod& e, Transaction& t,
                            const QString& base) { errors(e).ImportFromRawFile(t, base); },
         .ExportOffline = [errors](IAuditDataMethod& e, Transaction& t,
                                   const QString& base) { errors(e).ExportOfflineDataToRawFile(t, base); },
         .ImportNew = [errors](IAuditDataMethod& e, Transaction& t,
                               const QString& base) { errors(e).ImportOfflineDataFromRawFileNew(t, base); },
         .ImportUpdated = [errors](IAuditDataMethod& e, Transaction& t,
                                   const QString& base) { errors(e).ImportOfflineDataFromRawFileUpdated(t, base); },
         .ImportDeleted = [errors](IAuditDataMethod& e, Transaction& t,
                                   const QString& base) { errors(e).ImportOfflineDataFromRawFileDeleted(t, base); }});
}

} // namespace quenley
