#pragma once

#include <QString>

namespace quenley::bench {

/// Sections of a large methodology and the papers that each holds.
constexpr int kSections = 500;
constexpr int kItemsPerSection = 10;

/// A methodology of `sections` sections in two levels, each with its papers, alternately checklists and documents.
/// Returns its root's ID.
qint64 buildMethodology(int sections, const QString& code, const QString& name);

} // namespace quenley::bench
