#include "methodology/model/method_store.h"

#include "core/database/vel_dm.h"
#include "platform/system/error.h"

#include <QCoreApplication>

namespace quenley {
namespace {

// A new key of a methodology's table, drawn by the server, which passes over a key that a stored row has (see the
// procedure in database/core/keys.sql). Which tables each generator draws the keys of, and how far it moves when it
// lags behind them, is the database's own: the tables declare it.
const Sql kFreeKey{"select KEY_VALUE, STORED from NEXT_FREE_KEY(:GENERATOR_NAME)"};
// The same for a row of an engagement's copy, whose rows keep their methodology's keys and draw from its generators.
const Sql kFreeAuditKey{"select KEY_VALUE, STORED from NEXT_FREE_AUDIT_KEY(:GENERATOR_NAME, :AUDIT_ID)"};

/// Past how many keys given out again a draw goes on before it gives up: a key that a stored row has moves the
/// generator past every key stored at the time, so only rows that others keep adding meanwhile make a second one, and
/// a key that this store gave out already is passed over one at a time.
constexpr int kRedraws = 20;

QString Tr(const char* text)
{
    return QCoreApplication::translate("TMethodStore", text);
}

} // namespace

std::vector<Macros> BothModes(const Macros& methodology, const Macros& engagement)
{
    std::vector<Macros> modes{
        {{"as", ""}, {"tm", ""}, {"and_audit", ""}, {"audit_column", ""}, {"audit_value", ""}, {"root", "STEP_ID"}},
        {{"as", "AS_"},
         {"tm", "TM_"},
         {"and_audit", "and AUDIT_ID = :AUDIT_ID"},
         {"audit_column", "AUDIT_ID,"},
         {"audit_value", ":AUDIT_ID,"},
         {"root", "AUDIT_ID"}}};
    modes[0].insert(modes[0].end(), methodology.begin(), methodology.end());
    modes[1].insert(modes[1].end(), engagement.begin(), engagement.end());
    return modes;
}

TMethodStore::TMethodStore(qint64 auditID, qint64 stepID)
    : FAuditID(auditID), FStepID(stepID), FTransaction(VelDM->cnVel, Transaction::AutoCommit)
{
}

Params TMethodStore::Scoped(Params params) const
{
    params.set("AUDIT_ID", FAuditID).set("ROOT_ID", StructureID());
    return params;
}

int TMethodStore::Execute(const Sql& sql, const Params& params)
{
    return FTransaction.execute(Text(sql), Scoped(params));
}

int TMethodStore::ExecuteOnRow(const Sql& sql, const Params& params)
{
    return FTransaction.executeOnRow(Text(sql), Scoped(params));
}

Query TMethodStore::Select(const Sql& sql, const Params& params)
{
    return FTransaction.query(Text(sql), Scoped(params));
}

std::optional<Record> TMethodStore::Row(const Sql& sql, const Params& params)
{
    return FTransaction.row(Text(sql), Scoped(params));
}

Value TMethodStore::Scalar(const Sql& sql, const Params& params)
{
    return FTransaction.scalar(Text(sql), Scoped(params));
}

qint64 TMethodStore::NextID(const char* generator)
{
    // An engagement's copy keeps the keys of its methodology, so each asks of its own rows.
    return FreeID(FTransaction, generator, FAuditID, FDrawn[generator]);
}

qint64 TMethodStore::NewRootID()
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    std::set<qint64> drawn;
    return FreeID(read, "GEN_AUDIT_STEPS_ID", -1, drawn);
}

qint64 TMethodStore::NewAuditID(Transaction& work, const char* generator, qint64 auditID)
{
    std::set<qint64> drawn;
    return FreeID(work, generator, auditID, drawn);
}

qint64 TMethodStore::FreeID(Transaction& work, const char* generator, qint64 auditID, std::set<qint64>& drawn)
{
    for (int redraw = 0;; ++redraw) {
        const QString name = QString::fromLatin1(generator);
        const Record key = auditID < 0 ? *work.row(kFreeKey, {{"GENERATOR_NAME", name}})
                                       : *work.row(kFreeAuditKey, {{"GENERATOR_NAME", name}, {"AUDIT_ID", auditID}});
        const qint64 id = key["KEY_VALUE"].toInt64();
        const bool stored = key["STORED"].toInt() != 0;
        if (!stored && drawn.insert(id).second)
            return id;
        if (redraw == kRedraws)
            throw Error(Tr("The database gave out the key %1 of %2 again, which a stored row has already. Nothing was "
                           "saved; save or import again.")
                            .arg(id)
                            .arg(QString::fromLatin1(generator)));
    }
}

void TMethodStore::CheckNewID(const char* generator, qint64 id)
{
    if (!FDrawn[generator].insert(id).second)
        throw Error(Tr("The database gave out the key %1 of %2 again, which a stored row has already. Nothing was "
                       "saved; save or import again.")
                        .arg(id)
                        .arg(QString::fromLatin1(generator)));
}

} // namespace quenley
