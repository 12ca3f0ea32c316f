#pragma once

#include "support/database/test_database.h"

#include <QString>

namespace quenley::bench {

/// Sections of a large methodology and the papers that each holds.
constexpr int kSections = 500;
constexpr int kItemsPerSection = 10;

/// A methodology of `sections` sections in two levels, each with its papers, alternately checklists and documents.
/// Returns its root's ID.
qint64 buildMethodology(int sections, const QString& code, const QString& name);

/// Questions in each checklist of a methodology, as in its large checklists: 20,000 in the large methodology.
constexpr int kQuestionsPerChecklist = 8;

/// Adds kQuestionsPerChecklist questions under the root line of every checklist of the methodology, "Question 1" and
/// so on, and returns how many questions the methodology holds besides the root lines; it throws unless that is one
/// set for each checklist, which needs the checklists' details rows, made when their editor is registered.
qint64 addQuestions(test::TestDatabase& db, qint64 root);

} // namespace quenley::bench
