#pragma once

#include "methodology/model/method_store.h"
#include "methodology/model/tree/step_item.h"
#include "methodology/model/tree/step_node.h"

#include <functional>

namespace quenley {

/// A section's or an item's code, name and description, as their columns take them: a text that is longer is refused
/// whole, naming its field and the limit, before anything is stored.
void CheckTextsFit(const QString& shif, const QString& name, const QString& description);

/// A section's row as the server gives it.
struct TStoredSection
{
    qint64 ID = -1;
    qint64 ParentID = -1;
    Value No;
    TStepDetails Details;
    bool Visible = true;
    bool Active = true;
};

/// An item's row as the server gives it.
struct TStoredItem
{
    qint64 ID = -1;
    qint64 StepID = -1;
    Value No;
    /// Also what orders items of the same number.
    Value Name;
    QString Type;
    TItemDetails Details;
};

/// Reads the rows of sections and items, each handed over as it is fetched, all the sections before any item, in no
/// particular order: the server would pad every description to its full length in order to sort them. A section that
/// the reader may not see is left out. No blob is among their columns.
struct TStoredRows
{
    using TSectionSink = std::function<void(TStoredSection&&)>;
    using TItemSink = std::function<void(TStoredItem&&)>;

    /// The subsections and items of one section.
    static void OfSection(TMethodStore& store, qint64 stepID, const TSectionSink& section, const TItemSink& item);
    /// Every section and item of the methodology or the engagement.
    static void OfMethod(TMethodStore& store, qint64 rootID, const TSectionSink& section, const TItemSink& item);
    static std::optional<TStoredSection> SectionRow(TMethodStore& store, qint64 stepID);
    static std::optional<TStoredItem> ItemRow(TMethodStore& store, qint64 itemID);
};

} // namespace quenley
