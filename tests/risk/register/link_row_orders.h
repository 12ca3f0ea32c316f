#pragma once

#include "platform/data/data_set.h"

#include <functional>
#include <vector>

namespace quenley::test {

/// A way in which a user changes the rows of a list of links, each row naming one target in `field`.
struct LinkRowOrder
{
    const char* steps;
    std::function<void(DataSet&)> change;
};

/// The orders in which the rows of a list that holds one row naming `first` can come to hold `first` and `second`:
/// what the list holds at its save must be what is stored, whichever of them the user took.
inline std::vector<LinkRowOrder> LinkRowOrders(const QString& field, qint64 first, qint64 second)
{
    const auto choose = [field](DataSet& links, int row, qint64 target) {
        if (row < 0)
            links.append();
        else
            links.setPosition(row);
        links.set(field, target);
        links.post();
    };
    return {{"the row deleted and its target chosen again",
             [=](DataSet& links) {
                 links.first();
                 links.remove();
                 choose(links, -1, first);
             }},
            {"a second row takes the target, then the first another",
             [=](DataSet& links) {
                 choose(links, -1, first);
                 choose(links, 0, second);
             }},
            {"the two rows swap their targets",
             [=](DataSet& links) {
                 choose(links, -1, second);
                 choose(links, 0, second);
                 choose(links, 1, first);
             }},
            {"the first row another, then a second row the target", [=](DataSet& links) {
                 choose(links, 0, second);
                 choose(links, -1, first);
             }}};
}

} // namespace quenley::test
