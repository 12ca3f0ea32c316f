#pragma once

#include "app/sample/sample_rows.h"
#include "support/database/test_database.h"

namespace quenley::test {

/// Inserts through one of the views that the windows write to, and returns the new row's `key` column.
Value insertRow(TestDatabase& db, const QString& view, const Record& values, const QString& key);

/// The departments "Audit" (1) and "Tax" (2), and the product group "Assurance" (10) of "Audit" with its service
/// "Statutory audit" (11) of no department of its own, whose group's is offered beside it in the choices.
void addAssuranceGroup(TestDatabase& db);

/// The marks of a paper's issues that are discussed or not: the team's, the client's and last engagement's.
inline constexpr const char* kDiscussedMarks[] = {"TEAM_QUESTIONS_DISCUSSED", "CUSTOMER_QUESTIONS_DISCUSSED",
                                                  "PREVAUDIT_QUESTIONS_DISCUSSED"};

/// Writes a paper's issues of those three kinds, the team's and last engagement's discussed, the client's not.
void writeDiscussedIssues(TestDatabase& db, const Value& itemID, const Value& auditID);

/// Identifies the row named `name` in the engagement's first paper through `identify`, an insert given the paper as :I,
/// the engagement as :A and the name as :N, and then marks that paper checked, whose content nobody changes. Returns
/// the paper.
Value identifyInACheckedPaper(TestDatabase& db, const Value& auditID, const QString& identify, const QString& name);

} // namespace quenley::test
