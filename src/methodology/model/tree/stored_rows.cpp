#include "methodology/model/tree/stored_rows.h"

#include <algorithm>

namespace quenley {
namespace {

std::vector<Macros> WithColumns(const Macros& methodology = {}, const Macros& engagement = {})
{
    return combine(
        BothModes(methodology, engagement),
        {{{"step_columns", "STEP_ID, PARENT_ID, STEP_NO, STEP_SHIF, STEP_NAME, STEP_DESC, STEP_VISIBLE, STEP_ACTIVE,"
                           " NAMESPACE_ID, STEP_UID, STEP_REV"},
          {"item_columns", "ITEM_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, ITEM_NAME, ITEM_DESC, ITEM_VISIBLE,"
                           " ITEM_ACTIVE, ITEM_EXPECTED_DURATION, ITEM_COPY_ON_NEXT, ITEM_TBD, ITEM_TBC,"
                           " ITEM_HIDE_PARAMS, VISIBLE_FOR_CLIENT, NAMESPACE_ID, ITEM_UID, ITEM_REV"}}});
}

const Macros kMethodSteps{{"steps", "VIEW_AUDIT_STEPS"}};
const Macros kTeamSteps{{"steps", "VIEW_USER_AS_AUDIT_STEPS"}};

const Sql kSection{"select &step_columns from &steps where STEP_ID = :ID %and_audit%",
                   WithColumns(kMethodSteps, kTeamSteps)};
const Sql kItem{"select &item_columns from %tm%AUDIT_STEP_ITEMS where ITEM_ID = :ID %and_audit%", WithColumns()};

const Sql kSubsections{"select &step_columns"
                       " from (select ID_FROM from %tm%AUDIT_STEP_LINKS where ID_TO = :ID and DISTANCE = 1 %and_audit%)"
                       " left join &steps on STEP_ID = ID_FROM %and_audit%",
                       WithColumns(kMethodSteps, kTeamSteps)};
const Sql kSectionItems{"select &item_columns from %tm%AUDIT_STEP_ITEMS where STEP_ID = :ID %and_audit%",
                        WithColumns()};

const Sql kAllSections{"select &step_columns from &source",
                       WithColumns({{"source", "VIEW_AUDIT_STEPS_MT where METHOD_ID = :ID"}},
                                   {{"source", "VIEW_USER_AS_AUDIT_STEPS where AUDIT_ID = :AUDIT_ID"}})};
const Sql kAllItems{"select &item_columns from &source",
                    WithColumns({{"source", "VIEW_AUDIT_STEP_ITEMS_MT where METHOD_ID = :ID"}},
                                {{"source", "TM_AUDIT_STEP_ITEMS where AUDIT_ID = :AUDIT_ID"}})};

/// Sorted here, because the server would pad every description to its full length in order to sort.
TStoredRows::TGroups Grouped(Query rows, const QString& holder, const QString& number, const QString& tieBreak)
{
    TStoredRows::TGroups groups;
    for (const Query& row : rows)
        groups[row[holder].toId()].push_back(row.record());
    for (auto& [id, group] : groups)
        std::ranges::sort(group, {}, [&](const Record& row) { return std::tie(row[number], row[tieBreak]); });
    return groups;
}

TStoredRows Read(TMethodStore& store, const Sql& sections, const Sql& items, qint64 id)
{
    return {Grouped(store.Select(sections, {{"ID", id}}), "PARENT_ID", "STEP_NO", "STEP_ID"),
            Grouped(store.Select(items, {{"ID", id}}), "STEP_ID", "ITEM_NO", "ITEM_NAME")};
}

std::span<const Record> GroupOf(const TStoredRows::TGroups& groups, qint64 id)
{
    const auto found = groups.find(id);
    return found == groups.end() ? std::span<const Record>() : found->second;
}

} // namespace

TStoredRows TStoredRows::OfSection(TMethodStore& store, qint64 stepID)
{
    return Read(store, kSubsections, kSectionItems, stepID);
}

TStoredRows TStoredRows::OfMethod(TMethodStore& store, qint64 rootID)
{
    return Read(store, kAllSections, kAllItems, rootID);
}

std::optional<Record> TStoredRows::SectionRow(TMethodStore& store, qint64 stepID)
{
    return store.Row(kSection, {{"ID", stepID}});
}

std::optional<Record> TStoredRows::ItemRow(TMethodStore& store, qint64 itemID)
{
    return store.Row(kItem, {{"ID", itemID}});
}

std::span<const Record> TStoredRows::SectionsIn(qint64 stepID) const
{
    return GroupOf(Sections, stepID);
}

std::span<const Record> TStoredRows::ItemsIn(qint64 stepID) const
{
    return GroupOf(Items, stepID);
}

} // namespace quenley
