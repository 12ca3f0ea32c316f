#pragma once

#include "methodology/model/method_store.h"

#include <span>
#include <unordered_map>

namespace quenley {

/// Rows of sections and items by the section that holds them, in their order. No blob is among their columns.
struct TStoredRows
{
    using TGroups = std::unordered_map<qint64, std::vector<Record>>;

    static TStoredRows OfSection(TMethodStore& store, qint64 stepID);
    static TStoredRows OfMethod(TMethodStore& store, qint64 rootID);
    static std::optional<Record> SectionRow(TMethodStore& store, qint64 stepID);
    static std::optional<Record> ItemRow(TMethodStore& store, qint64 itemID);

    std::span<const Record> SectionsIn(qint64 stepID) const;
    std::span<const Record> ItemsIn(qint64 stepID) const;

    TGroups Sections;
    TGroups Items;
};

} // namespace quenley
