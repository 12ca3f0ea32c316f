/*
 * Builds the type column's choices on each call from the kinds the factory holds.
 */
#include "engagement/views/item_kind_choices.h"

#include "methodology/model/item_kinds.h"
#include "platform/widgets/theme/icons.h"

namespace quenley {

std::vector<GridChoice> ItemKindChoices()
{
    // Sections come first, with an empty name and no picture.
    std::vector<GridChoice> choices{{QString("sitStep"), QString()}};
    for (const TStepItemType& kind : StepItemsFactory().Types())
        choices.push_back({kind.ID(), kind.Name(), icon(kind.IconName())});
    return choices;
}

} // namespace quenley
