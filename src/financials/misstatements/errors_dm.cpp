/*
 * Holds the tables behind one paper's misstatements: errors in the lines of two statements (SFP
 * and IS), one informational error, and the adjustments with their entries. The constructor
 * defines the fields and statements, links details and lookups, and opens everything; OpenDatasets
 * and CloseDatasets can then alternate for as long as the module lives. Reads share one
 * transaction that lasts while the tables are open, whereas each posted or removed row is
 * committed at once in a second one. Reports and WriteXML read the same tables, and the statements
 * are also registered for reading a whole engagement.
 */
#include "financials/misstatements/errors_dm.h"

#include "core/database/vel_dm.h"
#include "core/modules/engagement.h"
#include "core/modules/engagement_archive.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "core/types/captions.h"
#include "engagement/reports/adjustment_readings.h"
#include "financials/trial_balance/trial_balance_settings.h"
#include "platform/data/changed_columns.h"
#include "platform/data/value_format.h"
#include "platform/widgets/busy.h"
#include "services/reports/report_data.h"

#include <QLocale>

namespace quenley {
namespace {

// Each inner list fills the & names for one variant: 0 reads the SFP lines, 1 the IS lines.
// Variant 1 thus selects from TM_AUDIT_ACCOUNT_ISITEMS. The statements for errors below number
// their variants the same way.
const Sql kLines{"select ITEM_ID, ITEM_SHIF, ITEM_NAME from &lines where AUDIT_ID = :AUDIT_ID "
                 "order by ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_ID",
                 {{{"lines", "TM_AUDIT_ACCOUNT_ITEMS"}}, {{"lines", "TM_AUDIT_ACCOUNT_ISITEMS"}}}};
// The column behind &line_id keeps its own name in each variant, so the field defined for it must
// differ too. kEngagementLineErrors selects the same columns; change both together.
const Sql kLineErrors{"select ERROR_ID, ITEM_ID, &line_id, AUDIT_ID, ERROR_FIXED, ERROR_FIXED_DATE, ERROR_FIXED_BY, "
                      "ERROR_FIXED_BY_NAME, ERROR_VALUE, ERROR_NOTE, ERROR_FIN_RESULT, ERROR_TAX_RESULT, "
                      "EXTRAPOLATED_VALUE from &view where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID "
                      "order by ERROR_ID",
                      {{{"line_id", "ACCOUNTITEM_ID"}, {"view", "VIEW_REP_ALL_AIERRORS"}},
                       {{"line_id", "ACCOUNTISITEM_ID"}, {"view", "VIEW_REP_ALL_ISERRORS"}}}};
// The server draws the key of a new error and returns it.
const Sql kAddError{"select NEW_ERROR_ID as ERROR_ID from &procedure(null, :ITEM_ID, :&line_id, :AUDIT_ID, "
                    ":ERROR_FIXED, :ERROR_VALUE, :ERROR_NOTE, :ERROR_FIN_RESULT, :ERROR_TAX_RESULT, "
                    ":EXTRAPOLATED_VALUE)",
                    {{{"procedure", "ADD_AD_ACCOUNTITEM_ERRORS"}, {"line_id", "ACCOUNTITEM_ID"}},
                     {{"procedure", "ADD_AD_INCOMESTATEMENT_ERRORS"}, {"line_id", "ACCOUNTISITEM_ID"}}}};
// In ":&line_id" the parameter name itself is filled in: variant 0 gives :ACCOUNTITEM_ID, which
// matches the field of that name. CHANGED_COLUMNS is no field; the beforeWrite handler supplies
// it.
const Sql kUpdateError{"execute procedure &procedure(:ERROR_ID, :ITEM_ID, :&line_id, :AUDIT_ID, :ERROR_FIXED, "
                       ":ERROR_VALUE, :ERROR_NOTE, :ERROR_FIN_RESULT, :ERROR_TAX_RESULT, :EXTRAPOLATED_VALUE, "
                       ":CHANGED_COLUMNS)",
                       {{{"procedure", "UPDATE_AD_ACCOUNTITEM_ERRORS"}, {"line_id", "ACCOUNTITEM_ID"}},
                        {{"procedure", "UPDATE_AD_INCOMESTATEMENT_ERR"}, {"line_id", "ACCOUNTISITEM_ID"}}}};
const Sql kDeleteError{
    "execute procedure &procedure(:OLD_ERROR_ID, :AUDIT_ID)",
    {{{"procedure", "DELETE_AD_ACCOUNTITEM_ERRORS"}}, {{"procedure", "DELETE_AD_INCOMESTATEMENT_ERR"}}}};
// Where a statement has `&rows`, its first variant reads one paper's rows and its second the whole engagement's, for
// a run that writes all its papers.
const Sql kInfoError{"select ITEM_ID, AUDIT_ID, INFOERROR, INFOERROR_FIXED, INFOERROR_FIXED_ON, INFOERROR_FIXED_BY, "
                     "INFOERROR_FIXED_BY_NAME from VIEW_REP_ALL_INFOERRORS where &rows",
                     {{{"rows", "ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID"}}, {{"rows", "AUDIT_ID = :AUDIT_ID"}}}};
// Unlike kAddError this returns no key: the row is identified by the paper, whose ITEM_ID is known
// beforehand.
const Sql kAddInfoError{
    "execute procedure ADD_AD_DOCUMENT_INFOERRORS(:ITEM_ID, :AUDIT_ID, :INFOERROR, :INFOERROR_FIXED)"};
const Sql kUpdateInfoError{
    "execute procedure UPDATE_AD_DOCUMENT_INFOERRORS(:ITEM_ID, :AUDIT_ID, :INFOERROR, :INFOERROR_FIXED, "
    ":CHANGED_COLUMNS)"};
// An alias, not a copy: a change to kReportAdjustments also changes mtAdjustments and the archive
// reading registered below.
const Sql& kAdjustments = kReportAdjustments;
// The left joins keep an entry whose account is missing from the chart or has no statement line;
// its item columns are then null. Variant 1 orders by ENTRY_NO alone, so entries of different
// adjustments may come mixed.
const Sql kAdjustmentEntries{
    "select E.ENTRY_ID, E.AUDIT_ID, E.ADJUSTMENT_ID, E.ACCOUNT_ID, E.ACCOUNT_SHIF, E.ACCOUNT_NAME, "
    "E.ENTRY_NO, E.ENTRY_OB_DR, E.ENTRY_OB_CR, E.ENTRY_TO_DR, E.ENTRY_TO_CR, E.ENTRY_CB_DR, "
    "E.ENTRY_CB_CR, SFP.ITEM_SHIF as ACCOUNTITEM_SHIF, SFP.ITEM_NAME as ACCOUNTITEM_NAME, INC.ITEM_SHIF "
    "as ACCOUNTISITEM_SHIF, INC.ITEM_NAME as ACCOUNTISITEM_NAME, FS.ITEM_CODE as ACCOUNTFSITEM_CODE, "
    "FS.ITEM_NAME as ACCOUNTFSITEM_NAME from VIEW_REP_ALL_TB_ADJ_ENTRIES E left join "
    "VIEW_AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = E.ACCOUNT_ID and C.AUDIT_ID = E.AUDIT_ID left join "
    "TM_AUDIT_ACCOUNT_ITEMS SFP on SFP.ITEM_ID = C.ACCOUNTITEM_ID and SFP.AUDIT_ID = E.AUDIT_ID left join "
    "TM_AUDIT_ACCOUNT_ISITEMS INC on INC.ITEM_ID = C.ACCOUNTISITEM_ID and INC.AUDIT_ID = E.AUDIT_ID left "
    "join VIEW_USER_AUDIT_FS_ITEMS FS on FS.ITEM_ID = C.ACCOUNTFSITEM_ID and FS.AUDIT_ID = E.AUDIT_ID "
    "where &rows order by E.ENTRY_NO",
    {{{"rows", "E.AUDIT_ID = :AUDIT_ID and E.ADJUSTMENT_ID = :ADJUSTMENT_ID"}}, {{"rows", "E.AUDIT_ID = :AUDIT_ID"}}}};

// The same for every paper of the engagement at once, for a run that writes them all.
const Sql kEngagementLineErrors{
    "select ERROR_ID, ITEM_ID, &line_id, AUDIT_ID, ERROR_FIXED, ERROR_FIXED_DATE, ERROR_FIXED_BY, "
    "ERROR_FIXED_BY_NAME, ERROR_VALUE, ERROR_NOTE, ERROR_FIN_RESULT, ERROR_TAX_RESULT, "
    "EXTRAPOLATED_VALUE from &view where AUDIT_ID = :AUDIT_ID order by ERROR_ID",
    {{{"line_id", "ACCOUNTITEM_ID"}, {"view", "VIEW_REP_ALL_AIERRORS"}},
     {{"line_id", "ACCOUNTISITEM_ID"}, {"view", "VIEW_REP_ALL_ISERRORS"}}}};

// The order matters: the constructor pairs these with its labels by index and treats 0 to 3 as
// balances and turnover, 4 and 5 as the closing pair.
const char* const kEntryAmounts[] = {"ENTRY_OB_DR", "ENTRY_OB_CR", "ENTRY_TO_DR",
                                     "ENTRY_TO_CR", "ENTRY_CB_DR", "ENTRY_CB_CR"};

// Null gives an empty text while zero gives "0", so an attribute written from this still tells the
// two apart.
QString Whole(const Value& value)
{
    return value.isNull() ? QString() : QString::number(value.toInt64());
}

// The default QLocale takes part in the formatting, so the text of an amount depends on the locale
// the program runs with. Null gives an empty text, not a zero.
QString Amount(const Value& value)
{
    return value.isNull() ? QString() : formatNumber(value.toDecimal(), "0.00", QLocale());
}

QString Moment(const Value& value)
{
    return value.isNull() ? QString() : QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
}

// Gives one of two words in every case, so the attribute is never empty, unlike those from Whole
// or Amount.
QString Flag(const Value& value)
{
    return value.toBool() ? "true" : "false";
}

} // namespace

// FReadOnly starts as true and is worked out when the tables open. FOneColumn has to be known
// here, since the labels and visibility of the entry fields are fixed below. Tables that are only
// shown get the read transaction alone.
TAuditDataErrorsDM::TAuditDataErrorsDM(IAuditDataItem& item)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      WriteTransaction(VelDM->cnVel),
      mtSFPItems(ReadTransaction),
      mtISItems(ReadTransaction),
      mtSFPErrors(ReadTransaction, WriteTransaction),
      mtISErrors(ReadTransaction, WriteTransaction),
      mtInfoError(ReadTransaction, WriteTransaction),
      mtAdjustments(ReadTransaction),
      mtAdjustmentEntries(ReadTransaction),
      FItem(item),
      FAuditID(item.Method().AuditID()),
      FReadOnly(true),
      FOneColumn(ReadTrialBalanceSettings(item.Method()).OneColumn)
{
    const Params paper{{"ITEM_ID", FItem.ID()}, {"AUDIT_ID", FAuditID}};
    // The lines belong to the engagement and not to the paper, so AUDIT_ID is their only
    // parameter.
    for (auto [lines, variant] : {std::pair{&mtSFPItems, 0}, {&mtISItems, 1}}) {
        lines->define({.select = kLines.variant(variant)},
                      {Field{"ITEM_ID", FieldType::BigInt}, Field{"ITEM_SHIF", tr("Code"), FieldType::String, 20},
                       Field{"ITEM_NAME", tr("Name"), FieldType::String, 100}});
        lines->setParams({{"AUDIT_ID", FAuditID}});
    }
    // The line lists are defined first because the error tables look up codes and names in them.
    DefineLineErrors(mtSFPErrors, mtSFPItems, "ACCOUNTITEM_ID", "ACCOUNTITEM", 0);
    DefineLineErrors(mtISErrors, mtISItems, "ACCOUNTISITEM_ID", "ACCOUNTISITEM", 1);

    // There is no remove statement: a row, once added, stays, and clearing the error means storing
    // a null text.
    mtInfoError.define(
        {.select = kInfoError.variant(0), .key = {"ITEM_ID"}, .insert = kAddInfoError, .update = kUpdateInfoError},
        {Field{"ITEM_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
         Field{"INFOERROR", tr("Informational error"), FieldType::Memo},
         Field{"INFOERROR_FIXED", tr("Adjusted"), FieldType::Integer}.boolean(),
         Field{"INFOERROR_FIXED_ON", tr("Adjusted on"), FieldType::DateTime}.readOnly(),
         Field{"INFOERROR_FIXED_BY", FieldType::BigInt}.hidden(),
         Field{"INFOERROR_FIXED_BY_NAME", tr("Adjusted by")}.readOnly()});
    mtInfoError.setParams(paper);
    // The server writes what changed here and keeps what a colleague stored meanwhile in the other field.
    mtInfoError.beforeWrite.add([](const Change& change, Query& statement) {
        if (change.kind == ChangeKind::Update)
            statement.set({{"CHANGED_COLUMNS", changedColumns(change.row, {"INFOERROR", "INFOERROR_FIXED"})}});
    });
    // Both fields are hidden from the user, yet the insert statement needs them, so a new row gets
    // them here.
    mtInfoError.newRow.add([this] {
        mtInfoError.set("ITEM_ID", FItem.ID());
        mtInfoError.set("AUDIT_ID", FAuditID);
    });

    // The row holds the number of the kind; the captions only supply what is shown for it.
    const Field kind =
        Field{"ADJUSTMENT_TYPE", tr("Type"), FieldType::Integer}.choicesFrom(TCaptions::Of(TAdjustmentKind{}).Captions);
    mtAdjustments.define(
        {.select = kAdjustments.variant(0)},
        {Field{"ADJUSTMENT_ID", FieldType::BigInt}.hidden(), Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
         Field{"ITEM_ID", FieldType::BigInt}.hidden(), kind,
         Field{"ADJUSTMENT_FIXED", tr("Posted"), FieldType::Integer}.boolean(),
         Field{"ADJUSTMENT_FIXED_DATE", tr("Posted on"), FieldType::DateTime},
         Field{"ADJUSTMENT_FIXED_BY", FieldType::BigInt}.hidden(), Field{"ADJUSTMENT_FIXED_BY_NAME", tr("Posted by")},
         Field{"ADJUSTMENT_NOTE", tr("Note"), FieldType::String, 4096},
         Field{"EXTRAPOLATED_VALUES", tr("Extrapolated values"), FieldType::Integer}.boolean(),
         Field{"ADJUSTMENT_FIN_RESULT", tr("Financial result"), FieldType::Decimal, 2}.money(),
         Field{"ADJUSTMENT_TAX_RESULT", tr("Tax result"), FieldType::Decimal, 2}.money(),
         Field{"REPORT_ID", FieldType::BigInt}.hidden(), Field{"REPORT_NAME", tr("Trial balance")},
         Field{"ABS_MAX_ADJUSTMENT_VALUE", tr("Max ABS adjustment value"), FieldType::Decimal, 2}.money()});
    mtAdjustments.setParams(paper);
    // Adjustments are changed through the adjusting entries window, which gets their key; here
    // they are only shown and reported.
    mtAdjustments.setReadOnly(true);

    std::vector<Field> entries{Field{"ENTRY_ID", FieldType::BigInt}.hidden(),
                               Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
                               Field{"ADJUSTMENT_ID", FieldType::BigInt}.hidden(),
                               Field{"ACCOUNT_ID", FieldType::BigInt}.hidden(),
                               Field{"ACCOUNT_SHIF", tr("Account")},
                               Field{"ACCOUNT_NAME", tr("Account name")},
                               Field{"ENTRY_NO", FieldType::Integer}.hidden(),
                               Field{"ACCOUNTITEM_SHIF", tr("SFP item|Code")},
                               Field{"ACCOUNTITEM_NAME", tr("SFP item|Name")},
                               Field{"ACCOUNTISITEM_SHIF", tr("IS item|Code")},
                               Field{"ACCOUNTISITEM_NAME", tr("IS item|Name")},
                               Field{"ACCOUNTFSITEM_CODE", tr("FS item|Code")},
                               Field{"ACCOUNTFSITEM_NAME", tr("FS item|Name")}};
    const QString labels[] = {tr("Opening balance|Dr"), tr("Opening balance|Cr"), tr("Turnover|Dr"),
                              tr("Turnover|Cr"),        tr("Closing balance|Dr"), tr("Closing balance|Cr")};
    // In one-column mode the entries 0 to 3 are hidden, 4 is labelled "Adjustment|Dr" and 5
    // "Adjustment|Cr"; otherwise all six appear under their own labels. Hidden fields are still
    // read, so Adjustments() and WriteXML find all six in either mode.
    for (int i = 0; i < 6; ++i) {
        QString label = labels[i];
        if (FOneColumn && i >= 4)
            label = i == 4 ? tr("Adjustment|Dr") : tr("Adjustment|Cr");
        entries.push_back(Field{kEntryAmounts[i], label, FieldType::Decimal, 2}.money().hidden(FOneColumn && i < 4));
    }
    // Each amount gets a total named after it: ENTRY_CB_DR is summed in SUM_ENTRY_CB_DR. Renaming
    // an amount therefore renames its total.
    for (int i = 0; i < 6; ++i)
        entries.push_back(Field{QString("SUM_") + kEntryAmounts[i], FieldType::Decimal, 2}.money().aggregate(
            Aggregate::Sum, kEntryAmounts[i]));
    entries.push_back(Field{"COUNT_ENTRIES", FieldType::Integer}.aggregate(Aggregate::Count, "ENTRY_ID"));
    mtAdjustmentEntries.define({.select = kAdjustmentEntries.variant(0)}, std::move(entries));
    // The two columns of the current adjustment supply the parameters of variant 0. Moving
    // mtAdjustments is thus the way to choose which entries are read, and code that loops over
    // adjustments relies on it.
    mtAdjustmentEntries.setMaster(&mtAdjustments, "ADJUSTMENT_ID;AUDIT_ID");
    mtAdjustmentEntries.setReadOnly(true);

    // Each row is written as it is posted, and so committed.
    for (DataSet* table : {&mtSFPErrors, &mtISErrors, &mtInfoError}) {
        // The check lets a post pass that left no write transaction open, for example one without
        // a change to store.
        table->afterPost.add([this] {
            if (WriteTransaction.isActive())
                WriteTransaction.commit();
        });
        table->afterRemove.add([this] {
            if (WriteTransaction.isActive())
                WriteTransaction.commit();
        });
    }
    // Comes last, since all fields, parameters and links must be in place before a table opens.
    OpenDatasets();
}

TAuditDataErrorsDM::~TAuditDataErrorsDM()
{
    // An exception that left a destructor would end the program, so a failed post is caught here.
    try {
        CloseDatasets();
    } catch (...) {
        // A pending edit that the server refuses is lost with the module.
    }
    // If a post failed above, CloseDatasets was left before it closed anything; these calls finish
    // the job, the detail before its master.
    for (DataSet* table : {&mtAdjustmentEntries, &mtAdjustments, &mtInfoError, &mtISErrors, &mtSFPErrors})
        table->close();
    // Whatever a failed write left open is undone and not committed by accident.
    if (WriteTransaction.isActive())
        WriteTransaction.rollback();
}

// Sets up the errors of one statement. lineID names the field, the write parameter and the lookup
// key at once, while prefix forms the looked-up names: "ACCOUNTITEM" gives ACCOUNTITEM_SHIF and
// ACCOUNTITEM_NAME, which WriteXML reads. Both must agree with the variant's &line_id.
void TAuditDataErrorsDM::DefineLineErrors(DataSet& errors, DataSet& lines, const QString& lineID, const QString& prefix,
                                          int variant)
{
    errors.define({.select = kLineErrors.variant(variant),
                   .key = {"ERROR_ID"},
                   .insert = kAddError.variant(variant),
                   .update = kUpdateError.variant(variant),
                   .remove = kDeleteError.variant(variant)},
                  {Field{"ERROR_ID", FieldType::BigInt}.hidden(), Field{"ITEM_ID", FieldType::BigInt}.hidden(),
                   Field{lineID, tr("Item|Code"), FieldType::BigInt}.required().lookup(lines, "ITEM_ID", "ITEM_SHIF",
                                                                                       {"ITEM_SHIF", "ITEM_NAME"}),
                   Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
                   Field{"ERROR_FIXED", tr("Adjusted"), FieldType::Integer}.boolean(),
                   Field{"ERROR_FIXED_DATE", tr("Adjusted Date"), FieldType::DateTime}.readOnly(),
                   Field{"ERROR_FIXED_BY", tr("Adjusted By ID"), FieldType::BigInt}.readOnly().hidden(),
                   Field{"ERROR_FIXED_BY_NAME", tr("Adjusted By")}.readOnly(),
                   Field{"ERROR_VALUE", tr("Value"), FieldType::BigInt}.format(",0", "0").initially(0),
                   Field{"ERROR_NOTE", tr("Note"), FieldType::Memo},
                   Field{"ERROR_FIN_RESULT", tr("Financial result adjustment"), FieldType::Decimal, 2}.money(),
                   Field{"ERROR_TAX_RESULT", tr("Tax effect"), FieldType::Decimal, 2}.money(),
                   Field{prefix + "_SHIF", tr("Item|Code"), FieldType::String, 20}.hidden().lookedUp(
                       lineID, lines, "ITEM_ID", "ITEM_SHIF"),
                   Field{prefix + "_NAME", tr("Item|Name"), FieldType::String, 100}.lookedUp(lineID, lines, "ITEM_ID",
                                                                                             "ITEM_NAME"),
                   Field{"EXTRAPOLATED_VALUE", tr("Extrapolated"), FieldType::Integer}.boolean(),
                   Field{"ERROR_ABS_VALUE", tr("ABS Value"), FieldType::BigInt}.calculated([](const Row& row) {
                       // Null stays null. The absolute value is for this column alone, as
                       // SUM_VALUE adds the signed values: errors of -250 and 100 show 250 and 100
                       // here but total -150.
                       return row["ERROR_VALUE"].isNull() ? Value() : Value(std::abs(row["ERROR_VALUE"].toInt64()));
                   }),
                   Field{"SUM_VALUE", FieldType::BigInt}.format(",0").aggregate(Aggregate::Sum, "ERROR_VALUE")});
    errors.setParams({{"ITEM_ID", FItem.ID()}, {"AUDIT_ID", FAuditID}});
    // lineID is captured by value because the handler runs long after this call has returned. Only
    // the update statement has the CHANGED_COLUMNS parameter, so inserts and deletes are passed
    // over. A new editable column must be listed here as well.
    errors.beforeWrite.add([lineID](const Change& change, Query& statement) {
        if (change.kind == ChangeKind::Update)
            statement.set(
                {{"CHANGED_COLUMNS",
                  changedColumns(change.row, QStringList{"ERROR_FIXED", "ERROR_VALUE", "ERROR_NOTE", "ERROR_FIN_RESULT",
                                                         "ERROR_TAX_RESULT", "EXTRAPOLATED_VALUE", lineID})}});
    });
    // The set is captured by reference, so it must be a member that lives as long as its handlers,
    // as both callers pass.
    errors.newRow.add([this, &errors] {
        errors.set("ITEM_ID", FItem.ID());
        errors.set("AUDIT_ID", FAuditID);
    });
}

// Opens whatever is closed and leaves open tables alone, so it may be called at any time. WriteXML
// and PrepareInfoError count on that.
void TAuditDataErrorsDM::OpenDatasets()
{
    const WaitCursor wait;
    // Rights are worked out only when the tables open afresh. A change of rights or completion
    // while they are open takes effect after the next close.
    if (!mtSFPErrors.isOpen()) {
        // The server records, changes and deletes misstatements and adjusting entries only for who works on
        // engagements at write: full access to the paper alone would offer commands that it then refuses.
        const bool writes = !VelServices->GetACL().GetEnabled() || VelServices->GetUser().GetACL("Audits") == aclWrite;
        // Any one reason is enough: a user with write rights and full access to the paper still
        // gets read-only tables once the engagement is completed. With access control switched
        // off, the first condition never applies.
        FReadOnly =
            !writes || ReadTrialBalanceSettings(FItem.Method()).Completed || FItem.AccessPermissions() < aalFull;
        for (DataSet* table : {&mtSFPErrors, &mtISErrors, &mtInfoError})
            table->setReadOnly(FReadOnly);
    }
    // CloseDatasets ends this transaction, so each reopening has to start one.
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    // The order follows the dependencies: line lists before the errors that look them up, and
    // adjustments before the entries that take their parameters from them.
    for (DataSet* table :
         {&mtSFPItems, &mtISItems, &mtISErrors, &mtSFPErrors, &mtInfoError, &mtAdjustments, &mtAdjustmentEntries})
        if (!table->isOpen())
            table->open();
}

void TAuditDataErrorsDM::CloseDatasets()
{
    // Pending edits are posted before anything closes, and each post commits. A refusal by the
    // server leaves from here as an exception, with the tables still open and the edit not
    // discarded.
    for (DataSet* table : {&mtISErrors, &mtSFPErrors, &mtInfoError})
        if (table->isOpen() && table->isEditing())
            table->post();
    // Details close before their master, and the errors before the lists they look up.
    for (DataSet* table :
         {&mtAdjustmentEntries, &mtAdjustments, &mtInfoError, &mtSFPErrors, &mtISErrors, &mtISItems, &mtSFPItems})
        table->close();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

// Leaves mtInfoError in edit state on the paper's single row. It does not check FReadOnly; the
// callers do so first.
void TAuditDataErrorsDM::PrepareInfoError()
{
    if (!mtInfoError.isOpen())
        OpenDatasets();
    // An edit already begun goes on, so what the user has entered in the other field is kept.
    if (mtInfoError.isEditing())
        return;
    // The first use for a paper adds the row, and the newRow handler fills in its keys; later uses
    // change that row.
    if (mtInfoError.isEmpty())
        mtInfoError.append();
    else
        mtInfoError.edit();
}

// In a read-only module this does nothing and reports nothing.
void TAuditDataErrorsDM::SetInfoErrorFixed(bool fixed)
{
    if (FReadOnly)
        return;
    PrepareInfoError();
    mtInfoError.set("INFOERROR_FIXED", fixed ? 1 : 0);
    // Posts the whole row, so a text still being edited is stored along with the flag.
    mtInfoError.post();
}

void TAuditDataErrorsDM::SetInfoErrorText(const QString& text)
{
    if (FReadOnly)
        return;
    PrepareInfoError();
    // A cleared text is stored as null, and WriteXML then leaves the informational error out.
    mtInfoError.set("INFOERROR", Value::textOrNull(text));
    mtInfoError.post();
}

// Reads this one table again and leaves the others as they are. During an edit it does nothing,
// since closing would cost the user's input; a closed table is read anyway when it next opens.
void TAuditDataErrorsDM::ReloadInfoError()
{
    if (!mtInfoError.isOpen() || mtInfoError.isEditing())
        return;
    mtInfoError.close();
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    mtInfoError.open();
}

// Being const, it cannot open the tables: closed tables and a missing row both give false.
bool TAuditDataErrorsDM::InfoErrorFixed() const
{
    return mtInfoError.isOpen() && !mtInfoError.isEmpty() && mtInfoError["INFOERROR_FIXED"].toBool();
}

// Closed tables give an empty text, just as a missing row does. TAuditDataErrors calls this
// through DM(), which opens them first.
QString TAuditDataErrorsDM::InfoErrorText() const
{
    return mtInfoError.isOpen() && !mtInfoError.isEmpty() ? mtInfoError["INFOERROR"].toString() : QString();
}

// The last argument is a fixed name and the middle one a translated caption. Only the caption may
// vary with the language; renaming the last would break a template that refers to it.
void TAuditDataErrorsDM::AddDatasetsToReport(TReportDatasetList& list)
{
    list.AddDataSet(mtAdjustments, tr("Adjustments"), "Adjustments");
    list.AddDataSet(mtAdjustmentEntries, tr("Adjustment entries"), "AdjustmentEntries");
    list.AddDataSet(mtSFPErrors, tr("SFP Items"), "ErrorsInSFP");
    list.AddDataSet(mtISErrors, tr("IS Items"), "ErrorsInIS");
    list.AddDataSet(mtInfoError, tr("Diff in Disclosure"), "DiffInDisclosure");
}

void TAuditDataErrorsDM::WriteXML(const xml::Element& errors)
{
    OpenDatasets();
    // Empty sections are left out altogether, so a reader of the file must accept a missing
    // "Adjustments".
    if (!mtAdjustments.isEmpty()) {
        const xml::Element adjustments = errors.appendChild("Adjustments");
        for (const Row& adjustment : mtAdjustments.rows()) {
            const xml::Element element = adjustments.appendChild("Adjustment");
            element.setAttribute("ID", Whole(adjustment["ADJUSTMENT_ID"]));
            element.setAttribute("ReportID", Whole(adjustment["REPORT_ID"]));
            element.setAttribute("ReportName", adjustment["REPORT_NAME"].toString());
            element.setAttribute("Type", Whole(adjustment["ADJUSTMENT_TYPE"]));
            element.setAttribute("FinancialResult", Amount(adjustment["ADJUSTMENT_FIN_RESULT"]));
            element.setAttribute("TaxResult", Amount(adjustment["ADJUSTMENT_TAX_RESULT"]));
            if (!adjustment["ADJUSTMENT_NOTE"].isNull())
                element.appendChild("Note").appendCData(adjustment["ADJUSTMENT_NOTE"].toString());
            // The three Fixed attributes appear only for a posted adjustment; their absence means
            // not posted. "Extrapolated" is written either way.
            if (adjustment["ADJUSTMENT_FIXED"].toBool()) {
                element.setAttribute("Fixed", "true");
                element.setAttribute("FixedOn", Moment(adjustment["ADJUSTMENT_FIXED_DATE"]));
                element.setAttribute("FixedBy", Whole(adjustment["ADJUSTMENT_FIXED_BY"]));
            }
            element.setAttribute("Extrapolated", Flag(adjustment["EXTRAPOLATED_VALUES"]));
            // Brings up the entries of this adjustment in the detail table; the check and the loop
            // below read them from there.
            mtAdjustments.moveTo(adjustment.id());
            if (mtAdjustmentEntries.isEmpty())
                continue;
            const xml::Element lines = element.appendChild("Entries");
            for (const Row& entry : mtAdjustmentEntries.rows()) {
                const xml::Element line = lines.appendChild("Entry");
                line.setAttribute("ID", Whole(entry["ENTRY_ID"]));
                line.setAttribute("No", Whole(entry["ENTRY_NO"]));
                line.setAttribute("AccountID", Whole(entry["ACCOUNT_ID"]));
                line.setAttribute("AccountCode", entry["ACCOUNT_SHIF"].toString());
                // All six amounts are written, also in one-column mode where the grid hides four
                // of them. A null amount gives an empty attribute.
                for (const auto& [name, field] : {std::pair{"OBDR", "ENTRY_OB_DR"},
                                                  {"OBCR", "ENTRY_OB_CR"},
                                                  {"TODR", "ENTRY_TO_DR"},
                                                  {"TOCR", "ENTRY_TO_CR"},
                                                  {"CBDR", "ENTRY_CB_DR"},
                                                  {"CBCR", "ENTRY_CB_CR"}})
                    line.setAttribute(name, Amount(entry[field]));
            }
        }
    }
    // One body serves both statements. Here the last item comes without "_ID", because three field
    // names are formed from it: for SFP, ACCOUNTITEM_ID goes to the attribute SFPItemID,
    // ACCOUNTITEM_SHIF to SFPItemCode and ACCOUNTITEM_NAME to SFPItemName.
    for (const auto& [table, section, prefix, lineID] :
         {std::tuple{&mtSFPErrors, "SFPItemErrors", "SFPItem", "ACCOUNTITEM"},
          {&mtISErrors, "ISItemErrors", "ISItem", "ACCOUNTISITEM"}}) {
        if (table->isEmpty())
            continue;
        const xml::Element list = errors.appendChild(section);
        for (const Row& error : table->rows()) {
            const xml::Element element = list.appendChild("Error");
            element.setAttribute("ID", Whole(error["ERROR_ID"]));
            element.setAttribute(QString(prefix) + "ID", Whole(error[QString(lineID) + "_ID"]));
            element.setAttribute(QString(prefix) + "Code", error[QString(lineID) + "_SHIF"].toString());
            element.setAttribute(QString(prefix) + "Name", error[QString(lineID) + "_NAME"].toString());
            element.setAttribute("Value", Whole(error["ERROR_VALUE"]));
            element.setAttribute("FinancialResult", Amount(error["ERROR_FIN_RESULT"]));
            element.setAttribute("TaxResult", Amount(error["ERROR_TAX_RESULT"]));
            if (!error["ERROR_NOTE"].isNull())
                element.appendChild("Note").appendCData(error["ERROR_NOTE"].toString());
            if (error["ERROR_FIXED"].toBool()) {
                element.setAttribute("Fixed", "true");
                element.setAttribute("FixedOn", Moment(error["ERROR_FIXED_DATE"]));
                element.setAttribute("FixedBy", Whole(error["ERROR_FIXED_BY"]));
            }
            element.setAttribute("Extrapolated", Flag(error["EXTRAPOLATED_VALUE"]));
        }
    }
    // The text decides: a row whose text is null writes nothing, even if its flag is set.
    if (!mtInfoError.isEmpty() && !mtInfoError["INFOERROR"].isNull()) {
        const xml::Element info = errors.appendChild("InfoErrors");
        info.setAttribute("fixed", Flag(mtInfoError["INFOERROR_FIXED"]));
        info.appendCData(mtInfoError["INFOERROR"].toString());
    }
}

void RegisterErrorsArchiveReadings()
{
    // Counts through the two variants, 0 for SFP and 1 for IS.
    for (int statement = 0; statement < 2; ++statement) {
        // The lines are read by engagement alone and are the same for each paper, so there is no
        // key to divide them by and no second statement.
        RegisterArchiveReading({.Paper = kLines.variant(statement), .Key = {}});
        RegisterArchiveReading(
            {.Paper = kLineErrors.variant(statement), .Engagement = kEngagementLineErrors.variant(statement)});
    }
    RegisterArchiveReading({.Paper = kInfoError.variant(0), .Engagement = kInfoError.variant(1)});
    RegisterArchiveReading({.Paper = kAdjustments.variant(0), .Engagement = kAdjustments.variant(1)});
    // The entries select no ITEM_ID, so rows read for the whole engagement are told apart by their
    // adjustment.
    RegisterArchiveReading(
        {.Paper = kAdjustmentEntries.variant(0), .Engagement = kAdjustmentEntries.variant(1), .Key = "ADJUSTMENT_ID"});
}

} // namespace quenley
