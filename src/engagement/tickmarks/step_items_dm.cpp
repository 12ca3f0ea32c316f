/*
 * Loads the papers linked to one object of an engagement, such as a tickmark, a risk or an account
 * item, and for tickmarks also adds and removes links. The template class holds the shared
 * columns, the engagement and a cache of papers; a derived class gives it a select and the value
 * of its key. A change of engagement or key goes through RefreshData(), which empties the cache
 * and reopens the list. The list opens only once an engagement is set, and the key is filled in
 * just before each opening.
 */
#include "engagement/tickmarks/step_items_dm.h"

#include "core/database/vel_dm.h"
#include "core/modules/engagement_elements.h"
#include "engagement/common/data_set_helper.h"
#include "engagement/model/output_text.h"
#include "platform/system/error.h"

namespace quenley {
namespace {

// Every list reads the same columns of its view, then its own, by its key and the engagement.
#define STEP_ITEM_COLUMNS                                                                                              \
    "select i.ITEM_ID, i.AUDIT_ID, i.ITEM_NO, i.ITEM_SHIF, i.ITEM_NAME, i.ITEM_DESC, i.ITEM_TYPE, i.STEP_ID, "         \
    "i.ITEM_EXPECTED_DURATION, coalesce(i.COMPLETED, 0) as COMPLETED, i.COMPLETED_ON, i.COMPLETED_BY, "                \
    "eo.EMPLOYEE_NAME as COMPLETED_BY_NAME, coalesce(i.CHECKED, 0) as CHECKED, i.CHECKED_ON, i.CHECKED_BY, "           \
    "ec.EMPLOYEE_NAME as CHECKED_BY_NAME, coalesce(i.CHECKED_BY_MANAGER, 0) as CHECKED_BY_MANAGER, "                   \
    "i.CHECKED_BY_MANAGER_ON, i.CHECKED_BY_MANAGER_BY, em.EMPLOYEE_NAME as CHECKED_BY_MANAGER_BY_NAME, "               \
    "coalesce(i.CHECKED_BY_PARTNER, 0) as CHECKED_BY_PARTNER, i.CHECKED_BY_PARTNER_ON, i.CHECKED_BY_PARTNER_BY, "      \
    "ep.EMPLOYEE_NAME as CHECKED_BY_PARTNER_BY_NAME, i.HAS_COMMENT, i.ATTACHMENTS_COUNT, i.FOLDER_ID, "                \
    "i.DOCUMENT_NUMBER, i.ITEM_TBD, i.ITEM_TBC, "
// Left joins keep a paper in the list when a mark has nobody's name yet. The literals are pasted
// together as they stand, so the blanks at both ends are needed to part them from what comes
// before and after.
#define REVIEWERS                                                                                                      \
    " left join VIEW_EMPLOYEE eo on i.COMPLETED_BY = eo.EMPLOYEE_ID "                                                  \
    "left join VIEW_EMPLOYEE ec on i.CHECKED_BY = ec.EMPLOYEE_ID "                                                     \
    "left join VIEW_EMPLOYEE em on i.CHECKED_BY_MANAGER_BY = em.EMPLOYEE_ID "                                          \
    "left join VIEW_EMPLOYEE ep on i.CHECKED_BY_PARTNER_BY = ep.EMPLOYEE_ID "
// Continues a where clause, so each select must already have its own condition on the key.
#define IN_ENGAGEMENT " and i.AUDIT_ID = :AUDIT_ID order by i.ITEM_SHIF, i.ITEM_NAME"

// The shared columns end in a comma, so every list has to name at least one column of its own
// before its from.
const Sql kTickmarkItems{STEP_ITEM_COLUMNS "i.TICKMARK_ID from VIEW_USER_AD_TM_ITEMS_DETAILS i" REVIEWERS
                                           "where i.TICKMARK_ID = :TICKMARK_ID" IN_ENGAGEMENT};
const Sql kRiskAffectedDocuments{STEP_ITEM_COLUMNS "i.RISK_ID from VIEW_USER_RISK_ACTIVATED_ITEMS i" REVIEWERS
                                                   "where i.RISK_ID = :RISK_ID" IN_ENGAGEMENT};
const Sql kRiskSubstantiveProcedures{STEP_ITEM_COLUMNS "i.RISK_ID from VIEW_USER_RISK_SUBSTANTIVEPROC i" REVIEWERS
                                                       "where i.RISK_ID = :RISK_ID" IN_ENGAGEMENT};
const Sql kControlTests{STEP_ITEM_COLUMNS "i.ACTION_ID, i.DOCUMENT_SCORE from VIEW_USER_CA_CONTROLTESTS i" REVIEWERS
                                          "where i.ACTION_ID = :ACTION_ID" IN_ENGAGEMENT};
const Sql kIncomeStatementDocuments{STEP_ITEM_COLUMNS "i.ACCOUNTISITEM_ID from VIEW_USER_IS_R_ACTIVATED_ITS i" REVIEWERS
                                                      "where i.ACCOUNTISITEM_ID = :ACCOUNTISITEM_ID" IN_ENGAGEMENT};
const Sql kStatementFPDocuments{STEP_ITEM_COLUMNS "i.ACCOUNTITEM_ID from VIEW_USER_SFP_R_ACTIVATED_ITS i" REVIEWERS
                                                  "where i.ACCOUNTITEM_ID = :ACCOUNTITEM_ID" IN_ENGAGEMENT};

// Matching on all three columns makes linking a paper twice harmless: the second call updates the
// existing row and adds no duplicate.
const Sql kAddDocument{"update or insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID) "
                       "values (:TICKMARK_ID, :AUDIT_ID, :ITEM_ID) matching (TICKMARK_ID, AUDIT_ID, ITEM_ID)"};
// Removing a link that is already gone matches no row and raises no error.
const Sql kRemoveDocument{"delete from VIEW_USER_AD_TICKMARKS_ITEMS_S "
                          "where TICKMARK_ID = :TICKMARK_ID and AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID"};

// The names must agree with the columns of the shared select, except for the last two fields,
// which are calculated from the marks and not read.
std::vector<Field> DocumentFields()
{
    using T = TAuditDataStepItemsTemplateDM;
    return {Field{"ITEM_ID", FieldType::BigInt}.hidden(),
            Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
            Field{"ITEM_NO", T::tr("№"), FieldType::Integer},
            Field{"ITEM_SHIF", T::tr("Code")},
            Field{"ITEM_NAME", T::tr("Name")},
            Field{"ITEM_DESC", T::tr("Description")},
            Field{"ITEM_TYPE", T::tr("Type")},
            Field{"STEP_ID", FieldType::BigInt}.hidden(),
            Field{"COMPLETED", T::tr("Completed"), FieldType::Integer},
            Field{"COMPLETED_ON", T::tr("Completed on"), FieldType::DateTime},
            Field{"COMPLETED_BY_NAME", T::tr("Completed by")},
            Field{"CHECKED", T::tr("Checked"), FieldType::Integer},
            Field{"CHECKED_ON", T::tr("Checked on"), FieldType::DateTime},
            Field{"CHECKED_BY_NAME", T::tr("Checked by")},
            Field{"CHECKED_BY_MANAGER", T::tr("Checked by manager"), FieldType::Integer},
            Field{"CHECKED_BY_MANAGER_ON", T::tr("Checked manager on"), FieldType::DateTime},
            Field{"CHECKED_BY_MANAGER_BY_NAME", T::tr("Checked manager by")},
            Field{"CHECKED_BY_PARTNER", T::tr("Checked by partner"), FieldType::Integer},
            Field{"CHECKED_BY_PARTNER_ON", T::tr("Checked by partner on"), FieldType::DateTime},
            Field{"CHECKED_BY_PARTNER_BY_NAME", T::tr("Checked by partner by")},
            Field{"HAS_COMMENT", T::tr("Has comment"), FieldType::Integer},
            Field{"ATTACHMENTS_COUNT", T::tr("Attachments count"), FieldType::BigInt},
            Field{"FOLDER_ID", FieldType::BigInt}.hidden(),
            Field{"ITEM_TBD", T::tr("To be done"), FieldType::Boolean},
            Field{"ITEM_TBC", T::tr("To be checked"), FieldType::Boolean},
            Field{"CheckedBySomeone", T::tr("Checked by someone"), FieldType::Boolean}.calculated([](const Row& row) {
                // The select turns missing marks into 0, so the sum is the number of marks set: 0
                // + 1 + 0 gives 1 and so true.
                return Value(
                    row["CHECKED"].toInt() + row["CHECKED_BY_MANAGER"].toInt() + row["CHECKED_BY_PARTNER"].toInt() > 0);
            }),
            Field{"ItemState", T::tr("State"), FieldType::Integer}.calculated(
                [](const Row& row) { return Value(qint64(T::ItemState(row))); })};
}

} // namespace

// A given transaction serves the list; without one it reads in its own read-only transaction.
// FListTransaction remembers which of the two it is for RefreshData().
TAuditDataStepItemsTemplateDM::TAuditDataStepItemsTemplateDM(Transaction* transaction)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      qryDocuments(transaction ? *transaction : ReadTransaction),
      FListTransaction(transaction ? *transaction : ReadTransaction)
{
    // SetKeyParams() is virtual and is called at opening time, not here, so the derived class's
    // version runs and each opening takes the latest key.
    qryDocuments.beforeOpen.add([this] { SetKeyParams(); });
}

// Called from the constructors of the derived classes, before anything can open the list. Fields
// in extra follow the shared ones and need a column in the same select.
void TAuditDataStepItemsTemplateDM::DefineList(const Sql& select, std::vector<Field> extra)
{
    std::vector<Field> fields = DocumentFields();
    std::move(extra.begin(), extra.end(), std::back_inserter(fields));
    qryDocuments.define({.select = select, .key = {"ITEM_ID"}}, std::move(fields));
    // The dates of the marks show as the user's short dates.
    const FieldType dates[] = {FieldType::DateTime};
    TDataSetHelper::SetShortDateFormats(qryDocuments, dates);
}

TAuditDataStepItemsTemplateDM::~TAuditDataStepItemsTemplateDM()
{
    // Closed here, while the list's own read transaction is certain to be alive, whatever order
    // the members are destroyed in.
    qryDocuments.close();
    FDataItems.clear();
}

// Setting the same engagement again does not read anew; RefreshData() does that. Null closes the
// list and leaves it empty.
void TAuditDataStepItemsTemplateDM::SetMethod(IAuditDataMethod* method)
{
    if (method == FMethod)
        return;
    FMethod = method;
    RefreshData();
}

void TAuditDataStepItemsTemplateDM::RefreshData()
{
    FDataItems.clear();
    qryDocuments.close();
    // Ending the list's own transaction lets the next opening start a new one and see what has
    // been committed since. A transaction given by the caller is left alone, as a rollback would
    // also undo the caller's pending changes.
    if (&FListTransaction == &ReadTransaction)
        ReadTransaction.rollback();
    if (!FMethod)
        return;
    qryDocuments.setParam("AUDIT_ID", FMethod->AuditID());
    qryDocuments.open();
}

// Asks the engagement for a paper once and keeps the answer, even a null one, until the next
// RefreshData(). That call empties the cache, so callers should fetch the pointer again after it.
IAuditDataItem* TAuditDataStepItemsTemplateDM::CachedItem(qint64 itemID)
{
    if (!FMethod || itemID < 0)
        return nullptr;
    auto found = FDataItems.find(itemID);
    if (found == FDataItems.end())
        found = FDataItems.emplace(itemID, FMethod->GetItem(itemID)).first;
    return found->second.get();
}

void TAuditDataStepItemsTemplateDM::RefreshCurrentRow()
{
    // Only Error is swallowed; any other exception still reaches the caller.
    try {
        if (qryDocuments.isOpen() && qryDocuments.currentId() >= 0)
            qryDocuments.refreshRow();
    } catch (const Error&) {
        // The row may have gone meanwhile; it keeps what it showed.
    }
}

// Gives 0 for an untouched paper, 1 for completed, 2 for checked and 3 for both. Who checked it,
// or how many did, makes no difference: completed and checked by manager and partner is 1 + 2 = 3.
int TAuditDataStepItemsTemplateDM::ItemState(const Row& row)
{
    const bool checked =
        row["CHECKED"].toInt() + row["CHECKED_BY_MANAGER"].toInt() + row["CHECKED_BY_PARTNER"].toInt() > 0;
    return row["COMPLETED"].toInt() + (checked ? 2 : 0);
}

// Gives one line for each mark set, completion first, and an empty text when there is none. A
// paper completed and then checked by a manager gives two lines.
QString TAuditDataStepItemsTemplateDM::ItemStateHint(const Row& row)
{
    QStringList lines;
    const auto at = [&row](const char* field) { return row[field].toString(); };
    const auto on = [&row](const char* field) { return ShortDateText(row[field].toDateTime()); };
    // Passing both values to one arg() call fills them in together, so a name that itself holds
    // "%2" is not taken for the place of the date.
    if (row["COMPLETED"].toInt() == 1)
        lines << tr("Completed by %1 on %2").arg(at("COMPLETED_BY_NAME"), on("COMPLETED_ON"));
    const std::tuple<const char*, const char*, const char*> marks[] = {
        {"CHECKED", "CHECKED_BY_NAME", "CHECKED_ON"},
        {"CHECKED_BY_MANAGER", "CHECKED_BY_MANAGER_BY_NAME", "CHECKED_BY_MANAGER_ON"},
        {"CHECKED_BY_PARTNER", "CHECKED_BY_PARTNER_BY_NAME", "CHECKED_BY_PARTNER_ON"}};
    for (const auto& [mark, name, date] : marks)
        if (row[mark].toInt() == 1)
            lines << tr("Checked by %1 on %2").arg(at(name), on(date));
    return lines.join('\n');
}

// The name in keyParam has to be that of the parameter in the select's where clause, since
// SetKeyParams() sets the key by it.
TAuditDataStepItemsKeyedDM::TAuditDataStepItemsKeyedDM(const Sql& select, QString keyParam, std::vector<Field> extra)
    : FKeyParam(std::move(keyParam))
{
    DefineList(select, std::move(extra));
}

// May be called before or after SetMethod(): without an engagement the key is only kept, and the
// list opens with it once the engagement arrives.
void TAuditDataStepItemsKeyedDM::SetKey(qint64 key)
{
    if (key == FKey)
        return;
    FKey = key;
    RefreshData();
}

void TAuditDataStepItemsKeyedDM::SetKeyParams()
{
    qryDocuments.setParam(FKeyParam, FKey);
}

TAuditDataStepItemsRisksAffectedDocumentsDM::TAuditDataStepItemsRisksAffectedDocumentsDM()
    : TAuditDataStepItemsKeyedDM(kRiskAffectedDocuments, "RISK_ID")
{
}

TAuditDataStepItemsRisksSubstantiveProceduresDM::TAuditDataStepItemsRisksSubstantiveProceduresDM()
    : TAuditDataStepItemsKeyedDM(kRiskSubstantiveProcedures, "RISK_ID")
{
}

// The one keyed list with a further field; DOCUMENT_SCORE is read by its select alone.
TAuditDataStepItemsControlActionsControlTestsDM::TAuditDataStepItemsControlActionsControlTestsDM()
    : TAuditDataStepItemsKeyedDM(kControlTests, "ACTION_ID", {Field{"DOCUMENT_SCORE", tr("Score"), FieldType::BigInt}})
{
}

TAuditDataStepItemsIncomeStatementAffectedDocumentsDM::TAuditDataStepItemsIncomeStatementAffectedDocumentsDM()
    : TAuditDataStepItemsKeyedDM(kIncomeStatementDocuments, "ACCOUNTISITEM_ID")
{
}

TAuditDataStepItemsStatementFPAffectedDocumentsDM::TAuditDataStepItemsStatementFPAffectedDocumentsDM()
    : TAuditDataStepItemsKeyedDM(kStatementFPDocuments, "ACCOUNTITEM_ID")
{
}

// With a given transaction, reading and writing both run in it and committing is left to its
// owner. Without one, links are written in a transaction of this module's own and committed by
// each call. FOwnUpdate must be constructed before UpdateTransaction, which refers to it.
TAuditDataStepItemsTickmarksItemsDM::TAuditDataStepItemsTickmarksItemsDM(Transaction* transaction)
    : TAuditDataStepItemsTemplateDM(transaction),
      FOwnUpdate(transaction ? nullptr : std::make_unique<Transaction>(VelDM->cnVel)),
      UpdateTransaction(transaction ? *transaction : *FOwnUpdate),
      FAutoCommit(!transaction)
{
    DefineList(kTickmarkItems);
}

void TAuditDataStepItemsTickmarksItemsDM::SetKeyParams()
{
    qryDocuments.setParam("TICKMARK_ID", FTickmarkID);
}

// A null tickmark is allowed: the condition TICKMARK_ID = null matches no row, so the list comes
// out empty.
void TAuditDataStepItemsTickmarksItemsDM::SetTickmarkID(const Value& tickmarkID)
{
    if (tickmarkID == FTickmarkID)
        return;
    FTickmarkID = tickmarkID;
    RefreshData();
}

// Runs one statement for each paper, for AddItems() and RemoveItems() alike. Without a tickmark or
// an engagement it does nothing, and does not reload either.
void TAuditDataStepItemsTickmarksItemsDM::Write(const Sql& statement, const std::vector<qint64>& itemIDs)
{
    if (FTickmarkID.isNull() || !Method())
        return;
    try {
        for (const qint64 itemID : itemIDs)
            UpdateTransaction.execute(
                statement, {{"TICKMARK_ID", FTickmarkID}, {"AUDIT_ID", Method()->AuditID()}, {"ITEM_ID", itemID}});
        // An empty list of papers leaves nothing to commit, though the list is still read again
        // below.
        if (FAutoCommit && !itemIDs.empty())
            UpdateTransaction.commit();
    } catch (...) {
        // The links of this call go together; the user hears why, and the list shows what is stored.
        if (FAutoCommit)
            UpdateTransaction.rollback();
        RefreshData();
        // Passes the error on after the reload. In a caller's transaction the statements that had
        // already run stay pending, and the caller decides between commit and rollback.
        throw;
    }
    // Comes after the commit, because the list reads in a transaction of its own and would not see
    // the links before it. In a shared transaction it sees them uncommitted.
    RefreshData();
}

void TAuditDataStepItemsTickmarksItemsDM::AddItems(const std::vector<qint64>& itemIDs)
{
    Write(kAddDocument, itemIDs);
}

void TAuditDataStepItemsTickmarksItemsDM::RemoveItems(const std::vector<qint64>& itemIDs)
{
    Write(kRemoveDocument, itemIDs);
}

// The answer rests on the user's rights to the paper itself. They come from the cached paper, so a
// change of rights may not show until the next RefreshData(). With no current row, or no paper to
// be had, the answer is no.
bool TAuditDataStepItemsTickmarksItemsDM::MayRemoveCurrent()
{
    if (!qryDocuments.isOpen() || qryDocuments.currentId() < 0)
        return false;
    IAuditDataItem* paper = CachedItem(qryDocuments["ITEM_ID"].toInt64());
    return paper && CanEditAt(paper->AccessPermissions());
}

} // namespace quenley
