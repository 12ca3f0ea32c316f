#pragma once

#include "platform/report/engine/context.h"

namespace quenley::report {

/// Fills the item of one object for the current record. What consists of many items answers them as a block, which is
/// placed at the item's corner.
using Content = std::function<Block(Item& item)>;

/// `fieldFormat` receives the format of the field that a text consists of.
Content compileContent(Context& context, const Node& object, const Scope& scope, QString& fieldFormat);
Content compileCrossTab(Context& context, const Node& object, const Scope& scope);
Content compileSubreport(Context& context, const Node& object, const Scope& scope);

} // namespace quenley::report
