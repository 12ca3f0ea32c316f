/*
 * Reads the tickmarks of a working paper, or of one cell of a lead schedule, through a read-only
 * transaction that the module keeps, and writes changes in separate short transactions. SetItem
 * and SetMethod lead to RefreshData, which reopens the list and hands the current row's ID and
 * folder to the modules for links and files; scrolling hands them on in the same way. The two
 * derived modules supply their own query and open the edit dialog for their place. None of the
 * writing methods reads the list again, so a caller that wants to see the result calls RefreshData
 * afterwards.
 */
#include "engagement/tickmarks/tickmarks_dm.h"

#include "core/database/vel_dm.h"
#include "core/modules/engagement_elements.h"
#include "engagement/model/access_rules.h"
#include "engagement/tickmarks/tickmark_edit_form.h"
#include "engagement/tickmarks/tickmarks_form.h"
#include "platform/system/error.h"
#include "platform/widgets/busy.h"

namespace quenley {
namespace {

const Sql kNomTickmarks{"select TICKMARK_SYMBOLS, TICKMARK_CODE from VIEW_NOM_TICKMARKS order by TICKMARK_CODE"};
const Sql kDeleteTickmark{"execute procedure DELETE_AD_TICKMARKS(:TICKMARK_ID, :AUDIT_ID)"};
// Only when something differs, so that an unchanged row is not written; a text that was never stored differs from
// one typed in.
const Sql kUpdateTickmark{"update VIEW_USER_AD_TICKMARKS_S set TICKMARK_SYMBOLS = :TICKMARK_SYMBOLS, "
                          "TICKMARK_TEXT = :TICKMARK_TEXT where TICKMARK_ID = :TICKMARK_ID and AUDIT_ID = :AUDIT_ID "
                          "and (TICKMARK_SYMBOLS is distinct from :TICKMARK_SYMBOLS "
                          "or TICKMARK_TEXT is distinct from :TICKMARK_TEXT)"};
const Sql kAddStepItemTickmark{"select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(:TICKMARK_ID, :ITEM_ID, "
                               ":AUDIT_ID, :TICKMARK_SYMBOLS, :TICKMARK_TEXT)"};

// A macro, because both lists are joined from adjacent string literals, and each adds its own
// columns, starting with a comma, and its view. Concatenation with a null gives null, so coalesce
// drops a missing name together with its space: first name Ann, no middle name and last name Lee
// give 'Ann ' || '' || 'Lee', that is 'Ann Lee'.
#define TICKMARK_COLUMNS                                                                                               \
    "select t.TICKMARK_ID, t.TICKMARK_SYMBOLS, t.TICKMARK_CODE, t.TICKMARK_DESCRIPTION, t.TICKMARK_TEXT, "             \
    "e.SIGN_INITIALS, coalesce(e.EMPLOYEE_FIRSTNAME || ' ', '') || coalesce(e.EMPLOYEE_MIDDLENAME || ' ', '') || "     \
    "coalesce(e.EMPLOYEE_LASTNAME, '') as EMPLOYEE_NAME, t.FOLDER_ID "

// The left join keeps a tickmark whose creator has no row in the employee view: its initials are
// then null and its name is an empty string. An inner join would drop it from the list.
const Sql kStepItemTickmarks{TICKMARK_COLUMNS
                             ", t.LINKS_CHANGEABLE from VIEW_USER_AUDIT_STEP_ITEM_TM t "
                             "left join VIEW_EMPLOYEE_AUDIT e on e.EMPLOYEE_ID = t.CREATED_BY "
                             "where t.ITEM_ID = :ITEM_ID and t.AUDIT_ID = :AUDIT_ID order by t.TICKMARK_ID"};

const Sql kLeadScheduleTickmarks{
    TICKMARK_COLUMNS ", t.ACCOUNT_ID, t.ACCOUNT_VALUE, t.LINKS_CHANGEABLE from VIEW_USER_IT_LEADSCHEDULE_TM t "
                     "left join VIEW_EMPLOYEE_AUDIT e on e.EMPLOYEE_ID = t.CREATED_BY "
                     "where t.ITEM_ID = :ITEM_ID and t.AUDIT_ID = :AUDIT_ID order by t.TICKMARK_ID"};

/// Whether the member may change every paper that the tickmark is linked to, which its deletion and a change of its
/// symbols or text change too.
Field LinksChangeableField()
{
    return Field{"LINKS_CHANGEABLE", FieldType::Integer}.hidden();
}

} // namespace

// Describes the columns of TICKMARK_COLUMNS in the same order; each list appends fields for the
// columns it selects beyond them. The 4096 characters of the text are also the limit to which
// UpdateExistingTickmark and AddNewTickmark cut it, so the three must change together.
std::vector<Field> TickmarkFields(const QString& symbolsLabel)
{
    using T = TAuditDataTickmarksTemplateDM;
    return {Field{"TICKMARK_ID", T::tr("ID"), FieldType::BigInt},
            Field{"TICKMARK_SYMBOLS", symbolsLabel, FieldType::String, 3}.required(),
            Field{"TICKMARK_CODE", T::tr("Code"), FieldType::String, 10},
            Field{"TICKMARK_DESCRIPTION", T::tr("Description"), FieldType::String, 255},
            Field{"TICKMARK_TEXT", T::tr("Text"), FieldType::String, 4096},
            Field{"SIGN_INITIALS", T::tr("Initials")}.readOnly(),
            Field{"EMPLOYEE_NAME", T::tr("Created by"), FieldType::String, 92}.readOnly(),
            Field{"FOLDER_ID", FieldType::BigInt}.hidden()};
}

// Creates the modules for links and files before attaching the scroll handler that passes keys to
// them. Nothing is read yet: the list opens only once both an engagement and a paper are set.
TAuditDataTickmarksTemplateDM::TAuditDataTickmarksTemplateDM(const Sql& list)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      mtTickmarks(ReadTransaction),
      mtNomTickmarks(ReadTransaction),
      FRefItemsDM(std::make_unique<TAuditDataStepItemsTickmarksItemsDM>()),
      FAttachmentsDM(std::make_unique<TAuditDataAttachmentsTemplateDM>())
{
    std::vector<Field> fields = TickmarkFields(tr("Symbols"));
    fields.push_back(LinksChangeableField());
    mtTickmarks.define({.select = list, .key = {"TICKMARK_ID"}}, std::move(fields));
    mtNomTickmarks.define({.select = kNomTickmarks}, {Field{"TICKMARK_SYMBOLS", tr("Symbols"), FieldType::String, 3},
                                                      Field{"TICKMARK_CODE", tr("Code"), FieldType::String, 10}});
    mtTickmarks.afterScroll.add([this] { FollowCurrent(); });
    // A tickmark's files are a part of it, and change only as its symbols and text may.
    FAttachmentsDM->OwnerAllowsChanges = [this] {
        // Without a tickmark there is no row to ask, so this condition raises no objection;
        // otherwise the row that is current at the time of the call decides.
        return !mtTickmarks.isOpen() || mtTickmarks.isEmpty() || LinksChangeable(mtTickmarks.current());
    };
}

// Closes the data sets while the modules that the scroll handler uses still exist. Those are
// declared after the data sets and so are destroyed before them.
TAuditDataTickmarksTemplateDM::~TAuditDataTickmarksTemplateDM()
{
    mtTickmarks.close();
    mtNomTickmarks.close();
}

void TAuditDataTickmarksTemplateDM::SetMethod(IAuditDataMethod* method)
{
    if (method == FMethod)
        return;
    FMethod = method;
    FRefItemsDM->SetMethod(method);
    FAttachmentsDM->SetMethod(method);
    RefreshData();
}

// Closes both sets and ends the read transaction before opening anything, so that the new reads do
// not go on in the old transaction and can see what was committed since. Without an engagement or
// a paper both sets stay closed, and FollowCurrent then passes null keys on.
void TAuditDataTickmarksTemplateDM::RefreshData()
{
    mtTickmarks.close();
    mtNomTickmarks.close();
    ReadTransaction.rollback();
    if (FMethod && FItem) {
        mtNomTickmarks.open();
        mtTickmarks.open({{"AUDIT_ID", FMethod->AuditID()}, {"ITEM_ID", FItem->ID()}});
    }
    // The links and files of the tickmark that stays current are read again too: others may have changed them.
    if (FRefItemsDM->TickmarkID() == CurrentTickmarkID())
        FRefItemsDM->RefreshData();
    if (FAttachmentsDM->FolderID() == (mtTickmarks.isOpen() ? mtTickmarks["FOLDER_ID"] : Value()))
        FAttachmentsDM->RefreshData();
    // The two tests above cover a module that already holds the current row's key; one that holds
    // another key gets the new one here.
    FollowCurrent();
}

void TAuditDataTickmarksTemplateDM::FollowCurrent()
{
    FRefItemsDM->SetTickmarkID(CurrentTickmarkID());
    FAttachmentsDM->SetFolderID(mtTickmarks.isOpen() ? mtTickmarks["FOLDER_ID"] : Value());
}

Value TAuditDataTickmarksTemplateDM::CurrentTickmarkID() const
{
    return mtTickmarks.isOpen() ? mtTickmarks["TICKMARK_ID"] : Value();
}

// FItem is set before the engagement, because SetMethod reads the list at once and needs the new
// paper. SetMethod returns early for an unchanged engagement, so another paper of the same
// engagement is read by calling RefreshData directly. Null keeps the engagement and leaves the
// list closed.
void TAuditDataTickmarksTemplateDM::SetItem(IAuditDataItem* item)
{
    if (item == FItem)
        return;
    FItem = item;
    if (item && Method() != &item->Method())
        SetMethod(&item->Method());
    else
        RefreshData();
}

// The null tests stand before the calls that go through the pointers. One closed condition, of the
// engagement or of the paper, is enough to refuse.
bool TAuditDataTickmarksTemplateDM::CanAddTickmarks()
{
    return FMethod && !FMethod->Completed() && FItem && !FItem->ReadOnly() && !FItem->Completed() && !FItem->Checked();
}

bool TAuditDataTickmarksTemplateDM::LinksChangeable(const Row& tickmark)
{
    return tickmark["LINKS_CHANGEABLE"].toInt() == 1;
}

// Stops at the first failure and holds it until the commit is done. With the IDs 11, 12 and 13 and
// a failure at 12, the deletion of 11 is committed, 13 is not tried, and the listener is told
// before the failure is raised again. A caller therefore has to read the list again after a
// failure too.
void TAuditDataTickmarksTemplateDM::DeleteTickmarks(const std::vector<qint64>& tickmarkIDs)
{
    if (!FMethod)
        return;
    FMethod->CheckEditCompleted();
    const WaitCursor wait;
    Transaction write(VelDM->cnVel);
    std::exception_ptr failure;
    for (const qint64 id : tickmarkIDs) {
        try {
            write.execute(kDeleteTickmark, {{"TICKMARK_ID", id}, {"AUDIT_ID", FMethod->AuditID()}});
        } catch (...) {
            failure = std::current_exception();
            break;
        }
    }
    write.commit();
    if (OnTickmarksChange && mtTickmarks.isOpen())
        OnTickmarksChange(mtTickmarks);
    if (failure)
        std::rethrow_exception(failure);
}

// When nothing differs the statement matches no row, and the caller gets no sign of that. A text
// of 5000 characters is cut to its first 4096 before it is compared and stored.
void TAuditDataTickmarksTemplateDM::UpdateExistingTickmark(qint64 tickmarkID, const QString& symbols,
                                                           const QString& text)
{
    if (!FMethod)
        return;
    FMethod->CheckEditCompleted();
    const WaitCursor wait;
    Transaction write(VelDM->cnVel);
    write.execute(kUpdateTickmark, {{"TICKMARK_ID", tickmarkID},
                                    {"AUDIT_ID", FMethod->AuditID()},
                                    {"TICKMARK_SYMBOLS", symbols},
                                    {"TICKMARK_TEXT", Value::textOrNull(text.left(4096))}});
    write.commit();
}

TAuditDataTickmarksStepItemDM::TAuditDataTickmarksStepItemDM() : TAuditDataTickmarksTemplateDM(kStepItemTickmarks)
{
    mtTickmarks.setReadOnly(true);
}

Value TAuditDataTickmarksStepItemDM::NewTickmark()
{
    Method()->CheckEditCompleted();
    TInstance<TAuditDataTickmarksEditForm> form(
        std::make_unique<TAuditDataTickmarksEditStepItemDM>(*Method(), Item()->ID(), -1), false);
    return form.AddTickmark();
}

bool TAuditDataTickmarksStepItemDM::EditTickmark(qint64 tickmarkID)
{
    Method()->CheckEditCompleted();
    TInstance<TAuditDataTickmarksEditForm> form(
        std::make_unique<TAuditDataTickmarksEditStepItemDM>(*Method(), Item()->ID(), tickmarkID), false);
    return form.ShowModal() == mrOk;
}

// Opens the same dialog as EditTickmark, but read-only and without CheckEditCompleted, which here
// stands only before changes.
void TAuditDataTickmarksStepItemDM::TickmarkDetails(qint64 tickmarkID)
{
    TInstance<TAuditDataTickmarksEditForm> form(
        std::make_unique<TAuditDataTickmarksEditStepItemDM>(*Method(), Item()->ID(), tickmarkID), true);
    form.ShowModal();
}

// Stores a tickmark without a dialog and commits it at once, so each one stands on its own. An
// error leaves the method before the commit; a null result becomes 0, which means that none was
// made.
qint64 TAuditDataTickmarksStepItemDM::AddNewTickmark(const QString& symbols, const QString& text)
{
    Method()->CheckEditCompleted();
    const WaitCursor wait;
    Transaction write(VelDM->cnVel);
    const Value id = write.scalar(kAddStepItemTickmark, {{"TICKMARK_ID", Value()},
                                                         {"ITEM_ID", Item()->ID()},
                                                         {"AUDIT_ID", Method()->AuditID()},
                                                         {"TICKMARK_SYMBOLS", symbols},
                                                         {"TICKMARK_TEXT", Value::textOrNull(text.left(4096))}});
    write.commit();
    return id.isNull() ? 0 : id.toInt64();
}

void TAuditDataTickmarksStepItem::Edit()
{
    TInstance<TAuditDataTickmarksForm> form(FItem);
    form.ShowModal();
}

} // namespace quenley

namespace quenley {

// The base constructor has already defined the list with the common fields. Defining it again adds
// the account and the value column, which the filter reads from each row.
TAuditDataTickmarksLeadScheduleDM::TAuditDataTickmarksLeadScheduleDM()
    : TAuditDataTickmarksTemplateDM(kLeadScheduleTickmarks)
{
    std::vector<Field> fields = TickmarkFields(tr("Symbols"));
    fields.push_back(Field{"ACCOUNT_ID", tr("Account ID"), FieldType::BigInt});
    fields.push_back(Field{"ACCOUNT_VALUE", tr("Account Value"), FieldType::Integer});
    fields.push_back(LinksChangeableField());
    mtTickmarks.define({.select = kLeadScheduleTickmarks, .key = {"TICKMARK_ID"}}, std::move(fields));
    mtTickmarks.setReadOnly(true);
    // Until the window names a cell, no tickmark shows: none has account 0.
    mtTickmarks.setFilter([this](const Row& row) {
        return row["ACCOUNT_ID"].toInt64() == FAccountID && row["ACCOUNT_VALUE"].toInt() == FAccountValue;
    });
}

// The members are set first, since the filter reads them when it tests a row. Setting it again
// applies the new cell to the rows already read: going from account 1200, column 2 to column 3
// leaves the rows that hold 1200 and 3.
void TAuditDataTickmarksLeadScheduleDM::SetFilter(qint64 accountID, int accountValue)
{
    if (accountID == FAccountID && accountValue == FAccountValue)
        return;
    FAccountID = accountID;
    FAccountValue = accountValue;
    mtTickmarks.setFilter([this](const Row& row) {
        return row["ACCOUNT_ID"].toInt64() == FAccountID && row["ACCOUNT_VALUE"].toInt() == FAccountValue;
    });
}

// The cell is tested before the paper: account 1200 with column 0, or account 0 with column 2, is
// refused without asking the base class.
bool TAuditDataTickmarksLeadScheduleDM::CanAddTickmarks()
{
    return FAccountID > 0 && FAccountValue > 0 && TAuditDataTickmarksTemplateDM::CanAddTickmarks();
}

Value TAuditDataTickmarksLeadScheduleDM::NewTickmark()
{
    Method()->CheckEditCompleted();
    if (!CanAddTickmarks())
        return {};
    TInstance<TAuditDataTickmarksEditForm> form(
        std::make_unique<TAuditDataTickmarksEditLeadScheduleDM>(*Method(), Item()->ID(), FAccountID, FAccountValue, -1),
        false);
    const Value id = form.AddTickmark();
    // A null ID means that the dialog stored nothing, so the listener is not called. When it is,
    // the list has not been read again yet and still holds the rows from before the change.
    if (!id.isNull() && OnTickmarksChange)
        OnTickmarksChange(mtTickmarks);
    return id;
}

bool TAuditDataTickmarksLeadScheduleDM::EditTickmark(qint64 tickmarkID)
{
    Method()->CheckEditCompleted();
    TInstance<TAuditDataTickmarksEditForm> form(std::make_unique<TAuditDataTickmarksEditLeadScheduleDM>(
                                                    *Method(), Item()->ID(), FAccountID, FAccountValue, tickmarkID),
                                                false);
    const bool stored = form.ShowModal() == mrOk;
    if (stored && OnTickmarksChange)
        OnTickmarksChange(mtTickmarks);
    return stored;
}

void TAuditDataTickmarksLeadScheduleDM::TickmarkDetails(qint64 tickmarkID)
{
    TInstance<TAuditDataTickmarksEditForm> form(std::make_unique<TAuditDataTickmarksEditLeadScheduleDM>(
                                                    *Method(), Item()->ID(), FAccountID, FAccountValue, tickmarkID),
                                                true);
    form.ShowModal();
}

} // namespace quenley
