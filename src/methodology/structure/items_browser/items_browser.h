#pragma once

#include <QtGlobal>

#include <vector>

namespace quenley {

class TAuditMethod;
class TBasicStepItem;

// Each lets the user choose from the method's tree, and returns the choice in the tree's order without `except`;
// nothing when the user cancels. They read what is not in memory yet.

std::vector<TBasicStepItem*> SelectStepItems(TAuditMethod& method, const TBasicStepItem* except = nullptr);
std::vector<qint64> SelectStepItemIDs(TAuditMethod& method, qint64 except = -1);
/// Sections, the root among them.
std::vector<qint64> SelectStepIDs(TAuditMethod& method, qint64 except = -1);

} // namespace quenley
