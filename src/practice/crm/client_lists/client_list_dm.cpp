#include "practice/crm/client_lists/client_list_dm.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/data/data_set_undo.h"
#include "platform/data/errors.h"
#include "platform/data/rows/row_writer.h"
#include "platform/widgets/messages.h"

#include <ranges>

namespace quenley {

TCRMContractorsDMClientList::TCRMContractorsDMClientList(const QString& viewName)
    : FOwnRead(VelDM->cnVel, Transaction::ReadOnly),
      FOwnWrite(VelDM->cnVel, Transaction::AutoCommit),
      List(FOwnRead, FOwnWrite),
      View(viewName)
{
    List.newRow.add([this] { List.set("CONTRACTOR_ID", FContractorID); });
    // A row that the client editor deleted and a colleague deleted too before its save is gone as asked (ApplyUpdates).
    List.writeFailed.add([this](const Change& change, const std::exception& error) {
        const auto* refusal = dynamic_cast<const ValidationError*>(&error);
        if (change.kind == ChangeKind::Delete && refusal && refusal->message() == RowWriter::rowIsGone().message()) {
            List.deletedAhead(change.row.id());
            ++FGoneDeletions;
        }
        // One that something else names, such as a premise in an engagement's terms, stays (ApplyUpdates).
        const auto* refused = dynamic_cast<const DatabaseError*>(&error);
        if (change.kind == ChangeKind::Delete && refused && refused->exceptionKey() == "RecordInUse")
            FInUse.push_back(change.row.id());
    });
    // The server takes a client's rows only from who may change clients. An offline copy takes none either: the
    // client's contacts and premises travel to it for reading, and no return carries a change of theirs back.
    if (!MayWrite("Contractors") || VelServices->GetDBConnection().IsOffline())
        SetReadOnly(true);
}

Layout TCRMContractorsDMClientList::FrameLayout()
{
    const MenuItems commands = Commands();
    if (commands.empty())
        return Column{ViewLayout()}.flush();
    return Column{ToolBar{commands}, ViewLayout().contextMenu(commands)}.flush();
}

void TCRMContractorsDMClientList::SetContractorID(const Value& contractorID)
{
    FContractorID = contractorID;
    List.setParam("CONTRACTOR_ID", contractorID);
    for (const auto& lookup : FLookups)
        lookup->setParam("CONTRACTOR_ID", contractorID);
}

DataSet& TCRMContractorsDMClientList::AddLookup(const SqlText& select, std::vector<Field> fields)
{
    auto& lookup = *FLookups.emplace_back(std::make_unique<DataSet>(*List.readTransaction()));
    lookup.define({.select = select}, std::move(fields));
    lookup.setParam("CONTRACTOR_ID", FContractorID);
    lookup.setReadOnly(true);
    return lookup;
}

void TCRMContractorsDMClientList::OpenDataSets()
{
    for (const auto& lookup : FLookups)
        lookup->open(lookup->params());
    List.open(List.params());
}

void TCRMContractorsDMClientList::CloseDataSets()
{
    List.close();
    for (const auto& lookup : FLookups | std::views::reverse)
        lookup->close();
}

void TCRMContractorsDMClientList::ApplyUpdates()
{
    if (!List.isOpen())
        return;
    // A deletion that finds its row gone, or that the database refuses as in use, fails the writes, which are taken
    // back and held again; once such rows are known the rest is written again without them, and the client editor's
    // save stores what its user typed rather than being refused at every try. A row in use is deleted no more.
    QStringList kept;
    for (;;) {
        const int gone = FGoneDeletions;
        try {
            List.applyUpdates();
            break;
        } catch (...) {
            if (FGoneDeletions == gone && FInUse.empty())
                throw;
            for (const RowId id : std::exchange(FInUse, {})) {
                kept << "\"" + List.recordName(id) + "\"";
                takeBackRow(List, id);
            }
        }
    }
    if (!kept.isEmpty())
        showWarning(tr("The record is in use, so it stays: %1. The rest is saved.").arg(kept.join(", ")));
}

void TCRMContractorsDMClientList::CancelUpdates()
{
    if (List.isOpen())
        List.cancelUpdates();
}

void TCRMContractorsDMClientList::PostChanges()
{
    if (List.isEditing())
        List.post();
}

void TCRMContractorsDMClientList::CancelChanges()
{
    if (List.isEditing())
        List.cancel();
}

void TCRMContractorsDMClientList::SetTransactions(Transaction& read, Transaction& write)
{
    List.setTransactions(read, write);
    for (const auto& lookup : FLookups)
        lookup->setTransaction(read);
}

} // namespace quenley
