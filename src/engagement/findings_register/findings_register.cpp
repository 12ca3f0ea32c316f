/*
 * Carries out the commands that change several findings at once, and registers the module that
 * opens the register's window. The changes pass through Batch, which puts one transaction around
 * their statements. ForEach runs one statement per finding on top of it, while SetFieldValue loops
 * by itself to have each row checked, and the notification sends the whole list in one call. The
 * array of field names feeds both the check of a requested field and the texts of the update
 * statement, so the two agree.
 */
#include "engagement/findings_register/findings_register.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/engagement_manager.h"
#include "core/services/vel_services.h"
#include "engagement/findings/finding_fields.h"
#include "engagement/findings_register/findings_register_form.h"
#include "platform/data/errors.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

const Sql kArchive{"execute procedure AUDIT_ARCHIVE_FINDING :ID"};
const Sql kRestore{"execute procedure AUDIT_RESTORE_FINDING :ID"};
const Sql kTracking{"execute procedure UPDATE_FINDING_TRACKING(:ASCERTAINMENT_ID, :SHOW_IN_TRACKING_SYSTEM)"};
const Sql kNotify{"execute procedure SEND_FINDING_NOTIFICATION (:xml)"};
const Sql kSubscription{
    "execute procedure UPDATE_FINDING_SUBSCRIPTION(:ASCERTAINMENT_ID, :SUBSCRIBE, :CLIENT_EMPLOYEE)"};
const Sql kAreaManagerSubscription{"execute procedure UPDATE_AM_FINDING_SUBSCRIPTION(:ASCERTAINMENT_ID, :SUBSCRIBE)"};

// A column name cannot be a statement parameter, so it is put into the text, and only from this
// list. A name added here becomes writable through SetFieldValue.
const char* const kFields[] = {"ASCERTAINMENT_CODE",    "ASCERTAINMENT_TITLE",    "ASCERTAINMENT",
                               "RECOMMENDATIONS",       "CONTROLLER_COMMENT",     "CONCLUSION",
                               "AUDITEE_COMMENT",       "AREA_MANAGER_RESPONSE",  "CORRECTIVE_MEASURES",
                               "DEADLINE_DATE",         "REQUESTED_NEW_DEADLINE", "AREA_MANAGER_ID",
                               "RESPONSIBLE_PERSON_ID", "FINDING_STATE",          "ASCERTAINMENT_RISK_LEVEL"};

// Gives one macro set per name, so that kSetField knows each text it can take, such as "set
// DEADLINE_DATE = :VALUE". It runs while kSetField is initialised; kFields holds only constants
// and is ready by then.
std::vector<Macros> FieldVariants()
{
    std::vector<Macros> variants;
    for (const char* field : kFields)
        variants.push_back({{"FIELD", field}});
    return variants;
}

const Sql kSetField{"update VIEW_USER_AD_DOC_ASCERTAINMENTS set &FIELD = :VALUE "
                    "where ASCERTAINMENT_ID = :ASCERTAINMENT_ID",
                    FieldVariants()};

/// The frame of every batch: refused offline, one transaction, committed only after the last statement.
void Batch(const std::function<void(Transaction&)>& work)
{
    VelServices->GetDBConnection().PreventOfflineFunctionality();
    // Lives on the stack, so an exception from work() leaves through its destructor and never
    // reaches commit().
    Transaction write(VelDM->cnVel);
    write.start();
    work(write);
    write.commit();
}

// The text is the same for all findings, and `params` supplies the values for each ID. An empty
// list still starts and commits a transaction, with no statement in it.
void ForEach(const QList<qint64>& ids, const SqlText& sql, const std::function<Params(qint64)>& params)
{
    Batch([&](Transaction& write) {
        for (const qint64 id : ids)
            write.execute(sql, params(id));
    });
}

class TAuditCommonReportsFindings : public IAuditCommonReportsFindings
{
public:
    /// Every request reads the register again, also when its window is already open.
    void Show() override
    {
        // An open window is reloaded before it is brought forward, so that it does not come up
        // with its former rows.
        if (auto* open = TFormUtils::FindForm<TAuditCommonReportsFindingsForm>()) {
            open->RefreshDatasets();
            open->ShowIt();
            return;
        }
        TFormUtils::ShowForm<TAuditCommonReportsFindingsForm>();
    }
};

} // namespace

const QStringList& TAuditCommonReportsFindingsOperations::EditableFields()
{
    // Built once, on the first call, in the order of kFields: position i here is position i there,
    // which SetFieldValue relies on.
    static const QStringList fields = [] {
        QStringList list;
        for (const char* field : kFields)
            list << field;
        return list;
    }();
    return fields;
}

void TAuditCommonReportsFindingsOperations::Archive(const QList<qint64>& ids)
{
    ForEach(ids, kArchive, [](qint64 id) { return Params{{"ID", id}}; });
}

void TAuditCommonReportsFindingsOperations::Restore(const QList<qint64>& ids)
{
    ForEach(ids, kRestore, [](qint64 id) { return Params{{"ID", id}}; });
}

void TAuditCommonReportsFindingsOperations::SetFieldValue(const QList<qint64>& ids, const QString& field,
                                                          const Value& value)
{
    // The column becomes part of the statement, so only those of the list are taken.
    const qsizetype index = EditableFields().indexOf(field);
    // indexOf() gives -1 for an unknown name, which is refused before a transaction begins.
    if (index < 0)
        throw DataError(tr("The field %1 cannot be changed here.").arg(field));
    // The name is taken from the array by its index, not from the argument: "DEADLINE_DATE" is
    // found at 9, and kFields[9] goes into the text.
    const SqlText sql = kSetField.with({{"FIELD", kFields[index]}});
    try {
        // A finding that a colleague deleted since the register read it, or that the user may no longer read, is not
        // passed over while the others take the value: the batch is refused whole.
        Batch([&](Transaction& write) {
            for (const qint64 id : ids)
                write.executeOnRow(sql, {{"ASCERTAINMENT_ID", id}, {"VALUE", value}});
        });
    } catch (const TextTooLongError& error) {
        // The statement's parameter is no name of the user's: the text is refused as the field's.
        QString label = field;
        // Where the common fields have no such name, the label remains the column name.
        for (const Field& each : TFindingFields::Common())
            if (each.name() == field)
                label = each.label();
        throw TextTooLongError(label, error.limit());
    }
}

void TAuditCommonReportsFindingsOperations::SetTrackingVisibility(const QList<qint64>& ids, bool visible)
{
    ForEach(ids, kTracking, [&](qint64 id) {
        return Params{{"ASCERTAINMENT_ID", id}, {"SHOW_IN_TRACKING_SYSTEM", visible ? 1 : 0}};
    });
}

// The IDs are numbers, so nothing in the text needs escaping. An empty list gives the outer
// element with nothing inside.
QString TAuditCommonReportsFindingsOperations::FindingList(const QList<qint64>& ids)
{
    QString list = "<findings>";
    for (const qint64 id : ids)
        list += QString("<finding ID=\"%1\"/>").arg(id);
    return list + "</findings>";
}

void TAuditCommonReportsFindingsOperations::SendFindingNotification(const QList<qint64>& ids)
{
    // The procedure takes all findings in one parameter, so ForEach does not fit; Batch still
    // brings the offline refusal and the transaction.
    Batch([&](Transaction& write) { write.execute(kNotify, {{"xml", FindingList(ids)}}); });
}

void TAuditCommonReportsFindingsOperations::UpdateFindingSubscription(const QList<qint64>& ids, bool subscribe,
                                                                      bool clientEmployees)
{
    // The two flags are independent and go as 1 or 0: unsubscribing the client's employees sends
    // SUBSCRIBE 0 with CLIENT_EMPLOYEE 1, subscribing the user himself sends 1 with 0.
    ForEach(ids, kSubscription, [&](qint64 id) {
        return Params{
            {"ASCERTAINMENT_ID", id}, {"SUBSCRIBE", subscribe ? 1 : 0}, {"CLIENT_EMPLOYEE", clientEmployees ? 1 : 0}};
    });
}

void TAuditCommonReportsFindingsOperations::UpdateAreaManagerFindingSubscription(const QList<qint64>& ids,
                                                                                 bool subscribe)
{
    ForEach(ids, kAreaManagerSubscription, [&](qint64 id) {
        return Params{{"ASCERTAINMENT_ID", id}, {"SUBSCRIBE", subscribe ? 1 : 0}};
    });
}

void RegisterFindingsRegister()
{
    // The implementing class is local to this source, so callers reach it only through the
    // interface registered here.
    RegisterModule<IAuditCommonReportsFindings, TAuditCommonReportsFindings>();
}

} // namespace quenley
