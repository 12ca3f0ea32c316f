/*
 * Fills a standard list once, as long as its name stands in NOM_STANDARD_LISTS. A cheap read comes
 * first, and only a pending list opens a writing transaction.
 */
#include "practice/people/countries/standard_lists.h"

#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/process_state.h"
#include "core/services/vel.h"
#include "platform/data/errors.h"
#include "platform/widgets/guard.h"
#include "util/languages/interface_language.h"

namespace quenley {
namespace {

const Sql kIsPending{"select count(*) from NOM_STANDARD_LISTS where LIST_NAME = :LIST_NAME"};
const Sql kTake{"delete from NOM_STANDARD_LISTS where LIST_NAME = :LIST_NAME"};

} // namespace

void FillStandardList(const QString& listName, const std::function<void(Transaction&, const QString&)>& fill)
{
    if (OfflineDatabase || VelServices->GetUser().GetACL("Nomenclatures") != aclWrite)
        return;
    const Params list{{"LIST_NAME", listName}};
    if (Transaction(VelDM->cnVel, Transaction::ReadOnly).scalar(kIsPending, list).toInt() == 0)
        return;
    try {
        Transaction transaction(VelDM->cnVel);
        const SaveScope save(transaction);
        // The delete decides who fills: zero rows means that the name went after the read above,
        // so nothing is added.
        if (transaction.execute(kTake, list) > 0)
            fill(transaction, CurrentLanguageCode());
    } catch (const DatabaseError& error) {
        // A lock conflict means another user is filling the list; other errors go on to the
        // caller.
        if (error.kind() != DatabaseError::Kind::LockConflict)
            throw;
    }
}

void FillStandardListAtStart(const QString& listName, const std::function<void(Transaction&, const QString&)>& fill)
{
    // Captured by value, because the event runs after this call has returned.
    TVel::AddInitializedEvent([listName, fill] {
        guard([&] { FillStandardList(listName, fill); });
        return true;
    });
}

} // namespace quenley
